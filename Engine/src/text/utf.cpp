/*
 * Converts between wide strings and UTF-8 or UTF-16. Decoding UTF-8 builds each value
 * arithmetically from its lead and continuation bytes and feeds it to a sink. The sink joins
 * surrogate pairs, replaces lone halves and invalid lead bytes with U+FFFD, and drops one leading
 * byte-order mark. Encoding walks the wide text one code point at a time, joining pairs that are
 * held as two characters. Wide characters are treated as code points on the way to UTF-16 and are
 * built from joined pairs on the way back.
 */
#include "textutil.h"

#include "text/utfcodec.h"

#include "safeguards.h"

namespace Engine {

namespace utf {

void appendUtf8(std::string& out, char32_t cp)
{
    // Example: 0xD800 or 0x110000 is written as EF BF BD.
    if (cp > 0x10FFFF || isSurrogate(cp))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Example: U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t nextCodePoint(const wchar_t* text, size_t count, size_t& i)
{
    const auto cp = static_cast<char32_t>(text[i++]);
    if (isHighSurrogate(cp) && i < count && isLowSurrogate(static_cast<char32_t>(text[i])))
        return joinSurrogates(cp, static_cast<char32_t>(text[i++]));
    return cp;
}

} // namespace utf

namespace {

// What value x 64 + byte accumulates beyond the code point, by sequence length.
constexpr uint32_t kSequenceOffset[4] = {0, 0x3080, 0xE2080, 0x03C82080};

int continuationCount(unsigned char lead)
{
    // Bytes below 0xC0, including stray continuation bytes, stand alone as their own value.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    // 0xF8 and above start no sequence; the caller turns them into U+FFFD.
    return -1;
}

// Collects decoded values, joining surrogate pairs and replacing lone halves.
class cCodePointSink {
public:
    cCodePointSink(std::wstring& out, bool bomSkipped) : m_out(out), m_bomSkipped(bomSkipped) {}

    void add(char32_t cp)
    {
        // A held high half is resolved first: it is joined with a following low half, or replaced
        // when anything else comes.
        if (m_pendingHigh != 0) {
            const char32_t high = m_pendingHigh;
            m_pendingHigh = 0;
            if (utf::isLowSurrogate(cp)) {
                put(utf::joinSurrogates(high, cp));
                return;
            }
            put(utf::kReplacement);
        }
        if (utf::isHighSurrogate(cp))
            m_pendingHigh = cp;
        else
            put(utf::isSurrogate(cp) ? utf::kReplacement : cp);
    }

    // Must run after the last add, or a trailing high half would be lost.
    void finish()
    {
        if (m_pendingHigh != 0)
            put(utf::kReplacement);
        m_pendingHigh = 0;
    }

private:
    void put(char32_t cp)
    {
        // A byte-order mark is dropped only as the first character of a text
        // that did not already start with the encoded mark.
        if (cp == 0xFEFF && m_out.empty() && !m_bomSkipped)
            return;
        m_out += static_cast<wchar_t>(cp);
    }

    std::wstring& m_out;
    bool m_bomSkipped;
    char32_t m_pendingHigh = 0;
};

} // namespace

std::wstring decodeUtf8(const char* bytes, int32_t length)
{
    std::wstring out;
    if (bytes == nullptr || length <= 0)
        return out;
    auto p = reinterpret_cast<const unsigned char*>(bytes);
    size_t n = static_cast<size_t>(length);
    // The encoded mark is stripped here and the sink is told, so a decoded U+FEFF that follows it
    // is kept as text.
    const bool bom = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    if (bom) {
        p += 3;
        n -= 3;
    }
    out.reserve(n);
    cCodePointSink sink(out, bom);
    size_t i = 0;
    while (i < n) {
        const int extra = continuationCount(p[i]);
        if (extra < 0) {
            sink.add(utf::kReplacement);
            ++i;
            continue;
        }
        // n - i - 1 cannot underflow because i < n.
        if (static_cast<size_t>(extra) > n - i - 1)
            break; // cut off at the end: dropped
        uint32_t value = 0;
        for (int k = 0; k <= extra; ++k)
            value = value * 64 + p[i + k];
        value -= kSequenceOffset[extra];
        i += static_cast<size_t>(extra) + 1;
        // Masking keeps results of three or fewer bytes within 16 bits; four-byte results above
        // U+10FFFF are replaced.
        if (extra < 3)
            sink.add(value & 0xFFFF);
        else
            sink.add(value <= 0x10FFFF ? value : utf::kReplacement);
    }
    sink.finish();
    return out;
}

std::string encodeUtf8(const wchar_t* text, size_t count)
{
    std::string out;
    if (text == nullptr)
        return out;
    out.reserve(count);
    size_t i = 0;
    while (i < count) {
        const char32_t cp = utf::nextCodePoint(text, count, i);
        // Zero code points are skipped, so an embedded NUL never reaches the UTF-8 output.
        if (cp != 0)
            utf::appendUtf8(out, cp);
    }
    return out;
}

void utf8ToWide(const std::string& text, std::wstring& out)
{
    // Longer texts than 2 GiB are beyond the signed length of the decoder.
    const size_t n = text.size() > 0x7FFFFFFF ? 0x7FFFFFFF : text.size();
    out = decodeUtf8(text.data(), static_cast<int32_t>(n));
}

void wideToUtf8(const std::wstring& text, std::string& out)
{
    out = encodeUtf8(text.data(), text.size());
}

std::u16string toUtf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        auto cp = static_cast<char32_t>(c);
        // Out-of-range values become U+FFFD; values below 0x10000, lone surrogates included, pass
        // through as one unit.
        if (cp > 0x10FFFF)
            cp = utf::kReplacement;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            // Example: U+1F600 minus 0x10000 is 0xF600, which gives the units D83D DE00.
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::wstring fromUtf16(const char16_t* units, size_t count)
{
    std::wstring out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = units[i];
        // An unpaired surrogate is copied through as it is.
        if (utf::isHighSurrogate(u) && i + 1 < count && utf::isLowSurrogate(units[i + 1])) {
            out += static_cast<wchar_t>(utf::joinSurrogates(u, units[i + 1]));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

} // namespace Engine
