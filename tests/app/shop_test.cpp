// The extended shop over the real shell: its three entries and every exit,
// the columns the layout asks for, the page kept between visits, the
// locked-state overlays, the attention pulse, the lesson around "continue"
// and the save on unload.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/modes.h"
#include "game/game.h"
#include "game/towersbar.h"
#include "gui/button.h"
#include "gui/tabbedcontrol.h"
#include "menus/missiongoals.h"
#include "menus/profileswitch.h"
#include "menus/selectionmanager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "recording_reports.h"
#include "shell_fixture.h"
#include "trace.h"
#include "ui/animatedtext.h"
#include "gfx/font.h"
#include "gfx/glow.h"
#include "ui/herocollectionpage.h"
#include "ui/heroslots.h"
#include "ui/shopcolumns.h"
#include "ui/shopextendedview.h"
#include "ui/shoppagetowers.h"

namespace {

using namespace shelltest;

// Builds a 40 by 20 button at (x, y), so its clickable area spans x to x+40 and y to y+20: close
// at (700, 10) is hit by click(720, 20).
std::string button(const std::string& tag, int x, int y)
{
    return "<button tag=\"" + tag + R"("><button><out texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," +
           std::to_string(y) + R"("/></button></button>)";
}

// Each column has its own tab button at (tabX, 100), clicked at (tabX + 20, 110): towers at 100 is
// chosen by click(120, 110).
std::string column(const std::string& type, int tabX)
{
    const std::string content = button("tab_button", tabX, 100) +
                                R"(<image tag="content" texture="button.png" rect="0,0,40,20" position="400,400"/>)";
    // The towers column loads the entry of the current world (number 0).
    if (type == "towers")
        return R"(<shop_column type="towers"><worlds><world world_number="0" size="800,600" hotspot="0,0">)" + content +
               "</world></worlds></shop_column>";
    // Every other type, including supplies and bogus, is a flat column with no worlds level.
    return R"(<shop_column type=")" + type + R"(" size="800,600" hotspot="0,0">)" + content + "</shop_column>";
}

// One locked-state overlay tagged o1, o2 and so on, with a single image at (10, 300).
std::string overlay(int n) { return R"(<state size="800,600" hotspot="0,0"><image tag="o)" + std::to_string(n) + R"(" texture="button.png" rect="0,0,40,20" position="10,300"/></state>)"; }

// Close at (720, 20), continue at (620, 510), another button at (520, 20);
// the tabs of towers, collections and base upgrades at x 120, 220 and 320.
std::string shopLayout()
{
    // Five columns, two of them (supplies and bogus) building no page, and four overlays of which
    // the shop uses only kOverlayCount.
    return "<shop><shop_back size=\"800,600\" hotspot=\"0,0\">" + button("close", 700, 10) + button("continue", 600, 500) +
           button("other", 500, 10) + "<info_stars " + fontKeys() + " position=\"400,20\"/><text tag=\"info_coins\" " + fontKeys() +
           " position=\"300,20\"/><text tag=\"number\" " + fontKeys() +
           " position=\"200,20\"/><image tag=\"number_back\" texture=\"button.png\" rect=\"0,0,40,20\" position=\"200,20\"/>"
           "<tab_control size=\"800,600\" hotspot=\"0,0\">" +
           column("towers", 100) + column("supplies", 150) + column("collections", 200) + column("base_upgrades", 300) +
           column("bogus", 400) + "</tab_control></shop_back><locked_states>" + overlay(1) + overlay(2) + overlay(3) + overlay(4) +
           "</locked_states></shop>";
}

// Lock keys in column order: towers, supplies, collections, base upgrades; the exit tests check
// that all four are cleared.
const std::int32_t kLockKeys[] = {kKeyPageUpgradesLockedState, kKeyPageSuppliesLockedState, kKeyPageCollectionsLockedState,
                                  kKeyPageBaseUpgradesLockedState};

class ShopTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The layout and config files are registered after the shell's own setup and before any
        // test starts the shell and loads them.
        ShellTest::SetUp();
        resources->addFile(cShopExtendedView::kLayoutFile, shopLayout());
        resources->addFile("game/game_configs.xml", R"(<g><worlds><world world_number="0" mission_count="3"/></worlds></g>)");
        resources->addFile("game/worlds.xml", R"(<w><worlds><world world_number="0"/></worlds></w>)");
        resources->addFile(cMissionGoalsView::kFileName, "<view size=\"800,600\" hotspot=\"0,0\">" + button("accept", 100, 500) +
                                                             button("close", 200, 500) + "</view>");
        Engine::setReportSystem(new Engine::cReportSystem());
        // Reports go to the recording delegate and traces into the traces vector, so tests can
        // assert on analytics events and log lines.
        Engine::getReportSystem()->addDelegate("recording", &reports);
        Engine::setTraceListener([](const std::string& line, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(line); },
                                 &traces);
    }
    void TearDown() override
    {
        // The listener holds a pointer to traces, so it is detached before the fixture and its
        // vector go away.
        Engine::setTraceListener(nullptr, nullptr);
        ShellTest::TearDown();
        Engine::setReportSystem(nullptr);
    }

    // Absent profile keys read as 0, which is also the cleared locked state.
    static int profileInt(std::int32_t key) { return Engine::cProfile::getInt(getProfileKey(key), 0); }
    // An absent stored page reads as the empty string.
    static std::string lastPage() { return Engine::cProfile::getString(getProfileKey(kKeyShopLastOpenedPage), ""); }
    // Dereferences the global view, so this is valid only while the shop exists.
    static cShopExtendedView& shop() { return *g_shopExtendedView; }

    /** Started, in the running mission. */
    void intoMission()
    {
        start();
        // Mode 3 is the mission; runUntilRunning(3) waits until it runs and g_game exists.
        setMode(3, true);
        ASSERT_TRUE(runUntilRunning(3));
        ASSERT_NE(g_game, nullptr);
    }
    /** A mission's exit request, then frames until the shop runs. */
    void shopFromMission(std::int32_t request)
    {
        // The mission reads its exit request on the next frame; the failure message prints mode,
        // load state and request to show where the switch stopped.
        g_gameScreen->m_exitRequest = request;
        frame();
        ASSERT_TRUE(runUntilRunning(4)) << g_appMode << " " << g_loadState << " " << g_gameScreen->m_exitRequest;
    }
    void shopFromSelection()
    {
        // Mode 4 is the shop; the selection entry switches to it through the normal load.
        openShopEntry(kShopFromSelection);
        ASSERT_TRUE(runUntilRunning(4));
    }
    /** After a frame's drawing, which of the three overlays show. */
    std::vector<bool> overlaysShown()
    {
        // The overlays' visibility is settled while drawing, so a render comes before it is read.
        onRender();
        std::vector<bool> shown;
        for (std::size_t i = 0; i < cShopExtendedView::kOverlayCount; ++i)
            shown.push_back(shop().getOverlay(i)->isVisible());
        return shown;
    }
    bool traced(const std::string& part) const
    {
        for (const std::string& line : traces)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    cRecordingReports reports;
    std::vector<std::string> traces;
};

TEST(ShopColumns, TypeNamesFollowTheTableAndAnythingElseIsEmpty)
{
    // Types 0 to 3 map to the four column names; 4, negative and large values all give the empty
    // string.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "towers"}, {1, "supplies"}, {2, "collections"}, {3, "base_upgrades"},
                                                          {4, ""},       {-1, ""},         {1000, ""}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(shopColumnTypeToString(type), name) << type;
}

TEST_F(ShopTest, TheSelectionEntryBuildsTheTableColumnsWithoutContinue)
{
    start();
    shopFromSelection();
    EXPECT_EQ(shop().getOpenedFrom(), 2);
    EXPECT_FALSE(shop().isContinueAllowed());
    // The selection entry sets the base upgrades locked state to 1.
    EXPECT_EQ(profileInt(kKeyPageBaseUpgradesLockedState), 1);
    EXPECT_EQ(g_selectionManager->getEntrySelector(), 2);
    EXPECT_EQ(profileInt(kKeyNewPacksAlreadyShown), 1);

    // Without a waiting next mission, continue is removed: no child pointer and no live id.
    EXPECT_EQ(shop().getChild("continue"), nullptr) << "removed unless the next mission waits";
    EXPECT_EQ(shop().liveChildId("continue"), 0);
    ASSERT_NE(shop().getChild("close"), nullptr);
    EXPECT_NE(dynamic_cast<cAnimatedText*>(shop().getChild("info_stars")), nullptr);

    cTabbedControlBase* tabs = shop().getTabControl();
    ASSERT_NE(tabs, nullptr);
    // Five columns in the layout give three pages, since supplies and bogus fall through
    // createColumnPage with a warning each.
    ASSERT_EQ(tabs->getPageCount(), 3u) << "supplies and unknown types build no page";
    EXPECT_NE(dynamic_cast<cPageTowers*>(tabs->getPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<cHeroTowersCollectionPage*>(tabs->getPage(1)), nullptr);
    EXPECT_EQ(tabs->getPage(2)->getName(), "base_upgrades");
    EXPECT_TRUE(traced("(WW) Unknown page type of column (type = supplies) in 'cShopExtendedView::createColumnPage'."));
    EXPECT_TRUE(traced("(WW) Unknown page type of column (type = bogus) in 'cShopExtendedView::createColumnPage'."));

    EXPECT_EQ(shop().getActivePageName(), "towers") << "the entry asks for the towers";
    // One show_shop report, naming the active tab, is sent on opening.
    EXPECT_EQ(reports.named("show_shop"), (std::vector<std::map<std::string, std::string>>{{{"tab", "towers"}}}));
    EXPECT_EQ(reports.named("heroes_count").size(), 1u);
    EXPECT_NE(shop().getOverlay(2), nullptr);
    // The layout's fourth overlay is never read, because only kOverlayCount (three) overlays
    // exist.
    EXPECT_EQ(shop().getOverlay(3), nullptr) << "a fourth overlay child is ignored";
}

TEST_F(ShopTest, TheStoredPageIsActiveAgainAndOneNamingNoColumnLeavesNone)
{
    start();
    shopFromSelection();
    // Collections' tab at x 200 is hit at (220, 110).
    click(220, 110);
    EXPECT_EQ(shop().getActivePageName(), "collections");
    EXPECT_EQ(lastPage(), "collections") << "written while the page is active";
    cTabbedControlPageBase* before = shop().getTabControl()->getPage(1);
    // Close from the selection entry goes back to the selection screen, mode 2.
    click(720, 20);
    EXPECT_EQ(g_appMode, 2);

    // A screen that sends the player to a column writes it after the entry's own choice.
    openShopEntry(kShopFromSelection);
    // Written after openShopEntry but before the load runs, so this stored page overrides the
    // entry's own choice of towers.
    Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "collections");
    ASSERT_TRUE(runUntilRunning(4));
    EXPECT_EQ(shop().getActivePageName(), "collections");
    // The page pointer kept from the first visit differs, so the pages were rebuilt rather than
    // reused.
    EXPECT_NE(shop().getTabControl()->getPage(1), before) << "each load builds new pages";
    click(720, 20);

    openShopEntry(kShopFromSelection);
    Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "supplies");
    // Events are cleared so the show_shop check below sees only this load.
    reports.events.clear();
    ASSERT_TRUE(runUntilRunning(4));
    // A stored page naming no built column leaves no page active and sends no show_shop report.
    EXPECT_EQ(shop().getActivePageName(), "");
    EXPECT_TRUE(reports.named("show_shop").empty());
    // Locking supplies while no page is active shows no overlay, because overlays follow the
    // active column.
    Engine::cProfile::setInt(getProfileKey(kKeyPageSuppliesLockedState), 1);
    frame();
    EXPECT_EQ(lastPage(), "supplies") << "kept until a tab is chosen";
    for (std::size_t i = 0; i < cShopExtendedView::kOverlayCount; ++i)
        EXPECT_FALSE(shop().getOverlay(i)->isVisible()) << i;
}

TEST_F(ShopTest, CloseWithoutContinueReturnsToTheMissionAndClearsTheLocks)
{
    intoMission();
    cGame* mission = g_game;
    const std::size_t loaded = g_gameScreen->getLoaded().size();
    shopFromMission(cGame::kExitShop);
    // The mission entry gives opened-from value 3.
    EXPECT_EQ(shop().getOpenedFrom(), 3);
    EXPECT_EQ(profileInt(kKeyPageCollectionsLockedState), 2);
    EXPECT_EQ(profileInt(kKeyPageBaseUpgradesLockedState), 1);
    // Towers and supplies are given locked state 3 as well, to check that close clears all four
    // keys, not just those the entry set.
    Engine::cProfile::setInt(getProfileKey(kKeyPageUpgradesLockedState), 3);
    Engine::cProfile::setInt(getProfileKey(kKeyPageSuppliesLockedState), 3);

    // Cleared so the SaveGame trace below can only come from the close and its unload.
    traces.clear();
    click(720, 20);
    EXPECT_EQ(g_appMode, 3);
    // Load state stays 1 and the same game object and loaded list remain, so the mission resumes
    // without a reload.
    EXPECT_EQ(g_loadState, 1) << "the mission runs on without loading";
    EXPECT_EQ(g_game, mission);
    EXPECT_EQ(g_gameScreen->getLoaded().size(), loaded);
    for (const std::int32_t key : kLockKeys)
        EXPECT_EQ(profileInt(key), 0) << key;
    EXPECT_EQ(shop().getTabControl(), nullptr) << "unloaded";
    // The unload leaves no tab control and no tags behind.
    EXPECT_TRUE(shop().getTags().empty());
    EXPECT_TRUE(traced("--- SaveGame ---")) << "the unload saves";
    EXPECT_FALSE(shop().isVisible());
}

TEST_F(ShopTest, CloseWithContinueGoesToTheSelectionScreen)
{
    intoMission();
    shopFromMission(cGame::kExitShopNextMission);
    EXPECT_TRUE(shop().isContinueAllowed());
    ASSERT_NE(shop().getChild("continue"), nullptr);
    EXPECT_EQ(g_selectionManager->getEntrySelector(), 2);
    // A lock set just before close, to check the exit to the selection screen clears it as well.
    Engine::cProfile::setInt(getProfileKey(kKeyPageUpgradesLockedState), 1);
    traces.clear();
    click(720, 20);
    EXPECT_EQ(g_appMode, 2);
    // Unlike the plain mission exit, this close precaches mode 2 like any normal mode switch.
    EXPECT_TRUE(traced("Precaching resources for mode: 2")) << "a normal mode switch";
    EXPECT_TRUE(runUntilRunning(2));
    for (const std::int32_t key : kLockKeys)
        EXPECT_EQ(profileInt(key), 0) << key;
}

// The next mission loaded below the shop goes with it: kept loaded behind the
// selection and the main menu, its towers bar wrote the deck it had taken at
// its load into the next player made there.
TEST_F(ShopTest, CloseWithContinueLeavesTheNextMissionAndItsDeckStaysTheCurrentPlayers)
{
    intoMission();
    // A hero tower with id 2 in slot 1, refreshed into the towers bar so it takes a snapshot of
    // the deck.
    g_gameState->replaceHeroTower(1, cHeroTowerProperties(2, 400.0f, 0, 2));
    g_game->m_towersBar->refreshSlots();
    ASSERT_TRUE(g_game->m_towersBar->getHeroSlots().hasSnapshot());
    shopFromMission(cGame::kExitShopNextMission);
    click(720, 20);
    ASSERT_TRUE(runUntilRunning(2));
    // With continue allowed, closing to the selection screen drops the mission and its loaded
    // resources.
    EXPECT_EQ(g_game, nullptr) << "the mission below the shop was left";
    EXPECT_TRUE(g_gameScreen->getLoaded().empty());
    // The game state keeps slot 1 as the mission had it, id 2.
    EXPECT_EQ(g_gameState->getHeroTower(1)->m_id, 2) << "the deck as the mission had it";

    // Mode 1 is the main menu, where a new player is created; that player starts with no hero
    // towers, a count of 0 and no slot 0 string.
    setMode(1, true);
    ASSERT_TRUE(runUntilRunning(1));
    ASSERT_EQ(createPlayer("Cid", 0), ePlayerCreation::Created);
    EXPECT_EQ(g_gameState->countAssignedHeroTowers(), 0);
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyHeroTowersCount), -1), 0);
    EXPECT_FALSE(Engine::cProfile::hasString(formatProfileKey1(kKeyHeroTowerSlot, 0)));
}

TEST_F(ShopTest, ContinueOpensTheStartViewWhoseCloseKeepsTheShopAndWhoseAcceptResumesTheMission)
{
    intoMission();
    cGame* mission = g_game;
    shopFromMission(cGame::kExitShopNextMission);
    // Continue's button at (600, 500) is hit at (620, 510); it opens the mission goals view and
    // keeps the shop in mode 4.
    click(620, 510);
    ASSERT_NE(shop().getMissionGoals(), nullptr);
    EXPECT_EQ(g_appMode, 4);
    // Pressing continue has already cleared the base upgrades lock that the mission entry set to
    // 1.
    EXPECT_EQ(profileInt(kKeyPageBaseUpgradesLockedState), 0);

    // The goals view's close at (200, 500) shuts only that view; the shop and its tabs stay.
    click(220, 510);
    EXPECT_EQ(shop().getMissionGoals(), nullptr) << "closed";
    EXPECT_EQ(g_appMode, 4) << "the shop stays";
    EXPECT_NE(shop().getTabControl(), nullptr);

    click(620, 510);
    ASSERT_NE(shop().getMissionGoals(), nullptr);
    // Accept at (100, 500) closes the view and resumes the same mission in mode 3 at load state 1.
    click(120, 510);
    EXPECT_EQ(shop().getMissionGoals(), nullptr);
    EXPECT_EQ(g_appMode, 3);
    EXPECT_EQ(g_loadState, 1) << "the loaded mission starts without reloading";
    EXPECT_EQ(g_game, mission);
    EXPECT_FALSE(shop().isVisible());
}

// A start view without its accept button (a damaged or shadowed layout)
// could never close: "continue" then goes back to the mission at once.
TEST_F(ShopTest, ContinueWithoutAStartViewLayoutResumesTheMissionAtOnce)
{
    // Registered before start, this goals layout has no buttons, so the view could never be
    // accepted or closed.
    resources->addFile(cMissionGoalsView::kFileName, "<view/>");
    intoMission();
    cGame* mission = g_game;
    shopFromMission(cGame::kExitShopNextMission);
    click(620, 510);
    // Continue traces the missing layout, opens no view and resumes the mission directly.
    EXPECT_EQ(shop().getMissionGoals(), nullptr) << "no modal view is left open";
    EXPECT_TRUE(traced("the mission start view has no layout"));
    EXPECT_EQ(g_appMode, 3);
    EXPECT_EQ(g_game, mission);
    EXPECT_FALSE(shop().isVisible());
}

TEST_F(ShopTest, AnOverlayCoversTheActiveColumnItsValueNames)
{
    start();
    shopFromSelection();
    // The selection entry shows towers, so the locked base upgrades column draws no overlay yet.
    EXPECT_EQ(overlaysShown(), (std::vector<bool>{false, false, false})) << "base upgrades are locked, towers are shown";
    click(320, 110);
    // Locked state 1 on base upgrades shows the first overlay once its tab at x 300 is chosen.
    EXPECT_EQ(overlaysShown(), (std::vector<bool>{true, false, false}));
    const struct {
        std::int32_t key, value;
        int tabX;
        std::vector<bool> shown;
    } cases[] = {
        {kKeyPageBaseUpgradesLockedState, 3, 320, {false, false, true}},
        {kKeyPageBaseUpgradesLockedState, 4, 320, {false, false, false}},
        {kKeyPageCollectionsLockedState, 1, 220, {true, false, false}},
        {kKeyPageCollectionsLockedState, -1, 220, {false, false, false}},
    };
    for (const auto& c : cases) {
        Engine::cProfile::setInt(getProfileKey(c.key), c.value);
        // The click repeats even when that tab is already active, so the new value is applied on
        // the page being shown.
        click(static_cast<float>(c.tabX), 110);
        EXPECT_EQ(overlaysShown(), c.shown) << c.key << " = " << c.value;
    }
}

// Nothing of a locked towers column runs, its tab included: it cannot be
// chosen from another column. Opened on it, the shop covers it still.
TEST_F(ShopTest, ALockedTowersColumnIgnoresItsTabButShowsItsOverlay)
{
    start();
    // Locked state 2 on the towers key is set before the shop opens, so the opening page is
    // covered by the second overlay.
    Engine::cProfile::setInt(getProfileKey(kKeyPageUpgradesLockedState), 2);
    shopFromSelection();
    ASSERT_EQ(shop().getActivePageName(), "towers");
    EXPECT_EQ(overlaysShown(), (std::vector<bool>{false, true, false}));
    click(220, 110);
    ASSERT_EQ(shop().getActivePageName(), "collections");
    // The towers tab at x 100 no longer switches while its column is locked.
    click(120, 110);
    EXPECT_EQ(shop().getActivePageName(), "collections") << "the locked column's tab is dead";
    EXPECT_EQ(overlaysShown(), (std::vector<bool>{false, false, false}));
}

// Unlike the towers column, a locked hero page only stops its own lists:
// shown from a mission, covered, it is left again through either tab.
TEST_F(ShopTest, TheLockedHeroPageOfAMissionIsLeftThroughEitherTab)
{
    intoMission();
    // The mission entry sets collections to 2 and base upgrades to 1, so each page shows its own
    // overlay and towers shows none.
    shopFromMission(cGame::kExitShop);
    const struct {
        int tabX;
        const char* page;
        std::vector<bool> shown;
    } steps[] = {
        {220, "collections", {false, true, false}},  {320, "base_upgrades", {true, false, false}},
        {220, "collections", {false, true, false}},  {120, "towers", {false, false, false}},
        {220, "collections", {false, true, false}},
    };
    for (const auto& step : steps) {
        click(static_cast<float>(step.tabX), 110);
        EXPECT_EQ(shop().getActivePageName(), step.page) << "tab at " << step.tabX;
        EXPECT_EQ(overlaysShown(), step.shown) << step.page;
    }
}

TEST_F(ShopTest, ThePulseFlashesTheStarsUntilAClickOrItsTimeAndNeverTheCoins)
{
    start();
    shopFromSelection();
    auto* stars = dynamic_cast<cAnimatedText*>(shop().getChild("info_stars"));
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(stars->getGlow(), nullptr);

    // The coin counter is not animated, so asking for coin attention starts no pulse; asking for
    // stars with false starts none either.
    cShopExtendedView::notEnoughCoins(true);
    EXPECT_FALSE(shop().getAttentionPulse().isRunning()) << "the coin balance is no animated counter";
    cShopExtendedView::notEnoughStars(false);
    EXPECT_FALSE(shop().getAttentionPulse().isRunning());

    // Red for the whole pulse: the glow only adds red, which a light
    // counter barely shows on its own.
    const std::uint32_t own = stars->getFont()->getColor();
    cShopExtendedView::notEnoughStars(true);
    // Two frames of 0.3 s give 0.6 s, still within the 0.7 s pulse; the third frame reaches 0.9 s
    // and ends it.
    for (int i = 0; i < 2; ++i) {
        frame(0.3f);
        EXPECT_TRUE(shop().getAttentionPulse().isRunning()) << i;
        EXPECT_TRUE(stars->getGlow()->isActive()) << i;
        EXPECT_EQ(stars->getFont()->getColor(), cAnimatedText::kAlertColor) << i;
    }
    frame(0.3f);
    EXPECT_FALSE(shop().getAttentionPulse().isRunning()) << "0.7 s are over";
    EXPECT_FALSE(stars->getGlow()->isActive());
    EXPECT_EQ(stars->getFont()->getColor(), own) << "its own colour again";

    cShopExtendedView::notEnoughStars(true);
    frame(0.01f);
    ASSERT_TRUE(stars->getGlow()->isActive());
    // A press and release on the "other" button at (500, 10), in separate frames, count as a click
    // inside the dialog and end the pulse early.
    input->position = {520, 20};
    input->down = true;
    frame(0.01f);
    input->down = false;
    frame(0.01f);
    EXPECT_FALSE(shop().getAttentionPulse().isRunning()) << "a click in the dialog stops it";
    EXPECT_FALSE(stars->getGlow()->isActive());
    EXPECT_EQ(stars->getFont()->getColor(), own);

    cShopExtendedView::notEnoughStars(true);
    frame(0.01f);
    // Closing unloads the shop, and the pulse drops its target so it keeps no pointer to the
    // deleted counter.
    click(720, 20);
    EXPECT_EQ(shop().getAttentionPulse().getTarget(), nullptr) << "the unload leaves no pulse on a deleted counter";
}

TEST_F(ShopTest, TheContinueLessonGlowsAtProgressTwoAndAdvancesOnContinue)
{
    intoMission();
    cTutorialManager* tutorial = getTutorialManager();
    ASSERT_NE(tutorial, nullptr);
    // Lesson 5 is enabled and started at progress 1 before the shop opens.
    tutorial->setEnabled(5, true);
    cTutorial* step = tutorial->start(5);
    ASSERT_NE(step, nullptr);
    step->setProgress(1);
    shopFromMission(cGame::kExitShopNextMission);
    auto* next = dynamic_cast<guiButton*>(shop().getChild("continue"));
    ASSERT_NE(next, nullptr);
    frame();
    // At progress 1 continue does not glow; setting progress 2 and drawing a frame turns the glow
    // on.
    EXPECT_FALSE(next->getGlow().isActive());
    step->setProgress(2);
    frame();
    EXPECT_TRUE(next->getGlow().isActive());
    // Pressing continue moves the lesson to progress 3 and opens the goals view.
    click(620, 510);
    EXPECT_EQ(step->getProgress(), 3);
    EXPECT_NE(shop().getMissionGoals(), nullptr);
}

} // namespace
