/*
 * Stateless helpers for the toolkit: text conversions, conversion of anchored positions against a
 * box or the virtual screen, and formatting of a time span as hours, minutes and seconds.
 */
#include "gfx/helpers.h"

#include <cmath>

#include "gfx/renderer.h"
#include "mathutil.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

std::wstring intToWString(std::int32_t value) { return std::to_wstring(value); }

std::wstring charsToWString(const char* text) { return text != nullptr ? toWString(text) : std::wstring(); }

void applyAnchor(const std::int32_t& mode, const Engine::cVector2& centre, const gfxIntPair& size, float& x, float& y)
{
    const float hw = static_cast<float>(size.x) * 0.5f, hh = static_cast<float>(size.y) * 0.5f;
    const float left = centre.x - hw, right = centre.x + hw, top = centre.y - hh, bottom = centre.y + hh;
    // Take centre (400, 300), size (800, 600), mode 2 and point (10, 20): the right edge at 800
    // and the bottom edge at 600 give (790, 580) before the view offset is added.
    switch (mode) {
    case 0: x = left + x; y = top + y; break;
    case 1: x = right - x; y = top + y; break;
    case 2: x = right - x; y = bottom - y; break;
    case 3: x = left + x; y = bottom - y; break;
    case 4: x = centre.x + x; y = centre.y + y; break;
    case 5: x = centre.x + x; y = top + y; break;
    case 6: x = right - x; y = centre.y + y; break;
    case 7: x = centre.x + x; y = bottom - y; break;
    case 8: x = left + x; y = centre.y + y; break;
    default: break;
    }
    const Engine::cVector2& offset = gfxRenderer::getInstance()->getViewOffset();
    x += offset.x;
    y += offset.y;
}

void applyScreenAnchor(const std::int32_t& mode, float& x, float& y)
{
    // The screen box is centred on half of g_screenWidth and g_screenHeight, so its left and top
    // edges fall at 0.
    const Engine::cVector2 centre(static_cast<float>(g_screenWidth) * 0.5f, static_cast<float>(g_screenHeight) * 0.5f);
    applyAnchor(mode, centre, gfxIntPair{g_screenWidth, g_screenHeight}, x, y);
}

std::string getWorldFilePath(const Engine::iXML* world)
{
    // A null node gives an empty path instead of being dereferenced.
    return world != nullptr ? toString(world->getAttribute(L"path")) : std::string();
}

namespace {

std::string twoDigits(long long value)
{
    std::string digits = std::to_string(value);
    // Only values below 10 are padded, so 125 hours are written as 125.
    if (value < 10)
        digits.insert(digits.begin(), '0');
    return digits;
}

// Whole seconds as a 64-bit count: spans too large for it (or not a number)
// would make the conversion undefined, so they are held at its ends.
long long wholeSeconds(float seconds)
{
    return Engine::truncateTo<long long>(seconds);
}

} // namespace

std::string formatTimeHMS(float seconds)
{
    // For 3725.9 s there is 1 hour with 125.9 s left, then 2 minutes, and 5.9 is truncated to 5
    // seconds, giving 01:02:05.
    const long long hours = wholeSeconds(seconds) / 3600;
    const float rest = seconds - static_cast<float>(hours * 3600);
    const long long minutes = wholeSeconds(rest) / 60;
    const long long secs = wholeSeconds(rest - static_cast<float>(minutes * 60));
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
}

std::wstring formatTimeHMSWide(float seconds) { return toWString(formatTimeHMS(seconds)); }
