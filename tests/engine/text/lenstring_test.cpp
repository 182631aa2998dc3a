/*
 * Tests reading and writing length-prefixed strings: a four-byte little-endian count, then that
 * many bytes for narrow text or that many UTF-16 units for wide text. The memory readers return
 * the number of bytes consumed, or 0 with the output untouched when the count does not fit the
 * block. A zero count consumes 4 bytes and also leaves the output as it was. The stream readers,
 * run on a test::cMemFile, take whatever bytes remain.
 */
#include "textutil.h"

#include <vector>

#include <gtest/gtest.h>

#include "memfile.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(LengthPrefixed, NarrowFromMemoryChecksTheCount)
{
    struct Case {
        const char* name;
        Bytes block;
        size_t used;
        std::string text;
    };
    // A count of 3 plus the four count bytes gives 7 used, leaving the trailing 'x' unread;
    // 0xFFFFFFFF bytes can never fit, and three bytes cannot even hold the count.
    const Case cases[] = {
        {"whole", {3, 0, 0, 0, 'a', 'b', 'c', 'x'}, 7, "abc"},
        {"zero count keeps out", {0, 0, 0, 0}, 4, "old"},
        {"count beyond the block", {4, 0, 0, 0, 'a', 'b', 'c'}, 0, "old"},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0, "old"},
        {"no room for the count", {1, 0, 0}, 0, "old"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(Engine::readStringFromMemory(c.block.data(), c.block.size(), out), c.used) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
}

TEST(LengthPrefixed, WideFromMemoryChecksTheCount)
{
    struct Case {
        const char* name;
        Bytes block;
        size_t used;
        std::wstring text;
    };
    // Counts are in UTF-16 units. Two units need 4 bytes, so 3 bytes fail. A count of 0x80000000
    // units would be 2^32 bytes, which must be rejected rather than wrapped to 0.
    const Case cases[] = {
        {"units", {2, 0, 0, 0, 'h', 0, 0xAC, 0x20}, 8, L"h\u20AC"},
        {"pair joined", {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, 8, L"\U0001F600"},
        {"embedded zero kept", {2, 0, 0, 0, 0, 0, 'x', 0}, 8, std::wstring(L"\0x", 2)},
        {"odd bytes short of a unit", {2, 0, 0, 0, 'h', 0, 'i'}, 0, L"old"},
        {"count far beyond any buffer", {0x01, 0x00, 0x01, 0x00, 'h', 0}, 0, L"old"},
        {"count whose byte size overflows 32 bits", {0x00, 0x00, 0x00, 0x80, 'h', 0}, 0, L"old"},
        {"zero count keeps out", {0, 0, 0, 0}, 4, L"old"},
    };
    for (const auto& c : cases) {
        std::wstring out = L"old";
        EXPECT_EQ(Engine::readWideStringFromMemory(c.block.data(), c.block.size(), out), c.used) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
    // More than the 65536 units a fixed buffer once held, when the bytes are there.
    Bytes big{0x01, 0x00, 0x02, 0x00};
    // The count 0x00020001 is 131073 units. Every unit is two 'z' bytes, hence 'z' + ('z' << 8),
    // and all 4 + 262146 bytes are consumed.
    big.resize(4 + 0x20001 * 2, 'z');
    std::wstring out;
    EXPECT_EQ(Engine::readWideStringFromMemory(big.data(), big.size(), out), big.size());
    EXPECT_EQ(out, std::wstring(0x20001, L'z' + (L'z' << 8)));
}

TEST(LengthPrefixed, StreamRoundTrip)
{
    test::cMemFile file;
    EXPECT_EQ(Engine::writeStringToFile(file, "abc"), 7u);
    // U+00E9 is one unit and U+1F600 is a surrogate pair, so the count is 3 and the size is 4 + 6.
    EXPECT_EQ(Engine::writeWideStringToFile(file, L"\u00E9\U0001F600"), 4u + 6u);
    EXPECT_EQ(Engine::writeStringToFile(file, ""), 4u);
    EXPECT_EQ(file.bytes(), (Bytes{3, 0, 0, 0, 'a', 'b', 'c', 3, 0, 0, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0, 0}));

    file.rewind();
    std::string narrow;
    std::wstring wide;
    std::string keep = "kept";
    EXPECT_EQ(Engine::readStringFromFile(file, narrow), 7u);
    EXPECT_EQ(Engine::readWideStringFromFile(file, wide), 10u);
    EXPECT_EQ(Engine::readStringFromFile(file, keep), 4u);
    EXPECT_EQ(narrow, "abc");
    EXPECT_EQ(wide, L"\u00E9\U0001F600");
    EXPECT_EQ(keep, "kept");
}

TEST(LengthPrefixed, StreamReadersStopAtTheEnd)
{
    // A count of four billion on a stream of three bytes reads what is there.
    test::cMemFile liar({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    std::string out;
    EXPECT_EQ(Engine::readStringFromFile(liar, out), 7u);
    EXPECT_EQ(out, "abc");

    test::cMemFile wideLiar({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 'b'});
    std::wstring wide = L"old";
    // The count 0x7FFFFFFF outruns the stream. The three bytes left hold one whole unit 'a', and
    // the odd 'b' byte is dropped, yet all 7 bytes count as read.
    EXPECT_EQ(Engine::readWideStringFromFile(wideLiar, wide), 7u);
    EXPECT_EQ(wide, L"a");

    test::cMemFile zeroInside({3, 0, 0, 0, 'a', 0, 0, 0, 'b', 0});
    // Unlike the memory reader, the stream reader ends the text at an embedded zero unit, though
    // it still consumes all 3 units.
    EXPECT_EQ(Engine::readWideStringFromFile(zeroInside, wide), 10u);
    EXPECT_EQ(wide, L"a");

    test::cMemFile shortCount({1, 0});
    EXPECT_EQ(Engine::readStringFromFile(shortCount, out), 2u);
    EXPECT_EQ(out, "abc");

    test::cMemFile units({0x41, 0x00, 0xAC, 0x20, 0x7F});
    char16_t buf[3] = {};
    EXPECT_EQ(Engine::readWideCharsFromFile(units, buf, 3), 5u);
    EXPECT_EQ(buf[0], u'A');
    EXPECT_EQ(buf[1], u'\u20AC');
}

} // namespace
