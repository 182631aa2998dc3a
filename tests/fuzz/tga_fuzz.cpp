// The particle kit's image reader: any bytes decode or are refused, never read past their end.
#include <cstddef>
#include <cstdint>

#include "BitmapFile.h"
#include "pfxparticles/PfxInterfaces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    PfxParticles::CBitmapIO::CMemoryFile source(data, static_cast<int32_t>(size));
    PfxParticles::CDecodedImage image;
    try {
        if (PfxParticles::CBitmapFile::Decode(image, source, 255) && image.m_nWidth > 0) {
            // Touch the last pixel: the block must hold width x height of them.
            volatile uint32_t last = image.m_pPixels[image.m_nWidth * image.m_nHeight - 1];
            (void)last;
        }
    } catch (const PfxParticles::CPfxException&) {
    }
    return 0;
}
