// Texture image decoding on arbitrary bytes, through the recogniser (raw seeds
// mostly): it must refuse cleanly or give an image whose bytes fill its rows.
// The header reader that sizes a texture before its pixels are decoded must
// stay within the image limits, and where both read an image they agree, for
// the quads laid out over the header's size are drawn with the decoded pixels.
#include <cstdint>
#include <cstdlib>

#include "image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t width = 0, height = 0;
    const bool sized = Engine::readImageSize(data, size, width, height);
    if (sized && (width < 1 || height < 1 || uint32_t(width) > Engine::kMaxImageSide || uint32_t(height) > Engine::kMaxImageSide))
        std::abort();
    Engine::cImage image;
    if (Engine::decodeTextureImage(data, size, image)) {
        const bool whole = image.width > 0 && image.height > 0
            && image.pitch == uint32_t(image.width) * Engine::bytesPerPixel(image.format)
            && image.pixels.size() == size_t(image.pitch) * uint32_t(image.height);
        if (!whole)
            std::abort();
        if (sized && (image.width != width || image.height != height))
            std::abort();
    } else if (!image.pixels.empty() || image.width != 0) {
        std::abort();
    }
    return 0;
}
