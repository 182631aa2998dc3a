// The main menu in the running shell: the gift grammar, what a message reply
// shows, grants and saves, the order in which the open dialogs take the
// input, the buttons, and the frame-rate probe.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/modes.h"
#include "app/profilekeys.h"
#include "common/minimal_save.h"
#include "game/game.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "mainmenu_fixture.h"
#include "menus/messagereply.h"
#include "menus/profileswitch.h"
#include "profile.h"
#include "textconv.h"
#include "ui/dialog.h"
#include "ui/noticedialog.h"
#include "ui/starsdialog.h"
#include "writereport.h"

namespace {

using namespace mainmenutest;

TEST(GiftGrammar, GrantsOnlyWellFormedTokensInOrder)
{
    // Kind 1 stands for an S token and kind 2 for an M token, as the table pairs them.
    const sGiftGrant stars10{1, 10};
    const struct {
        const char* gift;
        std::vector<sGiftGrant> grants;
    } cases[] = {
        {"10S;500M", {stars10, {2, 500}}},
        {"5s;0M;-3S;xM;;7S", {{1, 7}}},      // lower-case kind, zero, sign, no digits, empty token
        {" 7S;+2M;7xS", {{1, 7}, {2, 2}, {1, 7}}}, // blanks and a plus sign; junk after the digits is ignored
        {"10S;", {stars10}},                 // a trailing ";" adds nothing
        {";;;", {}},
        {"", {}},
        {"10", {}},                          // no kind
        {"S", {}},                           // no amount
        {"10X;10 M", {{2, 10}}},             // another kind; blanks after the digits end the amount
        {"99999999999S;2147483647M", {{1, 2147483647}, {2, 2147483647}}}, // held at the 32-bit limit
        {"-99999999999S", {}},
    };
    // Grants are compared as whole vectors, so order and count both matter; the gift text is
    // printed on failure.
    for (const auto& c : cases)
        EXPECT_EQ(parseGift(c.gift), c.grants) << '"' << c.gift << '"';
}

TEST_F(MainMenuTest, ARepliedMessageIsShownGrantedAndSavedAndClosingItShowsThePopups)
{
    // One shell runs all cases in turn, so each case checks changes against the values it found.
    start();
    const struct {
        const char* name;
        std::string body;
        const wchar_t* shown; // null: the reply is dropped
        int stars;
        int coins;
        std::vector<Popup> popups;
    } cases[] = {
        {"message and gift", R"({"messages":{"msg":"Hi","gift":"10S;500M"}})", L"Hi", 10, 500, {{32, 10}, {33, 500}}},
        {"invalid tokens", R"({"messages":{"msg":"x","gift":"5s;0M;-3S;xM;;7S"}})", L"x", 7, 0, {{32, 7}}},
        {"message alone", R"({"messages":{"msg":"Gr\u00fc\u00dfe"}})", L"Grüße", 0, 0, {}},
        {"gift is no text", R"({"messages":{"msg":"m","gift":5}})", L"m", 0, 0, {}},
        {"gift without message", R"({"messages":{"gift":"10S"}})", nullptr, 0, 0, {}},
        {"server error", R"({"errorCode":1,"messages":{"msg":"m","gift":"10S"}})", nullptr, 0, 0, {}},
        {"messages is no object", R"({"messages":"10S"})", nullptr, 0, 0, {}},
        {"message is no text", R"({"messages":{"msg":7,"gift":"10S"}})", nullptr, 0, 0, {}},
        {"root is no object", R"([{"messages":{"msg":"m"}}])", nullptr, 0, 0, {}},
        {"an error page", "<html><body>500</body></html>", nullptr, 0, 0, {}},
        {"empty body", "", nullptr, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A change not saved yet shows whether the reply saved the game state.
        g_gameState->changeCoins(1);
        // The snapshot taken after the unsaved coin, so expected grants are added to it.
        const int stars = g_gameState->getStars();
        const int coins = g_gameState->getCoins();
        const std::size_t queued = queuedPopups().size();
        reply(c.body);
        EXPECT_EQ(g_gameState->getStars(), stars + c.stars);
        EXPECT_EQ(g_gameState->getCoins(), coins + c.coins);
        // Saved when the stored coins match the current ones; the unsaved extra coin keeps them
        // apart otherwise, and -1 stands for no stored value.
        const bool saved = Engine::cProfile::getInt(kProfileCoins, -1) == g_gameState->getCoins();
        // A reply that shows a message is saved even when its gift grants nothing; a dropped reply
        // saves nothing.
        EXPECT_EQ(saved, c.shown != nullptr);
        const cStarsDialog* gift = g_mainMenu->getGiftDialog();
        ASSERT_EQ(gift != nullptr, c.shown != nullptr);
        if (gift == nullptr)
            continue;
        EXPECT_TRUE(gift->isShown());
        ASSERT_NE(gift->getText(), nullptr);
        EXPECT_EQ(gift->getText()->getText(), c.shown);
        EXPECT_EQ(queuedPopups().size(), queued) << "granted at once, shown only on closing";
        // Closing the gift dialog keeps the menu, with kStay.
        EXPECT_EQ(closeTopDialog(), cMainMenu::kStay);
        EXPECT_EQ(g_mainMenu->getGiftDialog(), nullptr);
        EXPECT_TRUE(g_mainMenu->getPendingGift().empty());
        const std::vector<Popup> all = queuedPopups();
        // Only pop-ups added by this case are compared, e.g. "10S;500M" adds {32, 10} then {33,
        // 500}.
        EXPECT_EQ(std::vector<Popup>(all.begin() + static_cast<std::ptrdiff_t>(queued), all.end()), c.popups);
    }
}

TEST_F(MainMenuTest, ARepliesBalanceSaturatesAndASecondMessageReplacesTheFirst)
{
    start();
    // 2147483647 plus 2147483647 stars stops at the limit.
    reply(R"({"messages":{"msg":"one","gift":"2147483647S;2147483647S"}})");
    EXPECT_EQ(g_gameState->getStars(), 2147483647) << "held at the limit, never wrapped";
    // A message with no gift replaces the first; its empty gift becomes the pending one.
    reply(R"({"messages":{"msg":"two"}})");
    ASSERT_NE(g_mainMenu->getGiftDialog(), nullptr);
    EXPECT_EQ(g_mainMenu->getGiftDialog()->getText()->getText(), L"two");
    EXPECT_TRUE(g_mainMenu->getPendingGift().empty()) << "the newer reply's gift is the pending one";
}

TEST_F(MainMenuTest, WithoutAGameStateTheReplyIsDropped)
{
    start();
    cGameState* state = g_gameState;
    // The state is missing only while the reply is handled and comes back before the checks and
    // teardown.
    g_gameState = nullptr;
    reply(R"({"messages":{"msg":"m","gift":"10S"}})");
    g_gameState = state;
    EXPECT_EQ(g_mainMenu->getGiftDialog(), nullptr);
    EXPECT_EQ(g_gameState->getStars(), 0);
}

TEST_F(MainMenuTest, TheResumeConfirmationTakesTheInputBeforeTheGiftAndClosingItPlays)
{
    // Both answers start from a fresh shell with a mid-mission save in memory.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "resume" : "start over");
        start();
        memFiles().add(cGame::getSavePath(), testing_io::minimalSave(0, 0));
        click(300, 300);
        ASSERT_NE(g_mainMenu->getResumeDialog(), nullptr);
        EXPECT_EQ(g_appMode, 1) << "play waits for the answer";
        // The reply arrives while the confirmation is open; its dialog is made but waits behind
        // it.
        reply(R"({"messages":{"msg":"m","gift":"1S"}})");
        ASSERT_NE(g_mainMenu->getGiftDialog(), nullptr);
        // The left button resumes, the right one starts over.
        click(keep ? 110 : 210, 110);
        EXPECT_EQ(g_mainMenu->getResumeDialog(), nullptr);
        EXPECT_NE(g_mainMenu->getGiftDialog(), nullptr) << "the gift waits behind the confirmation";
        EXPECT_EQ(g_appMode, keep ? 3 : 2) << "resuming enters the saved mission, starting over the selection";
        // Starting over removes the save; resuming keeps it.
        EXPECT_EQ(cGame::hasSaveFile(), keep);
        restart();
    }
}

// A save that cannot be restored is never offered: it goes, the player is
// told, and play goes on once the message is closed.
TEST_F(MainMenuTest, ASaveThatCannotBeRestoredIsRemovedAndThePlayerTold)
{
    // Three sets of bytes the game cannot restore; the trace names each by its size.
    const std::string unusable[] = {"save", std::string(68, '\xff'), testing_io::minimalSave(999, 0)};
    for (const std::string& bytes : unusable) {
        SCOPED_TRACE(bytes.size());
        start();
        memFiles().add(cGame::getSavePath(), bytes);
        click(300, 300);
        // No confirmation is offered: the save is removed and a notice shown instead.
        EXPECT_EQ(g_mainMenu->getResumeDialog(), nullptr);
        ASSERT_NE(g_mainMenu->getNotice(), nullptr);
        EXPECT_FALSE(cGame::hasSaveFile());
        EXPECT_EQ(g_appMode, 1) << "play waits for the message to close";
        // The notice's button closes it, and play then goes on.
        click(110, 110);
        EXPECT_EQ(g_mainMenu->getNotice(), nullptr);
        EXPECT_EQ(g_appMode, 2) << "then play goes on";
        restart();
    }
}

// The engine found the player's files unreadable and set them aside: the
// menu tells the player once, by name, above everything else.
TEST_F(MainMenuTest, APlayerWhoseProgressCannotBeReadIsToldOnce)
{
    start();
    Engine::cProfile* profile = Engine::cProfile::s_instance;
    const std::string name = profile->getCurrentUser();
    std::string values = Engine::cProfile::getProfilesFolder() + profile->getCurrentProfileId() + ".xml";
    for (char& c : values)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    profile->setSaveSuppressed(true);
    // A truncated document makes the player's values file unreadable.
    memFiles().add(values, "<props><p n=");
    ASSERT_TRUE(replaceCurrentProfile(name)) << "as choosing the player in the profiles dialog does";
    EXPECT_EQ(Engine::cProfile::getDamagedPlayer(), name);
    // One frame lets the menu notice the damaged player and open its notice.
    frame();
    ASSERT_NE(g_mainMenu->getNotice(), nullptr);
    ASSERT_NE(g_mainMenu->getNotice()->getText(), nullptr);
    EXPECT_EQ(g_mainMenu->getNotice()->getText()->getText(), L"lost: " + toWString(name));
    EXPECT_TRUE(Engine::cProfile::getDamagedPlayer().empty()) << "told once";
    // The notice swallows the click on play.
    click(300, 300);
    EXPECT_EQ(g_appMode, 1) << "the message holds the buttons";
    click(110, 110);
    EXPECT_EQ(g_mainMenu->getNotice(), nullptr);
    // A further frame shows nothing again, since the name was cleared.
    frame();
    EXPECT_EQ(g_mainMenu->getNotice(), nullptr);
}

// A write the disk refused is told once, why and where; then nothing until a
// write succeeds and another fails.
TEST_F(MainMenuTest, AWriteTheDiskRefusedIsToldOnceUntilOneSucceedsAndAnotherFails)
{
    start();
    const auto noticeText = [] {
        const cNoticeDialog* notice = g_mainMenu->getNotice();
        return notice != nullptr && notice->getText() != nullptr ? notice->getText()->getText() : std::wstring(L"<none>");
    };
    // Two failures in one frame: only the first is told, with ENOSPC as write_failed_full and its
    // folder without the file name.
    Engine::reportFileWrite("/home/p/Game/profiles/00000001.xml", ENOSPC);
    Engine::reportFileWrite("/home/p/Game/sys/settings.xml", ENOSPC);
    frame();
    EXPECT_EQ(noticeText(), L"not saved: write_failed_full in /home/p/Game/profiles/");
    click(300, 300);
    EXPECT_EQ(g_appMode, 1) << "the message holds the buttons";
    click(110, 110);
    EXPECT_EQ(noticeText(), L"<none>");
    // The same failure again after the notice closed stays untold.
    Engine::reportFileWrite("/home/p/Game/profiles/00000001.xml", ENOSPC);
    frame();
    EXPECT_EQ(noticeText(), L"<none>") << "told once";
    // Error 0 reports a success, which lets the next failure, EROFS on another folder, be told
    // again as write_failed_not_writable.
    Engine::reportFileWrite("/home/p/Game/profiles/00000001.xml", 0);
    Engine::reportFileWrite("/media/stick/a-very-long-folder-name/Game/profiles/00000001.xml", EROFS);
    frame();
    EXPECT_EQ(noticeText(), L"not saved: write_failed_not_writable in /media/stick/\na-very-long-folder-name/Game/\nprofiles/")
        << "a new failure after a success, the folder broken into lines that fit";
    click(110, 110);
    // The write reports are global and are cleared so that later tests start without them.
    Engine::resetWriteReports();
}

TEST_F(MainMenuTest, TheGiftDialogHoldsTheButtonsUntilItCloses)
{
    start();
    reply(R"({"messages":{"msg":"m"}})");
    // While the gift dialog is open the click on play does nothing.
    click(300, 300);
    EXPECT_EQ(g_appMode, 1);
    click(110, 110);
    EXPECT_EQ(g_mainMenu->getGiftDialog(), nullptr);
    click(300, 300);
    EXPECT_EQ(g_appMode, 2) << "without a mid-mission save play goes straight on";
}

TEST_F(MainMenuTest, TheButtonsOpenTheOptionsTheExitConfirmationAndNothingElse)
{
    start();
    // Subscribe, profiles and achievements: none of them changes the mode or opens the exit
    // confirmation.
    for (const auto& [x, y] : {std::pair{30, 30}, std::pair{310, 210}, std::pair{310, 260}}) {
        click(static_cast<float>(x), static_cast<float>(y));
        EXPECT_EQ(g_appMode, 1);
        EXPECT_EQ(g_exitDialog, nullptr);
    }
    click(710, 30);
    EXPECT_NE(g_exitDialog, nullptr);
    // Closes the exit confirmation before the options button is tried.
    back();
    click(710, 510);
    EXPECT_EQ(g_appMode, 5);
    EXPECT_NE(g_mainMenu->getButtons(), nullptr) << "the menu stays loaded under the options";
}

TEST_F(MainMenuTest, LeavingTheMenuLetsGoOfItsAchievementsDialog)
{
    start();
    click(310, 260);
    ASSERT_NE(g_mainMenu->getAchievements(), nullptr);
    // Leaving the menu releases the achievements dialog, the credits and the button layout.
    setMode(2, true);
    EXPECT_EQ(g_mainMenu->getAchievements(), nullptr);
    EXPECT_EQ(g_mainMenu->getCredits(), nullptr);
    EXPECT_EQ(g_mainMenu->getButtons(), nullptr);
}

TEST_F(MainMenuTest, TheProfilesButtonShowsTheCurrentProfilesName)
{
    start();
    // Null if the object under kButtonProfiles is not a button.
    const auto* button = dynamic_cast<const guiButton*>(g_mainMenu->getButtons()->getObject(cMainMenu::kButtonProfiles));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getCaption(0), nullptr);
    EXPECT_EQ(button->getCaption(0)->getText(), L"Player") << "a first start plays in the default profile";
}

// Two frames in 125000 µs is 16 a second and gives class 1, one microsecond more gives class 0;
// 80000 µs is 25 a second and gives class 2.
TEST(PerformanceProbe, ClassBounds)
{
    const struct {
        std::int32_t frames;
        std::uint32_t microseconds;
        std::int32_t level;
    } cases[] = {
        {2, 200000, 0},  // 10 a second
        {2, 125001, 0},  // just under 16
        {2, 125000, 1},  // 16 exactly
        {2, 80001, 1},   // just under 25
        {2, 80000, 2},   // 25 exactly
        {2, 1, 2},
        {2, 0, 2},       // no measurable time: the fastest class, no division
        {2, UINT32_MAX, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cMainMenu::classifyPerformance(c.frames, c.microseconds), c.level) << c.frames << " in " << c.microseconds;
    // (1100 - 100) ticks at 1000 a second: 1000 * 1000000 / 1000 = 1000000 µs.
    EXPECT_EQ(cMainMenu::elapsedMicroseconds(100, 1100, 1000), 1000000u);
    EXPECT_EQ(cMainMenu::elapsedMicroseconds(0, 1, 3), 333333u) << "truncated";
    EXPECT_EQ(cMainMenu::elapsedMicroseconds(5, 5, 1000), 0u);
    EXPECT_EQ(cMainMenu::elapsedMicroseconds(5, 6, 0), 0u) << "no counter";
    EXPECT_EQ(cMainMenu::elapsedMicroseconds(0, UINT64_MAX, 1), UINT32_MAX) << "held at the 32-bit limit";
}

TEST_F(MainMenuTest, TheProbeStoresAClassOnceAndAStoredClassSkipsIt)
{
    // The settings object lives through both starts of this test.
    cMenuSettings settings;
    start();
    ASSERT_GE(g_mainMenu->getProbeCounter(), 0);
    // The counter stays non-negative while the probe runs; 40 frames bound the wait.
    for (int i = 0; i < 40 && g_mainMenu->getProbeCounter() >= 0; ++i)
        frame();
    ASSERT_LT(g_mainMenu->getProbeCounter(), 0);
    ASSERT_EQ(settings.stores, 1);
    // The stored class is the one now in use, within 0..2.
    const std::int32_t measured = settings.ints.at("device/performance");
    EXPECT_EQ(measured, g_performanceLevel);
    EXPECT_TRUE(measured >= 0 && measured <= 2);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(settings.stores, 1) << "measured once";

    restart();
    // A stored 7, outside 0..2, with the global reset to 1, so a 7 afterwards can only come from
    // the settings.
    settings.ints["device/performance"] = 7;
    settings.stores = 0;
    g_performanceLevel = 1;
    startFresh();
    EXPECT_EQ(g_performanceLevel, 7) << "a stored class is used as it stands";
    for (int i = 0; i < 20; ++i)
        frame();
    // No store: with a class already stored, no probe ran.
    EXPECT_EQ(settings.stores, 0);
}

} // namespace
