// The game's currency conversion at its default rates (4 stars a coin, 10 money a star).
#include <gtest/gtest.h>

#include "game/game.h"

namespace {

TEST(Currency, ConversionsRoundUpAndTheReverseGivesAtLeastOne)
{
    struct Case {
        int from, to, amount, expected;
    } const cases[] = {
        {2, 1, 3, 12}, // coins to stars
        {1, 0, 3, 30}, // stars to money
        {1, 2, 5, 2},  // stars to coins: ceil(1.25)
        {1, 2, 0, 1},  // at least 1
        {0, 1, 95, 10}, // money to stars
        {0, 1, 0, 1},
        {0, 2, 10, -1}, // no such pair
        {2, 0, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cGame::convertCurrency(c.from, c.to, c.amount), c.expected) << c.from << " to " << c.to << ", " << c.amount;
}

} // namespace
