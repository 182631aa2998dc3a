// Fixed arrays of the game's tables: wrapped indexes, list reading and scaling.

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/array.h"

namespace {

template <class T, unsigned N>
std::vector<T> values(const cArray<T, N>& array)
{
    std::vector<T> out;
    for (unsigned i = 0; i < N; ++i)
        out.push_back(array[i]);
    return out;
}

template <unsigned N>
void expectWrappedIndexes(unsigned minusOneLandsOn)
{
    cArray<int, N> array;
    for (unsigned i = 0; i < N; ++i)
        array[i] = static_cast<int>(i) + 100;
    const int minusOne = -1;
    EXPECT_EQ(array[static_cast<unsigned>(minusOne)], static_cast<int>(minusOneLandsOn) + 100) << "N = " << N;
    EXPECT_EQ(array[N], 100) << "N = " << N;
    EXPECT_EQ(array[N + 1], N > 1 ? 101 : 100) << "N = " << N;
}

TEST(Array, IndexesWrapModuloTheSize)
{
    expectWrappedIndexes<3>(0);
    expectWrappedIndexes<8>(7);
    expectWrappedIndexes<24>(15);
}

TEST(Array, StartsAtZeroFillsAndCopies)
{
    cArray<float, 8> array;
    EXPECT_EQ(values(array), std::vector<float>(8, 0.0f));
    array.fill(1.5f);
    const cArray<float, 8> copy = array;
    array[0] = 2.0f;
    EXPECT_EQ(values(copy), std::vector<float>(8, 1.5f));
}

TEST(Array, FromStringReadsValueBySeparatorKeepingWhatItDoesNotReach)
{
    struct Case {
        const wchar_t* text;
        std::vector<float> expected;
        size_t read;
    } cases[] = {
        {L"100,120,140", {100, 120, 140}, 3},
        {L"100 120", {100, 120, -1}, 2},
        {L"  100;  120", {100, 120, -1}, 2},   // white space before each value is skipped
        {L"100,,120", {100, -1, -1}, 1},        // the second separator is not a number: reading stops
        {L"7", {7, -1, -1}, 1},
        {L"1,2,3,4,5", {1, 2, 3}, 3},           // values past the end are ignored
        {L"", {-1, -1, -1}, 0},
        {L"x,1", {-1, -1, -1}, 0},
        {L"-2.5,+4,1e2", {-2.5f, 4, 100}, 3},
        {L"2.5E-1|3", {0.25f, 3, -1}, 2},       // any single character separates
        {L"1.5.5", {1.5f, 5, -1}, 2},           // the second point is the separator
        // Plain lists take a quicker road with the same rounding.
        {L"0.1,0.2,16777217", {0.1f, 0.2f, 16777216.0f}, 3},
        {L"-0.000001,3.14159265358979", {-0.000001f, 3.14159265358979f, -1}, 2},
        {L"0x10", {0, 10, -1}, 2},              // no hexadecimal: the x separates
        {L"5,", {5, -1, -1}, 1},
    };
    for (const Case& c : cases) {
        cArray<float, 3> array;
        array.fill(-1.0f);
        EXPECT_EQ(array.fromString(c.text), c.read) << std::string(c.text, c.text + std::wcslen(c.text));
        EXPECT_EQ(values(array), c.expected) << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

TEST(Array, IntegerListsReadWholeNumbersOnly)
{
    cArray<int, 3> ints;
    ints.fromString(L"-5,2.5");
    // "2" is read, '.' is the separator and "5" goes to the third element.
    EXPECT_EQ(values(ints), (std::vector<int>{-5, 2, 5}));

    cArray<unsigned int, 8> kinds;
    kinds.fill(1);
    EXPECT_EQ(kinds.fromString(L"0,1"), 2u);
    EXPECT_EQ(values(kinds), (std::vector<unsigned>{0, 1, 1, 1, 1, 1, 1, 1}));

    cArray<int, 3> overflow;
    overflow.fill(9);
    EXPECT_EQ(overflow.fromString(L"1,99999999999,3"), 1u);
    EXPECT_EQ(values(overflow), (std::vector<int>{1, 9, 9}));

    // Past 32 bits an unsigned count saturates instead of wrapping or ending the list.
    cArray<unsigned int, 4> counts;
    EXPECT_EQ(counts.fromString(L"4294967296 99999999999999999999999 7 1"), 4u);
    EXPECT_EQ(values(counts), (std::vector<unsigned>{4294967295u, 4294967295u, 7, 1}));
}

TEST(Array, ScaleTruncatesTheSinglePrecisionProduct)
{
    cArray<int, 3> prices;
    prices.fromString(L"3,10,-3");
    prices.scale(0.75f);
    EXPECT_EQ(values(prices), (std::vector<int>{2, 7, -2}));

    cArray<int, 3> huge;
    huge.fromString(L"2000000000,-2000000000,1");
    huge.scale(2.0f);
    EXPECT_EQ(values(huge), (std::vector<int>{2147483647, -2147483647 - 1, 2}));
}

} // namespace
