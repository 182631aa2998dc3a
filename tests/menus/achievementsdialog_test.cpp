// The achievements dialog over the real event manager of the running shell:
// rows from the replay, the claim button around 100 percent with and without
// an amount, a claim that pays once, a removed event's row, and the two
// progress displays.
#include <string>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "gui/configurableunion.h"
#include "gui/list.h"
#include "gui/text.h"
#include "menus/achievementevent.h"
#include "menus/achievementsdialog.h"
#include "menus/eventmanager.h"
#include "profiles_fixture.h"

namespace {

using namespace profilestest;

// Every image shares one texture and rect; only the tag differs, and the tag is how the dialog
// finds the child.
std::string image(const std::string& tag) { return R"(<image tag=")" + tag + R"(" texture="button.png" rect="0,0,8,8" position="0,0"/>)"; }
// The string starts empty, so any text a test reads back was set by the dialog.
std::string text(const std::string& tag) { return R"(<text tag=")" + tag + R"(" )" + fontKeys() + R"( string="" position="0,0"/>)"; }

/** A row with every child the dialog drives; "amount" only when asked. */
std::string rowLayout(bool amount, bool progress)
{
    // A fixed set of children: the optional "amount" first, the "get" button with its own out
    // image, the three state icons, "percent_text", "check_box" and the optional progress bar.
    return "<menu_notifications>" + (amount ? text("amount") : std::string()) + R"(<button tag="get"><button><out texture="button.png" rect="0,0,40,20" position="10,10"/></button></button>)" + image("complited_icon") +
           image("not_complited") + image("not_complited_with_progress") + text("percent_text") + image("check_box") +
           (progress ? R"(<progress texture="button.png" rect="0,0,8,8" position="0,0"/>)" : "") + "</menu_notifications>";
}

class AchievementsDialog : public ProfilesTest {
protected:
    void SetUp() override
    {
        ProfilesTest::SetUp();
        // Four items: HeroOfStalingrad pays 10 stars with both optional children and shown
        // progress; SkyShield pays 4 coins with neither child and no show_progress; ThatsUs pays
        // nothing but has "amount"; LineEmUp has no row layout at all.
        resources->addFile("common/notifications.xml",
                           R"(<n><items><item name="HeroOfStalingrad" amount="10" reward_type="stars" show_progress="1">)" + rowLayout(true, true) +
                               R"(</item><item name="SkyShield" amount="4" reward_type="coins">)" + rowLayout(false, false) +
                               R"(</item><item name="ThatsUs" amount="0" reward_type="none" show_progress="0">)" + rowLayout(true, false) +
                               R"(</item><item name="LineEmUp" amount="3" reward_type="stars"/></items></n>)");
        // The defaults give the player an event for each of the four, so only the layouts decide
        // which rows exist.
        resources->addFile("game/default_events.xml",
                           R"(<d><achievements><a name="HeroOfStalingrad"/><a name="SkyShield"/><a name="ThatsUs"/><a name="LineEmUp"/></achievements></d>)");
        // The dialog's own layout: a vertical list with a slider, a header text and a close button
        // placed at 600, 500.
        resources->addFile(cAchievements::kFileName, R"(<d><list position="50 50" extents="400 300" item_offset="40" vertical="1"><slider>)"
                                                     R"(<button position="460 50" length="200" vertical="1"><out texture="button.png" rect="0,0,10,10" position="460 50"/>)"
                                                     R"(</button></slider></list><text )" + fontKeys() + R"( string="header" position="0,0"/>)" +
                                                     buttonAt("btnright", 600, 500) + "</d>");
        startWith({"Ann"});
        // Applies what starting up queued, so each dialog a test builds reads a settled manager.
        g_eventManager->flushEventChanges();
    }

    static cAchievementEventInfo* event(const char* name)
    {
        return dynamic_cast<cAchievementEventInfo*>(g_eventManager->findEventByName(name));
    }
    static void setProgress(const char* name, int percent)
    {
        cAchievementEventInfo* achievement = event(name);
        achievement->setProgress(percent);
        // Rows follow the manager's announcements, so the change is queued and flushed before a
        // test looks at a row.
        g_eventManager->queueEventChange(achievement, cEventManager::kChangeChanged);
        g_eventManager->flushEventChanges();
    }
    /** The row of an achievement id; null when there is none. */
    static cConfigurableGuiUnion* row(const cAchievements& dialog, int achievementId)
    {
        for (cConfigurableGuiUnion* candidate : dialog.getRows()) {
            // Rows whose handler is not an achievement handler fail the cast and are skipped.
            const auto* handler = dynamic_cast<const cAchievementCommandHandler*>(candidate->getCommandHandler());
            if (handler != nullptr && handler->getAchievementId() == achievementId)
                return candidate;
        }
        return nullptr;
    }
    static bool visible(const cConfigurableGuiUnion& row, const char* tag) { return row.getChild(tag)->isVisible(); }
    static bool enabled(const cConfigurableGuiUnion& row, const char* tag) { return row.getChild(tag)->isEnabled(); }
    // Reads the label of a row child that must be a guiText.
    static std::wstring textOf(const cConfigurableGuiUnion& row, const char* tag) { return dynamic_cast<const guiText*>(row.getChild(tag))->getText(); }
};

TEST_F(AchievementsDialog, TheReplayBuildsOneRowPerDescribedAchievement)
{
    const cAchievements dialog;
    ASSERT_NE(dialog.getList(), nullptr);
    // The header, then the rows; "LineEmUp" has no row layout.
    EXPECT_EQ(dialog.getList()->getItemCount(), 4);
    ASSERT_EQ(dialog.getRows().size(), 3u);
    std::int32_t id = 1;
    for (const cConfigurableGuiUnion* candidate : dialog.getRows())
        EXPECT_EQ(candidate->getId(), id++);
    // Hero's label is the stars sign followed by its amount; ThatsUs, with reward none and amount
    // 0, shows a bare 0.
    EXPECT_EQ(textOf(*row(dialog, 0), "amount"), L"\u00A9 10");
    EXPECT_EQ(textOf(*row(dialog, 13), "amount"), L"0");
}

TEST_F(AchievementsDialog, GetShowsAndEnablesAroundAHundredPercent)
{
    const cAchievements dialog;
    cConfigurableGuiUnion& hero = *row(dialog, 0);      // with "amount" and the progress display
    cConfigurableGuiUnion& shield = *row(dialog, 8);    // without "amount", "show_progress" absent
    cConfigurableGuiUnion& us = *row(dialog, 13);       // without reward
    // At 99 percent a row with an "amount" child shows its button, but the button stays disabled.
    setProgress("HeroOfStalingrad", 99);
    setProgress("SkyShield", 99);
    EXPECT_TRUE(visible(hero, "get"));
    EXPECT_FALSE(enabled(hero, "get"));
    EXPECT_EQ(textOf(hero, "percent_text"), L"99");
    EXPECT_TRUE(visible(hero, "percent_text"));
    EXPECT_TRUE(visible(hero, "not_complited_with_progress"));
    EXPECT_FALSE(visible(hero, "not_complited"));
    EXPECT_TRUE(visible(hero, "progress"));
    EXPECT_FALSE(visible(hero, "complited_icon"));
    EXPECT_FALSE(visible(shield, "get")) << "without an amount a disabled button stays hidden";
    EXPECT_TRUE(visible(shield, "not_complited"));
    EXPECT_FALSE(visible(shield, "percent_text"));
    EXPECT_FALSE(visible(shield, "not_complited_with_progress"));

    // At 100 both rewarded rows enable "get", and Hero swaps its progress display and percent for
    // the completed icon.
    setProgress("HeroOfStalingrad", 100);
    setProgress("SkyShield", 100);
    EXPECT_TRUE(visible(hero, "get"));
    EXPECT_TRUE(enabled(hero, "get"));
    EXPECT_TRUE(visible(hero, "complited_icon"));
    EXPECT_FALSE(visible(hero, "progress"));
    EXPECT_FALSE(visible(hero, "percent_text"));
    EXPECT_TRUE(visible(shield, "get"));
    EXPECT_TRUE(enabled(shield, "get"));
    EXPECT_FALSE(visible(us, "get")) << "no reward, no button";
}

TEST_F(AchievementsDialog, ClaimingPaysOnceAndHidesGetAfterTheNextFlush)
{
    const cAchievements dialog;
    cConfigurableGuiUnion& hero = *row(dialog, 0);
    setProgress("HeroOfStalingrad", 100);
    const int stars = g_gameState->getStars();
    // A command other than "get" leaves the event unfinished.
    hero.getCommandHandler()->execute("close");
    EXPECT_FALSE(event("HeroOfStalingrad")->isDone()) << "only \"get\" claims";
    hero.getCommandHandler()->execute("get");
    // The stars arrive on "get" at once, before any flush.
    EXPECT_EQ(g_gameState->getStars(), stars + 10);
    EXPECT_TRUE(visible(hero, "get")) << "the row follows the manager's announcement";
    // The row hides "get" only when the flush announces the change.
    g_eventManager->flushEventChanges();
    EXPECT_FALSE(visible(hero, "get"));
    // A refresh after the flush shows the check box of a claimed row.
    hero.getCommandHandler()->refreshView(0.0f);
    EXPECT_TRUE(visible(hero, "check_box"));
    // A second "get" on a claimed event pays nothing; the balance stays at the first payment.
    hero.getCommandHandler()->execute("get");
    g_eventManager->flushEventChanges();
    EXPECT_EQ(g_gameState->getStars(), stars + 10);
}

TEST_F(AchievementsDialog, ARemovedEventsRowGoesOnceAndANewRowTakesTheNextId)
{
    const cAchievements dialog;
    // The removal is applied on the flush: the row disappears and the list loses one item.
    g_eventManager->queueEventChange(event("SkyShield"), cEventManager::kChangeRemoved);
    g_eventManager->flushEventChanges();
    EXPECT_EQ(row(dialog, 8), nullptr);
    EXPECT_EQ(dialog.getRows().size(), 2u);
    EXPECT_EQ(dialog.getList()->getItemCount(), 3);

    // A new event for the same achievement id gets a fresh row, found again through id 8 and
    // carrying row id 3.
    g_eventManager->queueEventChange(new cAchievementEventInfo(8), cEventManager::kChangeAdded);
    g_eventManager->flushEventChanges();
    ASSERT_NE(row(dialog, 8), nullptr);
    EXPECT_EQ(row(dialog, 8)->getId(), 3);
}

TEST_F(AchievementsDialog, TheMenuOpensItAndItsCloseButtonEndsIt)
{
    // The update lays out the menu before the click at 305, 255 opens the achievements dialog.
    g_mainMenu->update(0.0f);
    click(305, 255);
    ASSERT_NE(g_mainMenu->getAchievements(), nullptr);
    EXPECT_EQ(g_mainMenu->getAchievements()->getRows().size(), 3u);
    // Closing the top dialog also clears the menu's pointer to it.
    closeTopDialog();
    EXPECT_EQ(g_mainMenu->getAchievements(), nullptr);
}

} // namespace
