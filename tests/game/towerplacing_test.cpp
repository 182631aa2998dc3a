// Taking a tower from the towers bar onto the level through the game's play
// steps, with the pointer snapshot over a fake input: pull it out of a slot,
// drag it, drop it on a cell; the build mask, the places taken, the price.
#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "game/panzoom.h"
#include "game/tower_fixture.h"
#include "game/towersbar.h"
#include "ui/floatedtower.h"

namespace {

using namespace towertest;

/** The floating tower hangs this far above the pointer (the descriptions' offset). */
const cVector2 kAbove(0.0f, 80.0f);
// Presses start on a slot here. A pull of 30 upward from it takes the tower out of the bar.
const cVector2 kSlot(500.0f, 740.0f);

// Besides the towers fixture, each test gets a towers bar lent to the game and 500 money. The bar
// is freed after the game's pointer to it is cleared.
class Placing : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        startTowers();
        m_bar = std::make_unique<cTowersBarV1>();
        m_game.m_towersBar = m_bar.get();
        m_bar->m_buildValue = 0;
        state().setMoney(500);
        clearPointerCache();
        setPointerInputEnabled(true);
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        m_game.m_towersBar = nullptr;
        m_bar.reset();
        clearPointerCache();
        Towers::TearDown();
    }

    /** One frame of play with the pointer down at the point, or released. */
    void frame(bool down, cVector2 at = cVector2())
    {
        // On a release the last pressed position stays, so the drop happens where the drag ended.
        m_input.down = down;
        if (down)
            m_input.position = at;
        updatePointerSnapshot();
        m_game.playStep(cGame::kPlayStep);
    }

    /** Presses a tower slot, pulls the tower out of the bar and drags it to hang over the point; still held. */
    void drag(int type, cVector2 to)
    {
        // A 30-unit pull is longer than the hide length; the 5-unit pull in a later test is not.
        // The pointer finishes 80 below the target, so the floating tower, which hangs 80 above
        // the pointer, is over the target itself.
        frame(true, kSlot);
        m_bar->startPress(type);
        frame(true, kSlot + cVector2(0, -30));
        ASSERT_NE(m_towers->getFloatedTower().getObject(), nullptr) << "pulled out of the bar";
        frame(true, to + kAbove);
    }

    /** Built once the fixture's files exist: the bar reads its layout when it is made. */
    std::unique_ptr<cTowersBarV1> m_bar;
};

// Type 2 needs a big platform. Nothing is paid while dragging. The drop builds the tower, takes
// the gun's price of 100, clears the highlight, and makes the cell unavailable for another tower.
TEST_F(Placing, ASlotDraggedToAFreeCellBuildsAndPays)
{
    drag(2, cell(7, 5));
    cTowerBase* tower = m_towers->getFloatedTower().getObject();
    EXPECT_EQ(m_towers->getFloatedTower().getKind(), 1);
    EXPECT_EQ(tower->getPosition(), cell(7, 5)) << "hung above the pointer";
    EXPECT_EQ(m_world->m_placementType, 2) << "the world highlights places for a big platform";
    EXPECT_EQ(state().getMoney(), 500) << "nothing paid while dragging";

    frame(false);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front().get(), tower);
    EXPECT_EQ(m_towers->getFloatedTower().getObject(), nullptr);
    EXPECT_EQ(state().getMoney(), 400) << "the gun's price of 100";
    EXPECT_EQ(state().m_moneySpent, 100);
    EXPECT_EQ(m_world->m_placementType, 0);
    EXPECT_EQ(plays("build_tower"), 1u);
    EXPECT_FALSE(m_towers->canPlaceAt(cell(7, 5), nullptr));
}

// The cases run in order without clearing, so the tower built at cell 2,6 in the first case makes
// "a cell taken" fail later. A drop 10,10 off a cell snaps to that cell. The extra place takes
// only small platforms.
TEST_F(Placing, APlaceMustTakeThePlatformAndBeFree)
{
    struct Case {
        const char* what;
        int type;
        cVector2 drop;
        bool built;
        cVector2 at;
    } const cases[] = {
        {"big platform on a big cell", 2, cell(2, 6) + cVector2(10, 10), true, cell(2, 6)},
        {"big platform on a small cell", 2, cell(3, 1), false, {}},
        {"small platform on a small cell", 0, cell(4, 1), true, cell(4, 1)},
        {"a closed cell", 0, cell(2, 0), false, {}},
        {"small platform on the extra place", 0, kExtraPlace + cVector2(20, -20), true, kExtraPlace},
        {"big platform on the extra place", 2, kExtraPlace, false, {}},
        {"a cell taken", 0, cell(2, 6), false, {}},
        {"outside the level", 0, cVector2(-100, 300), false, {}},
    };
    for (const Case& c : cases) {
        const size_t before = m_towers->getTowers().size();
        const int money = state().getMoney();
        drag(c.type, c.drop);
        frame(false);
        EXPECT_EQ(m_towers->getTowers().size(), before + (c.built ? 1 : 0)) << c.what;
        EXPECT_EQ(m_towers->getFloatedTower().getObject(), nullptr) << c.what;
        if (c.built)
            EXPECT_EQ(m_towers->getTowers().back()->getPosition(), c.at) << c.what;
        else
            EXPECT_EQ(state().getMoney(), money) << c.what << ": nothing paid";
    }
}

// With 90 money the 100-money tower is placed at once but left unpaid, and a dialog asks whether
// to pay in stars. The answer takes effect in the next frame. Yes with 50 stars leaves 40. Yes
// with 9 stars, or no, removes the tower. The money stays 90 in every case.
TEST_F(Placing, ShortMoneyPlacesTheTowerUnpaidUntilTheStarsDialogAnswers)
{
    // 100 money at 10 money a star: 10 stars.
    struct Case {
        const char* what;
        int stars;
        bool yes;
        bool stays;
        int starsAfter;
    } const cases[] = {
        {"no", 50, false, false, 50},
        {"yes with stars enough", 50, true, true, 40},
        {"yes with too few stars", 9, true, false, 9},
    };
    for (const Case& c : cases) {
        m_towers->clear();
        state().setMoney(90);
        state().setStars(c.stars);
        drag(2, cell(7, 5));
        frame(false);
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << c.what << ": placed at once";
        cTowerBase* tower = m_towers->getTowers().front().get();
        EXPECT_EQ(m_towers->getUnpaidTower(), tower) << c.what;
        EXPECT_EQ(m_towers->getUnpaidPrice(), 100) << c.what;
        EXPECT_EQ(state().getMoney(), 90) << c.what << ": the money is not touched";
        EXPECT_NE(m_game.getModalDialog(), nullptr) << c.what << ": the dialog asks";
        if (c.yes)
            cTowersManager::onPayWithStars(&m_game);
        else
            cTowersManager::onPayCancelled(&m_game);
        frame(false);
        EXPECT_EQ(m_towers->getTowers().size(), c.stays ? 1u : 0u) << c.what;
        EXPECT_EQ(state().getStars(), c.starsAfter) << c.what;
        EXPECT_EQ(state().getMoney(), 90) << c.what;
        EXPECT_EQ(m_towers->getUnpaidTower(), nullptr) << c.what;
    }
}

// The unpaid tower is destroyed before the answer comes, so even a yes takes no stars and leaves
// no tower.
TEST_F(Placing, AnUnpaidTowerGoneBeforeTheAnswerTakesNoStars)
{
    state().setMoney(90);
    state().setStars(50);
    drag(2, cell(7, 5));
    frame(false);
    ASSERT_NE(m_towers->getUnpaidTower(), nullptr);
    m_towers->destroyTowersAt({cell(7, 5)});
    cTowersManager::onPayWithStars(&m_game);
    cTowersManager::onPayCancelled(&m_game);
    frame(false);
    EXPECT_EQ(state().getStars(), 50);
    EXPECT_TRUE(m_towers->getTowers().empty());
}

// Both towers are ruined before the drag. Building on one cell removes only that ruin; the
// neighbour stays dead.
TEST_F(Placing, BuildingOnARuinRemovesItAndOnlyThatOne)
{
    cTowerBase* ruin = add(2, cell(7, 5));
    cTowerBase* beside = add(2, cell(8, 5));
    ruin->onHit(500.0f, cVector2(), kHitOrdinary);
    beside->onHit(500.0f, cVector2(), kHitOrdinary);
    frame(false);
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 2u);
    drag(2, cell(7, 5));
    frame(false);
    EXPECT_FALSE(m_towers->hasTower(ruin));
    EXPECT_TRUE(m_towers->isDeadTower(beside));
    EXPECT_EQ(m_towers->getTowers().size(), 1u);
}

// Slot 1 holds a hero record of type 2 with 7 experience and sub-level 1, and the press comes from
// a hero slot. The tower floats with kind 2 and costs 100 times 1.5, which is 150, leaving 350. It
// carries the record's experience and sub-level, empties the slot to id -1, and sets m_lastPress
// from -1 to 0.
TEST_F(Placing, AHeroSlotsTowerTakesItsRecordAndEmptiesTheSlot)
{
    cHeroTowerProperties hero(2, 7.0f, 0, 1);
    state().replaceHeroTower(1, hero);
    state().m_lastPress = -1;
    m_bar->m_pressedIsHero = true;
    drag(2, cell(7, 5));
    EXPECT_EQ(m_towers->getFloatedTower().getKind(), 2);
    frame(false);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    const cTowerBase& tower = *m_towers->getTowers().front();
    EXPECT_EQ(state().getMoney(), 350) << "the hero price: 100 x 1.5";
    EXPECT_EQ(tower.getExperience(), 7.0f);
    EXPECT_EQ(tower.getHeroProperties().m_subLevel, 1);
    EXPECT_EQ(state().getHeroTower(1)->m_id, -1) << "the slot is empty";
    EXPECT_EQ(state().m_lastPress, 0);
}

TEST_F(Placing, APullNoLongerThanTheHideLengthTakesNothing)
{
    frame(true, kSlot);
    m_bar->startPress(2);
    // A 3,4 move is a pull of 5, no longer than the hide length. The press stays tracked without a
    // tower coming out, and the release ends it.
    frame(true, kSlot + cVector2(3, 4));
    EXPECT_TRUE(m_bar->isPressTracked());
    frame(false);
    EXPECT_FALSE(m_bar->isPressTracked());
    EXPECT_EQ(m_towers->getFloatedTower().getObject(), nullptr);
}

TEST_F(Placing, LosingTheFocusDropsTheFloatingTower)
{
    drag(2, cell(7, 5));
    // Losing the focus mid-drag drops the floating tower and clears the highlight, without
    // building anything.
    m_game.pauseOnDeactivate();
    EXPECT_EQ(m_towers->getFloatedTower().getObject(), nullptr);
    EXPECT_EQ(m_world->m_placementType, 0);
    EXPECT_TRUE(m_towers->getTowers().empty());
}

TEST_F(Placing, WithoutLivesTheTowersOnTheExtraPlacesGo)
{
    // With no lives left, a single frame removes the tower on the extra place and keeps the one on
    // a cell.
    add(0, kExtraPlace);
    add(2, cell(7, 5));
    state().m_lives = 0;
    frame(false);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front()->getPosition(), cell(7, 5));
}

TEST_F(Placing, TheFloatingTowerHangsAboveThePointerByTheOffsetOverTheZoom)
{
    // At zoom 2 the 80-unit offset is 40 in the world, so a pointer at 300,400 hangs the tower at
    // 300,360.
    cPanZoom camera(m_world.get(), 4.0f, 2.0f);
    cFloatedTower floated(m_towers->getWorldEntry(), &camera);
    cTowerBase* tower = make(2, cVector2(10, 20));
    floated.setObject(tower, 1);
    floated.moveTo(cGame::kPlayStep, cVector2(300, 400));
    EXPECT_EQ(tower->getPosition(), cVector2(300, 360)) << "(0, -80) at zoom 2";
    EXPECT_EQ(floated.getLastPosition(), cVector2(300, 400));
    // Release with false then true puts the tower back at 10,20 but keeps holding it. Release with
    // true then false hands the tower to the caller and clears both the object and the kind.
    EXPECT_EQ(floated.release(false, true), tower) << "looked at, put back, still held";
    EXPECT_EQ(tower->getPosition(), cVector2(10, 20));
    EXPECT_EQ(floated.getObject(), tower);
    std::unique_ptr<cTowerBase> taken(floated.release(true, false));
    EXPECT_EQ(taken.get(), tower);
    EXPECT_EQ(floated.getObject(), nullptr);
    EXPECT_EQ(floated.getKind(), 0);
    floated.setObject(make(0), 2);
    floated.setObject(make(3), 1); // the first goes with the holder's change of mind
    EXPECT_EQ(floated.getObject()->getType(), 3);
}

} // namespace
