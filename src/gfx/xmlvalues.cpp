/*
 * Reads numbers, pairs, rectangles, strings and colours from XML attributes by narrowing the
 * attribute text and parsing it with std::from_chars. A shared position index lets one text carry
 * several numbers, with skipSeparator stepping over exactly one character between them. Each
 * reader returns early on absent or empty text before touching its output. gfxParseColor packs
 * hexadecimal text into A8R8G8B8 through float components.
 */
#include "gfx/xmlvalues.h"

#include <charconv>
#include <cstddef>

#include "mathutil.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Numbers are read from the narrow text in the classic format; a bad number reads as 0.
template <class T>
T number(const std::string& text, std::size_t& pos)
{
    T value{};
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    // from_chars accepts neither leading spaces nor a '+' sign, so both are skipped here first.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // On a failed parse from_chars returns the start, so pos only moves past the skipped spaces
    // and sign. Example: "10, 20" reads 10 and stops at ','; the separator is skipped; then the
    // space is skipped and 20 is read. With "10,,20" the second number fails at ',' and reads 0.
    pos = static_cast<std::size_t>(ptr - text.data());
    // Out-of-range text also counts as a failure and yields 0.
    return ec == std::errc() ? value : T{};
}

// The separator is exactly one character, whatever it is.
void skipSeparator(const std::string& text, std::size_t& pos)
{
    // Steps over exactly one character at most, so at the end of the text pos never passes size.
    if (pos < text.size())
        ++pos;
}

std::uint32_t channel(float c)
{
    if (c >= 1.0f)
        return 255;
    if (c <= 0.0f)
        return 0;
    // Example: c = 0.5 gives 127.5 + 0.5 = 128.0, which truncates to 128.
    return Engine::truncateTo<std::uint32_t>(c * 255.0f + 0.5f);
}

bool narrow(const Engine::iXML& node, const wchar_t* name, std::string& out)
{
    const std::wstring& text = gfxAttribute(node, name);
    if (text.empty())
        return false;
    out = toString(text);
    return true;
}

} // namespace

const std::wstring& gfxAttribute(const Engine::iXML& node, const wchar_t* name) { return node.getAttribute(name); }

bool gfxReadFloat(const Engine::iXML& node, const wchar_t* name, float& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    out = number<float>(text, pos);
    return true;
}

bool gfxReadInt(const Engine::iXML& node, const wchar_t* name, std::int32_t& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    out = number<std::int32_t>(text, pos);
    return true;
}

bool gfxReadUInt(const Engine::iXML& node, const wchar_t* name, std::uint32_t& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    // Negative text wraps, as an unsigned conversion of it would.
    out = static_cast<std::uint32_t>(number<std::int64_t>(text, pos));
    return true;
}

bool gfxReadBool(const Engine::iXML& node, const wchar_t* name, bool& out)
{
    std::int32_t value = 0;
    if (!gfxReadInt(node, name, value))
        return false;
    out = value != 0;
    return true;
}

bool gfxReadVector(const Engine::iXML& node, const wchar_t* name, Engine::cVector2& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    out.x = number<float>(text, pos);
    skipSeparator(text, pos);
    out.y = number<float>(text, pos);
    return true;
}

bool gfxReadIntPair(const Engine::iXML& node, const wchar_t* name, gfxIntPair& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    out.x = number<std::int32_t>(text, pos);
    skipSeparator(text, pos);
    out.y = number<std::int32_t>(text, pos);
    return true;
}

bool gfxReadRect(const Engine::iXML& node, const wchar_t* name, gfxRect& out)
{
    std::string text;
    if (!narrow(node, name, text))
        return false;
    std::size_t pos = 0;
    // Each number is followed by a skip, so "1,2,3,4" fills all four fields; a missing trailing
    // number reads 0.
    float* fields[4] = {&out.x, &out.y, &out.width, &out.height};
    for (float* f : fields) {
        *f = number<float>(text, pos);
        skipSeparator(text, pos);
    }
    // The rectangle is marked as set even when some of its numbers failed to parse.
    out.empty = false;
    return true;
}

bool gfxReadString(const Engine::iXML& node, const wchar_t* name, std::string& out) { return narrow(node, name, out); }

std::uint32_t gfxParseColor(const std::wstring& text, float alpha)
{
    const std::string hex = toString(text);
    std::uint32_t value = 0;
    // from_chars takes no "#" or "0x" prefix, so such text leaves value at 0. More than eight hex
    // digits overflows, which also leaves it at 0.
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    float a = alpha;
    // "FF8000" (6 characters) keeps the given alpha. "80FF8000" takes alpha 0x80, so 128 / 255
    // rounds back to 128. "F808000" (7 characters) parses as 0x0F808000, so its alpha byte is
    // 0x0F.
    if (hex.size() >= 7)
        a = static_cast<float>((value >> 24) & 0xFF) / 255.0f;
    const float r = static_cast<float>((value >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((value >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(value & 0xFF) / 255.0f;
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
