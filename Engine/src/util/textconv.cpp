/*
 * Converts between UTF-8 strings and wide strings holding one code point per wchar_t. toWString
 * decodes each UTF-8 sequence itself. Bad lead bytes, truncated or bad continuation bytes,
 * overlong forms, surrogates and values above 0x10FFFF each become the replacement character.
 * toString leaves reading the wide text and encoding UTF-8 to the utf codec helpers.
 */
#include "textconv.h"

#include <cstdint>

#include "text/utfcodec.h"

namespace {

using Engine::utf::kReplacement;

// Decodes one UTF-8 sequence starting at i; advances i past what was consumed.
char32_t decodeOne(const std::string& s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    int extra;
    char32_t cp;
    char32_t min;
    // Example: bytes C3 A9 give extra 1 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else return kReplacement;
    for (int k = 0; k < extra; ++k) {
        // On a bad continuation byte i stops before it, so that byte starts the next sequence.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Overlong forms fail the min test: C0 80 decodes to 0, below min 0x80, and becomes the
    // replacement.
    if (cp < min || cp > 0x10FFFF || Engine::utf::isSurrogate(cp))
        return kReplacement;
    return cp;
}

} // namespace

std::wstring toWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        out += static_cast<wchar_t>(decodeOne(text, i));
    return out;
}

std::string toString(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        Engine::utf::appendUtf8(out, Engine::utf::nextCodePoint(text.data(), text.size(), i));
    return out;
}
