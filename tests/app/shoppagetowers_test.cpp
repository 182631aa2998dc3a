// The shop's towers column over the real shell's game state and profile:
// a fixture column and towers table (the first tower with upgrades at two
// depths under both branches), the level buttons built from the profile,
// the purchase with what it writes, reports and plays, the panel and the
// column's selectors, lock and lesson.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/units/enemymanager.h"
#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "recording_reports.h"
#include "shell_fixture.h"
#include "trace.h"
#include "ui/animatedtext.h"
#include "ui/attentionpulse.h"
#include "ui/notification.h"
#include "ui/pricebutton.h"
#include "ui/shopextendedview.h"
#include "ui/shoppagetower.h"
#include "ui/shoppagetowers.h"
#include "ui/shoppagetowersub.h"
#include "ui/towerlevelbutton.h"
#include "xmldocument.h"
#include "common/source_dir.h"

namespace {

using namespace shelltest;

using testpaths::readSourceFile;

// Tower a: a (2 sub-levels) -> a0 (-> a00, a01), a1 (-> a10); pre-order levels 0 to 5.
// Rifleman hits troopers only, light tanks and fighters; towers b to d are single levels.
const char* kTowers = R"(<towers_hierarchy><worlds><world world_number="0"><towers>
<tower_a tower_name="a" icon_name="perk_a" price_shop="100,200,300" hit_coefficient_0="0,0,1,0,0,0,1,0" hit_coefficient_1="1,0,0,0,0,0,0,0">
  <branch_0 tower_name="a0" icon_name="perk_a0" price_shop="10,20,30"><branch_0 tower_name="a00" icon_name="perk_a00" price_shop="1,1,1"/><branch_1 tower_name="a01" icon_name="perk_a01" price_shop="1,1,1"/></branch_0>
  <branch_1 tower_name="a1" icon_name="perk_a1" price_shop="10,20,30"><branch_0 tower_name="a10" icon_name="perk_a10" price_shop="1,1,1"/></branch_1>
</tower_a>
<tower_b tower_name="b" icon_name="perk_b" sub_levels="3" price_shop="5,5,-7"/><tower_c tower_name="c" icon_name="perk_c" price_shop="0,1,1"/><tower_d tower_name="d" icon_name="perk_d" price_shop="0,1,1"/>
</towers></world></worlds></towers_hierarchy>)";

// Emits one self-closing image element with a 40 x 20 rect at the given position.
std::string image(const char* tag, int x, int y)
{
    return "<" + std::string(tag) + R"( texture="button.png" rect="0,0,40,20" position=")" + std::to_string(x) + "," + std::to_string(y) +
           "\"/>";
}

// One level element named after its icon, titled "T_" plus the icon, so tower a's title reads
// "T_perk_a". Its button has "out" and "grayed" faces at the same spot, and an "arrow" image sits
// 20 pixels above.
std::string level(const std::string& icon, int x, int y, const std::string& texts)
{
    return "<" + icon + " title=\"T_" + icon + "\" " + texts + "><button>" + image("out", x, y) + image("grayed", x, y) + "</button>" +
           image("arrow", x, y - 20) + "</" + icon + ">";
}

std::string page(const std::string& levels)
{
    // rank_delta 10,30 offsets the rank-star row from each level's position; the star test reads
    // it as 100 + 10 and 400 + 30. The particle names "star_fx" and "unlock_fx" are the ones the
    // buttons report as their effects.
    return R"(<page rank_delta="10,30">)" + image("background", 0, 0) + image("selection", 0, 0) +
           R"(<particles stars="star_fx" icons="unlock_fx"/><towers>)" + levels + "</towers></page>";
}

/** The towers column; without packs its selectors end at "btntower_d". */
std::string column(bool packs = true)
{
    // perk_a0 gets only the first and final texts, and perk_a1 only description_1. The description
    // test expects the final text to move up to index 1 for perk_a0, and "only1" to be returned at
    // index 0 for perk_a1.
    const std::string all = R"(description="d0" description_1="d1" description_2="d2" description_final="dF")";
    // The six levels are listed in the same pre-order as the towers table, so button index lv
    // matches level lv of tower a.
    const std::string levelsA = level("perk_a", 100, 400, all) + level("perk_a0", 60, 300, R"(description="d0" description_final="dF")") +
                                level("perk_a00", 40, 200, all) + level("perk_a01", 80, 200, all) +
                                level("perk_a1", 140, 300, R"(description_1="only1")") + level("perk_a10", 140, 200, all);
    std::string selectors;
    const char* names[] = {"btntower_a", "btntower_b", "btntower_c", "btntower_d", "btnpacks"};
    // Selectors sit at x = 10 + 50 * i, y 550. Without packs the loop stops after four and no
    // "btnpacks" is built.
    for (int i = 0; i < (packs ? 5 : 4); ++i)
        selectors += "<" + std::string(names[i]) + "><button>" + image("out", 10 + 50 * i, 550) + "</button></" + names[i] + ">";
    // The panel's buy button sits at 600,500 and its stars at 650,500, which the star test reads
    // back as the rest position. Of the five target icons, "no_such_unit" names no unit and is
    // expected in the trace at load. Four pages follow: tower a with six levels, and towers b to d
    // with one each.
    return R"(<shop_column type="towers"><worlds><world world_number="0" size="800,600" hotspot="0,0">)" + selectors +
           "<page_towers><info_title " + fontKeys() + R"( position="500,100"/><info_description )" + fontKeys() +
           R"( position="500,150"/><info_unavailable )" + fontKeys() + R"( position="500,200"/><btn_buy_tower><button>)" +
           image("out", 600, 500) + "</button><price " + fontKeys() + R"( position="0,0"/></btn_buy_tower>)" +
           R"(<info_stars deep="0.5" delta="10" position="650,500" align="1"/><effective_target_icons>)" +
           R"(<i enemy_id="rifleman" texture="button.png" rect="0,0,40,20" position="500,300"/>)" +
           R"(<i enemy_id="light_tank" texture="button.png" rect="0,0,40,20" position="550,300"/>)" +
           R"(<i enemy_id="fighter" texture="button.png" rect="0,0,40,20" position="600,300"/>)" +
           R"(<i enemy_id="scout_bike" texture="button.png" rect="0,0,40,20" position="650,300"/>)" +
           R"(<i enemy_id="no_such_unit" texture="button.png" rect="0,0,40,20" position="700,300"/>)" +
           "</effective_target_icons><pages>" + page(levelsA) + page(level("perk_b", 300, 400, all)) +
           page(level("perk_c", 400, 400, all)) + page(level("perk_d", 500, 400, all)) +
           "</pages></page_towers></world></worlds></shop_column>";
}

class TowersColumn : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Real config, world and unit files are copied from the source tree into the in-memory
        // resources. The fixture towers table is added next to them.
        for (const char* file : {"game/game_configs.xml", "game/worlds.xml", "game/units/world_0.xml", "game/units/world_1.xml"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        resources->addFile(kTowersHierarchyFile, kTowers);
        // The units table is cleared before start() and again in TearDown, so no table carries
        // over from one test to the next.
        cEnemyManager::forgetUnitsTable();
        start();
        Engine::setReportSystem(new Engine::cReportSystem());
        Engine::getReportSystem()->addDelegate("recording", &reports);
        Engine::setTraceListener([](const std::string& line, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(line); },
                                 &traces);
        // World 0 is current, matching the world number used in every profile key below.
        g_gameState->m_currentWorld = 0;
    }
    void TearDown() override
    {
        // The column is destroyed first, while the shell it was built over still exists.
        towers.reset();
        Engine::setTraceListener(nullptr, nullptr);
        cEnemyManager::forgetUnitsTable();
        ShellTest::TearDown();
        Engine::setReportSystem(nullptr);
    }
    /** Builds the column from the fixture with the profile as it stands. */
    void load(bool packs = true)
    {
        // Rereads the towers table, so profile values written before load() reach the nodes'
        // m_maxSubLevel.
        loadTowersHierarchies();
        const std::string text = "<root>" + column(packs) + "</root>";
        // Kept in a member, so the parsed document lives as long as the fixture.
        doc = std::make_unique<Engine::cXML>(text.data(), text.size());
        Engine::iXML* node = nullptr;
        doc->getChild("shop_column", node);
        towers = std::make_unique<cPageTowers>(1, nullptr, "towers");
        towers->load(node);
        towers->setPageActive(true);
    }
    // Key of the stored sub-level count for world 0 and the given tower and level.
    static std::string key(int tower, int lv) { return formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, 0, tower, lv); }
    // -99 marks a key that was never written, as apart from the game's own -1 for a locked level.
    static int stored(int tower, int lv) { return Engine::cProfile::getInt(key(tower, lv), -99); }
    cPageTower& page() const { return *towers->getTowerPage(); }
    cPageTowerSub& sub(std::size_t i = 0) const { return *page().getPage(i); }
    cTowerLevelButton& button(int lv, std::size_t i = 0) const { return *sub(i).getLevelButton(lv); }
    int count(const char* event) const { return static_cast<int>(reports.named(event).size()); }
    bool traced(const std::string& part) const
    {
        for (const std::string& line : traces)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    /** Selects the level as a click on its button does. */
    void select(int lv)
    {
        // The page is deactivated and reactivated before the selection is set. The button flags
        // alone do not move the page's own index, so presses follow until it matches. The ASSERT
        // returns from select() if a press does not register.
        sub().setActive(false, true);
        sub().setActive(true, true);
        for (int i = 0; i < sub().getLevelCount(); ++i)
            button(i).setSelected(i == lv);
        // The page keeps its own selected index: a click sets it through update.
        while (sub().getSelectedLevel() != lv)
            ASSERT_TRUE(selectByUpdate(lv));
    }
    bool selectByUpdate(int lv);

    std::unique_ptr<Engine::cXML> doc;
    std::unique_ptr<cPageTowers> towers;
    cRecordingReports reports;
    std::vector<std::string> traces;
};

// A press over a level button reports it at once (the hook counts every event).
bool TowersColumn::selectByUpdate(int lv)
{
    cTowerLevelButton& b = button(lv);
    const Engine::cVector2 p = b.getOutImage()->getPosition();
    // Presses 5 pixels into the level's 40 x 20 out image. The update with the button down returns
    // whether a click happened. The release and second update leave the input up for the next
    // press.
    input->position = {p.x + 5, p.y + 5};
    input->down = true;
    const bool clicked = sub().update(0.0f);
    input->down = false;
    sub().update(0.0f);
    return clicked;
}

TEST_F(TowersColumn, ButtonsFollowThePreOrderAndStartFromTheProfile)
{
    // A stored 0 is kept, 7 is clamped down to 2, and -9 is raised to -1. Levels with no key read
    // -1, except level 0, which reads 1; this gives the expected row 1, 0, -1, -1, 2, -1.
    Engine::cProfile::setInt(key(0, 1), 0); // a stored 0 stays 0
    Engine::cProfile::setInt(key(0, 4), 7); // past the data: complete
    Engine::cProfile::setInt(key(0, 5), -9); // below -1: locked
    load();
    ASSERT_EQ(page().getPageCount(), 4u);
    ASSERT_EQ(sub().getLevelCount(), 6);
    const char* icons[] = {"perk_a", "perk_a0", "perk_a00", "perk_a01", "perk_a1", "perk_a10"};
    const int expected[] = {1, 0, -1, -1, 2, -1};
    for (int lv = 0; lv < 6; ++lv) {
        // Each button id, and its node's m_levelButtonId, is the level index plus 3.
        EXPECT_EQ(button(lv).getId(), lv + 3) << lv;
        EXPECT_EQ(button(lv).getNode()->icon_name, icons[lv]) << lv;
        EXPECT_EQ(button(lv).getNode()->m_levelButtonId, lv + 3) << lv;
        EXPECT_EQ(button(lv).getNode()->m_maxSubLevel, expected[lv]) << lv;
    }
    EXPECT_TRUE(button(0).isRoot());
    EXPECT_FALSE(button(1).isRoot());
    EXPECT_EQ(sub(1).getLevelCount(), 1);
    EXPECT_EQ(button(0, 1).getNode()->m_maxSubLevel, 1) << "an absent level 0 starts with one sub-level";
}

TEST_F(TowersColumn, DescriptionsFillInOrderAndTheBuyButtonFollowsTheLevel)
{
    Engine::cProfile::setInt(key(0, 0), 2); // complete (two sub-levels)
    load();
    // An index below range gives the first text, and any index from 3 up gives the final one.
    EXPECT_EQ(button(0).getDescription(-1), L"d0");
    EXPECT_EQ(button(0).getDescription(3), L"dF");
    EXPECT_EQ(button(0).getDescription(9), L"dF");
    EXPECT_EQ(button(1).getDescription(1), L"dF") << "without the middle texts the final one moves up";
    EXPECT_EQ(button(1).getDescription(2), L"");
    EXPECT_EQ(button(4).getDescription(0), L"only1");

    // Complete: no buy button, no star.
    page().refresh();
    EXPECT_FALSE(page().getBuyButton()->isVisible());
    EXPECT_EQ(page().getInfoStars()->getEndFrame(), page().getInfoStars()->getFirstFrame());
    EXPECT_EQ(page().getInfoTitle()->getText(), L"T_perk_a");
    // A locked level: "info_unavailable", disabled, the first price, the first star.
    Engine::cProfile::setInt(key(0, 0), 1);
    load();
    // Level 2 (a00) is locked because its parent a0 is, with tower a at 1. Its price is a00's
    // first, 1, and its stars show frames 0 to 1.
    select(2);
    page().refresh();
    EXPECT_TRUE(page().getInfoUnavailable()->isVisible());
    EXPECT_TRUE(page().getBuyButton()->isVisible());
    EXPECT_FALSE(page().getBuyButton()->isEnabled());
    EXPECT_EQ(page().getBuyButton()->getPrice(), 1);
    EXPECT_EQ(page().getInfoStars()->getFirstFrame(), 0);
    EXPECT_EQ(page().getInfoStars()->getEndFrame(), 1);
    // Available: the price of the next sub-level.
    select(0);
    page().refresh();
    EXPECT_FALSE(page().getInfoUnavailable()->isVisible());
    EXPECT_TRUE(page().getBuyButton()->isEnabled());
    // Tower a at 1 has its next sub-level priced at the second of 100, 200, 300.
    EXPECT_EQ(page().getBuyButton()->getPrice(), 200);
    EXPECT_EQ(page().getInfoStars()->getFirstFrame(), 1);
}

// One purchase case: the stars and stored value before the buy, and the expected result, stored
// value and selected level after it.
struct sPurchase {
    const char* name;
    int stars;
    int level;     // selected level
    int before;    // its stored value
    bool bought;
    int starsAfter;
    int after;
    int selectedAfter;
};

TEST_F(TowersColumn, PurchasesAsATable)
{
    // Worked cases. "enough" pays 100 from 500, leaving 400. "exact" pays 200 and completes tower
    // a, which selects level 1. "short" has 199 and needs 200. The a1 case pays its second price
    // of 20, from 99 to 79, and selects a10, level 5. The leaf case pays 1, leaving 98, and keeps
    // level 5 selected.
    const sPurchase cases[] = {
        {"enough", 500, 0, 0, true, 400, 1, 0},
        {"exact", 200, 0, 1, true, 0, 2, 1},          // completes a: child 0 is selected
        {"short", 199, 0, 1, false, 199, 1, 0},
        {"complete", 999, 0, 2, false, 999, 2, 0},
        {"completing a1 selects its only child", 99, 4, 1, true, 79, 2, 5},
        {"completing a leaf keeps it", 99, 5, 1, true, 98, 2, 5},
    };
    for (const sPurchase& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile's ints are cleared for each case so no case sees another's purchases.
        Engine::cProfile::s_intValues.clear();
        Engine::cProfile::setInt(getProfileKey(kKeyNotFirstTimeGameStarted), 1);
        // Parents are stored complete where the case needs them: tower a at 2 for levels 4 and 5,
        // and a1 at 2 for level 5, so the chosen level can be bought.
        Engine::cProfile::setInt(key(0, 0), c.level == 0 ? c.before : 2);
        Engine::cProfile::setInt(key(0, 4), c.level == 4 ? c.before : (c.level == 5 ? 2 : -1));
        if (c.level == 5)
            Engine::cProfile::setInt(key(0, 5), c.before);
        g_gameState->setStars(c.stars);
        reports.events.clear();
        load();
        select(c.level);
        const int pulsesBefore = g_shopExtendedView != nullptr ? 1 : 0;
        (void)pulsesBefore;
        EXPECT_EQ(sub().buyUpgrade(true), c.bought);
        EXPECT_EQ(g_gameState->getStars(), c.starsAfter);
        EXPECT_EQ(stored(0, c.level), c.bought ? c.after : (c.level == 0 ? c.before : stored(0, c.level)));
        // The table node is updated along with the profile.
        EXPECT_EQ(button(c.level).getNode()->m_maxSubLevel, c.after) << "the table's node, which the next mission reads";
        EXPECT_EQ(count("buy_upgrade"), c.bought ? 1 : 0);
        EXPECT_EQ(sub().getSelectedLevel(), c.selectedAfter);
        for (int lv = 0; lv < sub().getLevelCount(); ++lv)
            EXPECT_EQ(button(lv).isSelected(), lv == c.selectedAfter) << lv;
    }
}

TEST_F(TowersColumn, CompletingALevelOpensBothChildrenAndReports)
{
    Engine::cProfile::setInt(key(0, 0), 1);
    g_gameState->setStars(500);
    load();
    select(0);
    // Tower a at 1 pays its second price of 200 from 500, leaving 300. Completing it writes 0 for
    // both children, a0 (level 1) and a1 (level 4).
    ASSERT_TRUE(sub().buyUpgrade(true));
    EXPECT_EQ(g_gameState->getStars(), 300);
    EXPECT_EQ(stored(0, 0), 2);
    EXPECT_EQ(stored(0, 1), 0);
    EXPECT_EQ(stored(0, 4), 0);
    EXPECT_EQ(stored(0, 2), -99) << "grandchildren stay locked";
    EXPECT_EQ(button(1).getNode()->m_maxSubLevel, 0);
    EXPECT_EQ(button(4).getNode()->m_maxSubLevel, 0);
    EXPECT_EQ(sub().getSelectedLevel(), 1);
    const auto buys = reports.named("buy_upgrade");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].at("upgrade_id"), "0_0_0_2");
    const auto counts = reports.named("upgrade_count");
    ASSERT_EQ(counts.size(), 1u);
    // No upgrades count was stored before, so this first purchase reports 1.
    EXPECT_EQ(counts[0].at("count"), "1");
    EXPECT_EQ(button(1).getUnlockEffect(), "unlock_fx");
    EXPECT_EQ(button(0).getStarsEffect(), "star_fx");
}

TEST_F(TowersColumn, UpgradesCountAddsUpOverTowersAndWorlds)
{
    // Starts from 4. Tower a's buy and tower c's buy bring it to 6, across two trees.
    Engine::cProfile::setInt(getProfileKey(kKeyUpgradesCount), 4);
    g_gameState->setStars(500);
    load();
    select(0);
    ASSERT_TRUE(sub().buyUpgrade(true));
    towers->selectTower(2, true);
    // Tower c has no key for level 0, which reads 1, so this buy pays c's second price of 1.
    ASSERT_TRUE(sub(2).buyUpgrade(true));
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyUpgradesCount), 0), 6);
    EXPECT_EQ(reports.named("upgrade_count").back().at("count"), "6");
    EXPECT_EQ(reports.named("buy_upgrade").back().at("upgrade_id"), "0_2_0_2");
}

TEST_F(TowersColumn, RefusedBuysWriteNothingAndANegativePriceNeverPays)
{
    g_gameState->setStars(10);
    // Tower b stored at 2 makes the next price the third, -7.
    Engine::cProfile::setInt(key(1, 0), 2);
    load();
    towers->selectTower(1, true);
    // Tower b's third price is negative: buying sub-level 2 would pay the player.
    EXPECT_FALSE(sub(1).buyUpgrade(true));
    EXPECT_EQ(g_gameState->getStars(), 10);
    EXPECT_EQ(stored(1, 0), 2);
    EXPECT_TRUE(traced("negative price"));
    // A page past the roots has no buttons; its buy buys nothing.
    towers->selectTower(4, true);
    EXPECT_EQ(page().getCurrentPage(), nullptr);
    EXPECT_EQ(count("buy_upgrade"), 0);
}

// An upgrade the stars do not cover makes the shop's star counter pulse and
// buys nothing; a covered one does not pulse.
TEST_F(TowersColumn, AnUpgradeShortOfStarsPulsesTheShopsStarCounter)
{
    const std::string layout = "<shop><shop_back size=\"800,600\" hotspot=\"0,0\"><info_stars " + fontKeys() +
                               R"( position="400,20"/></shop_back></shop>)";
    const Engine::cXML shopXml(layout.data(), layout.size());
    ASSERT_NE(g_shopExtendedView, nullptr);
    g_shopExtendedView->load(&shopXml);
    const cAttentionPulse& pulse = g_shopExtendedView->getAttentionPulse();
    // Level 0 of tower a, nothing bought: 100 stars, then 200.
    Engine::cProfile::setInt(key(0, 0), 0);
    // 299 stars: the first buy pays 100, and the 199 left fall short of the next price of 200.
    g_gameState->setStars(299);
    load();
    select(0);
    ASSERT_TRUE(sub().buyUpgrade(true));
    EXPECT_FALSE(pulse.isRunning());
    ASSERT_FALSE(sub().buyUpgrade(true)) << "199 stars left";
    EXPECT_TRUE(pulse.isRunning());
    // The pulse targets the shop's star counter loaded from the layout above.
    EXPECT_EQ(pulse.getTarget(), g_shopExtendedView->getChild("info_stars"));
    EXPECT_EQ(g_gameState->getStars(), 199);
    EXPECT_EQ(stored(0, 0), 1);
}

TEST_F(TowersColumn, TheCompletedShareCountsWholeTrees)
{
    // Towers c and d bought out but one sub-level; tower b completes with the next buy.
    for (int t = 1; t < 4; ++t)
        Engine::cProfile::setInt(key(t, 0), 1);
    g_gameState->setStars(100);
    load();
    // No tree is complete at first. Completing one of the four single-level trees, tower c's,
    // gives 25.
    EXPECT_EQ(page().completePercent(), 0);
    towers->selectTower(2, true);
    cPriceButton* buy = page().getBuyButton();
    ASSERT_TRUE(sub(2).buyUpgrade(true));
    EXPECT_EQ(page().completePercent(), 25);
    (void)buy;
}

TEST_F(TowersColumn, EffectiveIconsArePackedLeftAndUnknownIdsSkipped)
{
    load();
    // The unknown enemy id is reported while the column loads, not when icons are shown.
    EXPECT_TRUE(traced("no_such_unit"));
    // Tower a at level 0 hits unit types 2 (light tank) and 6 (fighter): tank and aircraft.
    page().showEffectiveIcons(button(0).getNode(), 0);
    // The trooper and scout bike icons stay hidden at level 0, since their coefficients there are
    // 0.
    EXPECT_FALSE(page().isIconShown(0));
    EXPECT_TRUE(page().isIconShown(1));
    EXPECT_TRUE(page().isIconShown(2));
    EXPECT_FALSE(page().isIconShown(3));
    EXPECT_EQ(page().getIcon(1)->getPosition().x, page().getIconSlot(0).x) << "the tank takes the trooper's slot";
    EXPECT_EQ(page().getIcon(2)->getPosition().x, page().getIconSlot(1).x);
    // Level 1 (clamped from 5) hits troopers only.
    page().showEffectiveIcons(button(0).getNode(), 5);
    EXPECT_TRUE(page().isIconShown(0));
    EXPECT_FALSE(page().isIconShown(1));
}

TEST_F(TowersColumn, StarRowsAndTheBuyButtonsStar)
{
    load();
    // Rank stars: a row centred for two whatever the count.
    const float w = button(0).getRankIcon() != nullptr ? static_cast<float>(button(0).getRankIcon()->getWidth()) : 0.0f;
    const Engine::cVector2 s0 = button(0).getStarPosition(0), s1 = button(0).getStarPosition(1);
    EXPECT_FLOAT_EQ(s1.x - s0.x, w);
    // The first star sits one icon width left of the level's x plus the rank_delta x. With a width
    // of 20 the stars would sit at 90 and 110.
    EXPECT_FLOAT_EQ(s0.x, 100 + 10 - w);
    EXPECT_FLOAT_EQ(s0.y, 400 + 30);
    // The buy button's press shifts the star with the face; release and unhover put it back.
    cTowerStars* stars = page().getInfoStars();
    const Engine::cVector2 rest = page().getStarsRestPosition();
    EXPECT_FLOAT_EQ(rest.x, 650);
    cPriceButton* buy = page().getBuyButton();
    buy->setHover(true);
    buy->onMouseButton(true);
    // While pressed, the stars move down with the button face by the pressed offset. Either
    // unhovering or releasing puts them back at rest.
    EXPECT_FLOAT_EQ(stars->getPosition().y, rest.y + buy->getPressedOffset().y);
    buy->setHover(false);
    EXPECT_FLOAT_EQ(stars->getPosition().y, rest.y);
    buy->setHover(true);
    buy->onMouseButton(true);
    buy->onMouseButton(false);
    EXPECT_FLOAT_EQ(stars->getPosition().y, rest.y);
}

TEST_F(TowersColumn, TheColumnLocksRestoresItsPageAndFades)
{
    Engine::cProfile::setInt(getProfileKey(kKeyShopLastOpenedTowerUpgrade), 2);
    load();
    // The stored page index 2 is restored at load. Its background is at full alpha at once, and
    // page 0's is at zero.
    EXPECT_EQ(page().getCurrentTower(), 2u) << "the last page shown comes back";
    EXPECT_TRUE(sub(2).isActive());
    EXPECT_FLOAT_EQ(sub(2).getBackground()->getAlpha(), 1.0f) << "the load switches at once";
    EXPECT_FLOAT_EQ(sub(0).getBackground()->getAlpha(), 0.0f);

    // A selector fades; the tower's own level never does.
    towers->selectTower(0, false);
    // Selecting a tower writes its index back to the profile.
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyShopLastOpenedTowerUpgrade), 0), 0);
    // The new page's background takes fade state 1 and the old one's state 2. The root button
    // stays at state 0 and alpha 1.
    EXPECT_EQ(sub(0).getBackground()->getFade(), 1);
    EXPECT_EQ(button(1).getFadeState(), 1);
    EXPECT_FLOAT_EQ(button(0).getAlpha(), 1.0f);
    EXPECT_EQ(button(0).getFadeState(), 0);
    EXPECT_EQ(sub(2).getBackground()->getFade(), 2);

    // "btnpacks" with four pages: no page shows.
    towers->selectTower(4, false);
    // With four pages, selector 4 leaves every page inactive.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(sub(i).isActive()) << i;

    // Locked: nothing updates.
    Engine::cProfile::setInt(getProfileKey(kKeyPageUpgradesLockedState), 1);
    const float alpha = sub(0).getBackground()->getAlpha();
    // With the upgrades page locked, update returns 0 and the fade does not advance.
    EXPECT_EQ(towers->update(0.05f), 0);
    EXPECT_FLOAT_EQ(sub(0).getBackground()->getAlpha(), alpha);
}

TEST_F(TowersColumn, AColumnWithoutThePacksSelectorBuildsNoneAndWarnsNothing)
{
    load(false);
    EXPECT_TRUE(towers->hasChild("btntower_d"));
    EXPECT_FALSE(towers->hasChild("btnpacks"));
    // No button warning is traced, since no button was built for the missing selector.
    EXPECT_FALSE(traced("(WW:guiButton")) << "no button made of nothing";
    towers->selectTower(1, false);
    EXPECT_EQ(page().getCurrentTower(), 1u);
}

TEST_F(TowersColumn, AHugeStoredPageIndexLoadsAtOnceAndShowsNoPage)
{
    // An index far past the four pages activates none of them, and load leaves the stored value
    // unchanged.
    Engine::cProfile::setInt(getProfileKey(kKeyShopLastOpenedTowerUpgrade), 0x7fffffff);
    load();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(sub(i).isActive()) << i;
    EXPECT_EQ(Engine::cProfile::getInt(getProfileKey(kKeyShopLastOpenedTowerUpgrade), 0), 0x7fffffff);
}

TEST_F(TowersColumn, TheUpgradeLessonWaitsForStarsAndRewindsWhenTheTabIsLeft)
{
    cTutorialManager* tutorial = getTutorialManager();
    ASSERT_NE(tutorial, nullptr);
    g_gameState->setStars(0);
    load();
    page().update(0.0f);
    cTutorial* step = tutorial->findStep(5);
    // Skips rather than fails when this profile has no lesson step 5.
    if (step == nullptr)
        GTEST_SKIP() << "lesson 5 is not available in this profile";
    EXPECT_EQ(step->getProgress(), 0) << "no stars, no lesson";
    g_gameState->setStars(5);
    page().update(0.0f);
    EXPECT_EQ(step->getProgress(), 1);
    // Deactivating the column and rendering it rewinds the step to 0; reactivating it and updating
    // the page brings it back to 1 while the stars last.
    towers->setPageActive(false);
    towers->render();
    EXPECT_EQ(step->getProgress(), 0) << "leaving the tab rewinds the lesson";
    towers->setPageActive(true);
    page().update(0.0f);
    EXPECT_EQ(step->getProgress(), 1);
}

} // namespace
