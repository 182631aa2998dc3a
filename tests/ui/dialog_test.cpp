// The dialog base over a recording device: centring, the decorative widgets'
// ids, clicks and back requests with their callbacks; and the statistics
// helpers beside it (places, supply-use reports, the game camera).
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "dialogs_fixture.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "gui/button.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "gui/tiledimage.h"
#include "reports.h"
#include "xmldocument.h"

using namespace dialogs_test;

namespace {

// Clicks and back requests report the left button as result 1 and the right one as 2.
const std::string kBoth = "<dialog>" + button("btnleft", 10, 10) + button("btnright", 110, 10) + "</dialog>";
const std::string kLeftOnly = "<dialog>" + button("btnleft", 10, 10) + "</dialog>";

class Dialog : public DialogTest {};

TEST_F(Dialog, AutoCentringHalvesTheDifferencesAndFollowsTheScreenSize)
{
    // Worked through: (1024 - 301) / 2 is taken as 361, plus the x offset 10 gives 371; (768 -
    // 200) / 2 gives 284 with no y offset.
    g_screenWidth = 1024;
    g_screenHeight = 768;
    addFile("dlg/centred.xml", R"(<dialog bounding_box="301 200" offset="10 0" autocenter="1">)" + button("btnleft", 0, 0) + "</dialog>");
    cDialog dialog("dlg/centred.xml");
    ASSERT_TRUE(dialog.isActive());
    const guiObject* left = dialog.getObject(1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(dialog.getPosition(), (Engine::cVector2{371.0f, 284.0f})) << "723 / 2 is taken as 361 before the offset";
    EXPECT_EQ(left->getOffset(), (Engine::cVector2{371.0f, 284.0f}));

    // A new screen size alone changes nothing; only a render with g_screenSizeChanged set
    // re-centres, to (800 - 301) / 2 + 10 = 259 and (600 - 200) / 2 = 200. The flag is reset
    // afterwards so later frames and tests do not see it.
    g_screenWidth = 800;
    g_screenHeight = 600;
    dialog.render();
    EXPECT_EQ(dialog.getPosition(), (Engine::cVector2{371.0f, 284.0f})) << "only a frame that changed the size re-centres";
    g_screenSizeChanged = 1;
    dialog.render();
    g_screenSizeChanged = 0;
    EXPECT_EQ(dialog.getPosition(), (Engine::cVector2{259.0f, 200.0f}));
    EXPECT_EQ(left->getOffset(), (Engine::cVector2{259.0f, 200.0f}));
}

// Without autocenter the dialog stays at the origin even after a size-changing render, and a
// widget added later takes that unchanged origin.
TEST_F(Dialog, WithoutAutoCentringAddedWidgetsTakeTheUnchangedOrigin)
{
    addFile("dlg/fixed.xml", R"(<dialog bounding_box="300 200" offset="10 20">)" + button("btnleft", 0, 0) + "</dialog>");
    cDialog dialog("dlg/fixed.xml");
    g_screenSizeChanged = 1;
    dialog.render();
    g_screenSizeChanged = 0;
    auto* extra = new guiButton(7, nullptr);
    dialog.addObject(extra);
    EXPECT_EQ(dialog.getPosition(), (Engine::cVector2{0.0f, 0.0f})) << "the offset counts only when centring";
    EXPECT_EQ(extra->getOffset(), (Engine::cVector2{0.0f, 0.0f}));
}

// Ids 1 and 2 go to the two buttons, so static children start at 3 and are numbered in
// element-name order, a, b and c, whatever their order in the file.
TEST_F(Dialog, StaticChildrenGetIdsFromThreeInNameOrder)
{
    // Name order a, b, c: the text (its "string" present though empty) keeps its place between the images.
    addFile("dlg/static.xml", R"(<dialog><static>
      <c texture="ui.raw" rect="0,0,24,24" tile_size="8 8"/>
      <a texture="ui.raw" rect="0,0,8,8"/>
      <b font="test.fnt" texture="font.raw" string=""/>
    </static></dialog>)");
    cDialog dialog("dlg/static.xml");
    EXPECT_NE(dynamic_cast<guiImage*>(dialog.getObject(3)), nullptr);
    EXPECT_NE(dynamic_cast<guiText*>(dialog.getObject(4)), nullptr);
    EXPECT_NE(dynamic_cast<guiTiledImage*>(dialog.getObject(5)), nullptr);
    EXPECT_EQ(dialog.getObject(6), nullptr);
    EXPECT_FALSE(dialog.hasRightButton());
}

TEST_F(Dialog, ABackRequestPressesTheRightButtonOrElseTheLeftOne)
{
    // Each case gives the layout, whether callbacks are set, the result a back request should give
    // and the callbacks it should run.
    struct Case {
        const char* what;
        std::string layout;
        bool callbacks;
        std::int32_t id;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"both buttons", kBoth, true, 2, {"right"}},
        {"the left button only", kLeftOnly, true, 1, {"left"}},
        {"no button", "<dialog/>", true, 1, {"left"}},
        {"no button and no callback", "<dialog/>", false, 1, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case uses its own file name.
        const std::string file = "dlg/back" + std::to_string(n++) + ".xml";
        addFile(file, c.layout);
        cDialog dialog(file.c_str());
        cCalls calls;
        if (c.callbacks) {
            dialog.setCallback(&cCalls::left, &calls);
            dialog.setCallback2(&cCalls::right, &calls);
        }
        // A hidden dialog leaves the back request set, so it is cleared by hand before the dialog
        // is shown.
        EXPECT_FALSE(backFrame(dialog)) << c.what << ": a hidden dialog leaves the request";
        EXPECT_TRUE(g_backRequested) << c.what;
        g_backRequested = false;
        dialog.show(true);
        // One frame is run after showing, and it must report nothing before the back request is
        // tried.
        EXPECT_FALSE(dialogFrame(dialog, false, 0, 0)) << c.what;
        // Shown, the dialog takes the request: the right button's id when it has one, else the
        // left id 1 even with no button at all, with the matching callback only if one was set;
        // the request is cleared and pointer 0 consumed.
        EXPECT_TRUE(backFrame(dialog)) << c.what;
        EXPECT_EQ(dialog.getResult(), c.id) << c.what;
        EXPECT_EQ(calls.log, c.log) << c.what;
        EXPECT_FALSE(g_backRequested) << c.what << ": the dialog took the request";
        EXPECT_TRUE(isPointerConsumed(0)) << c.what;
    }
}

TEST_F(Dialog, AClickRunsItsButtonsCallbackAndConsumesThePointer)
{
    addFile("dlg/click.xml", kBoth);
    cDialog dialog("dlg/click.xml");
    cCalls calls;
    dialog.setCallback(&cCalls::left, &calls);
    dialog.setCallback2(&cCalls::right, &calls);
    // A derived dialog's widget with id 7 at x 200, between the right button and the empty spot
    // clicked first.
    const Engine::cXML doc = document("<root>" + button("btn", 200, 10) + "</root>");
    dialog.addObject(new guiButtonEx(7, &doc, "btn"));
    dialog.show(true);

    // A click beside every button gives no result and leaves the pointer free for others.
    EXPECT_FALSE(click(dialog, 300, 300)) << "beside every button";
    EXPECT_FALSE(isPointerConsumed(0));
    EXPECT_TRUE(click(dialog, 120, 20));
    EXPECT_EQ(dialog.getResult(), 2);
    EXPECT_TRUE(isPointerConsumed(0));
    EXPECT_TRUE(click(dialog, 20, 20));
    EXPECT_EQ(dialog.getResult(), 1);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"right", "left"}));

    // An id of a derived dialog's own widget: consumed and reported, no callback.
    EXPECT_TRUE(click(dialog, 210, 20));
    EXPECT_EQ(dialog.getResult(), 7);
    EXPECT_TRUE(isPointerConsumed(0));
    EXPECT_EQ(calls.log.size(), 2u);
}

TEST_F(Dialog, AMissingLayoutLeavesAnInactiveDialogThatNeverActs)
{
    // Without its layout the dialog is inactive and has no manager, so showing, rendering and back
    // frames do nothing: result 0 and the request left set.
    cDialog dialog("dlg/none.xml");
    EXPECT_FALSE(dialog.isActive());
    EXPECT_EQ(dialog.getManager(), nullptr);
    dialog.show(true);
    g_screenSizeChanged = 1;
    dialog.render();
    g_screenSizeChanged = 0;
    EXPECT_FALSE(backFrame(dialog));
    EXPECT_TRUE(g_backRequested);
    EXPECT_EQ(dialog.getResult(), 0);
}

TEST_F(Dialog, ASecondLoadForgetsTheFirstLayoutsButtons)
{
    // A second load replaces the first layout, so id 2 is gone, hasRightButton turns false and a
    // back request falls to the left button.
    const Engine::cXML both = document(kBoth);
    const Engine::cXML leftOnly = document(kLeftOnly);
    cDialog dialog(both);
    EXPECT_TRUE(dialog.hasRightButton());
    dialog.load(leftOnly);
    EXPECT_FALSE(dialog.hasRightButton());
    EXPECT_EQ(dialog.getObject(2), nullptr);
    dialog.show(true);
    EXPECT_TRUE(backFrame(dialog));
    EXPECT_EQ(dialog.getResult(), 1);
}

// ---- statistics helpers ----------------------------------------------------

class cRecordingReports final : public Engine::iReportDelegate {
public:
    std::vector<std::string> log;

    void logEvent(const char* name) override { log.push_back(name); }
    void logEventFlag(const char*, va_list) override {}
    // Reads key and value pairs until a null key, or a null value after a key; each pair is added
    // as " key=value", so callers must end their list with a null.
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

class Statistics : public DialogTest {
protected:
    // With world numbers {1, 2, 3}, world index 2 reads as world 3, so the mission id is "3_4" and
    // the wave id "3_4_7"; the count 7 gives "Shop_7".
    void SetUp() override
    {
        DialogTest::SetUp();
        cGameState& state = world->useGameState();
        g_worldNumbers = {1, 2, 3};
        state.m_currentWorld = 2;
        state.m_currentMission = 4;
        state.m_currentWave = 7;
        Engine::cProfile::setInt("finish_missions_count", 7);
    }
};

TEST_F(Statistics, WhereIsNamesThePlaceOfEachKind)
{
    // Kinds 1, 2 and 3 are named and 0, 4 and -1 are "Unknown"; the second argument 99 appears in
    // none of the names.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "Unknown"}, {1, "Shop_7"}, {2, "wave_3_4_7"}, {3, "shop_after_3_4"}, {4, "Unknown"}, {-1, "Unknown"},
    };
    for (const auto& [kind, expected] : cases) {
        setWhereIs(kind, 99);
        EXPECT_EQ(getWhereIs(), expected) << kind;
    }
    EXPECT_EQ(getWorldMissionId(), "3_4");
    EXPECT_EQ(getWorldMissionWaveId(), "3_4_7");

    // Index 9 is past the three-entry list and reads the last world number.
    world->useGameState().m_currentWorld = 9;
    EXPECT_EQ(getWorldMissionId(), "3_4") << "a world index past the list reads the last world";
}

TEST_F(Statistics, ASupplyUseIsReportedWithTheWaveItHappenedIn)
{
    cRecordingReports reports;
    // The recorder is the only delegate of a fresh report system, which is removed again before
    // the log is checked.
    Engine::setReportSystem(new Engine::cReportSystem());
    Engine::getReportSystem()->addDelegate("recorder", &reports);
    // Supplies 28, 33 and 34 are expected as auto repair, level up to max and the newbie chest,
    // each with the current wave's id.
    reportSupplyUse(28);
    reportSupplyUse(33);
    reportSupplyUse(34);
    Engine::setReportSystem(nullptr);
    EXPECT_EQ(reports.log, (std::vector<std::string>{
                               "use_supply_auto_repair world_mission_wave_id=3_4_7",
                               "use_supply_level_up_to_max world_mission_wave_id=3_4_7",
                               "use_supply_newby_chest world_mission_wave_id=3_4_7",
                           }));
    reportSupplyUse(28); // no report system: nothing to report to
}

TEST_F(Statistics, TheGameCameraExistsOnlyWhileAMissionRuns)
{
    // Without a game there is no camera.
    EXPECT_EQ(getGameCamera(), nullptr);
    cGame game;
    // The mission loading owns the camera.
    const auto camera = std::make_unique<cPanZoom>(nullptr, 1.5f, 0.75f);
    // The camera is owned by the test, not the game; the game only gets a raw pointer to it.
    game.m_panZoom = camera.get();
    EXPECT_EQ(getGameCamera(), nullptr) << "no mission is loaded";
    g_game = &game;
    ASSERT_EQ(getGameCamera(), game.m_panZoom);
    // The zoom is the third constructor argument, 0.75.
    EXPECT_EQ(getGameCamera()->getZoom(), 0.75f);
    // The global is cleared before the game leaves scope.
    g_game = nullptr;
    EXPECT_EQ(getGameCamera(), nullptr);
    // The camera was declared after the game and is destroyed first, so the game's pointer is
    // cleared rather than left pointing at it.
    game.m_panZoom = nullptr;
}

} // namespace
