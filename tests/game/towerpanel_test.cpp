// The tower panel and the operations behind its buttons, over the towers'
// fixture: which upgrades it offers and when it draws them, repair's
// enabling, the panel's margins, the range circle's colours, selection by
// the pointer, upgrades in money and in stars, repair, sale and resurrection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "game/tower_fixture.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar.h"
#include "gfx/drawables_fixture.h"
#include "gfx/renderer.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialtowers.h"
#include "profile.h"
#include "ui/floatedtower.h"
#include "ui/pricebutton.h"

namespace {

using namespace towertest;

// The panel's layout text: border margins, eleven buttons placed relative to the panel, and a
// 200-unit range circle with a good colour and no wrong one. Each button is 40 by 40, so btnresp
// at position -20,-90 has its centre at 0,-70, the point the resurrection test clicks.
const char* const kPanel = R"(<towerinfo border_delta="40,40,60,60"><gui>
  <btn_level_up_max><button><out rect="0,0,40,40" position="-20,-90"/></button></btn_level_up_max>
  <btnrepair><button><out rect="0,0,40,40" position="-60,10"/></button></btnrepair>
  <btnresp><button><out rect="0,0,40,40" position="-20,-90"/></button></btnresp>
  <btnsell><button><out rect="0,0,40,40" position="20,10"/></button></btnsell>
  <btnupgrade_c><button><out rect="0,0,40,40" position="-20,-90"/></button></btnupgrade_c>
  <btnupgrade_c_st><button><out rect="0,0,40,40" position="-20,-90"/></button></btnupgrade_c_st>
  <btnupgrade_l><button><out rect="0,0,40,40" position="-60,-80"/></button></btnupgrade_l>
  <btnupgrade_l_st><button><out rect="0,0,40,40" position="-60,-80"/></button></btnupgrade_l_st>
  <btnupgrade_r><button><out rect="0,0,40,40" position="20,-80"/></button></btnupgrade_r>
  <btnupgrade_r_st><button><out rect="0,0,40,40" position="20,-80"/></button></btnupgrade_r_st>
  <btnupgrade_up><button><out rect="0,0,40,40" position="-20,-90"/></button></btnupgrade_up>
</gui><range rect="0,0,200,200" hotspot="100,100" diameter="200" color_good="8000FF00"/></towerinfo>)";

// Each test starts with the towers started from this layout, a towers bar lent to the game, 500
// money and no stars. Those numbers are the baseline the tests check against, for example 480
// after a 20-money upgrade.
class Panel : public Towers {
protected:
    /** The panel's layout, "game/towerinfo.xml". */
    virtual std::string layout() const { return kPanel; }

    void SetUp() override
    {
        Towers::SetUp();
        // Registered under the panel's file name before startTowers. layout() is virtual so that
        // PanelColours can swap in its own text here.
        m_effects->files.add(cTowerInfo::kFileName, layout());
        startTowers();
        m_bar = std::make_unique<cTowersBarV1>();
        m_game.m_towersBar = m_bar.get();
        state().setMoney(500);
        state().setStars(0);
        // Each test starts from a fresh pointer snapshot with input on, so no press from an
        // earlier test is seen.
        clearPointerCache();
        setPointerInputEnabled(true);
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        // The game's pointer to the bar is cleared before the bar is freed, so it never points at
        // freed memory.
        m_game.m_towersBar = nullptr;
        m_bar.reset();
        clearPointerCache();
        // A global flag: reset so that a shop request from the resurrection test cannot leak into
        // a later test.
        g_openShopRequested = false;
        Towers::TearDown();
    }

    /** One frame of play with the pointer down at the point, or released. */
    void frame(bool down, cVector2 at = cVector2())
    {
        // On a release the position is left as it was, so the release happens where the press did.
        m_input.down = down;
        if (down)
            m_input.position = at;
        // The snapshot is refreshed before the step, so the step sees this frame's input.
        updatePointerSnapshot();
        m_game.playStep(cGame::kPlayStep);
    }
    /** A press and a release at the point. */
    void click(cVector2 at)
    {
        frame(true, at);
        frame(false);
    }
    /** The nest at its last sub-level with its branches opened as asked. */
    cTowerBase* lastNest(int firstOpened, int secondOpened)
    {
        // The node gets two sub-levels and each branch is opened only as asked. The tower starts
        // at level 1, and callers may set another level afterwards.
        root(0)->setMaxSubLevel(2);
        root(0)->getChild(0)->setMaxSubLevel(firstOpened);
        root(0)->getChild(1)->setMaxSubLevel(secondOpened);
        cTowerBase* tower = add(0, cell(5, 5));
        tower->setLevel(1);
        return tower;
    }
    cTowerInfo& panel() { return m_towers->getTowerInfo(); }
    // A missing button counts as hidden.
    bool shown(const guiObject* button) { return button != nullptr && button->isVisible(); }
    /** The first-variant slots whose upgrade button shows, and whether any second variant does. */
    std::vector<int> shownSlots(bool& secondShown)
    {
        std::vector<int> slots;
        secondShown = false;
        // Slots run from 1 to kSlots inclusive. Variant 0 gathers slot numbers, while variant 1
        // only sets the flag.
        for (int slot = 1; slot <= cTowerInfo::kSlots; ++slot) {
            if (shown(panel().getUpgradeButton(slot, 0)))
                slots.push_back(slot);
            secondShown = secondShown || shown(panel().getUpgradeButton(slot, 1));
        }
        return slots;
    }
    /** The quads the range circle of the panel's tower draws. */
    std::vector<std::vector<gfxVertex>> rangeQuads()
    {
        // The device calls are cleared first, so the recorded quads are only those drawn by
        // drawRange within this frame.
        m_device->clearCalls();
        gfxRenderer::getInstance()->beginFrame();
        panel().drawRange();
        gfxRenderer::getInstance()->endFrame();
        return recordedQuads(m_device->calls());
    }

    // Owned here; the game gets only a raw pointer, which TearDown clears first.
    std::unique_ptr<cTowersBarV1> m_bar;
};

// At level 0 the tower is inside the node and has one upgrade. At level 1 the mask depends on
// which branches are open. A recorded branch narrows the choice to a single one, or to none when
// that branch is closed.
TEST_F(Panel, TheChoiceMaskFollowsTheOpenedBranchesAndTheRecord)
{
    struct Case {
        const char* what;
        int level;
        int first;
        int second;
        int recorded;
        int mask;
    } const cases[] = {
        {"inside the node", 0, 0, 0, -1, cTowerInfo::kChoiceSingle},
        {"both branches", 1, 1, 1, -1, cTowerInfo::kChoiceLeft | cTowerInfo::kChoiceRight},
        {"only the first", 1, 1, 0, -1, cTowerInfo::kChoiceOnlyFirst},
        {"only the second", 1, 0, 1, -1, cTowerInfo::kChoiceOnlySecond},
        {"none opened", 1, 0, 0, -1, 0},
        {"recorded second", 1, 1, 1, 1, cTowerInfo::kChoiceSingle},
        {"recorded but closed", 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Every case adds its tower at the same cell, so the previous case's tower is cleared
        // first.
        m_towers->clear();
        cTowerBase* tower = lastNest(c.first, c.second);
        tower->setLevel(c.level);
        if (c.recorded >= 0)
            tower->getHeroProperties().setLevel(0, static_cast<unsigned char>(c.recorded));
        panel().setTower(tower);
        EXPECT_EQ(panel().getChoiceMask(), c.mask) << c.what;
        EXPECT_TRUE(shown(panel().getRepairButton())) << c.what;
        EXPECT_TRUE(shown(panel().getSellButton())) << c.what;
        EXPECT_FALSE(shown(panel().getResurrectButton())) << c.what;
        EXPECT_FALSE(shown(panel().getLevelUpButton())) << c.what << ": never offered";
    }
}

// A tower killed while it is in the panel stays selected, but the panel only offers resurrection,
// and a sale of the ruin does nothing.
TEST_F(Panel, ADestroyedTowerOffersOnlyItsResurrection)
{
    cTowerBase* tower = lastNest(1, 1);
    panel().setTower(tower);
    tower->onHit(1000.0f, cVector2(), kHitOrdinary);
    // The frame lets the manager turn the destroyed tower into a dead one before the buttons are
    // checked.
    frame(false);
    EXPECT_TRUE(m_towers->isDeadTower(tower));
    EXPECT_EQ(panel().getTower(), tower) << "still in the panel";
    EXPECT_FALSE(shown(panel().getSellButton()));
    EXPECT_FALSE(shown(panel().getRepairButton()));
    EXPECT_TRUE(shown(panel().getResurrectButton()));
    for (int slot = 1; slot <= cTowerInfo::kSlots; ++slot)
        EXPECT_FALSE(shown(panel().getUpgradeButton(slot, 0)));
    // The money is still the fixture's 500, so nothing was paid for the ruin.
    m_towers->sellTower();
    EXPECT_TRUE(m_towers->isDeadTower(tower)) << "a ruin does not sell";
    EXPECT_EQ(state().getMoney(), 500);
}

// The upgrade buttons follow the tower's readiness at every drawing: hidden
// while it lacks experience, shown in the frame after it has enough, with no
// new selection in between.
TEST_F(Panel, UpgradesAppearInTheFrameTheTowerCanUpgradeWithoutReselection)
{
    // With two sub-levels and the tower at level 0, it has one upgrade within the node.
    root(0)->setMaxSubLevel(2);
    cTowerBase* tower = add(0, cell(5, 5));
    panel().setTower(tower);
    ASSERT_EQ(panel().getChoiceMask(), cTowerInfo::kChoiceSingle);
    bool second = false;
    // Drawn twice before the tower has experience, to show that the buttons stay hidden on every
    // drawing, not only on the first.
    for (int frame = 0; frame < 2; ++frame) {
        panel().draw();
        EXPECT_TRUE(shownSlots(second).empty()) << "not enough experience yet";
        EXPECT_FALSE(second);
    }
    tower->addExperience(10.0f);
    ASSERT_TRUE(tower->canUpgrade());
    panel().draw();
    // Slot 3 is the button for a single choice. In the nest case below, slots 1 and 5 are the two
    // branches.
    EXPECT_EQ(shownSlots(second), std::vector<int>{3});
    EXPECT_FALSE(second) << "second variants never show";
    EXPECT_EQ(panel().getTower(), tower);
    EXPECT_TRUE(panel().getUpgradeButton(3, 0)->isEnabled()) << "500 covers the price";

    // Both branches open at the last sub-level: left and right, each ready in its turn.
    cTowerBase* nest = lastNest(1, 1);
    // A second tower is added at the same cell without clearing; the panel moves to it.
    panel().setTower(nest);
    panel().draw();
    EXPECT_TRUE(shownSlots(second).empty());
    // Far more experience than either branch needs, so both buttons appear together.
    nest->addExperience(1000.0f);
    panel().draw();
    EXPECT_EQ(shownSlots(second), (std::vector<int>{1, 5}));
}

// The upgrade lesson stops the game and asks for an upgrade: it starts only
// when the money covers what the panel's upgrade button asks, which is more
// than the next level's own price when the tower is damaged or goes into a
// branch. With two branches offered the cheaper one will do.
TEST_F(Panel, TheUpgradeLessonStartsOnlyWhenThePanelsUpgradeIsAffordable)
{
    // Prices of 32, 40 and 45 come from the upgrade price plus any repair. Case one is 20 plus a
    // repair of 12. Case two is the cheaper of the 40 and 45 branches. Case three uses the
    // recorded branch's 45. Each case is run with one coin short and with the exact price, so the
    // boundary is tested.
    struct Case {
        const char* what;
        int level;
        float damage;
        int recorded;
        int slot;
        int price;
    } const cases[] = {
        {"within the node, damaged: 20 and the repair's 12", 0, 40.0f, -1, 3, 32},
        {"two branches: the cheaper, 40", 1, 0.0f, -1, 1, 40},
        {"the recorded branch: 45", 1, 0.0f, 1, 3, 45},
    };
    cTutorialManager& tutorials = *state().getTutorialManager();
    for (const Case& c : cases) {
        for (const int money : {c.price - 1, c.price}) {
            SCOPED_TRACE(std::string(c.what) + ", money " + std::to_string(money));
            m_towers->clear();
            // The previous iteration's lesson pauses the game, so it is cancelled and the game
            // unpaused before the next tower is set up.
            tutorials.cancel(cTutorialTowerUpgrade::kKind);
            m_game.setPaused(false);
            cTowerBase* tower = lastNest(1, 1);
            tower->setLevel(c.level);
            if (c.recorded >= 0)
                tower->getHeroProperties().setLevel(0, static_cast<unsigned char>(c.recorded));
            tower->addExperience(1000.0f);
            if (c.damage > 0.0f)
                tower->onHit(c.damage, cVector2(), kHitOrdinary);
            ASSERT_TRUE(tower->canUpgrade());
            // The tower stays at or above half health, so the lesson that starts can only be the
            // upgrade lesson.
            ASSERT_GE(tower->getHealthPercent(), 50) << "no repair lesson in the way";
            state().setMoney(money);
            // The lesson is started from handleInput, not from drawing the panel.
            m_towers->handleInput(cGame::kPlayStep);
            const bool started = tutorials.findStep(cTutorialTowerUpgrade::kKind) != nullptr;
            EXPECT_EQ(started, money >= c.price);
            EXPECT_EQ(state().m_paused, started) << "the lesson stops the game";

            panel().setTower(tower);
            panel().draw();
            const cUpgradeButton* button = panel().getUpgradeButton(c.slot, 0);
            ASSERT_TRUE(shown(button));
            EXPECT_EQ(button->getPrice(), c.price);
            // The button is enabled exactly when the lesson started, so both follow the same
            // price.
            EXPECT_EQ(button->isEnabled(), started) << "the lesson asks for what the button offers";
        }
    }
    // Cancelled at the end so the paused lesson does not outlive the test.
    tutorials.cancel(cTutorialTowerUpgrade::kKind);
}

// The button always shows and mirrors the tower's repair price. It is enabled only when the price
// is above 0 and money is available.
TEST_F(Panel, RepairIsOfferedOnlyWithMoneyAndSomethingToRepair)
{
    const struct {
        const char* what;
        int money;
        float damage;
        bool enabled;
    } cases[] = {
        {"damaged, with money", 500, 50.0f, true},
        {"damaged, no money", 0, 50.0f, false},
        {"full health: price 0", 500, 0.0f, false},
    };
    for (const auto& c : cases) {
        m_towers->clear();
        cTowerBase* tower = add(0, cell(5, 5));
        if (c.damage > 0.0f)
            tower->onHit(c.damage, cVector2(), kHitOrdinary);
        state().setMoney(c.money);
        panel().setTower(tower);
        panel().draw();
        EXPECT_EQ(panel().getRepairButton()->getPrice(), tower->getRepairPrice()) << c.what;
        EXPECT_EQ(panel().getRepairButton()->isEnabled(), c.enabled) << c.what;
        EXPECT_TRUE(shown(panel().getRepairButton())) << c.what;
    }
}

// The sell button's offset stands for the panel's position. A tower 5 units from an edge pulls the
// panel in to the margin: 40 from the sides, 60 from the top and bottom. The corner at 0,0 gives
// 40,60, and a tower at 300,300 is left where it is.
TEST_F(Panel, ThePanelStaysInsideItsBorderMargins)
{
    // Margins 40 left and right, 60 top and bottom; no camera: world and screen agree.
    const float w = static_cast<float>(g_screenWidth);
    const float h = static_cast<float>(g_screenHeight);
    const struct {
        cVector2 tower;
        cVector2 panel;
    } cases[] = {
        {{300, 300}, {300, 300}},  {{5, 300}, {40, 300}},     {{w - 5, 300}, {w - 40, 300}},
        {{300, 5}, {300, 60}},     {{300, h - 5}, {300, h - 60}}, {{0, 0}, {40, 60}},
    };
    for (const auto& c : cases) {
        m_towers->clear();
        cTowerBase* tower = make(0, c.tower);
        m_towers->addTower(tower);
        panel().setTower(tower);
        panel().draw();
        EXPECT_EQ(panel().getSellButton()->getOffset(), c.panel) << c.tower.x << ", " << c.tower.y;
    }
}

// "attack_radius" 100 over a 200-unit circle: scale 1. Without "color_wrong"
// a refused place shows the good colour too.
TEST_F(Panel, TheRangeCircleWithoutAWrongColourKeepsTheGoodOne)
{
    // Cell 5,5 is open and the row at y 0 is closed; without a wrong colour both give 8000FF00. A
    // width of 200 between the quad's first two vertices matches the diameter.
    for (const cVector2 at : {cell(5, 5), cell(5, 0)}) {
        m_towers->clear();
        cTowerBase* tower = make(0, at);
        m_towers->addTower(tower);
        panel().setTower(tower);
        const auto quads = rangeQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0][1].x - quads[0][0].x, 200.0f);
        EXPECT_EQ(quads[0][0].diffuse, 0x8000FF00u) << at.y;
    }
}

// The replaced length of 21 is exactly the length of color_good="8000FF00", so only the wrong
// colour is added.
class PanelColours : public Panel {
protected:
    std::string layout() const override
    {
        std::string text = kPanel;
        text.replace(text.find(R"(color_good="8000FF00")"), 21, R"(color_good="8000FF00" color_wrong="FF0000")");
        return text;
    }
};

// The circle is green where the tower may stand and red on a closed cell or
// over another tower; a six-digit wrong colour keeps the good colour's alpha.
TEST_F(PanelColours, TheRangeCircleTellsGoodPlacesFromWrongOnes)
{
    // FF0000 has no alpha digits, so it takes the good colour's 80 and becomes 80FF0000.
    EXPECT_EQ(panel().getWrongColor(), 0x80FF0000u);
    // A standing tower at cell 8,5 makes a candidate 10 units to its right overlap it.
    cTowerBase* standing = add(0, cell(8, 5));
    const struct {
        const char* what;
        cVector2 at;
        std::uint32_t colour;
    } cases[] = {
        {"open cell", cell(5, 5), 0x8000FF00u},
        {"closed row", cell(5, 0), 0x80FF0000u},
        {"on another tower", cell(8, 5) + cVector2(10, 0), 0x80FF0000u},
    };
    for (const auto& c : cases) {
        // Candidates are only made, never added. The panel is cleared before each one is deleted,
        // so it never holds a freed tower.
        cTowerBase* tower = make(0, c.at);
        panel().setTower(tower);
        const auto quads = rangeQuads();
        ASSERT_EQ(quads.size(), 1u) << c.what;
        EXPECT_EQ(quads[0][0].diffuse, c.colour) << c.what;
        panel().setTower(nullptr);
        delete tower;
    }
    // The standing tower, judged at its own place, is not blocked by itself.
    panel().setTower(standing);
    EXPECT_EQ(rangeQuads()[0][0].diffuse, 0x8000FF00u) << "a tower does not stand in its own way";
}

TEST_F(Panel, APressSelectsTheNearestTowerStrictlyInsideThePickRadius)
{
    // The fixture's pick radius is 40.
    cTowerBase* first = add(0, cell(5, 5));
    // The towers are 80 apart. A press 40 from the first is also 40 from the second, so neither is
    // inside, and nothing is selected. A press at 39 picks the first; one at 41 is 39 from the
    // second and picks it.
    cTowerBase* second = add(0, cell(5, 5) + cVector2(80, 0));
    click(cell(5, 5) + cVector2(40, 0));
    EXPECT_EQ(panel().getTower(), nullptr) << "exactly on the radius of both";
    click(cell(5, 5) + cVector2(39, 0));
    EXPECT_EQ(panel().getTower(), first);
    click(cell(5, 5) + cVector2(41, 0));
    EXPECT_EQ(panel().getTower(), second);
    click(cell(10, 10));
    EXPECT_EQ(panel().getTower(), nullptr) << "empty ground hides the panel";
    state().m_paused = true;
    click(cell(5, 5));
    EXPECT_EQ(panel().getTower(), first) << "selection works while paused";
}

TEST_F(Panel, EqualDistancesSelectTheFirstTower)
{
    // Both towers are exactly 10 from the press, so the tie goes to the tower added first.
    cTowerBase* first = add(0, cell(5, 5) + cVector2(-10, 0));
    add(0, cell(5, 5) + cVector2(10, 0));
    click(cell(5, 5));
    EXPECT_EQ(panel().getTower(), first);
}

// Level 0 to 1 stays within the node for 20 money. The next upgrade, with false, goes into child
// 1. It replaces the tower with a new object that keeps the position and 20 experience, records
// branch 1, and comes back at full health. That upgrade costs 45 plus the pending repair.
TEST_F(Panel, AnUpgradeWithinTheNodeThenIntoTheChosenBranch)
{
    cTowerBase* tower = lastNest(1, 1);
    tower->setLevel(0);
    tower->addExperience(10.0f);
    ASSERT_TRUE(tower->canUpgrade());
    m_towers->performUpgrade(tower, true);
    EXPECT_EQ(tower->getLevel(), 1);
    EXPECT_EQ(state().getMoney(), 480) << "the nest's second price, 20";
    EXPECT_EQ(traced("Upgrade price : 20 $ CASH "), 1);
    tower->addExperience(20.0f);
    tower->onHit(50.0f, cVector2(), kHitOrdinary);
    const int repair = tower->getRepairPrice();
    ASSERT_GT(repair, 0);
    m_towers->performUpgrade(tower, false);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    // The old tower object is gone, so the front of the list is the branch's new tower.
    const cTowerBase& next = *m_towers->getTowers().front();
    EXPECT_EQ(next.getNode(), root(0)->getChild(1));
    EXPECT_EQ(next.getLevel(), 0);
    EXPECT_EQ(next.getPosition(), cell(5, 5));
    EXPECT_EQ(next.getExperience(), 20.0f);
    EXPECT_EQ(next.getHeroProperties().getLevel(0), 1) << "the branch recorded";
    EXPECT_EQ(next.getHealthPercent(), 100);
    EXPECT_EQ(state().getMoney(), 480 - 45 - repair) << "the branch's price with the repair";
    EXPECT_EQ(plays("upgrade_tower"), 2u);
}

TEST_F(Panel, TheRecordedBranchBeatsTheButton)
{
    // The record says branch 1. Passing true still lands in child 1, although in the other tests
    // false is what leads to child 1.
    cTowerBase* tower = lastNest(1, 1);
    tower->getHeroProperties().setLevel(0, 1);
    tower->addExperience(20.0f);
    m_towers->performUpgrade(tower, true);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), root(0)->getChild(1));
}

// 40 money is short of the branch's 45, so the upgrade waits behind a dialog. Four stars are not
// enough, since 45 money costs 5 stars. Seven stars pay for it and leave 2, with the money
// untouched.
TEST_F(Panel, ARefusedUpgradeIsOfferedInStarsOfTheChosenBranch)
{
    cTowerBase* tower = lastNest(1, 1);
    tower->addExperience(20.0f);
    state().setMoney(40);
    m_towers->performUpgrade(tower, false);
    EXPECT_EQ(traced("Upgrade price : 45 $ fail "), 1);
    EXPECT_EQ(m_towers->getPendingUpgradeTower(), tower);
    EXPECT_NE(m_game.getModalDialog(), nullptr);
    state().setStars(4);
    m_towers->upgradeIfAffordable();
    EXPECT_EQ(m_towers->getTowers().front().get(), tower) << "45 money is 5 stars";
    EXPECT_EQ(state().getStars(), 4);
    state().setStars(7);
    m_towers->upgradeIfAffordable();
    EXPECT_EQ(state().getStars(), 2);
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), root(0)->getChild(1));
    EXPECT_EQ(state().getMoney(), 40);
    EXPECT_EQ(m_towers->getPendingUpgradeTower(), nullptr);
}

// With 0 money the upgrade is left pending. Destroying the tower before the stars are offered
// makes upgradeIfAffordable trace an assert and take no stars.
TEST_F(Panel, APendingUpgradeOfAGoneTowerDoesNothing)
{
    cTowerBase* tower = lastNest(1, 1);
    tower->addExperience(20.0f);
    state().setMoney(0);
    m_towers->performUpgrade(tower, true);
    m_towers->destroyTowersAt({cell(5, 5)});
    state().setStars(100);
    m_towers->upgradeIfAffordable();
    EXPECT_EQ(traced("ASSERT: upgrade tower null!"), 1);
    EXPECT_EQ(state().getStars(), 100);
}

// A repair price of 30 with only 10 money repairs as far as 10 goes: the money drops to 0 and the
// price to 20. The panel closes afterwards.
TEST_F(Panel, RepairGoesAsFarAsTheMoney)
{
    cTowerBase* tower = add(0, cell(5, 5));
    tower->onHit(99.0f, cVector2(), kHitOrdinary);
    ASSERT_EQ(tower->getRepairPrice(), 30);
    state().setMoney(10);
    panel().setTower(tower);
    m_towers->repairTower(tower);
    EXPECT_EQ(state().getMoney(), 0);
    EXPECT_EQ(tower->getRepairPrice(), 20);
    EXPECT_EQ(panel().getTower(), nullptr);
}

// The sell price is read before the sale, because the tower is gone afterwards.
TEST_F(Panel, ASaleAddsTheSellPriceAndRemovesTheTower)
{
    cTowerBase* tower = add(0, cell(5, 5));
    const int price = tower->getSellPrice();
    panel().setTower(tower);
    m_towers->sellTower();
    EXPECT_EQ(state().getMoney(), 500 + price);
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_EQ(panel().getTower(), nullptr);
}

// Without a candidate, the shop is asked to open on the supplies page. Clicking the resurrect
// button, centred at 0,-70, makes the tower the candidate, but with no supply the shop is asked
// for again. Once a supply is given, the tower comes back at full health, stays in the panel, and
// uses the supply up.
TEST_F(Panel, AResurrectionNeedsTheSupplyElseTheShopOpensOnSupplies)
{
    cTowerBase* tower = add(0, cell(5, 5));
    tower->onHit(1000.0f, cVector2(), kHitOrdinary);
    frame(false);
    panel().setTower(tower);
    m_towers->resurrectTower();
    EXPECT_TRUE(g_openShopRequested) << "no candidate";
    EXPECT_EQ(Engine::cProfile::getString(getProfileKey(9), ""), "supplies");
    g_openShopRequested = false;
    // The panel's button 8 sits 70 above the tower.
    panel().draw();
    click(cell(5, 5) + cVector2(0, -70));
    EXPECT_EQ(m_towers->getResurrectionCandidate(), tower);
    EXPECT_TRUE(g_openShopRequested) << "no supply";
    EXPECT_TRUE(m_towers->isDeadTower(tower));
    g_openShopRequested = false;
    Engine::cProfile::setInt(getProfileKey(29), 1);
    m_towers->resurrectTower();
    EXPECT_FALSE(g_openShopRequested);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front().get(), tower);
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    EXPECT_EQ(tower->getHealthPercent(), 100);
    EXPECT_EQ(panel().getTower(), tower);
    EXPECT_EQ(m_towers->getResurrectionCandidate(), nullptr);
    EXPECT_EQ(cGame::getItemCount(29), 0);
}

TEST_F(Panel, ReplacingWithAnEmptyRecordOnlyRemovesTheTower)
{
    // The carried tower is made but never added. A record with id -1 leaves the manager with no
    // towers and its collection settled. A record with branch 1 and 12 experience puts a child 1
    // tower carrying that experience in its place.
    cTowerBase* carried = make(0, cell(5, 5));
    const cHeroTowerProperties empty(-1, 0.0f, 0, 0);
    m_towers->replaceTower(carried, &empty);
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_TRUE(m_towers->isCollectionSettled());
    cHeroTowerProperties hero(0, 12.0f, 1, 0);
    hero.setLevel(0, 1);
    m_towers->replaceTower(make(0, cell(6, 5)), &hero);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), root(0)->getChild(1));
    EXPECT_EQ(m_towers->getTowers().front()->getExperience(), 12.0f);
}

} // namespace
