/*
 * Tests the UTF-8 converters. decodeUtf8 is lenient: it skips one leading byte-order mark, drops a
 * sequence cut off at the end, accepts overlong forms and does not check continuation bytes. It
 * also joins surrogate halves that were encoded separately, and gives U+FFFD for bad leads, values
 * past U+10FFFF and lone surrogates. encodeUtf8 joins surrogate pairs and replaces lone halves,
 * while toWString and toString are strict and replace malformed input. The UTF-16 helpers
 * round-trip, lone surrogates included.
 */
#include "textconv.h"
#include "textutil.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::wstring decode(const std::string& bytes)
{
    return Engine::decodeUtf8(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string encode(const std::wstring& text)
{
    return Engine::encodeUtf8(text.data(), text.size());
}

TEST(Utf8, DecodesWellFormedMalformedAndCutOffSequences)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    // With no check on the second byte, "\xC3" "A" is computed as 0xC3 × 64 + 0x41 − 0x3080 =
    // 12480 + 65 − 12416 = 129. An overlong byte-order mark at the start is still skipped, but
    // only the first mark is ever skipped.
    const Case cases[] = {
        {"bom skipped", "\xEF\xBB\xBF" "A", L"A"},
        {"three bytes", "\xE2\x82\xAC", L"\u20AC"},
        {"four bytes keep the whole code point", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"cut-off sequence dropped", "A\xE2\x82", L"A"},
        {"cut-off four bytes dropped", "AB\xF0\x9F", L"AB"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"stray continuation byte taken alone", "\x80" "A", L"\u0080A"},
        {"overlong form accepted", "\xC1\x81", L"A"},
        {"continuation bytes not checked", "\xC3" "A", std::wstring(1, wchar_t(0xC3 * 64 + 0x41 - 0x3080))},
        {"five-byte lead", "\xF8" "A", L"\uFFFDA"},
        {"value above U+10FFFF", "\xF7\xBF\xBF\xBF", L"\uFFFD"},
        {"surrogate pair in three-byte halves joined", "\xED\xA0\xBD\xED\xB8\x80", L"\U0001F600"},
        {"lone surrogate", "\xED\xA0\xBD" "A", L"\uFFFDA"},
        {"mark kept after a skipped bom", "\xEF\xBB\xBF\xEF\xBB\xBF" "A", L"\uFEFFA"},
        {"mark kept in the middle", "A\xEF\xBB\xBF", L"A\uFEFF"},
        {"overlong mark dropped at the start", "\xF0\x8F\xBB\xBF" "A", L"A"},
        {"embedded zero kept", std::string("A\0B", 3), std::wstring(L"A\0B", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), c.text) << c.name;

    // A length of zero or less, or a null pointer, yields empty text.
    EXPECT_EQ(Engine::decodeUtf8("abc", 0), L"");
    EXPECT_EQ(Engine::decodeUtf8("abc", -5), L"");
    EXPECT_EQ(Engine::decodeUtf8(nullptr, 3), L"");
}

TEST(Utf8, EncodesCodePointsNeverSurrogateHalves)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::string bytes;
    };
    // Zero characters are left out of the output, and anything past U+10FFFF becomes EF BF BD, the
    // encoding of U+FFFD.
    const Case cases[] = {
        {"euro", L"\u20AC", "\xE2\x82\xAC"},
        {"pair held as two characters", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"code point", L"\U0001F600", "\xF0\x9F\x98\x80"},
        {"zero adds nothing", std::wstring(L"A\0B", 3), "AB"},
        {"lone surrogate", std::wstring{wchar_t(0xDC00), L'x'}, "\xEF\xBF\xBDx"},
        {"beyond U+10FFFF", std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
        {"two-byte edge", L"\u007F\u0080\u07FF\u0800", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.text), c.bytes) << c.name;
}

TEST(Utf8, RoundTripsAndConvenienceForms)
{
    const std::wstring text = L"na\u00EFve \u20AC \U0001F600 \U0010FFFF";
    std::string narrow;
    Engine::wideToUtf8(text, narrow);
    std::wstring back;
    Engine::utf8ToWide(narrow, back);
    EXPECT_EQ(back, text);
    EXPECT_EQ(toWString(narrow), text);
    EXPECT_EQ(toString(text), narrow);

    const std::u16string units = Engine::toUtf16(text);
    EXPECT_EQ(units.size(), text.size() + 2); // two characters need a pair each
    EXPECT_EQ(Engine::fromUtf16(units.data(), units.size()), text);
    const char16_t lone[] = {0xD800, u'a'};
    // A lone high surrogate passes through fromUtf16 and back unchanged.
    EXPECT_EQ(Engine::toUtf16(Engine::fromUtf16(lone, 2)), std::u16string(lone, 2));
}

TEST(TextConv, LongTextsAreWholeAndMalformedBytesReplaced)
{
    // Far beyond the sizes fixed buffers used to hold.
    const std::string big(5000, 'x');
    EXPECT_EQ(toWString(big).size(), 5000u);
    EXPECT_EQ(toString(std::wstring(3000, L'\u00E9')).size(), 6000u);

    // Unlike decodeUtf8, these replace a cut-off sequence with U+FFFD instead of dropping it, and
    // they refuse the overlong C1 81.
    EXPECT_EQ(toWString("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(toWString("a\xE2\x82"), L"a\uFFFD");
    EXPECT_EQ(toWString("\xC1\x81"), L"\uFFFD"); // overlong refused
    EXPECT_EQ(toString(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), "\xF0\x9F\x98\x80");
}

} // namespace
