// The main window's icon on arbitrary bytes (a player's folder can shadow the
// data set's icon): it is refused with a reason, or it is an icon that the
// platform layer takes, each pixel the decoded image's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image.h"
#include "logic/windowicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::WindowIcon icon;
    std::string reason;
    if (!Engine::decodeWindowIcon(data, size, icon, reason)) {
        if (reason.empty() || !icon.argb.empty())
            std::abort();
        return 0;
    }
    if (icon.width < 1 || icon.height < 1 || icon.width > Platform::kMaxWindowIconSide ||
        icon.height > Platform::kMaxWindowIconSide ||
        icon.argb.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height))
        std::abort();
    Engine::cImage image;
    if (!Engine::decodeTextureImage(data, size, image) || image.width != icon.width || image.height != icon.height)
        std::abort();
    const int32_t x = icon.width - 1;
    const int32_t y = icon.height - 1;
    if (Engine::pixelArgb(image, x, y) != icon.argb.back() || Engine::pixelArgb(image, 0, 0) != icon.argb.front())
        std::abort();
    return 0;
}
