// Supplies during a mission of the data set: the four button handlers with
// and without the supply, the security strike, the repair in the last wave,
// the resurrection and the buttons' looks at a mission load.
#include <cstdarg>
#include <string>
#include <vector>

#include "achievements.h"
#include "app/achievementnames.h"
#include "game/savefile_fixture.h"
#include "gui/manager.h"
#include "reports.h"
#include "ui/notification.h"
#include "ui/packbutton.h"
#include "xmldocument.h"

using namespace savetest;

namespace {

// Keeps only plain events and events with parameters. Parameters are read in key and value pairs
// until a null key or a null value, and each pair is added as " key=value".
class cRecordingReports final : public Engine::iReportDelegate {
public:
    std::vector<std::string> log;

    void logEvent(const char* name) override { log.push_back(name); }
    void logEventFlag(const char*, va_list) override {}
    void logEventWithParams(const char* name, va_list params) override
    {
        std::string line = name;
        while (const char* key = va_arg(params, const char*)) {
            const char* value = va_arg(params, const char*);
            if (value == nullptr)
                break;
            line += std::string(" ") + key + "=" + value;
        }
        log.push_back(line);
    }
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char*, va_list) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char*, va_list) override {}
};

class Supplies : public SaveData {
protected:
    void SetUp() override
    {
        SaveData::SetUp();
        // Each test gets a new report system with the recorder attached. TearDown removes the
        // system before the base teardown runs.
        Engine::setReportSystem(new Engine::cReportSystem());
        Engine::getReportSystem()->addDelegate("recorder", &m_reports);
    }
    void TearDown() override
    {
        Engine::setReportSystem(nullptr);
        SaveData::TearDown();
    }
    static void setCount(std::int32_t item, std::int32_t count) { Engine::cProfile::setInt(getProfileKeyText(item), count); }
    static std::string getProfileKeyText(std::int32_t item);

    cRecordingReports m_reports;
};

std::string Supplies::getProfileKeyText(std::int32_t item)
{
    // Indexed by the item minus kItemAutorepair, so the order here must match the item numbering.
    // Any item outside these six reads past the array.
    const char* const keys[] = {"autorepairs", "ressurections", "securitystrikes", "godhands", "freeze", "level_up_to_max"};
    return keys[item - cGame::kItemAutorepair];
}

TEST_F(Supplies, AButtonUsesAHeldSupplyAndOpensTheShopWithoutOne)
{
    struct Case {
        std::int32_t id;
        std::int32_t item;
        const char* name;
    };
    // Each entry pairs a HUD button id with its supply item and the name used in its report.
    const Case cases[] = {{6, 28, "auto_repair"}, {7, 30, "security_strike"}, {8, 31, "god_hand"}, {9, 32, "freeze"}};
    for (const Case& c : cases) {
        // -2 writes no value, 0 stores an empty count and 2 holds two. An unwritten count reads
        // back as 0.
        for (const int stored : {-2, 0, 2}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(stored));
            // Values and reports are cleared for each case, so counts and logs from an earlier
            // case cannot leak into the next.
            Engine::cProfile::clearValues();
            m_reports.log.clear();
            sMission mission;
            ASSERT_TRUE(mission.load(0, 0));
            // Wave 2 gives the report its "0_0_2" id. The tower gives the repair something to act
            // on.
            ASSERT_TRUE(mission.game.startWave(2));
            mission.addTower(0, {}, {300, 300});
            // The game is unpaused because a paused game ignores supply buttons, as the strike
            // test shows.
            mission.game.setPaused(false);
            if (stored >= 0)
                setCount(c.item, stored);
            const bool shop = mission.game.onSupplyButton(c.id);
            // An empty or missing supply opens the shop on its supplies page, consumes nothing and
            // sends no report.
            if (stored <= 0) {
                EXPECT_TRUE(shop);
                EXPECT_EQ(Engine::cProfile::getString("shop_last_opened_page", ""), "supplies");
                EXPECT_EQ(cGame::getItemCount(c.item), stored < 0 ? 0 : stored) << "nothing consumed";
                EXPECT_TRUE(m_reports.log.empty());
                continue;
            }
            EXPECT_FALSE(shop);
            // Two were held, so one remains after the use.
            EXPECT_EQ(cGame::getItemCount(c.item), 1) << "one used";
            EXPECT_EQ(m_reports.log, std::vector<std::string>{std::string("use_supply_") + c.name + " world_mission_wave_id=0_0_2"});
            switch (c.id) {
            case 6:
                EXPECT_TRUE(mission.towers->getTowers().front()->isAutorepair());
                // Two wave starts, or one when this is the last wave.
                EXPECT_EQ(mission.world.getSupplyCountdown(), mission.world.getWaveCount() - 2 < 2 ? 1 : 2);
                break;
            case 7:
                // The strike only needs to be active here; a later test covers how it ends.
                EXPECT_TRUE(mission.game.m_baseStrike.active);
                break;
            case 8:
                EXPECT_TRUE(mission.enemies->isGodHandsMode());
                // The god hand and freeze timers both start at 1.0.
                EXPECT_EQ(mission.game.m_supplyTimers[cGame::kGodHandTimer].remaining, 1.0f);
                break;
            default:
                EXPECT_TRUE(mission.enemies->isFreezeMode());
                EXPECT_EQ(mission.game.m_supplyTimers[cGame::kFreezeTimer].remaining, 1.0f);
                break;
            }
        }
    }
}

TEST_F(Supplies, TheStrikeWaitsForTheGameAndCountsTowardsItsAchievement)
{
    loadAchievementNames();
    Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    setCount(30, 5);
    // While paused, the button returns false, the count stays at 5 and no strike starts.
    mission.game.setPaused(true);
    EXPECT_FALSE(mission.game.onSupplyButton(cGame::kHudSecurityStrike));
    EXPECT_EQ(cGame::getItemCount(30), 5) << "paused: nothing happens";
    EXPECT_FALSE(mission.game.m_baseStrike.active);
    mission.game.setPaused(false);
    // Three strikes each start and end at once, taking the count from 5 down to 2.
    for (int use = 1; use <= 3; ++use) {
        mission.game.onSupplyButton(cGame::kHudSecurityStrike);
        EXPECT_TRUE(mission.game.m_baseStrike.active);
        // Its circle has no size: it ends at once instead of running for ever.
        mission.game.updateBaseStrike(cGame::kPlayStep);
        EXPECT_FALSE(mission.game.m_baseStrike.active);
    }
    EXPECT_EQ(cGame::getItemCount(30), 2);
    EXPECT_EQ(Engine::cProfile::getInt("security_strike_used_count", 0), 3);
    // Three uses against a goal of seven give a progress of 300/7, truncated to 42.
    EXPECT_EQ(getNotifications()->getAchievementProgress(11), 42) << "3 x 100 / 7";
    Engine::setAchievementsSystem(nullptr);
}

TEST_F(Supplies, ARepairUsedInTheLastWaveLastsToTheEnd)
{
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    // Using the repair in the last wave sets the countdown to 1. No later wave can start, so
    // nothing ends the repair.
    const auto last = static_cast<std::int32_t>(mission.world.getWaveCount()) - 1;
    ASSERT_TRUE(mission.game.startWave(last));
    setCount(28, 1);
    mission.game.onSupplyButton(cGame::kHudAutorepair);
    EXPECT_EQ(mission.world.getSupplyCountdown(), 1);
    EXPECT_FALSE(mission.game.startWave(last + 1));
    EXPECT_TRUE(mission.towers->isAutorepair()) << "no wave start ends it";
}

// A repair running into the victory ends there, and its button comes back as
// a wave start brings it back: enabled, greyed once none is left.
TEST_F(Supplies, AVictoryEndsTheRepairAndGivesItsButtonBack)
{
    // The count is left+1, so after one use, left remain: none in the first pass and two in the
    // second.
    for (const int left : {0, 2}) {
        SCOPED_TRACE(left);
        cGame game;
        game.precache();
        ASSERT_TRUE(game.loadPending());
        // A minimal layout that gives the button a "pack" element with an 8 by 8 rect.
        const std::string text = R"(<r><pack><out rect="0,0,8,8"/></pack></r>)";
        const Engine::cXML layout(text.data(), text.size());
        auto* button = new cPackButton(cGame::kHudAutorepair, &layout, "pack");
        game.getHud()->addObject(button);
        const auto last = static_cast<std::int32_t>(game.m_world->getWaveCount()) - 1;
        ASSERT_TRUE(game.startWave(last));
        setCount(28, left + 1);
        game.onSupplyButton(cGame::kHudAutorepair);
        ASSERT_FALSE(button->isEnabled()) << "off while the repair runs";
        // Forcing the cleared state means one update moves the game to the victory, which must
        // stop the repair and enable its button again.
        game.m_state = cGame::kWaveCleared;
        game.update(cGame::kPlayStep);
        ASSERT_EQ(game.m_state, cGame::kWon);
        EXPECT_FALSE(game.m_towersManager->isAutorepair());
        EXPECT_TRUE(button->isEnabled());
        // With none left, the button is grey (0xFF808080); otherwise it is white.
        EXPECT_EQ(button->getColor(), left == 0 ? 0xFF808080u : 0xFFFFFFFFu);
        game.unloadResources();
    }
}

// Two resurrections become one, and the last report begins with its name. The rfind at position 0
// checks that prefix.
TEST_F(Supplies, AResurrectionUsesOneAndSaves)
{
    sMission mission;
    ASSERT_TRUE(mission.load(0, 0));
    setCount(29, 2);
    mission.game.useResurrection();
    EXPECT_EQ(cGame::getItemCount(29), 1);
    EXPECT_EQ(m_reports.log.back().rfind("use_supply_resurrection", 0), 0u);
    EXPECT_EQ(cGame::getItemCount(27), 0) << "not a supply item";
}

TEST_F(Supplies, AtALoadTheButtonsTakeTheirLooksAndHide)
{
    cGame game;
    game.precache();
    ASSERT_TRUE(game.loadPending());
    ASSERT_NE(game.getHud(), nullptr);
    const std::string text = R"(<r><pack><out rect="0,0,8,8"/></pack></r>)";
    const Engine::cXML layout(text.data(), text.size());
    std::vector<cPackButton*> buttons;
    // One button is made for each supply id from 6 to 9, in the same order as the cases above.
    for (std::int32_t id = 6; id <= 9; ++id) {
        buttons.push_back(new cPackButton(id, &layout, "pack"));
        game.getHud()->addObject(buttons.back());
    }
    // Only the repair and strike counts are stored. God hand and freeze have no value, which locks
    // their buttons.
    setCount(28, 0); // stored but empty: grayed
    setCount(30, 3); // held
    game.updateSupplyButtons();
    EXPECT_FALSE(buttons[0]->isLocked());
    EXPECT_EQ(buttons[0]->getColor(), 0xFF808080u) << "grayed";
    EXPECT_FALSE(buttons[1]->isLocked());
    EXPECT_EQ(buttons[1]->getColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(buttons[2]->isLocked()) << "no value stored";
    EXPECT_TRUE(buttons[3]->isLocked());
    // Whatever they look like, all four buttons stay hidden when the mission loads.
    for (const cPackButton* button : buttons)
        EXPECT_FALSE(button->isVisible());
    game.unloadResources();
}

} // namespace
