// The staged creation of the global objects and the application helpers:
// one step per call, the first play and a restart over the profile files the
// first run left, the world records, the text lookup, the payments group,
// handing XML documents back, and the listener list.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/achievementnames.h"
#include "app/apphelpers.h"
#include "app/creation.h"
#include "gui/dialogsmanager.h"
#include "app/gamestate.h"
#include "app/perks.h"
#include "config/csettings.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "menus/mainmenu.h"
#include "menus/selectionmanager.h"
#include "menus/tutorialmanager.h"
#include "shell_fixture.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "ui/suppliescontrol.h"
#include "ui/tooltip.h"

namespace {

using namespace shelltest;

// Adds a trace listener to the shell fixture so that each test can count the messages the code
// under test writes.
class Creation : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The fixture itself is the listener's context, so TearDown must clear the listener before
        // the fixture goes; otherwise a later trace would write into a destroyed vector.
        Engine::setTraceListener(&Creation::collect, this);
    }
    void TearDown() override
    {
        Engine::setTraceListener(nullptr, nullptr);
        ShellTest::TearDown();
    }
    // Counts the collected lines that begin with text, so a message with more words after the
    // given part still counts; gives 0 when none matches.
    int traced(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : traces)
            count += line.starts_with(text) ? 1 : 0;
        return count;
    }
    // The listener is a plain function pointer, so this static function casts the context back to
    // the fixture and appends the line.
    static void collect(const std::string& line, void* self) { static_cast<Creation*>(self)->traces.push_back(line); }

    std::vector<std::string> traces;
};

TEST_F(Creation, OneStepPerCallThenTrueAtOnceWithNothingCreated)
{
    struct Step {
        int step;
        const char* what;
        bool (*exists)();
    };
    // Each entry names the createScreens call that makes its objects. Before call c an object
    // exists only if its step is below c: the game state of step 2 is missing before calls 0 to 2
    // and present before call 3.
    const Step steps[] = {
        {0, "event manager", [] { return g_eventManager != nullptr && g_achievementNames.size() == 26; }},
        {2, "game state", [] { return g_gameState != nullptr; }},
        {7, "effects manager", [] { return g_explodingManager != nullptr; }},
        {8, "main menu", [] { return g_mainMenu != nullptr; }},
        {9, "selection", [] { return g_selectionManager != nullptr; }},
        {10, "game screen", [] { return g_gameScreen != nullptr; }},
        {14, "game sounds and perks", [] { return g_gameSoundManager != nullptr && g_perks != nullptr; }},
        {15, "tooltip and dialogs manager", [] { return g_toolTip != nullptr && g_dialogsManager != nullptr; }},
    };
    // Sixteen calls, 0 to 15: createScreens returns false while steps remain and true only on call
    // 15.
    for (int call = 0; call < 16; ++call) {
        for (const Step& s : steps)
            EXPECT_EQ(s.exists(), s.step < call) << "before call " << call << ": " << s.what;
        EXPECT_EQ(createScreens(), call == 15) << "call " << call;
    }
    EXPECT_EQ(Engine::cProfile::s_instance, nullptr) << "a first start has no profile to load";
    EXPECT_EQ(g_achievementNames.at(0), "HeroOfStalingrad");
    EXPECT_EQ(g_achievementNames.at(25), "VictoryRush");

    // These pointers are kept so the checks below can show that calls after the last step return
    // true and replace none of the objects.
    const cMainMenu* menu = g_mainMenu;
    const cGameState* state = g_gameState;
    const cDialogsManager* dialogs = g_dialogsManager;
    for (int call = 0; call < 3; ++call)
        EXPECT_TRUE(createScreens()) << "after the last step";
    EXPECT_EQ(g_mainMenu, menu);
    EXPECT_EQ(g_gameState, state);
    EXPECT_EQ(g_dialogsManager, dialogs);
}

TEST_F(Creation, TheFirstPlayGoesThroughTheComicsAndARestartStraightToTheSelection)
{
    // startFresh begins with no profile files, so the click on the main menu is the first play.
    startFresh();
    EXPECT_EQ(Engine::cProfile::s_instance, nullptr);
    click();
    EXPECT_NE(Engine::cProfile::s_instance, nullptr) << "the main menu opened the default profile";
    // Load state 3 is the fade towards the comics, which only the first play takes.
    EXPECT_EQ(g_loadState, 3) << "the first play fades out towards the comics";
    ASSERT_TRUE(runUntilRunning(3)) << "through the comics into the mission";

    restart();
    // Cleared so that the count below covers only the second start.
    traces.clear();
    startFresh();
    EXPECT_NE(Engine::cProfile::s_instance, nullptr);
    // The second start finds the profile files the first run wrote and reads them exactly once,
    // before any click.
    EXPECT_EQ(traced(" --- Profile has been loaded."), 1) << "the stored profile is read while the splash shows";
    click();
    EXPECT_NE(g_loadState, 3);
    EXPECT_TRUE(runUntilRunning(2)) << "the second run's play leads to the selection";
}

// A new player's supplies are held at 0 from the first play on, so the shop
// offers them at once; the supplies lesson is enabled with them.
TEST_F(Creation, TheFirstPlayStartsSixSuppliesAtZero)
{
    // The click is the first play, which sets the six supply counts to 0.
    startFresh();
    click();
    ASSERT_EQ(g_loadState, 3);
    for (std::int32_t type = 0; type < 6; ++type) {
        EXPECT_TRUE(hasSupplyCount(type)) << "type " << type;
        EXPECT_EQ(getSupplyCount(type), 0) << "type " << type;
    }
    // Type 6 has no count, so the shop's set of supplies is the six types 0 to 5.
    EXPECT_FALSE(hasSupplyCount(6)) << "only the six of the first play";
    EXPECT_TRUE(getTutorialManager()->isEnabled(9));

    restart();
    // The counts are still there after a restart, so they were saved with the profile and not only
    // held in memory.
    startFresh();
    EXPECT_TRUE(hasSupplyCount(5)) << "saved with the profile";
}

TEST_F(Creation, WorldRecordsAreFoundByNumberOnlyWithAGameState)
{
    // The second world entry has no world_number, and the third has no path.
    const Engine::cXML document =
        parseXml(R"(<w><worlds><world world_number="3" path="levels/three.xml"/><world/><world world_number="5"/></worlds></w>)");
    // Without a game state, even the matching number 3 finds nothing.
    EXPECT_EQ(getWorldInfo(&document, 3), nullptr) << "without a game state";
    // Before any start, ads count as disabled and no currency as bought.
    EXPECT_TRUE(areAdsDisabled());
    EXPECT_FALSE(hasBoughtCurrency());

    startFresh();
    // With a game state, a null document still finds nothing.
    EXPECT_EQ(getWorldInfo(nullptr, 3), nullptr);
    const Engine::iXML* three = getWorldInfo(&document, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(getWorldLevelPath(three), "levels/three.xml");
    EXPECT_NE(getWorldInfo(&document, 5), nullptr);
    EXPECT_EQ(getWorldInfo(&document, 0), nullptr) << "an entry without a number matches none";
    EXPECT_EQ(getWorldInfo(&document, 4), nullptr);
    // A null entry gives an empty path, not a failure.
    EXPECT_EQ(getWorldLevelPath(nullptr), "");
    EXPECT_EQ(getBankDialog(), nullptr);
}

TEST_F(Creation, TextMessagesAreTranslatedAndAMissingKeyGivesAnEmptyText)
{
    // The key's string attribute names an entry of the string table, and that entry holds the
    // shown text.
    resources->addFile("common/messages.xml", R"(<m><hello string="greeting"/></m>)");
    strings->table[L"greeting"] = L"Welcome back";
    EXPECT_EQ(getTextMessage("hello", "common/messages.xml"), L"Welcome back");
    EXPECT_EQ(getTextMessage("goodbye", "common/messages.xml"), L"");
    // Each miss writes one trace that names both the file and the key, whether the key or the
    // whole file is missing.
    EXPECT_EQ(traced("can't find text message common/messages.xml / goodbye "), 1);
    EXPECT_EQ(getTextMessage("hello", "common/absent.xml"), L"");
    EXPECT_EQ(traced("can't find text message common/absent.xml / hello "), 1);
}

TEST_F(Creation, ThePaymentsGroupIsBAndStoredWhenTheSettingsHaveNone)
{
    // The settings start without a payments group, so the first call chooses "B" and writes it
    // back.
    Engine::cSettings settings("sys/settings.xml");
    EXPECT_EQ(getPaymentsGroup(), "B");
    std::string stored;
    EXPECT_TRUE(settings.getString("payments", "group", stored));
    EXPECT_EQ(stored, "B");
    settings.setString("payments", "group", "A");
    // The group is read once, so the "A" stored later does not change what the call returns.
    EXPECT_EQ(getPaymentsGroup(), "B") << "read once";
}

TEST_F(Creation, AReleasedXmlDocumentIsFreedAndReadAnewWhenAskedAgain)
{
    resources->addFile("doc.xml", "<d><e/></d>");
    Engine::iResourceManager& manager = resources->manager();
    Engine::iXML* handle = manager.getXML("doc.xml");
    // The open count is taken before the release, so the check below measures only the read that
    // follows it.
    const int opens = memFiles().opens;
    releaseXml(handle);
    // releaseXml clears the caller's pointer, so a stale handle cannot be used after the document
    // is freed.
    EXPECT_EQ(handle, nullptr);
    handle = manager.getXML("doc.xml");
    ASSERT_NE(handle, nullptr);
    Engine::iXML* child = nullptr;
    EXPECT_TRUE(handle->getChild("e", child));
    EXPECT_EQ(memFiles().opens, opens + 1) << "out of the cache: read anew";
    releaseXml(handle);
    // Releasing a null pointer is accepted and does nothing.
    Engine::iXML* none = nullptr;
    releaseXml(none);
}

// Writes its one-letter name and the notification number into a shared log, so the order of calls
// shows in a single string.
class cRecordingListener final : public iAppListener {
public:
    cRecordingListener(std::string& log, char name) : m_log(log), m_name(name) {}
    void onAppNotificationFirst() override { m_log += std::string(1, m_name) + "1 "; }
    void onAppNotificationSecond() override { m_log += std::string(1, m_name) + "2 "; }

private:
    std::string& m_log;
    char m_name;
};

TEST(AppListeners, AreToldInOrderAndRemovedWithEveryEntry)
{
    std::string log;
    cRecordingListener a(log, 'a'), b(log, 'b');
    // a is added twice. The list keeps both entries, and a is told once for each, in the order
    // they were added.
    addAppListener(&a);
    addAppListener(&b);
    addAppListener(&a);
    notifyAppListenersFirst();
    EXPECT_EQ(log, "a1 b1 a1 ");
    // A single removal takes out every entry of a, so only b hears the second notification.
    removeAppListener(&a);
    log.clear();
    notifyAppListenersSecond();
    EXPECT_EQ(log, "b2 ");
    // b is removed as well so that the global list is empty for any later test.
    removeAppListener(&b);
    EXPECT_FALSE(alwaysFalse());
    // The default frame rate is 30 frames per second.
    EXPECT_EQ(getDefaultFrameRate(), 30.0f);
}

} // namespace
