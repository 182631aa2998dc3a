// Text to number conversions of XML values: classic "C" format whatever the
// user's locale, leading white space skipped, reading stops at the first
// character that does not fit. Unreadable text gives 0.
#include "xml.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "textconv.h"

#include "safeguards.h"

namespace Engine {

namespace {

// Only the six ASCII white-space characters the C library uses in the "C" locale count here; a
// non-ASCII space ends the skip.
bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// The ASCII run starting at the first non-space character: numbers never
// hold anything else, so the rest of the text does not matter.
std::string numberText(std::wstring_view text, size_t& pos)
{
    // The caller's pos moves past the leading spaces, so afterwards it marks where the returned
    // run starts in text; xmlValueVector2 relies on this to step on to its second number.
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    std::string out;
    size_t end = pos;
    // The run also keeps separators such as ',' or ';' and is cut at 64 characters, so L"  1,2 px"
    // gives "1,2" with pos 2; the parsers then stop at the first character that does not fit.
    while (end < text.size() && text[end] > 32 && text[end] < 127 && out.size() < 64)
        out += static_cast<char>(text[end++]);
    return out;
}

// A signed integer with an optional sign, clamped to [lo, hi] on overflow.
int64_t parseSigned(const std::string& s, int64_t lo, int64_t hi, size_t* used = nullptr)
{
    // std::from_chars rejects a leading '+', so it is skipped here; "+-5" is rejected outright
    // because from_chars would otherwise read the '-'.
    size_t i = (!s.empty() && s[0] == '+') ? 1 : 0;
    if (i == 1 && s.size() > 1 && s[1] == '-')
        return 0;
    int64_t value = 0;
    auto result = std::from_chars(s.data() + i, s.data() + s.size(), value);
    if (used != nullptr)
        *used = static_cast<size_t>(result.ptr - s.data());
    // Overflow goes to the end matching the sign: "-99999999999999999999" gives lo, and
    // "99999999999999999999" gives hi.
    if (result.ec == std::errc::result_out_of_range)
        return (i < s.size() && s[i] == '-') ? lo : hi;
    if (result.ec != std::errc())
        return 0;
    // A value that fits int64 but not the range is clamped too: "3000000000" with int limits gives
    // 2147483647.
    return value < lo ? lo : (value > hi ? hi : value);
}

// An unsigned integer; a leading '-' wraps like the C library does.
uint64_t parseUnsigned(const std::string& s, int base, uint64_t hi)
{
    size_t i = 0;
    bool negative = false;
    // The unsigned from_chars accepts no sign, so it is taken here.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    uint64_t value = 0;
    auto result = std::from_chars(s.data() + i, s.data() + s.size(), value, base);
    if (result.ec == std::errc::result_out_of_range)
        return hi;
    // Failure gives 0 and a value above hi gives hi: "4294967296" with hi 4294967295 gives
    // 4294967295.
    if (result.ec != std::errc() || value > hi)
        return result.ec != std::errc() ? 0 : hi;
    // Negation modulo hi + 1, which holds when hi is all one bits: "-1" with hi 0xFFFFFFFF gives
    // 0xFFFFFFFF, and "-0" gives 0.
    return negative ? (hi - value + 1) & hi : value;
}

template <class T>
T parseFloat(const std::string& s, size_t* used = nullptr)
{
    size_t i = (!s.empty() && s[0] == '+') ? 1 : 0;
    T value = 0;
    auto result = std::from_chars(s.data() + i, s.data() + s.size(), value);
    if (used != nullptr)
        *used = result.ec == std::errc() ? static_cast<size_t>(result.ptr - s.data()) : 0;
    // Out-of-range text is also a failure here, so "1e999" gives 0 rather than infinity.
    return result.ec == std::errc() ? value : T(0);
}

std::string stripHexPrefix(const std::string& s)
{
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return s.substr(2);
    return s;
}

} // namespace

std::string xmlValueString(std::wstring_view text)
{
    return toString(std::wstring(text));
}

float xmlValueFloat(std::wstring_view text)
{
    size_t pos = 0;
    return parseFloat<float>(numberText(text, pos));
}

double xmlValueDouble(std::wstring_view text)
{
    size_t pos = 0;
    return parseFloat<double>(numberText(text, pos));
}

int xmlValueInt(std::wstring_view text)
{
    size_t pos = 0;
    return static_cast<int>(parseSigned(numberText(text, pos), std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

unsigned xmlValueUInt(std::wstring_view text)
{
    size_t pos = 0;
    return static_cast<unsigned>(parseUnsigned(numberText(text, pos), 10, std::numeric_limits<unsigned>::max()));
}

int32_t xmlValueLong(std::wstring_view text)
{
    size_t pos = 0;
    return static_cast<int32_t>(parseSigned(numberText(text, pos), std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max()));
}

uint32_t xmlValueULong(std::wstring_view text)
{
    size_t pos = 0;
    const std::string s = numberText(text, pos);
    // Only a lowercase "0x" selects hex; "0X1F" reads as decimal and stops at 'X', giving 0.
    if (s.size() >= 2 && s[0] == '0' && s[1] == 'x')
        return static_cast<uint32_t>(parseUnsigned(s.substr(2), 16, UINT32_MAX));
    return static_cast<uint32_t>(parseUnsigned(s, 10, UINT32_MAX));
}

int64_t xmlValueLongLong(std::wstring_view text)
{
    size_t pos = 0;
    return parseSigned(numberText(text, pos), INT64_MIN, INT64_MAX);
}

cVector2 xmlValueVector2(std::wstring_view text)
{
    cVector2 v;
    size_t pos = 0;
    const std::string first = numberText(text, pos);
    size_t used = 0;
    // For "3.5, 7" the run is "3.5," and used is 3, so x is 3.5 and pos moves just past the
    // number.
    v.x = parseFloat<float>(first, &used);
    if (used == 0)
        return v;
    pos += used;
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    // One separator of any kind, unless the second number follows right away.
    if (pos < text.size()) {
        const wchar_t c = text[pos];
        const bool startsNumber = (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'.';
        // Only one separator is skipped: "3;;7" leaves ";7", which does not parse, so y is 0,
        // while "3 7" and "3-7" read 7 and -7.
        if (!startsNumber)
            ++pos;
    }
    v.y = parseFloat<float>(numberText(text, pos));
    return v;
}

Engine::cColor xmlValueColor(std::wstring_view text)
{
    size_t pos = 0;
    // Hex ARGB with an optional "0x"/"0X": "FF8000FF" gives a 1, r 128/255, g 0, b 1; shorter text
    // fills from blue upward, so "FF" is blue with alpha 0.
    const auto argb = static_cast<uint32_t>(parseUnsigned(stripHexPrefix(numberText(text, pos)), 16, UINT32_MAX));
    constexpr float kScale = 1.0f / 255.0f;
    Engine::cColor color;
    color.a = static_cast<float>((argb >> 24) & 0xFF) * kScale;
    color.r = static_cast<float>((argb >> 16) & 0xFF) * kScale;
    color.g = static_cast<float>((argb >> 8) & 0xFF) * kScale;
    color.b = static_cast<float>(argb & 0xFF) * kScale;
    return color;
}

bool xmlValueBool(std::wstring_view text)
{
    // Only integers count: "0.9" reads as 0 and gives false, and "true" gives false.
    return xmlValueInt(text) != 0;
}

} // namespace Engine
