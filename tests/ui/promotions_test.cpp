// The timed promotions on an injected clock, over the real game state,
// profile files and event manager: the sale's first start, run and pause, the
// effective defence's one-check bonus, saving and restoring, and the
// manager's choice of promotions and its removal queue.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gui/configurableunion.h"
#include "gui/text.h"
#include "menus/bonusaction.h"
#include "menus/bonusactionsmanager.h"
#include "menus/effectivedefenseaction.h"
#include "menus/eventactions.h"
#include "menus/events_fixture.h"
#include "profile.h"
#include "xmldocument.h"

namespace {

// The sale pauses a random 100 to 200 seconds between runs, runs for 60 seconds at 12.5 percent,
// and waits for its first start until finish_missions_count reaches 2. At 1 the first test sees it
// still waiting.
const char* const kSale = R"(<p tag="bonusaction"><condition min_start_delay="100" max_start_delay="200"/>
  <action percent="12.5" time="60" first_start_after_level="2"/></p>)";
// The defence starts only when continuos_defeat_count equals 3 exactly. After that it waits 50
// seconds before it can start again, and its text shows the 1.5 multiplier.
const char* const kDefence = R"(<p tag="effective_defence"><condition repeat_mission_count="3" period="50"/>
  <action bonus_money_multiplier="1.5"/></p>)";

class Promotions : public eventstest::EventFiles {
protected:
    // The actions file is written before the program starts so that the start reads it. Flushing
    // and clearing the report log afterwards leaves each test seeing only the events and reports
    // that its own steps cause.
    void SetUp() override
    {
        EventFiles::SetUp();
        writeActions(std::string(kSale) + kDefence);
        startProgram();
        createPlayer();
        events().flushEventChanges();
        m_reports.log.clear();
    }
    void TearDown() override
    {
        // The manager is destroyed first, while the game state and event manager it was built over
        // still exist.
        manager.reset();
        EventFiles::TearDown();
    }
    void writeActions(const std::string& children) { writeData("actions/actions.xml", "<actions>" + children + "</actions>"); }
    // Each call replaces any earlier manager with a new one. The tests read the actions file and
    // the saved profile values through it, so a restart followed by build shows what was restored.
    cBonusActionsManager& build()
    {
        manager = std::make_unique<cBonusActionsManager>();
        return *manager;
    }
    // This assumes the sale is among the manager's actions. getActiveAction gives nullptr for a
    // kind that is absent.
    cBonusAction& sale() { return *dynamic_cast<cBonusAction*>(manager->getActiveAction(cBonusActionsManager::kBonusAction)); }
    cEffectiveDefenseAction& defence()
    {
        return *dynamic_cast<cEffectiveDefenseAction*>(manager->getActiveAction(cBonusActionsManager::kEffectiveDefence));
    }
    // This runs one frame of 0.016 s. Event additions and withdrawals reach the event manager only
    // on the flush, so hasEvent sees a start or stop only after a step.
    void step()
    {
        manager->updateAll(0.016f);
        events().flushEventChanges();
    }
    bool hasEvent(const char* name) const { return m_events->findEventByName(name) != nullptr; }

    std::unique_ptr<cBonusActionsManager> manager;
};

// The countdown is saved only once the sale starts. At start, the wall clock in whole seconds plus
// the 60-second run is stored under bonus_action_countdown. After 59 seconds the sale still runs;
// at 60 it stops, withdraws its event and draws a pause inside the configured delays.
TEST_F(Promotions, TheSaleWaitsForItsLevelThenRunsAndPausesWithinItsDelays)
{
    build();
    EXPECT_TRUE(sale().isWaitingForFirstStart());
    EXPECT_EQ(sale().getPercentText(), L"12.5");
    Engine::cProfile::setInt("finish_missions_count", 1);
    step();
    EXPECT_FALSE(sale().isActive());
    EXPECT_FALSE(Engine::cProfile::s_longLongValues.count("bonus_action_countdown")) << "nothing saved while waiting";

    Engine::cProfile::setInt("finish_missions_count", 2);
    step();
    ASSERT_TRUE(sale().isActive());
    EXPECT_EQ(popups(), std::vector<std::int32_t>{27});
    EXPECT_TRUE(hasEvent(cBonusAction::kEventName));
    EXPECT_EQ(m_reports.log, std::vector<std::string>{"start_game_action action_id = bonus30"});
    EXPECT_EQ(Engine::cProfile::s_longLongValues.at("bonus_action_countdown"), static_cast<long long>(eventstest::g_wall) + 60) << "whole wall seconds";
    EXPECT_EQ(Engine::cProfile::getInt("is_active_bonus_action", 0), 1);

    advance(59.0);
    step();
    EXPECT_TRUE(sale().isActive());
    advance(1.0);
    step();
    EXPECT_FALSE(sale().isActive());
    EXPECT_FALSE(hasEvent(cBonusAction::kEventName)) << "withdrawn";
    const float pause = sale().getCountdown().getRemaining();
    EXPECT_GE(pause, 100.0f);
    EXPECT_LE(pause, 200.0f);

    // The pause minus one second keeps the sale off. The extra 0.01 s added after it makes the
    // total pass the drawn pause even after float rounding.
    advance(pause - 1.0f);
    step();
    EXPECT_FALSE(sale().isActive()) << "still pausing";
    advance(1.01);
    step();
    EXPECT_TRUE(sale().isActive()) << "runs again";
    // Every start shows the popup again, so a second run gives a second popup.
    EXPECT_EQ(popups().size(), 2u);
}

TEST_F(Promotions, TheSaleComesBackFromTheProfileAndStopsWhenItsFinishTimePassed)
{
    build();
    Engine::cProfile::setInt("finish_missions_count", 5);
    step();
    ASSERT_TRUE(sale().isActive());
    advance(30.0);
    // The old manager goes before restartAll, so it never outlives the state it was built over.
    manager.reset();
    restartAll();

    // The rebuilt manager takes the running state and the finish time from the profile. After 30
    // of its 60 seconds have passed, about 30 seconds remain.
    build();
    EXPECT_TRUE(sale().isActive());
    EXPECT_FALSE(sale().isWaitingForFirstStart());
    EXPECT_NEAR(sale().getCountdown().getRemaining(), 30.0f, 1.0f);

    manager->saveAll();
    manager.reset();
    advance(3600.0 * 24 * 400); // a long time closed: the finish time is long past
    restartAll();
    build();
    // Restoring does not check the clock. Only the next update compares the finish time and ends
    // the run, then draws a new pause of at least 100 seconds.
    EXPECT_TRUE(sale().isActive()) << "restored as it was saved";
    step();
    EXPECT_FALSE(sale().isActive()) << "the first check stops it";
    EXPECT_GE(sale().getCountdown().getRemaining(), 100.0f);
}

// check() alone drives the defence. Streaks of 2 and 4 both fail, which shows an exact match with
// repeat_mission_count is needed, not a minimum.
TEST_F(Promotions, TheDefenceStartsOnTheExactStreakForOneCheckThenWaitsAPeriod)
{
    build();
    cEffectiveDefenseAction& bonus = defence();
    Engine::cProfile::setInt("continuos_defeat_count", 2);
    bonus.check();
    EXPECT_FALSE(bonus.isActive());
    Engine::cProfile::setInt("continuos_defeat_count", 4);
    bonus.check();
    EXPECT_FALSE(bonus.isActive()) << "a longer streak is not the configured one";

    Engine::cProfile::setInt("continuos_defeat_count", 3);
    bonus.check();
    ASSERT_TRUE(bonus.isActive());
    events().flushEventChanges();
    EXPECT_TRUE(hasEvent(cEffectiveDefenseAction::kEventName));
    EXPECT_EQ(popups(), std::vector<std::int32_t>{26});
    EXPECT_EQ(m_reports.log, std::vector<std::string>{"start_game_action action_id = effective_defense"});

    // The run lasts exactly one check. The next check ends it and starts the 50-second period, so
    // 49 seconds later it is still off, and at 50 it starts again.
    bonus.check();
    EXPECT_FALSE(bonus.isActive()) << "one check only";
    events().flushEventChanges();
    EXPECT_FALSE(hasEvent(cEffectiveDefenseAction::kEventName));
    advance(49.0);
    bonus.check();
    EXPECT_FALSE(bonus.isActive()) << "a period to wait";
    advance(1.0);
    bonus.check();
    EXPECT_TRUE(bonus.isActive());

    // updateAll leaves the defence untouched. Only check() starts or stops it.
    step();
    EXPECT_TRUE(bonus.isActive()) << "its update does nothing";
    bonus.save();
    EXPECT_EQ(Engine::cProfile::getInt("is_active_effective_defence_action", 0), 1);
    // The saved finish time is the wall clock in whole seconds plus the period of 50.
    EXPECT_EQ(Engine::cProfile::s_longLongValues.at("bonus_effective_defence_countdown"), static_cast<long long>(eventstest::g_wall) + 50);
}

// The first %d becomes the percent text and the first %s becomes the time left as
// hours:minutes:seconds. Later placeholders and "%%" stay as they are. With 60 seconds left the
// text reads 00:01:00.
TEST_F(Promotions, TheirTextsFillTheirPlaceholders)
{
    build();
    Engine::cProfile::setInt("finish_missions_count", 9);
    step();
    const std::string xml = R"(<r><t localized="0" string=""/></r>)";
    const Engine::cXML document(xml.data(), xml.size());
    guiText text(1, &document, "t");
    text.setText(L"Sale %d%% for %s, %s");
    sale().formatNotification(&text);
    EXPECT_EQ(text.getText(), L"Sale 12.5%% for 00:01:00, %s");
    advance(1.0);
    // The text set before the first format is kept as the template. A later call formats from that
    // template and ignores "changed", so only the time left moves, to 00:00:59.
    text.setText(L"changed");
    sale().formatNotification(&text);
    EXPECT_EQ(text.getText(), L"Sale 12.5%% for 00:00:59, %s") << "the first text is the template";

    text.setText(L"Money x%d, %d");
    // The defence fills only the first %d, with its multiplier, and leaves the second one.
    defence().formatNotification(&text);
    EXPECT_EQ(text.getText(), L"Money x1.5, %d");
}

// The messages' actions show the promotions behind them: the sale's text
// with its time left, the effective defence's money multiplier.
TEST_F(Promotions, TheirMessagesActionsShowTheRunningPromotions)
{
    const std::string xml = R"(<r><t localized="0" string=""/></r>)";
    const Engine::cXML document(xml.data(), xml.size());
    // bind builds a union whose child named "description" holds the text, with the given action as
    // the union's command handler, so update() lets the action reach the text.
    const auto bind = [&document](std::unique_ptr<cCommandHandler> action, const wchar_t* text) {
        auto group = std::make_unique<cConfigurableGuiUnion>(1, nullptr, nullptr);
        auto* description = new guiText(group->getNextChildId(), &document, "t");
        description->setText(text);
        group->addChild(description, "description");
        group->setCommandHandler(std::move(action));
        return group;
    };
    const auto description = [](const cConfigurableGuiUnion& group) {
        return dynamic_cast<const guiText*>(group.getChild("description"))->getText();
    };
    // This points the global promotions manager at the test's manager for the rest of the test and
    // clears it at the end of scope.
    struct Installed {
        explicit Installed(cBonusActionsManager& m) { g_bonusActionsManager = &m; }
        ~Installed() { g_bonusActionsManager = nullptr; }
    };

    // Without the promotions both texts stay as they are.
    auto saleMessage = bind(std::make_unique<cActionForStartBonusActionEvent>(), L"Sale %d%% for %s");
    // With no global manager set, the action leaves the text unformatted.
    saleMessage->update(0.1f);
    EXPECT_EQ(description(*saleMessage), L"Sale %d%% for %s");
    EXPECT_EQ(description(*bind(std::make_unique<cActionEffectiveDefenceActionEvent>(), L"Money x%d, %d")), L"Money x%d, %d");

    const Installed installed(build());
    saleMessage->update(0.1f);
    // While the sale waits for its first start, the action leaves the text as it is, even with the
    // manager installed.
    EXPECT_EQ(description(*saleMessage), L"Sale %d%% for %s") << "the sale waits for its first start";
    Engine::cProfile::setInt("finish_missions_count", 9);
    step();
    ASSERT_TRUE(sale().isActive());
    advance(1.0);
    saleMessage->update(0.1f);
    // One second into the 60-second run, the action fills the time left as 00:00:59.
    EXPECT_EQ(description(*saleMessage), L"Sale 12.5%% for 00:00:59");
    advance(1.0);
    saleMessage->update(0.1f);
    EXPECT_EQ(description(*saleMessage), L"Sale 12.5%% for 00:00:58") << "the template is kept, the time left follows";

    // A new message built while the defence exists gets its multiplier, even though the defence is
    // not running.
    EXPECT_EQ(description(*bind(std::make_unique<cActionEffectiveDefenceActionEvent>(), L"Money x%d, %d")), L"Money x1.5, %d");
}

// A finish time stored as a float is read back; one stored as whole seconds
// wins over it, and the promotions write whole seconds.
TEST_F(Promotions, CountdownsStoredAsFloatsAreReadBack)
{
    // These values are stored only as floats, as a profile without whole-second values would hold
    // them. The sale is also marked active, so build restores it running.
    Engine::cProfile::setFloat("bonus_action_countdown", static_cast<float>(eventstest::g_wall + 40.0));
    Engine::cProfile::setInt("is_active_bonus_action", 1);
    Engine::cProfile::setFloat("bonus_effective_defence_countdown", static_cast<float>(eventstest::g_wall + 4000.0));
    build();
    EXPECT_TRUE(sale().isActive());
    EXPECT_FALSE(sale().isWaitingForFirstStart());
    // A float holds a calendar time only to 128 s.
    EXPECT_NEAR(sale().getCountdown().getRemaining(), 40.0f, 128.0f);
    EXPECT_NEAR(defence().getCountdown().getRemaining(), 4000.0f, 128.0f);

    // The same key is now also stored as whole seconds. On the next build that value wins over the
    // float, giving 3000 seconds left within one second.
    Engine::cProfile::setLongLong("bonus_action_countdown", static_cast<long long>(eventstest::g_wall) + 3000);
    manager.reset();
    build();
    EXPECT_NEAR(sale().getCountdown().getRemaining(), 3000.0f, 1.0f) << "whole seconds first";
    // saveAll rewrites the defence's finish time as whole seconds. Its value still carries the
    // float's 128-second error.
    manager->saveAll();
    ASSERT_EQ(Engine::cProfile::s_longLongValues.count("bonus_effective_defence_countdown"), 1u);
    EXPECT_NEAR(static_cast<double>(Engine::cProfile::s_longLongValues.at("bonus_effective_defence_countdown")), eventstest::g_wall + 4000.0, 128.0);
}

TEST_F(Promotions, TheFirstOfAKindWinsAndBrokenOnesAreRefused)
{
    // Each case rewrites the actions file, restarts and lists the kinds the manager accepted. The
    // "defaults" case gives {0, 1} although its file lists the sale first, so the list comes out
    // in kind order, not file order.
    const struct {
        const char* name;
        std::string actions;
        std::vector<std::int32_t> kinds;
    } cases[] = {
        {"first of a kind", std::string(R"(<p tag="bonusaction"><condition/><action percent="30"/></p>)") + kSale, {1}},
        {"happy hours and unknown", R"(<p tag="happy_hours"><condition/><action/></p><p tag="sale"><condition/><action/></p>)", {}},
        {"no condition", R"(<p tag="bonusaction"><action percent="30"/></p>)", {}},
        {"no action", R"(<p tag="effective_defence"><condition period="5"/></p>)", {}},
        {"time 0", R"(<p tag="bonusaction"><condition/><action time="0"/></p>)", {}},
        {"negative delay", R"(<p tag="bonusaction"><condition min_start_delay="-1"/><action/></p>)", {}},
        {"min above max", R"(<p tag="bonusaction"><condition min_start_delay="9" max_start_delay="8"/><action/></p>)", {}},
        {"defence without a period", R"(<p tag="effective_defence"><condition repeat_mission_count="1"/><action/></p>)", {}},
        {"defaults", R"(<p tag="bonusaction"><condition/><action/></p><p tag="effective_defence"><condition period="1"/><action/></p>)", {0, 1}},
    };
    for (const auto& c : cases) {
        writeActions(c.actions);
        restartProgram();
        build();
        std::vector<std::int32_t> kinds;
        for (const auto& [kind, action] : manager->getActions())
            kinds.push_back(kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // After the loop the manager is still the one from "defaults". A sale with no attributes gets
    // percent 0, a time of 10800 and a first-start level of 5.
    EXPECT_EQ(sale().getPercent(), 0.0f) << "no percent: 0";
    EXPECT_EQ(sale().getTime(), 10800.0f);
    EXPECT_EQ(sale().getFirstStartAfterLevel(), 5);

    // When two sale records appear, the earlier one with percent 30 is kept and the later kSale at
    // 12.5 is dropped.
    writeActions(std::string(R"(<p tag="bonusaction"><condition/><action percent="30"/></p>)") + kSale);
    restartProgram();
    build();
    EXPECT_EQ(sale().getPercent(), 30.0f) << "the first in the file";

    // Removing the file leaves the manager with no actions, not a failure.
    std::filesystem::remove(m_root / "base/data/actions/actions.xml");
    restartProgram();
    EXPECT_TRUE(build().getActions().empty()) << "no file";
}

// scheduleRemoval only queues the kind. The action stays reachable until the next updateAll
// removes it and empties the queue, and other kinds stay.
TEST_F(Promotions, RemovalsWaitForTheNextUpdate)
{
    build();
    EXPECT_EQ(manager->getActiveAction(7), nullptr);
    manager->scheduleRemoval(cBonusActionsManager::kBonusAction);
    EXPECT_NE(manager->getActiveAction(cBonusActionsManager::kBonusAction), nullptr);
    step();
    EXPECT_EQ(manager->getActiveAction(cBonusActionsManager::kBonusAction), nullptr);
    EXPECT_NE(manager->getActiveAction(cBonusActionsManager::kEffectiveDefence), nullptr);
    EXPECT_TRUE(manager->getPendingRemovals().empty());
    // Tag lookup is case-sensitive: "Bonusaction" gives 3, not the sale's kind 1. happy_hours has
    // kind 2, although such records are refused as actions.
    EXPECT_EQ(cBonusActionsManager::kindOfTag("effective_defence"), 0);
    EXPECT_EQ(cBonusActionsManager::kindOfTag("happy_hours"), 2);
    EXPECT_EQ(cBonusActionsManager::kindOfTag("Bonusaction"), 3);
}

} // namespace
