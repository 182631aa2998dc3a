// Whole missions of the data set, seeded and headless (see combat_mission.h):
// the short soak plays thirty simulated minutes (eight under the sanitizers), the long one as many as
// BRAX_SOAK_MINUTES asks (make soak); each plays twice with one seed and the
// two runs' digests must agree minute by minute.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "soak/combat_mission.h"

namespace {

using namespace combatsoak;

class CombatSoak : public ::testing::Test {
protected:
    void SetUp() override { m_data = std::make_unique<cLinkedDataHome>(); }
    void TearDown() override { m_data.reset(); }

    /** The mission played for the minutes, with the services made anew. */
    sSoak soak(int minutes, std::uint32_t seed)
    {
        sSoak run;
        cCombatMission mission(m_data->base(), seed);
        EXPECT_TRUE(mission.isReady());
        mission.battle().m_report = [](const char* what) { ADD_FAILURE() << what; };
        for (int i = 0; i < minutes * kStepsPerMinute && !HasFatalFailure(); ++i)
            mission.battle().step(i, run);
        return run;
    }

    void soakTwice(int minutes, std::uint32_t seed)
    {
        const sSoak first = soak(minutes, seed);
        EXPECT_EQ(first.problems, 0);
        EXPECT_EQ(first.digests.size(), static_cast<size_t>(minutes));
        EXPECT_GE(first.missions, 2) << "whole missions were played to their end";
        EXPECT_GE(first.defeats, 1);
        EXPECT_EQ(first.unitClasses.size(), 8u) << "every unit class came";
        EXPECT_GE(first.towerKinds.size(), 13u) << "a tower of every node of the table";
        EXPECT_GT(first.sold, 0);
        EXPECT_GT(first.upgrades, 0);
        // Printed, so that a change meant to keep the simulation as it is can be checked against an older build.
        for (size_t i = 0; i < first.digests.size(); ++i)
            std::printf("seed %u minute %2zu  %016" PRIx64 "  %zu bytes\n", seed, i + 1, test::fingerprint(first.digests[i]),
                        first.digests[i].size());
        const sSoak second = soak(minutes, seed);
        ASSERT_EQ(second.digests.size(), first.digests.size());
        for (size_t i = 0; i < first.digests.size(); ++i)
            EXPECT_EQ(second.digests[i], first.digests[i]) << "minute " << i + 1;
    }

    std::unique_ptr<cLinkedDataHome> m_data;
};

#if defined(__SANITIZE_ADDRESS__)
// Sanitized steps are some fifteen times slower: the short soak keeps to seconds, the long one goes further.
constexpr int kShortMinutes = 8;
#else
constexpr int kShortMinutes = 30;
#endif

TEST_F(CombatSoak, ShortMissionsAgreeRunToRun) { soakTwice(kShortMinutes, 5501); }

// Whatever runs after a data mission in the same process (the battle fields
// of the combat benchmark) makes its own game configuration and towers tables.
TEST_F(CombatSoak, AMissionLeavesNoGameStateBehind)
{
    {
        cCombatMission mission(m_data->base(), 5503);
        ASSERT_TRUE(mission.isReady());
        ASSERT_NE(g_gameConfig, nullptr);
        ASSERT_FALSE(g_towersHierarchies.empty());
    }
    EXPECT_EQ(g_gameConfig, nullptr);
    EXPECT_TRUE(g_towersHierarchies.empty());
}

// The long soak runs only when asked for (make soak), under the sanitizers.
TEST_F(CombatSoak, LongMissionsAgreeRunToRun)
{
    const char* minutes = std::getenv("BRAX_SOAK_MINUTES");
    if (minutes == nullptr)
        GTEST_SKIP() << "BRAX_SOAK_MINUTES is not set";
    soakTwice(std::max(1, std::atoi(minutes)), 5502);
}

} // namespace
