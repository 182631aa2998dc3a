// The interceptors manager and the control tower's side of it: top-ups,
// upgrades, replacements, sending and calling back, and every way a tower
// goes taking its interceptors along.
#include <algorithm>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/interceptor_fixture.h"
#include "game/towers/towerinfo.h"
#include "profile.h"

namespace {

using namespace interceptortest;

// Each test starts from a squadron already in combat.
class Manager : public Squadron {
protected:
    void SetUp() override
    {
        Squadron::SetUp();
        startCombat();
    }
};

TEST_F(Manager, LevelChangesTopUpOnlyTheTowerThatChanges)
{
    cControlTower* a = radar(cVector2(300, 300));
    cControlTower* b = radar(cVector2(600, 300));
    ASSERT_EQ(of(a).size(), 1u);
    EXPECT_FALSE(of(a)[0]->isReload()) << "the build's first starts at once";
    // Level 1 grows a's list to 3; of the planes then present, index 1 starts at once and index 2
    // carries the reload flag.
    a->setLevel(1); // planes 3
    ASSERT_EQ(of(a).size(), 3u);
    EXPECT_FALSE(of(a)[1]->isReload());
    EXPECT_TRUE(of(a)[2]->isReload());
    // Only the tower whose level changed gains planes: b keeps its single one.
    EXPECT_EQ(of(b).size(), 1u);
    a->setLevel(2); // planes 2: none is taken away
    EXPECT_EQ(of(a).size(), 3u);
    // The map walks towers in the order they were made, whatever their addresses.
    const std::vector<cInterceptor*> all = m_interceptors->getAll();
    // 3 planes for a plus 1 for b.
    ASSERT_EQ(all.size(), 4u);
    // b was made second, so its plane comes last.
    EXPECT_EQ(all[3]->getTower(), b);
    // The game's target list holds the same four interceptors, in the manager's order.
    std::vector<iTarget*> targets = m_game.getTargets(3);
    EXPECT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[0], static_cast<iTarget*>(all[0]));
}

TEST_F(Manager, AnUpgradeKeepsTheFlightAndAddsTheMissingOneAtOnce)
{
    cControlTower* old = radar();
    old->setLevel(2); // planes 2
    ASSERT_EQ(of(old).size(), 2u);
    // 90 steps take the planes away from the tower, so the position and state checked after the
    // upgrade belong to that flight.
    for (int i = 0; i < 90; ++i)
        m_interceptors->update(cGame::kPlayStep);
    const cVector2 where = of(old)[0]->getPosition();
    const std::int32_t state = of(old)[0]->getState();
    // Child 0 of root 1 is a configured upgrade; setup(old) moves the old squadron onto the new
    // tower.
    cTowerBase* next = make(1, old->getPosition(), root(1)->getChild(0));
    next->setup(old);
    EXPECT_EQ(of(old).size(), 0u);
    const std::vector<cInterceptor*> mine = of(next);
    ASSERT_EQ(mine.size(), 3u) << "the airbase wants 3";
    EXPECT_FALSE(mine[0]->isReload()) << "the new one comes first and starts at once";
    EXPECT_EQ(mine[0]->getPendingState(), cInterceptor::kStateTakeOff);
    // Index 1 is the carried plane: its position and state are kept, but its target is dropped.
    EXPECT_EQ(mine[1]->getPosition(), where);
    EXPECT_EQ(mine[1]->getState(), state);
    EXPECT_EQ(mine[1]->getTarget(), nullptr);
    m_towers->addTower(next);
    m_towers->discardTower(old);
    // Discarding the old tower after the hand-over leaves all 3 planes, since none is filed under
    // it any more.
    EXPECT_EQ(m_interceptors->getCount(), 3u);
}

TEST_F(Manager, AnUpgradeIntoAnUnconfiguredNodeEndsTheOldSquadronWithItsTower)
{
    cControlTower* old = radar();
    // Child 1 makes no interceptors, so setup leaves the old squadron where it is.
    cTowerBase* next = make(1, old->getPosition(), root(1)->getChild(1));
    next->setup(old);
    EXPECT_EQ(of(next).size(), 0u);
    EXPECT_EQ(of(old).size(), 1u);
    m_towers->addTower(next);
    m_towers->discardTower(old);
    EXPECT_EQ(m_interceptors->getCount(), 0u) << "none outlives the tower it was filed under";
    // Setting a level on the unconfigured tower still makes none.
    next->setLevel(0);
    EXPECT_EQ(m_interceptors->getCount(), 0u);
}

TEST_F(Manager, ACrashIsReplacedAfterTheReloadButNotForADestroyedTower)
{
    cControlTower* tower = radar();
    cInterceptor* first = of(tower)[0];
    m_interceptors->update(cGame::kPlayStep);
    first->onHit(1000.0f, cVector2(), 0);
    // The first one starts at once; only a replacement carries the reload flag.
    int steps = 0;
    // Steps until the first entry carries the reload flag, the list empties, or 2400 steps pass.
    while (!of(tower).empty() && !of(tower)[0]->isReload() && steps++ < 60 * 40)
        m_interceptors->update(cGame::kPlayStep);
    const std::vector<cInterceptor*> now = of(tower);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_TRUE(now[0]->isReload());
    // A replacement starts at full health, 100.
    EXPECT_EQ(now[0]->getHealth(), 100.0f);
    m_interceptors->update(cGame::kPlayStep);
    const cVector2 start = now[0]->getPosition();
    // It stays still for 60 steps and starts moving within the next 75, so its reload ends within
    // that span.
    for (int i = 0; i < 60; ++i)
        m_interceptors->update(cGame::kPlayStep);
    EXPECT_EQ(now[0]->getPosition(), start) << "it waits its reload of 2 s";
    EXPECT_FALSE(m_interceptors->hasFreeInterceptor(tower));
    for (int i = 0; i < 75; ++i)
        m_interceptors->update(cGame::kPlayStep);
    EXPECT_NE(now[0]->getPosition(), start);
    EXPECT_TRUE(m_interceptors->hasFreeInterceptor(tower));

    // The tower falls: its interceptors fall with it and none comes back.
    tower->setLevel(1);
    ASSERT_EQ(of(tower).size(), 3u);
    tower->onHit(1000.0f, cVector2(), 0);
    for (const cInterceptor* plane : of(tower))
        EXPECT_EQ(plane->getPendingState(), cInterceptor::kStateFall);
    // Unpaused so that play advances the game; 2400 steps let every plane crash, and the count
    // stays 0 because a dead tower gets no replacements.
    m_game.setPaused(false);
    play(60 * 40);
    EXPECT_TRUE(m_towers->isDeadTower(tower));
    EXPECT_EQ(m_interceptors->getCount(), 0u);
}

TEST_F(Manager, SendingTakesOnePlaneWithoutATargetAndReleasingRecallsEvery)
{
    cControlTower* tower = radar();
    tower->setLevel(1);
    std::vector<cInterceptor*> planes = of(tower);
    ASSERT_EQ(planes.size(), 3u);
    EXPECT_TRUE(m_interceptors->hasFreeInterceptor(tower)) << "a first one, taking off";
    cAircraftBase* x = aircraft(200.0f);
    cAircraftBase* y = aircraft(300.0f);
    m_interceptors->update(cGame::kPlayStep);
    // The pending state takes effect on the next update, which puts plane 0 in battle before the
    // first send.
    planes[0]->setPendingState(cInterceptor::kStateAttack);
    m_interceptors->update(cGame::kPlayStep);
    const bool send = false;
    // With false, one free plane is given the target and x records the tower as its attacker.
    m_interceptors->attackTarget(tower, x, send);
    EXPECT_EQ(planes[0]->getTarget(), nullptr) << "one in battle is not sent";
    EXPECT_EQ(planes[1]->getTarget(), x);
    EXPECT_EQ(planes[1]->getPendingState(), cInterceptor::kStateChase);
    EXPECT_EQ(planes[2]->getTarget(), nullptr) << "one per call";
    EXPECT_EQ(x->getAttacker(), tower);
    EXPECT_EQ(m_interceptors->findAttacker(tower, x), planes[1]);
    m_interceptors->attackTarget(tower, x, send);
    EXPECT_EQ(planes[2]->getTarget(), nullptr) << "an aircraft already attacked takes none";
    m_interceptors->attackTarget(tower, y, send);
    EXPECT_EQ(planes[1]->getTarget(), x) << "a chaser is never taken off its aircraft";
    EXPECT_EQ(planes[2]->getTarget(), y);
    // Plane 2 is released by hand, target and aircraft both, then set to fall, so only its falling
    // keeps it from taking y again.
    planes[2]->setTarget(nullptr);
    m_enemies->setAttackingTower(y, nullptr);
    planes[2]->setPendingState(cInterceptor::kStateFall);
    m_interceptors->update(cGame::kPlayStep);
    m_interceptors->attackTarget(tower, y, send);
    EXPECT_EQ(planes[2]->getTarget(), nullptr) << "nor one that falls";

    // Two chasers of one aircraft (a take-over may leave them so) both come back.
    planes[0]->setTarget(x);
    const bool release = true;
    m_interceptors->attackTarget(tower, x, release);
    for (cInterceptor* plane : {planes[0], planes[1]}) {
        EXPECT_EQ(plane->getTarget(), nullptr);
        EXPECT_EQ(plane->getPendingState(), cInterceptor::kStateReturn);
    }
    // Once every chaser is recalled, x has no attacker left.
    EXPECT_TRUE(x->isFree());
}

TEST_F(Manager, AFallingPlaneRecalledKeepsFallingUntargeted)
{
    cControlTower* tower = radar();
    cInterceptor* plane = of(tower)[0];
    cAircraftBase* x = aircraft();
    const bool send = false;
    m_interceptors->attackTarget(tower, x, send);
    m_interceptors->update(cGame::kPlayStep);
    // The lethal hit lands while the plane chases; one update turns it to falling.
    plane->onHit(1000.0f, cVector2(), 0);
    m_interceptors->update(cGame::kPlayStep);
    ASSERT_EQ(plane->getState(), cInterceptor::kStateFall);
    const bool release = true;
    m_interceptors->attackTarget(tower, x, release);
    EXPECT_EQ(plane->getTarget(), nullptr);
    // Recalling leaves no pending state on a falling plane, so it does not switch to return and
    // keeps falling.
    EXPECT_EQ(plane->getPendingState(), 0);
    EXPECT_TRUE(x->isFree());
}

// Every way a control tower leaves the towers manager takes its interceptors
// at once: no interceptor, no bullet aimed at one and no aircraft keeps it.
TEST_F(Manager, EveryWayATowerGoesTakesItsInterceptorsAlong)
{
    enum class Way { Sale, RuinBuiltOver, LivesOut, MissionEnd };
    for (const Way way : {Way::Sale, Way::RuinBuiltOver, Way::LivesOut, Way::MissionEnd}) {
        SCOPED_TRACE(static_cast<int>(way));
        // LivesOut needs the tower on kExtraPlace, the place destroyTowersAt is given.
        cControlTower* tower = radar(way == Way::LivesOut ? towertest::kExtraPlace : cVector2(300, 300));
        tower->setLevel(1);
        cAircraftBase* x = aircraft();
        const bool send = false;
        m_interceptors->attackTarget(tower, x, send);
        m_interceptors->update(cGame::kPlayStep);
        const cVector2 at = of(tower)[0]->getPosition();
        // A shell aimed at plane 0 tests that bullet targets are cleared too, not only the
        // interceptor list.
        ASSERT_NE(m_bullets->createBullet("shell", cVector2(), at, 1.0f, of(tower)[0]), nullptr);
        switch (way) {
        case Way::Sale:
            m_towers->discardTower(tower);
            break;
        case Way::RuinBuiltOver:
            // Two unpaused steps turn the hit tower into a ruin, which is then discarded as a
            // tower built over would be.
            tower->onHit(1000.0f, cVector2(), 0);
            m_game.setPaused(false);
            play(2);
            ASSERT_TRUE(m_towers->isDeadTower(tower));
            m_towers->discardTower(tower);
            break;
        case Way::LivesOut:
            m_towers->destroyTowersAt({towertest::kExtraPlace});
            break;
        case Way::MissionEnd:
            // Interceptors are cleared before towers, as at mission end.
            m_interceptors->clear();
            m_towers->clear();
            break;
        }
        EXPECT_EQ(m_interceptors->getCount(), 0u);
        for (const auto& bullet : m_bullets->getBullets())
            EXPECT_EQ(bullet->getTarget(), nullptr);
        EXPECT_TRUE(x->isFree());
        // Bullets, enemies and towers are emptied so each way starts from an empty field.
        m_bullets->clear();
        m_enemies->clear();
        m_towers->clear();
    }
}

TEST_F(Manager, TheFlagStandsAtItsOffsetAndAnAircraftLockingOnStartsTheEffect)
{
    cControlTower* tower = radar(cVector2(300, 300));
    ASSERT_NE(tower->getFlag(), nullptr);
    // At (300,300) the flag stands 10 left and 12 up, at (290,288).
    EXPECT_EQ(tower->getFlag()->getPosition(), cVector2(290, 288));
    const int before = effects();
    m_towers->onTowerTargeted(tower);
    // A control tower being targeted starts one effect; the gun tower of kind 2 starts none.
    EXPECT_EQ(effects(), before + 1);
    cTowerBase* gun = add(2, cVector2(500, 500));
    m_towers->onTowerTargeted(gun);
    EXPECT_EQ(effects(), before + 1);
}

} // namespace

namespace {

using namespace interceptortest;

TEST_F(Manager, ALoadRefusedHalfWayLeavesNoInterceptor)
{
    cControlTower* tower = radar();
    tower->setLevel(1);
    // 30 steps put the three planes in flight before saving.
    for (int i = 0; i < 30; ++i)
        m_interceptors->update(cGame::kPlayStep);
    towertest::cBuffer out;
    m_towers->save(&out);
    m_towers->clear();
    ASSERT_EQ(m_interceptors->getCount(), 0u);
    // The last interceptor's record is cut short.
    towertest::cBuffer in(out.bytes.substr(0, out.bytes.size() - 10));
    m_towers->load(&in);
    EXPECT_TRUE(m_towers->hasLoadFailed());
    // The failed load keeps none of the interceptors it had already read.
    EXPECT_EQ(m_interceptors->getCount(), 0u);
    towertest::cBuffer whole(out.bytes);
    m_towers->load(&whole);
    EXPECT_FALSE(m_towers->hasLoadFailed());
    // The whole buffer restores all 3.
    EXPECT_EQ(m_interceptors->getCount(), 3u);
}

// The tower panel with its resurrect button 70 above the tower.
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

// The panel description is added before combat starts, and pointer input is enabled with a fresh
// snapshot, so clicks reach the panel's buttons.
class Revival : public Squadron {
protected:
    void SetUp() override
    {
        Squadron::SetUp();
        m_effects->files.add(cTowerInfo::kFileName, kPanel);
        startCombat();
        m_game.setPaused(false);
        clearPointerCache();
        setPointerInputEnabled(true);
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        // The pointer cache and the shop request are globals, reset here so they do not leak into
        // later tests.
        clearPointerCache();
        g_openShopRequested = false;
        Squadron::TearDown();
    }

    // The position is set only on a press, so a release keeps the last pressed point; each call
    // runs one play step.
    void frame(bool down, cVector2 at = cVector2())
    {
        m_input.down = down;
        if (down)
            m_input.position = at;
        updatePointerSnapshot();
        m_game.playStep(cGame::kPlayStep);
    }

    /** The ruin brought back through its panel's button, with one supply in hand. */
    void resurrect(cTowerBase* tower)
    {
        Engine::cProfile::setInt(getProfileKey(29), 1);
        // The panel is given the tower and drawn, so its buttons are placed before the click.
        m_towers->getTowerInfo().setTower(tower);
        m_towers->getTowerInfo().draw();
        // btnresp has a 40 by 40 rect at offset -20,-90, spanning y -90 to -50 around the tower,
        // so 70 above is its middle; a press and then a release click it.
        frame(true, tower->getPosition() + cVector2(0, -70));
        frame(false);
    }
};

TEST_F(Revival, AControlTowerBroughtBackFliesAsManyInterceptorsAsItsLevelWants)
{
    // Brought back once every interceptor has crashed, or while they still fall.
    for (const bool crashedFirst : {true, false}) {
        SCOPED_TRACE(crashedFirst ? "after the crashes" : "during the fall");
        cControlTower* tower = radar();
        tower->setLevel(1); // planes 3
        ASSERT_EQ(of(tower).size(), 3u);
        tower->onHit(1000.0f, cVector2(), 0);
        // One step applies the lethal hit and leaves the tower a ruin.
        frame(false);
        ASSERT_TRUE(m_towers->isDeadTower(tower));
        if (crashedFirst) {
            // 2400 steps let all three planes crash.
            play(60 * 40);
            ASSERT_EQ(m_interceptors->getCount(), 0u) << "none replaced while it lies in ruins";
        }
        resurrect(tower);
        ASSERT_FALSE(m_towers->isDeadTower(tower));
        EXPECT_FALSE(g_openShopRequested);
        const std::vector<cInterceptor*> back = of(tower);
        ASSERT_EQ(back.size(), 3u);
        if (crashedFirst) {
            // After the crashes a full squadron is rebuilt: the first plane without reload, the
            // other two with it.
            EXPECT_FALSE(back[0]->isReload()) << "the first takes off at once";
            EXPECT_TRUE(back[1]->isReload());
            EXPECT_TRUE(back[2]->isReload());
        }
        // The falling ones crash and are replaced one for one: never more than its planes.
        play(60 * 40);
        const std::vector<cInterceptor*> later = of(tower);
        EXPECT_EQ(later.size(), 3u);
        for (const cInterceptor* plane : later)
            EXPECT_NE(plane->getState(), cInterceptor::kStateFall);
        // Both managers are emptied so the second round starts without towers or planes.
        m_interceptors->clear();
        m_towers->clear();
    }
}

} // namespace
