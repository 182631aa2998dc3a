/*
 * Formats a count of seconds as minutes and seconds, each padded to two digits: 125 gives 02:05,
 * and 3725 gives 62:05 because minutes are never folded into hours.
 */
#include "textutil.h"

#include <cmath>

#include "mathutil.h"

#include "safeguards.h"

namespace Engine {

namespace {

void appendTwoDigits(std::wstring& out, uint32_t value)
{
    if (value < 10)
        out += L'0';
    out += std::to_wstring(value);
}

} // namespace

std::wstring formatMinutesSeconds(uint32_t seconds)
{
    std::wstring out;
    appendTwoDigits(out, seconds / 60);
    out += L':';
    appendTwoDigits(out, seconds % 60);
    return out;
}

std::wstring formatMinutesSeconds(float seconds)
{
    // A count-down that overshoots below zero shows 00:00 instead of wrapping.
    if (!(seconds > 0.0f))
        return formatMinutesSeconds(0u);
    // Fractions are dropped, so 59.9 shows 00:59.
    return formatMinutesSeconds(static_cast<uint32_t>(truncateToInt(seconds)));
}

} // namespace Engine
