/*
 * Checks that every combat-manager getter returns null with no game running, with a game whose
 * managers don't exist yet, and again once that game is gone.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/units/combatmanagers.h"

namespace {

void expectEveryManagerNull()
{
    EXPECT_EQ(getTowersManager(), nullptr);
    EXPECT_EQ(getEnemyManager(), nullptr);
    EXPECT_EQ(getConstructionsManager(), nullptr);
    EXPECT_EQ(getBulletsManager(), nullptr);
    EXPECT_EQ(getInterceptorsManager(), nullptr);
}

TEST(CombatManagers, NullWithoutARunningGame)
{
    ASSERT_EQ(g_game, nullptr);
    expectEveryManagerNull();
}

TEST(CombatManagers, NullAgainOnceTheMissionIsUnloaded)
{
    {
        cGame game;
        g_game = &game;
        // A loaded mission before its managers exist.
        expectEveryManagerNull();
        // Reset before the block ends so g_game never points at the destroyed local.
        g_game = nullptr;
    }
    expectEveryManagerNull();
}

} // namespace
