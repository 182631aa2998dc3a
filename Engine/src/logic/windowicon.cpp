#include "logic/windowicon.h"

#include <string>
#include <vector>

#include "image.h"
#include "resource/bytereader.h"
#include "trace.h"

#include "safeguards.h"

namespace Engine {

namespace {

/** False, with the reason, for a size larger than an icon's. */
bool fitsAnIcon(int32_t width, int32_t height, std::string& reason)
{
    if (width <= Platform::kMaxWindowIconSide && height <= Platform::kMaxWindowIconSide)
        return true;
    reason = "an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, larger than an icon's " +
             std::to_string(Platform::kMaxWindowIconSide) + " a side";
    return false;
}

} // namespace

bool decodeWindowIcon(const uint8_t* bytes, size_t size, Platform::WindowIcon& icon, std::string& reason)
{
    // The header's size first: an image far larger than an icon would cost
    // the start its whole decoded size only to be refused.
    int32_t declaredWidth = 0;
    int32_t declaredHeight = 0;
    if (readImageSize(bytes, size, declaredWidth, declaredHeight) && !fitsAnIcon(declaredWidth, declaredHeight, reason))
        return false;
    cImage image;
    if (!decodeTextureImage(bytes, size, image, &reason) || !fitsAnIcon(image.width, image.height, reason))
        return false;
    icon.width = image.width;
    icon.height = image.height;
    icon.argb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            icon.argb[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] = pixelArgb(image, x, y);
    return true;
}

namespace {

/** The icon file's bytes; false with the reason when it cannot be read whole. */
bool readIconFile(std::vector<uint8_t>& bytes, std::string& reason)
{
    try {
        if (!readFileStart(kWindowIconFile, bytes, kMaxWindowIconFileSize + 1)) {
            reason = "missing";
            return false;
        }
    } catch (const std::string& error) {
        reason = error;
        return false;
    } catch (const char* error) {
        reason = error;
        return false;
    }
    if (bytes.size() > kMaxWindowIconFileSize) {
        reason = "larger than " + std::to_string(kMaxWindowIconFileSize) + " bytes";
        return false;
    }
    return true;
}

} // namespace

void applyWindowIcon(Platform::WindowHandle window)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    Platform::WindowIcon icon;
    if (readIconFile(bytes, reason) && decodeWindowIcon(bytes.data(), bytes.size(), icon, reason) &&
        Platform::setWindowIcon(window, icon, &reason))
        return;
    trace("(WW) The window's icon '%s' is not used: %s; the window shows none.", kWindowIconFile, reason.c_str());
}

} // namespace Engine
