// The JPEG decoder on arbitrary bytes: libjpeg's errors must come back as a
// refusal, never end the process; an accepted image is whole and opaque.
#include <cstdint>
#include <cstdlib>

#include "image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    if (!Engine::decodeJpeg(data, uint32_t(size), width, height, pixels)) {
        if (pixels != nullptr)
            std::abort();
        return 0;
    }
    if (width <= 0 || height <= 0)
        std::abort();
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255)
            std::abort();
    std::free(pixels);
    return 0;
}
