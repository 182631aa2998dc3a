// The main menu's dialogs and panels in real pixels over the game's own data:
// the first start's profile creation, the profiles list with three names, a
// page of more games, the credits in the middle of their scroll, and the
// achievements with rows in progress, complete and claimed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "achievements.h"
#include "app/achievementnames.h"
#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "config/cstringmanager.h"
#include "gfx/realdata_frame.h"
#include "gui/configurableunion.h"
#include "menus/achievementevent.h"
#include "menus/achievementsdialog.h"
#include "menus/createprofile.h"
#include "menus/credits.h"
#include "menus/eventmanager.h"
#include "menus/mainmenu.h"
#include "menus/moregames.h"
#include "menus/profiles.h"
#include "platform/gpu.h"
#include "profile.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 800, kH = 600;
// The dialogs are 460 x 380, centred.
constexpr int kLeft = 170, kTop = 110;

// Fixture that opens only the listed data files, builds a game state and the main menu, and tears
// them down in reverse order. Each test then draws one frame and checks the colours at chosen
// points of the 800 x 600 read-back.
class PanelsFrame : public realdata::RealDataFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openData({"fonts/sans_20.fnt", "fonts/sans_20.png", "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png",
                                          "textures/dialog.png", "gui/widgets.png", "mainmenu/mainmenu.xml", "mainmenu/background.png",
                                          "mainmenu/buttons.png", "mainmenu/logo.png", "mainmenu/logo_text.png", "mainmenu/panels.png",
                                          "mainmenu/moregames.png", "mainmenu/profile_create.xml", "mainmenu/profiles.xml",
                                          "mainmenu/moregames.xml", "mainmenu/credits.xml", "mainmenu/achievements.xml",
                                          "common/notifications.xml", "game/default_events.xml", "sys/strings.xml"}));
        state = std::make_unique<cGameState>();
        // g_mainMenu is a global; TearDown deletes it and sets it to null, so no later test sees a
        // dangling pointer.
        g_mainMenu = new cMainMenu();
        g_mainMenu->precache();
        // The menu's data is loaded here, before any test asks it for a panel; a false answer
        // stops the test at once.
        ASSERT_TRUE(g_mainMenu->loadPending());
    }
    void TearDown() override
    {
        delete g_mainMenu;
        g_mainMenu = nullptr;
        state.reset();
        // Deleting a null pointer does nothing, so tests that never make a profile pass through
        // this line as well.
        delete Engine::cProfile::s_instance;
        closeData();
    }

    // Clears to black, runs the main menu's measurePerformance pass, then draws the credits on top
    // when they are given. A failed read-back is reported, but the buffer is still returned.
    std::vector<std::uint32_t> drawFrame(cCredits* credits = nullptr)
    {
        clearToBlack();
        g_mainMenu->measurePerformance();
        if (credits != nullptr)
            credits->render();
        std::vector<std::uint32_t> pixels;
        EXPECT_EQ(readBack(pixels), Result::Ok);
        return pixels;
    }
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        // Row-major index: pixel (2, 300) is element 300 * 800 + 2 = 240002. Both factors are cast
        // to size_t before the multiply.
        return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
    }
    /** Pixels of a light text colour in the box. */
    static int lightPixels(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = at(pixels, x, y);
                count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 170;
            }
        return count;
    }
    /** The first and last pixel rows of the box holding a pixel of the kind; first > last when none does. */
    template <typename Kind>
    static std::pair<int, int> rowsOf(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1, Kind kind)
    {
        // The start values give first > last when nothing matches; for example, the box 252..320
        // with no hit returns (320, 251).
        int first = y1, last = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (kind(pixels, x, y)) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        return {first, last};
    }
    /** The achievement titles' pale gold. */
    static bool isTitleGold(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Pale gold needs blue below 160 and cream needs blue above 170. The two kinds never
        // overlap, so no pixel counts as both a title and an amount.
        return r > 200 && g > 170 && g < 230 && b > 90 && b < 160;
    }
    /** The reward amounts' cream. */
    static bool isCream(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 170;
    }
    static bool isGold(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        // Gold means strong red, green above 100 and blue below 100.
        return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 100 && (p & 0xFF) < 100;
    }
    static bool isGreen(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Green means green over red by more than 30 and over blue by more than 50.
        return g > r + 30 && g > b + 50;
    }
    static bool isGrey(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Grey means red above 90 with the channels close together, so black never passes this
        // test.
        return r > 90 && std::abs(r - g) < 12 && std::abs(g - b) < 16;
    }
    static bool isDark(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        const std::uint32_t p = at(pixels, x, y);
        // Dark means every channel is low; a claimed row is checked this way where its button used
        // to be drawn.
        return ((p >> 16) & 0xFF) < 70 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) < 80;
    }
    void addProfiles(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            // Each name deletes the profile object in memory before constructing the next one, so
            // the last name is the one left in memory.
            delete Engine::cProfile::s_instance;
            new Engine::cProfile(name);
        }
    }

    // The game state is reset in TearDown before the profile object is deleted.
    std::unique_ptr<cGameState> state;
};

TEST_F(PanelsFrame, TheFirstStartShowsTheCreationWithEasyChecked)
{
    // With no profile made, one update opens the creation dialog. The dialog is expected to have
    // no close button, since a first start cannot skip it.
    g_mainMenu->update(0.0f);
    ASSERT_NE(g_mainMenu->getCreateProfile(), nullptr);
    const auto pixels = drawFrame();
    // The point (172, 300) lies on the left rim of the 460 x 380 dialog, halfway down.
    EXPECT_TRUE(isGold(pixels, kLeft + 2, kTop + 190)) << "the panel's rim";
    // This 36 x 36 box holds the easy checkbox; more than 300 light pixels means it is drawn
    // checked.
    EXPECT_GT(lightPixels(pixels, kLeft + 80, kTop + 220, kLeft + 116, kTop + 256), 300) << "the easy box";
    EXPECT_EQ(g_mainMenu->getCreateProfile()->getCloseButton(), nullptr);
}

TEST_F(PanelsFrame, TheProfilesListShowsThreeNames)
{
    addProfiles({"anna", "bob", "carl"});
    g_mainMenu->update(0.0f);
    cProfiles profiles;
    profiles.show(true);
    ASSERT_EQ(profiles.getProfileNames().size(), 3u);
    // The profiles dialog is drawn alone, onto an opaque black clear, rather than through
    // drawFrame.
    device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
    profiles.render();
    std::vector<std::uint32_t> pixels(kW * kH);
    ASSERT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
    for (int row = 0; row < 3; ++row) {
        // Rows are 44 apart from kTop + 76, so their tops are at 186, 230 and 274; each checked
        // band is 40 high.
        const int y = kTop + 76 + row * 44;
        EXPECT_GT(lightPixels(pixels, kLeft + 60, y, kLeft + 360, y + 40), 20) << "row " << row;
    }
    // The band from y 320 to 404 lies below the third row and must stay nearly free of light
    // pixels.
    EXPECT_LT(lightPixels(pixels, kLeft + 60, kTop + 210, kLeft + 360, kTop + 294), 5) << "no fourth or fifth name";
    EXPECT_TRUE(isGold(pixels, kLeft + 2, kTop + 190)) << "the panel's rim";
}

TEST_F(PanelsFrame, AMoreGamesPageShowsItsThreeIconsAndMarkers)
{
    addProfiles({"anna"});
    cMoregames* panel = g_mainMenu->getMoregames();
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    const auto pixels = drawFrame();
    // Rows of three 150-pixel icons with gaps of 40 start at x 135; the row is at y 195.
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(isGold(pixels, 135 + column * 190 + 2, 195 + 75)) << "icon " << column << "'s rim";
    EXPECT_GT(lightPixels(pixels, 135, 195, 285, 345), 500) << "the first icon's emblem";
    // x 798 lies right of the third icon's end at 135 + 2 * 190 + 150 = 665.
    EXPECT_FALSE(isGold(pixels, 798, 270)) << "the next page stays off the screen";
}

TEST_F(PanelsFrame, TheCreditsScrollInsideTheirWindow)
{
    addProfiles({"anna"});
    cCredits* credits = g_mainMenu->getCredits();
    ASSERT_NE(credits, nullptr);
    credits->open();
    // 150 updates of 0.1 s give 15 s of scrolling, enough to reach the middle of the credits.
    for (int i = 0; i < 150; ++i)
        credits->update(0.1f);
    ASSERT_TRUE(credits->isVisible());
    const auto pixels = drawFrame(credits);
    EXPECT_TRUE(isGold(pixels, kLeft + 2, kTop + 190)) << "the panel's rim";
    EXPECT_GT(lightPixels(pixels, kLeft + 20, kTop + 70, kLeft + 440, kTop + 306), 50) << "authors in the window";
    // The band above the window top at kTop + 70 must stay almost dark, which shows the text is
    // clipped there.
    EXPECT_LT(lightPixels(pixels, kLeft + 20, kTop + 10, kLeft + 440, kTop + 66), 5) << "nothing above the window";
}

// The list shows two rows: the first in progress, the second complete, then
// claimed.
TEST_F(PanelsFrame, AchievementRowsInProgressCompleteAndClaimed)
{
    // The strings, the achievement names and the achievements system are set up before the dialog,
    // and are undone at the end in reverse order.
    const auto strings = std::make_unique<Engine::cStringManager>("sys/strings.xml");
    loadAchievementNames();
    Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
    {
        cEventManager events;
        // The global points at a stack object, so it is reset to null at the end of this block,
        // before the event manager is destroyed.
        g_eventManager = &events;
        addProfiles({"anna"});
        events.loadDefaultEvents();
        // Flushing applies the queued default events before the dialog builds its rows from them.
        events.flushEventChanges();
        cAchievements dialog;
        dialog.show(true);
        ASSERT_GE(dialog.getRows().size(), 2u);
        // Finds a row's event through the event id held by the row's command handler.
        const auto eventOf = [](const cConfigurableGuiUnion* row) {
            const auto* handler = dynamic_cast<const cAchievementCommandHandler*>(row->getCommandHandler());
            return dynamic_cast<cAchievementEventInfo*>(g_eventManager->findEventById(handler->getEventId()));
        };
        cConfigurableGuiUnion* second = *std::next(dialog.getRows().begin());
        cAchievementEventInfo* progressing = eventOf(dialog.getRows().front());
        cAchievementEventInfo* complete = eventOf(second);
        ASSERT_TRUE(progressing != nullptr && complete != nullptr);
        // A progress of 40 leaves the first row in progress and 100 completes the second. The
        // changes are queued and then flushed so that the dialog sees them.
        progressing->setProgress(40);
        complete->setProgress(100);
        events.queueEventChange(progressing, cEventManager::kChangeChanged);
        events.queueEventChange(complete, cEventManager::kChangeChanged);
        events.flushEventChanges();
        const auto frame = [&] {
            clearToBlack();
            dialog.render();
            std::vector<std::uint32_t> pixels(kW * kH);
            EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
            return pixels;
        };
        // The claim buttons' faces, right of the rows' icons, and the second row's tick.
        const int getX = 490, firstY = 300, secondY = 372;
        auto pixels = frame();
        EXPECT_TRUE(isGold(pixels, kLeft + 2, kTop + 190)) << "the panel's rim";
        EXPECT_TRUE(isGrey(pixels, getX, firstY)) << "in progress: the claim button is shown disabled";
        EXPECT_TRUE(isGreen(pixels, getX, secondY)) << "complete: the claim button is enabled";
        EXPECT_TRUE(isGreen(pixels, 426, 360)) << "complete: the tick";
        // The header stays clear of the list's clipped sides; each row's title
        // (gold) stands on its own line above the reward amount (cream).
        EXPECT_GT(lightPixels(pixels, 200, 170, 600, 205), 100) << "the header is drawn";
        // The two 10-pixel strips at x 186..196 and 596..606 must hold no light pixel at all.
        EXPECT_EQ(lightPixels(pixels, 186, 170, 196, 205) + lightPixels(pixels, 596, 170, 606, 205), 0) << "the header is cut at the sides";
        for (const int rowTop : {252, 324}) {
            // Rows start at y 252 and 324 and are 68 high; the last row of title gold must lie
            // above the first row of cream.
            const auto [titleTop, titleBottom] = rowsOf(pixels, 240, rowTop, 410, rowTop + 68, isTitleGold);
            const auto [amountTop, amountBottom] = rowsOf(pixels, 240, rowTop, 410, rowTop + 68, isCream);
            ASSERT_LE(titleTop, titleBottom) << "no title in the row at " << rowTop;
            ASSERT_LE(amountTop, amountBottom) << "no amount in the row at " << rowTop;
            EXPECT_LT(titleBottom, amountTop) << "the title and the amount overlap in the row at " << rowTop;
        }

        // Runs the "get" command as the claim button would; the flush applies the resulting change
        // before the redraw.
        second->getCommandHandler()->execute("get");
        events.flushEventChanges();
        pixels = frame();
        EXPECT_TRUE(isDark(pixels, getX, secondY)) << "claimed: the button is gone";
        EXPECT_TRUE(isGreen(pixels, 426, 360)) << "claimed: the tick stays";
        EXPECT_TRUE(isGrey(pixels, getX, firstY));
        // Reset here, while the event manager in this block still exists.
        g_eventManager = nullptr;
    }
    // The achievements system and the name tables are cleared after the block, so the next test
    // starts empty.
    Engine::setAchievementsSystem(nullptr);
    g_achievementNames.clear();
    g_achievementAliases.clear();
}

} // namespace
