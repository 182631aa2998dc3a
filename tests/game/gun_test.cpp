// Tower guns against walkers that stand still: reload and salvos, the head's
// turning, the muzzle flash and the twin barrels, the pause, two guns of one
// tower, and the control tower's sweeping head.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "game/combat_fixture.h"
#include "game/weapons/controltowergun.h"
#include "game/weapons/gunanimated.h"
#include "game/weapons/katysha.h"
#include "gui/countdown.h"
#include "ui/emitter.h"

namespace {

using namespace combattest;

// One play step of the game; the 30 steps counted for a 0.5 s reload below put it at 1/60 s.
constexpr float kGunDt = cGame::kPlayStep;
// Multiplies degrees into radians.
constexpr float kGunDegree = std::numbers::pi_v<float> / 180.0f;

// Places one walker as the target before each test, so every tower in these tests has something to
// aim at from its first step.
class Guns : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        startCombat();
        target = walker(400.0f);
        // A fatal assertion in SetUp ends the test before its body runs if no walker was made.
        ASSERT_NE(target, nullptr);
    }

    /** A tower of the type at the offset from the target, listed live. */
    cTowerBase& towerAt(int type, cVector2 offset) { return *add(type, target->getPosition() + offset); }

    /** The start points of the bullets fired so far. */
    std::vector<cVector2> starts() const
    {
        std::vector<cVector2> points;
        for (const auto& bullet : m_bullets->getBullets())
            points.push_back(bullet->getStartPoint());
        return points;
    }

    /** Steps the tower n times; the steps (counted from `from`) on which bullets left. */
    std::vector<int> run(cTowerBase& tower, int n, int from = 0)
    {
        std::vector<int> shots;
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so each bullet that appears during it adds the step once,
            // and two bullets in one step list it twice.
            const size_t before = m_bullets->getBulletCount();
            tower.update(kGunDt, true);
            for (size_t k = before; k < m_bullets->getBulletCount(); ++k)
                shots.push_back(from + i);
        }
        return shots;
    }

    cEnemyBase* target = nullptr;
};

// Guns of the test's own node, owned by the nest, driven as a tower drives them.
class OwnGun : public Guns {
protected:
    // Builds a gun from the test's own node, owned by a nest set 150 units to the left of the
    // target, placed at that same point and given the attack speed.
    std::unique_ptr<cGun> gun(const std::string& attributes, float attackSpeed = 1.0f)
    {
        const std::string text = "<gun rect=\"0,0,30,10\" bullet_name=\"shell\" " + attributes + "/>";
        // Kept in the fixture rather than in a local, so the node lives until the fixture is torn
        // down; each call replaces the previous node.
        m_gunXml = std::make_unique<Engine::cXML>(text.data(), text.size());
        auto made = std::make_unique<cGun>(*m_gunXml, &towerAt(0, cVector2(-150.0f, 0.0f)));
        made->setAttackSpeed(attackSpeed);
        made->setPosition(target->getPosition() + cVector2(-150.0f, 0.0f));
        return made;
    }
    std::vector<int> run(cGun& made, int n)
    {
        std::vector<int> shots;
        for (int i = 0; i < n; ++i) {
            const size_t before = m_bullets->getBulletCount();
            // The target is set before each update, as a tower would set it; unlike the fixture's
            // other run, a step is listed only once, whatever number of bullets it fired.
            made.setTarget(target);
            made.update(kGunDt);
            if (m_bullets->getBulletCount() > before)
                shots.push_back(i);
        }
        return shots;
    }
    std::unique_ptr<Engine::cXML> m_gunXml;
};

TEST_F(Guns, ADefaultGunFiresOncePerReloadFromTheStepItIsAimed)
{
    // The nest's gun, 150 units behind the walker on its line: aimed from the start, two salvos a second.
    cTowerBase& nest = towerAt(0, cVector2(-150.0f, 0.0f));
    ASSERT_EQ(nest.getGuns().size(), 1u);
    EXPECT_EQ(nest.getGuns()[0]->getReloadTime(), 0.5f);
    // A 0.5 s reload is 30 steps of 1/60 s: shots at steps 0, 30, 60 and 90 in 120 steps, the
    // first with no turning needed since the walker is on the gun's line.
    EXPECT_EQ(run(nest, 120), (std::vector<int>{0, 30, 60, 90}));
    EXPECT_EQ(nest.getGuns()[0]->getTarget(), target);
    const cBulletBase& bullet = *m_bullets->getBullets().front();
    EXPECT_EQ(bullet.getTarget(), target);
    EXPECT_EQ(bullet.getOwner(), &nest);
    // The target point is the walker's current x.
    EXPECT_EQ(bullet.getTargetPoint().x, target->getPosition().x) << "no forestalling: the target itself";
    EXPECT_EQ(bullet.getPower(), 20.0f) << "level 0 of the shell";
}

TEST_F(Guns, ALeadingGunAimsAheadOfItsTargetOnThePath)
{
    cTowerBase& mortar = towerAt(3, cVector2(-150.0f, 0.0f));
    run(mortar, 60);
    ASSERT_FALSE(m_bullets->getBullets().empty());
    const cVector2 lead = target->getPositionAt(40.0f);
    // The lead point must lie clearly ahead, or the equality below could pass with the mortar
    // aiming at the walker itself.
    EXPECT_GT(lead.x, target->getPosition().x + 10.0f);
    EXPECT_EQ(m_bullets->getBullets().front()->getTargetPoint().x, lead.x) << "40 samples further along";
    // The head's aim is the angle from the tower to the lead point, not to the walker.
    EXPECT_FLOAT_EQ(mortar.getGuns()[0]->getAimAngle(), std::atan2(lead.y - mortar.getPosition().y, lead.x - mortar.getPosition().x));
}

TEST_F(OwnGun, ASalvoLeavesAtItsDelayAndTheNextAReloadAfterTheFirst)
{
    // Traced: three bullets 7 steps apart, then the next salvo 61 steps after the first, all six
    // gone by step 80.
    auto salvo = gun(R"(bullet_count_per_time="3,3,3" next_bullet_delay="0.1,0.1,0.1")");
    // 0.1 s and 1 s counted off in steps of 1/60 in single precision end just above 0
    // after 6 and 60 steps: the bullet leaves on the step after.
    EXPECT_EQ(run(*salvo, 80), (std::vector<int>{0, 7, 14, 61, 68, 75}));
    EXPECT_EQ(salvo->getSalvoCounter(), 0u) << "the salvo is over";
}

TEST_F(OwnGun, TheMuzzleAlternatesOnlyWithAFlash)
{
    struct Case {
        const char* attributes;
        bool alternates;
    };
    // With a real fire effect the muzzle alternates; with no fire_name, or a name with no such
    // effect, there is no effect and so no alternation.
    for (const Case c : {Case{R"(position="20,4" fire_name="flash")", true}, Case{R"(position="20,4")", false},
                         Case{R"(position="20,4" fire_name="no_such_effect")", false}}) {
        SCOPED_TRACE(c.attributes);
        m_bullets->clear();
        // Attack speed 6 gives exactly three shots in 30 steps, as asserted below.
        auto made = gun(c.attributes, 6.0f);
        EXPECT_EQ(made->getFireEffect() != nullptr, c.alternates);
        run(*made, 30);
        const std::vector<cVector2> points = starts();
        ASSERT_EQ(points.size(), 3u);
        const float x = made->getPlacement().x + 20.0f;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, x);
            // position puts the muzzle 4 to one side; with a flash the odd-numbered shots leave
            // from its mirror at -4.
            const float side = c.alternates && i % 2 == 1 ? -4.0f : 4.0f;
            EXPECT_FLOAT_EQ(points[i].y, made->getPlacement().y + side) << "shot " << i;
        }
    }
}

TEST_F(Guns, TheFlashWaitsQuietUntilAShotAndStopsWithoutATarget)
{
    cTowerBase& nest = towerAt(0, cVector2(-150.0f, 0.0f));
    cEmitter* flash = nest.getGuns()[0]->getFireEffect();
    ASSERT_NE(flash, nullptr);
    // The flash is held before any shot.
    EXPECT_EQ(flash->getPhase(), cEmitter::kPhaseHeld);
    nest.update(kGunDt, true);
    // A step passed true that fires restarts the flash at phase 0.
    EXPECT_EQ(flash->getPhase(), 0) << "the shot restarted it";
    // A step passed false holds the flash again.
    nest.update(kGunDt, false);
    EXPECT_EQ(flash->getPhase(), cEmitter::kPhaseHeld);
}

TEST_F(OwnGun, WhilePausedTheHeadTurnsButNeitherReloadsNorFires)
{
    auto salvo = gun(R"(bullet_count_per_time="3,3,3" next_bullet_delay="0.1,0.1,0.1")", 2.0f);
    // One step fires the first bullet of a three-bullet salvo, so the counter stands at 1.
    run(*salvo, 1);
    ASSERT_EQ(salvo->getSalvoCounter(), 1u);
    const float reload = salvo->getReloadRemaining();
    // An aim of 1 rad gives the head somewhere to turn while paused.
    salvo->setAimAngle(1.0f);
    state().m_paused = true;
    // The tower gives its guns no target while it may not fire.
    for (int i = 0; i < 10; ++i) {
        // With the target cleared on each step, the salvo counter falls to 0 and no bullet leaves.
        salvo->setTarget(nullptr);
        salvo->update(kGunDt);
    }
    EXPECT_EQ(m_bullets->getBulletCount(), 1u);
    EXPECT_EQ(salvo->getReloadRemaining(), reload);
    EXPECT_EQ(salvo->getSalvoCounter(), 0u) << "the salvo is lost with the target";
    // A rotation past 0.5 rad after ten steps shows the head turned toward the aim of 1 rad even
    // without a target.
    EXPECT_GT(salvo->getRotation(), 0.5f) << "the head kept turning towards the last aim";
    state().m_paused = false;
}

TEST_F(Guns, TheHeadTurnsThreeStepsOfDtAPlayStepAndFiresOnceWithinFiveDegrees)
{
    // The walker lies straight below the nest: a quarter turn away.
    cTowerBase& nest = towerAt(0, cVector2(0.0f, -150.0f));
    const cGun& gun = *nest.getGuns()[0];
    std::vector<float> before;
    int firstShot = -1;
    // Records the rotation before each step and stops at the first step that fires.
    for (int i = 0; i < 60 && firstShot < 0; ++i) {
        before.push_back(gun.getRotation());
        if (!run(nest, 1, i).empty())
            firstShot = i;
    }
    ASSERT_GT(firstShot, 0);
    EXPECT_FLOAT_EQ(gun.getAimAngle(), std::numbers::pi_v<float> / 2.0f);
    // One step turns the head by 3·dt, 0.05 rad at 1/60 s.
    EXPECT_FLOAT_EQ(before[1], 3.0f * kGunDt) << "n = 3 steps of dt for the default 15 degrees";
    // Worked: a quarter turn of about 1.571 rad at 0.05 rad a step comes within 5 degrees (0.087
    // rad) after about 30 steps; every step before the shot still had at least 5 degrees to go,
    // with two steps' turn as slack.
    for (int i = 0; i < firstShot; ++i)
        EXPECT_GE(gun.getAimAngle() - before[static_cast<size_t>(i)], 5.0f * kGunDegree - 2.0f * kGunDt) << "step " << i;
    // The last rotation recorded, taken just before the step of the shot, was already within 5
    // degrees plus the same slack.
    EXPECT_LT(gun.getAimAngle() - before.back(), 5.0f * kGunDegree + 2.0f * kGunDt) << "aimed on the step of the shot";
}

TEST_F(Guns, TwoGunsOfOneTowerTakeTwoTargets)
{
    cTowerBase& twin = towerAt(2, cVector2(-150.0f, 0.0f));
    ASSERT_EQ(twin.getGuns().size(), 2u);
    // One step lets the guns pick targets; the second gun does not share the first one's.
    twin.update(kGunDt, true);
    EXPECT_EQ(twin.getGuns()[0]->getTarget(), target);
    EXPECT_EQ(twin.getGuns()[1]->getTarget(), nullptr) << "the only target is taken";
    // A second walker joins; the first gun keeps its target and the second gun takes the newcomer.
    cEnemyBase* second = walker(300.0f);
    twin.update(kGunDt, true);
    EXPECT_EQ(twin.getGuns()[0]->getTarget(), target) << "the one nearer the base first";
    EXPECT_EQ(twin.getGuns()[1]->getTarget(), second);
}

TEST_F(Guns, GunsByTowerType)
{
    cTowerBase& nest = towerAt(0, cVector2(-150.0f, 0.0f));
    const std::string plainText = R"(<gun rect="0,0,30,10"/>)";
    const std::string rocketText = R"(<gun rect="0,0,30,10" type="katysha"/>)";
    const Engine::cXML plain(plainText.data(), plainText.size());
    const Engine::cXML rocket(rocketText.data(), rocketText.size());
    struct Case {
        std::int32_t type;
        const Engine::iXML* node;
        bool made;
    };
    // Types -1 and 4 make no gun, 0 and 3 make one from the katysha node, and 2 makes one from
    // either node; the cases differ only in type and in the node's type attribute.
    for (const Case c : {Case{-1, &plain, false}, Case{4, &plain, false}, Case{0, &rocket, true}, Case{3, &rocket, true},
                         Case{2, &plain, true}, Case{2, &rocket, true}}) {
        std::unique_ptr<cGun> made(createGun(&nest, c.type, *c.node));
        EXPECT_EQ(made != nullptr, c.made) << "type " << c.type;
    }
    const std::int32_t launcherType = 2;
    // Type 2 with type="katysha" gives a cKatysha.
    std::unique_ptr<cGun> launcher(createGun(&nest, launcherType, rocket));
    EXPECT_NE(dynamic_cast<cKatysha*>(launcher.get()), nullptr);
    const std::int32_t control = 1;
    // Type 1 gives the control tower's sweeping gun, even from a plain node.
    std::unique_ptr<cGun> sweeping(createGun(&nest, control, plain));
    EXPECT_NE(dynamic_cast<cControlTowerGun*>(sweeping.get()), nullptr);
}

TEST_F(Guns, TheControlTowersHeadSweepsNinetyDegreesEachWayInDrawnDirections)
{
    cTowerBase& radar = towerAt(1, cVector2(0.0f, -150.0f));
    auto* gun = dynamic_cast<cControlTowerGun*>(radar.getGuns()[0].get());
    ASSERT_NE(gun, nullptr);
    // The pause is set to show that it does not stop the sweep.
    state().m_paused = true; // it sweeps all the same
    // Starts with the rotation before the first step, so ends[i] and ends[i + 1] bound sweep i.
    std::vector<float> ends{gun->getRotation()};
    std::vector<int> lengths;
    int steps = 0;
    bool phase = gun->isBigSectorPhase();
    // 360 steps are six seconds; each change of isBigSectorPhase marks the end of a sweep.
    for (int i = 0; i < 60 * 6; ++i) {
        gun->update(kGunDt);
        ++steps;
        if (gun->isBigSectorPhase() != phase) {
            phase = gun->isBigSectorPhase();
            ends.push_back(gun->getRotation());
            lengths.push_back(steps);
            steps = 0;
        }
    }
    state().m_paused = false;
    ASSERT_GE(lengths.size(), 5u);
    bool up = false, down = false;
    for (size_t i = 0; i < lengths.size(); ++i) {
        // Each sweep lasts about 60 steps, one second, and covers 90 degrees within 1.5.
        EXPECT_NEAR(lengths[i], 60, 1) << "a second at 90 degrees a second";
        // The sign of each sweep's swing records its direction; both must turn up.
        const float swept = ends[i + 1] - ends[i];
        EXPECT_NEAR(std::fabs(swept), 90.0f * kGunDegree, 1.5f * kGunDegree);
        (swept > 0 ? up : down) = true;
    }
    EXPECT_TRUE(up && down) << "both directions come up in six sweeps with this seed";
}

} // namespace
