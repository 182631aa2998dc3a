// Texture image decoding on arbitrary bytes, through the recogniser (raw seeds
// mostly): it must refuse cleanly or give an image whose bytes fill its rows.
#include <cstdint>
#include <cstdlib>

#include "image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cImage image;
    if (Engine::decodeTextureImage(data, size, image)) {
        const bool whole = image.width > 0 && image.height > 0
            && image.pitch == uint32_t(image.width) * Engine::bytesPerPixel(image.format)
            && image.pixels.size() == size_t(image.pitch) * uint32_t(image.height);
        if (!whole)
            std::abort();
    } else if (!image.pixels.empty() || image.width != 0) {
        std::abort();
    }
    return 0;
}
