// The whole shipped campaign, played by the scripted player of campaign.h
// (headless, seeded), in each mission once left and resumed and once
// restarted through the in-game menu. Every mission must be won with what the
// player has at that point; the table of the missions (won or lost, lives
// left, simulated time) is printed. Under the sanitizers this is the run that
// shows no path of play crashes, hangs or touches freed memory.
//
// The short forms run one world each, so that they run side by side: the
// first world from a new profile, the second from the least a player who
// reached it has (the first world won without a medal). The long form (make
// soak) plays the campaign through from a new profile, leaves and resumes in
// every wave and restarts half-way.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soak/campaign.h"

namespace {

using namespace campaign;

/** The missions of the shipped worlds. */
constexpr int kFirstWorldMissions = 4;
constexpr int kSecondWorldMissions = 3;

class Campaign : public ::testing::Test {
protected:
    void SetUp() override { m_data = std::make_unique<combatsoak::cLinkedDataHome>(); }
    void TearDown() override { m_data.reset(); }

    void play(const sOptions& options, int missions)
    {
        std::vector<sMissionReport> reports;
        std::vector<std::string> faults;
        {
            cCampaign campaign(m_data->base(), options);
            reports = campaign.play(missions);
            faults = campaign.faults();
        }
        std::printf("world mission  result lives  simulated  stars bought  built upgraded repaired sold supplies left restarted\n");
        for (const sMissionReport& r : reports)
            std::printf("%5d %7d  %-6s %5d  %7.0f s  %5d %6d  %5d %8d %8d %4d %8d %4d %9d\n", r.world, r.mission,
                        r.won ? "won" : "lost", r.lives, static_cast<double>(r.simulated), r.starsBefore, r.levelsBought,
                        r.built, r.upgraded, r.repaired, r.sold, r.supplies, r.left, r.restarted);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        ASSERT_EQ(reports.size(), static_cast<std::size_t>(missions)) << "the campaign stopped at a lost mission";
        for (const sMissionReport& r : reports) {
            SCOPED_TRACE("world " + std::to_string(r.world) + ", mission " + std::to_string(r.mission));
            EXPECT_TRUE(r.won);
            EXPECT_GT(r.lives, 0);
            EXPECT_GE(r.left, 1) << "left through the in-game menu and resumed";
            EXPECT_EQ(r.restarted, 1) << "restarted through the in-game menu";
        }
    }

    std::unique_ptr<combatsoak::cLinkedDataHome> m_data;
};

TEST_F(Campaign, FirstWorldIsWonFromANewProfile)
{
    sOptions options;
    options.seed = 7601;
    play(options, kFirstWorldMissions);
}

TEST_F(Campaign, SecondWorldIsWonWithoutAStarOfTheFirst)
{
    sOptions options;
    options.seed = 7603;
    options.firstWorld = 1;
    play(options, kSecondWorldMissions);
}

// A nearly full disk that takes the player's small files and refuses the
// mission's save at every wave start: a refusal is news again once a write
// has worked since the last notice (the profile is written in every wave,
// as the window loses the focus), so the player hears of each refused save,
// and never over the mission's end.
TEST_F(Campaign, ASaveTheDiskRefusesIsToldAfterEachWriteThatWorked)
{
    sOptions options;
    options.seed = 7601;
    options.refusedWrites = ".save";
    options.switchAwayEveryWave = true;
    std::vector<sMissionReport> reports;
    std::vector<std::string> faults;
    int refused = 0;
    {
        cCampaign campaign(m_data->base(), options);
        reports = campaign.play(1);
        faults = campaign.faults();
        refused = testing_io::cRefusingDisk::refused();
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].won);
    EXPECT_GE(refused, 2) << "a save refused at every wave start but the first (a start writes none)";
    EXPECT_EQ(reports[0].notices, refused);
    EXPECT_EQ(reports[0].noticesAtEnd, 0);
}

// The long form runs only when asked for (make soak), under the sanitizers.
TEST_F(Campaign, LongEveryWaveLeftAndResumed)
{
    if (std::getenv("BRAX_CAMPAIGN_LONG") == nullptr)
        GTEST_SKIP() << "BRAX_CAMPAIGN_LONG is not set";
    sOptions options;
    options.seed = 7602;
    options.leaveEveryWave = true;
    options.drawEvery = 2;
    play(options, kFirstWorldMissions + kSecondWorldMissions);
}

} // namespace
