// The in-game menu's buttons, the rate-me prompt's rules and the end banners'
// fades, over the dialogs' fixture (in-memory layouts, pointer frames).

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/collectherotowers.h"
#include "game/ingamemenu.h"
#include "game/rateme.h"
#include "gui/manager.h"
#include "gui/object.h"
#include "reports.h"
#include "ui/dialogs_fixture.h"

using namespace dialogs_test;

namespace {

/** Every report, its name and parameters on one line; timed ends begin with "end ". */
class cReports final : public Engine::iReportDelegate {
public:
    // One entry per logged report, in arrival order; the tests compare its size with the marks and
    // read entries by position.
    std::vector<std::string> log;
    void logEvent(const char* name) override { log.push_back(name); }
    // Flag events and timed begins are dropped, so only plain events, events with parameters and
    // timed ends reach the log.
    void logEventFlag(const char*, va_list) override {}
    void logEventWithParams(const char* name, va_list params) override { log.push_back(compose(name, params)); }
    void beginTimedEvent(const char*) override {}
    void beginTimedEventWithParams(const char*, va_list) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char* name, va_list params) override { log.push_back("end " + compose(name, params)); }

private:
    // Reads key and value strings in pairs until a null key; a null value also stops it and drops
    // that key, so the caller's list must end with a null pointer. For example, play_mission with
    // world_mission_id, ID, reason, restart gives "play_mission world_mission_id=ID
    // reason=restart".
    static std::string compose(const char* name, va_list params)
    {
        std::string line = name;
        while (const char* key = va_arg(params, const char*)) {
            const char* value = va_arg(params, const char*);
            if (value == nullptr)
                break;
            line += std::string(" ") + key + "=" + value;
        }
        return line;
    }
};

// Buttons 64 x 32 in a row; the menu sits at the origin.
std::string menuLayout(bool withExit)
{
    // Button left edges run 0, 100, ..., 600 in the order left, right, restart, mission, shop,
    // options, exit, so a click at x + 10, y 10 lands inside the named button; without withExit
    // nothing stands at 600.
    return "<dialog>" + text("info_world_name", "") + text("info_mission_nr", "") + button("btnleft", 0, 0)
           + button("btnright", 100, 0) + button("btnrestart", 200, 0) + button("btnmission", 300, 0) + button("btnshop", 400, 0)
           + button("btnoptions", 500, 0) + (withExit ? button("btnexit", 600, 0) : "") + "</dialog>";
}

class InGameDialogs : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Engine::setReportSystem(new Engine::cReportSystem());
        // Each test gets a fresh report system whose only delegate is m_reports.
        Engine::getReportSystem()->addDelegate("recorder", &m_reports);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, while m_reports still exists.
        Engine::setReportSystem(nullptr);
        DialogTest::TearDown();
    }

    /** The log's length when a callback ran. */
    static void mark(void* self)
    {
        // Static with a void* context to fit the callback setters; the stored log size tells how
        // many reports came before the callback.
        auto* test = static_cast<InGameDialogs*>(self);
        test->m_marks.push_back(test->m_reports.log.size());
    }

    cReports m_reports;
    std::vector<std::size_t> m_marks;
};

} // namespace

TEST_F(InGameDialogs, RestartAndMissionEndThePlayBeforeTheirCallbackAsks)
{
    addFile(cInGameMenu::kFileName, menuLayout(true));
    cInGameMenu menu;
    menu.setRestartCallback(&mark, this);
    menu.setMissionCallback(&mark, this);
    menu.show(true);
    EXPECT_TRUE(click(menu, 210, 10));
    ASSERT_EQ(m_marks.size(), 1u);
    // A mark of 1 means exactly one report, the play end, was logged before the restart callback
    // ran.
    ASSERT_EQ(m_marks[0], 1u) << "the report came first";
    EXPECT_EQ(m_reports.log[0], "end play_mission world_mission_id=" + getWorldMissionId() + " reason=restart");
    // Restart hid the menu, so it is shown again before the mission button at x 310 is clicked.
    menu.show(true);
    EXPECT_TRUE(click(menu, 310, 10));
    ASSERT_EQ(m_marks.size(), 2u);
    EXPECT_EQ(m_reports.log.at(1), "end play_mission world_mission_id=" + getWorldMissionId() + " reason=quit");
}

TEST_F(InGameDialogs, TheShopAndTheOptionsKeepTheMenuEveryOtherButtonHidesIt)
{
    struct Case {
        const char* what;
        float x;
        bool shown;
    } const cases[] = {{"shop", 410, true}, {"options", 510, true}, {"restart", 210, false}, {"mission", 310, false},
                       {"left", 10, false},  {"right", 110, false}};
    addFile(cInGameMenu::kFileName, menuLayout(true));
    cInGameMenu menu;
    cCalls calls;
    // Shop's callback logs "left" and options' logs "right", so the log gives the order in which
    // the two fired.
    menu.setShopCallback(&cCalls::left, &calls);
    menu.setOptionsCallback(&cCalls::right, &calls);
    for (const Case& c : cases) {
        menu.show(true);
        EXPECT_TRUE(click(menu, c.x, 10)) << c.what;
        // Shop and options leave the menu shown; restart, mission, left and right hide it, which
        // is why each pass shows it again first.
        EXPECT_EQ(menu.isShown(), c.shown) << c.what;
    }
    EXPECT_EQ(calls.log, (std::vector<std::string>{"left", "right"}));
    // Restart and mission without callbacks report nothing.
    EXPECT_TRUE(m_reports.log.empty());
}

TEST_F(InGameDialogs, AMenuWithoutAnExitButtonHasNoQuit)
{
    addFile(cInGameMenu::kFileName, menuLayout(false));
    cInGameMenu menu;
    EXPECT_EQ(menu.getObject(cInGameMenu::kExitId), nullptr);
    EXPECT_NE(menu.getObject(cInGameMenu::kOptionsId), nullptr);
    menu.show(true);
    // In the full layout x 610 would hit btnexit; here no button is there, so click returns false.
    EXPECT_FALSE(click(menu, 610, 10)) << "nothing where the quit button would be";
    EXPECT_TRUE(menu.isShown());
}

TEST_F(InGameDialogs, TheRateMePromptFollowsItsStreaksAndCount)
{
    addFile(cRateMe::kFileName, "<dialog>" + button("btnleft", 0, 0) + button("btnright", 100, 0) + button("btnnever", 200, 0) + "</dialog>");
    struct Case {
        const char* what;
        std::vector<int> results;
        int promptAt; // 1-based index of the result that shows the prompt, 0 none
    } const cases[] = {
        {"two golds", {4, 4}, 2},
        {"five medals of silver or gold", {3, 4, 3, 4, 3}, 5},
        {"a defeat restarts both streaks", {4, 5, 4, 3, 3, 5, 3, 3}, 0},
    };
    // Third case traced: the 5 after the first 4 breaks the gold streak, the 5 after 4, 3, 3 ends
    // a medal run of three, and the closing 3, 3 is too short, so neither streak is completed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile holds the counts, so each case starts from cleared values.
        Engine::cProfile::clearValues();
        cRateMe prompt;
        int shownAt = 0;
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            prompt.onMissionResult(c.results[i]);
            if (prompt.isShown() && shownAt == 0)
                shownAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(shownAt, c.promptAt);
    }

    // The fifteenth counted result always asks; the count lives in the profile.
    Engine::cProfile::clearValues();
    // Preset to 14 so the next result is the fifteenth; the 5 below counts as well.
    Engine::cProfile::setInt("remindme_missions_cond_3", 14);
    {
        cRateMe prompt;
        prompt.onMissionResult(5);
        EXPECT_TRUE(prompt.isShown());
        EXPECT_EQ(m_reports.log.back(), "show_ratenow mission_count=0");
        // "never": nothing is counted afterwards.
        EXPECT_TRUE(click(prompt, 210, 10));
        // The click at x 210 hit btnnever, which logs tap_ratenow action=no and stores rateme_no =
        // 1.
        EXPECT_FALSE(prompt.isShown());
        EXPECT_NE(std::find(m_reports.log.begin(), m_reports.log.end(), "tap_ratenow action=no"), m_reports.log.end());
        EXPECT_EQ(Engine::cProfile::getInt("rateme_no", 0), 1);
        prompt.onMissionResult(4);
        prompt.onMissionResult(4);
        // Two more results after never leave the count at 15 and show no prompt.
        EXPECT_EQ(prompt.getResultCount(), 15);
        EXPECT_FALSE(prompt.isShown());
    }
    // Read after the prompt's scope has ended, the profile holds 15 rather than the preset 14.
    EXPECT_EQ(Engine::cProfile::getInt("remindme_missions_cond_3", 0), 15);
}

// ---------------------------------------------------------------- banners

namespace {

class Banners : public DialogTest {
protected:
    /** Frames of dt until the panel is idle; the seconds it took (capped). */
    float runToIdle(cCollectHeroTowers& panel, float dt = 0.05f)
    {
        // Refreshes the pointer snapshot each frame so a held button reaches update; the 30 s cap
        // ends a panel that never goes idle, and the result is a whole number of dt frames, hence
        // the tests' tolerances.
        float elapsed = 0.0f;
        while (!panel.isIdle() && elapsed < 30.0f) {
            updatePointerSnapshot();
            panel.update(dt);
            elapsed += dt;
        }
        return elapsed;
    }
    std::uint32_t alphaOf(const cCollectHeroTowers& panel, std::int32_t id) const
    {
        return panel.getBanners().getObject(id)->getColor() >> 24;
    }
};

} // namespace

TEST_F(Banners, ADefeatIsIdleAtOnceAVictoryTakesBothBannersTimes)
{
    cCollectHeroTowers panel; // no file: one second for each phase, no banners
    panel.start(true);
    EXPECT_TRUE(panel.isIdle()) << "a defeat shows nothing";
    panel.start(false);
    EXPECT_EQ(panel.getState(), cCollectHeroTowers::kFadingIn);
    // Two banners times fade-in, stand and fade-out of 1 s each make 6 s; the 0.11 slack covers
    // rounding to 0.05 s frames.
    EXPECT_NEAR(runToIdle(panel), 6.0f, 0.11f);
}

TEST_F(Banners, AHeldButtonLeavesOneFadeAndDropsTheRest)
{
    const std::string banner = R"( texture="ui.raw" rect="0,0,64,32")";
    addFile(cCollectHeroTowers::kFileName, "<c time_up=\"1\" timeout=\"1\" time_down=\"0.5\"><mission_over" + banner
                                               + "/><management" + banner + "/></c>");
    cCollectHeroTowers panel;
    panel.start(false);
    EXPECT_TRUE(panel.getBanners().getObject(cCollectHeroTowers::kMissionOverId)->isVisible());
    EXPECT_FALSE(panel.getBanners().getObject(cCollectHeroTowers::kManagementId)->isVisible());
    panel.update(0.25f);
    // 255 * 0.25 = 63.75, truncated to 63.
    EXPECT_EQ(alphaOf(panel, cCollectHeroTowers::kMissionOverId), 63u) << "a quarter of the fade-in";
    // Held through the run: the fade-in and stand are cut and the second banner is dropped, so
    // only time_down's 0.5 s remains.
    input->down = true;
    const float took = runToIdle(panel, 0.05f);
    input->down = false;
    EXPECT_NEAR(took, 0.5f, 0.06f) << "only the fade-out";
    EXPECT_EQ(panel.getQueueSize(), 0u);
    EXPECT_FALSE(panel.getBanners().getObject(cCollectHeroTowers::kManagementId)->isVisible()) << "the second never showed";
}

TEST_F(Banners, AFadeInOfZeroStandsAtFullAlphaAfterTheFirstFrame)
{
    addFile(cCollectHeroTowers::kFileName, R"(<c time_up="0"><mission_over texture="ui.raw" rect="0,0,64,32"/></c>)");
    cCollectHeroTowers panel;
    panel.start(false);
    // With a zero fade time, even an update of 0 s ends the fade-in and sets full alpha.
    panel.update(0.0f);
    EXPECT_EQ(panel.getState(), cCollectHeroTowers::kStanding);
    EXPECT_EQ(alphaOf(panel, cCollectHeroTowers::kMissionOverId), 255u);
}
