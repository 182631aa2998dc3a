// The PNG/JNG/MNG decoder on arbitrary bytes: it throws its text or hands over
// a canvas of the size it reports.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image.h"
#include "trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    try {
        Engine::decodeImage(data, size, width, height, pixels);
    } catch (const Engine::cString<std::string>& error) {
        if (error.empty() || pixels != nullptr)
            std::abort();
        return 0;
    }
    if (pixels == nullptr || width <= 0 || height <= 0 || uint32_t(width) > Engine::kMaxImageSide
        || uint32_t(height) > Engine::kMaxImageSide)
        std::abort();
    // Touch the last byte, so a short canvas shows under the sanitizers.
    volatile uint8_t last = pixels[size_t(width) * size_t(height) * 4 - 1];
    (void)last;
    std::free(pixels);
    return 0;
}
