// Real pixels of the data set's armed units and aircraft on an offscreen GL
// device: a tank's turret turned at a tower, a fighter over its shadow with
// its propeller spinning at the nose, a shot-down fighter drawn shrunk with
// its guns and propeller carried along, and its smoke shrinking in place; a
// burning unit's fire and smoke on the unit where it has driven to.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/battlefield_frame.h"
#include "game/units_battlefield.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/aircraftbase.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/weapons/cannon.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"
#include "ui/emitter.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

constexpr std::uint32_t kW = 256, kH = 160;

// Two straight roads left to right: the fliers' at y 40, the tanks' at y 120.
const char* const kLevel = R"(<level><mission lives="9"><background><background rect="0,0,256,160"/><pathes>
  <path id="0"><p point="-40,40"/><p point="80,40"/><p point="180,40"/><p point="300,40"/></path>
  <path id="1"><p point="-40,120"/><p point="80,120"/><p point="180,120"/><p point="300,120"/></path>
  </pathes></background></mission></level>)";

class ArmedUnitsRender : public UnitsBattlefield {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDrawables({"game/units/world_0.xml", "game/textures/units_world_0.png",
                                               "game/textures/battle.png", "game/dissolvings.xml"}, kW, kH));
        ASSERT_NO_FATAL_FAILURE(openUnits(kLevel));
        beginFrame();
    }
    void TearDown() override { closeUnits(); }

    Rgb at(float x, float y) const
    {
        const auto px = static_cast<std::size_t>(std::lround(x)), py = static_cast<std::size_t>(std::lround(y));
        const std::uint32_t p = pixels[py * kW + px];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    int offGrass(cVector2 p) const { return at(p.x, p.y).distanceTo(kGrassRgb); }

    /** A unit of the name on the path at the point nearest to x. */
    cEnemyBase* spawnAt(const std::string& name, std::int32_t path, float x)
    {
        cPath* road = world->findPath(path);
        const float y = path == 0 ? 40.0f : 120.0f;
        cEnemyBase* unit = enemies->spawnEnemy(cEnemyManager::getUnitIds().at(name), 0xFFFFFFFFu, path,
                                               static_cast<float>(road->findNearestPoint(x, y)));
        EXPECT_NE(unit, nullptr);
        return unit;
    }
    cAircraftBase* fighterAt(float x)
    {
        auto* plane = dynamic_cast<cAircraftBase*>(spawnAt("fighter", 0, x));
        EXPECT_NE(plane, nullptr);
        if (plane != nullptr)
            plane->update(cGame::kPlayStep); // takes its place on the path
        return plane;
    }

};

TEST_F(ArmedUnitsRender, ATurretTurnedAtATowerAndAFighterOverItsShadowWithItsPropeller)
{
    // The tank drives right; its turret is turned straight up, at a tower there.
    cEnemyBase* tank = spawnAt("light_tank", 1, 190.0f);
    ASSERT_EQ(tank->getCannons().size(), 1u);
    tank->update(cGame::kPlayStep); // the turret takes its place on the hull
    cCannon& turret = *tank->getCannons().front();
    const cVector2 hull = tank->getPosition();
    const cVector2 tower(turret.getWorldPosition().x, 60.0f);
    const cVector2 toTower = tower - turret.getWorldPosition();
    turret.setRotation(std::atan2(toTower.y, toTower.x));
    cAircraftBase* fighter = fighterAt(64.0f);
    ASSERT_EQ(fighter->getState(), cAircraftBase::kStatePath);
    ASSERT_LT(std::fabs(fighter->getAngle()), 0.2f) << "it flies right, along its road";
    enemies->drawBelowBridges();
    enemies->drawAboveBridges();
    readFrame();

    // The barrel reaches past the hull towards the tower, not behind the turret.
    const cVector2 mount = turret.getWorldPosition();
    EXPECT_GT(offGrass(mount + cVector2(0.0f, -21.0f)), 40) << "the barrel, pointing at the tower";
    EXPECT_LT(offGrass(mount + cVector2(0.0f, 21.0f)), 10) << "grass behind the turret";
    EXPECT_LT(offGrass(hull + cVector2(-27.0f, 0.0f)), 10) << "the barrel is not along the hull";

    // The shadow: 40 below the fighter, the grass darkened, not painted over.
    const cVector2 plane = fighter->getPosition();
    const Rgb shadow = at(plane.x - 8.0f, plane.y + 40.0f);
    EXPECT_LT(shadow.g, kGrassRgb.g - 15) << "darker than the grass";
    EXPECT_GT(shadow.g, kGrassRgb.g / 3) << "the grass shows through";
    EXPECT_GT(shadow.g, shadow.r) << "still green: a tint, not a copy";
    // The propeller's hub in front of the nose, where the fuselage ends.
    const cVector2 nose = plane + cVector2(std::cos(fighter->getAngle()), std::sin(fighter->getAngle())) * 24.0f;
    const Rgb hub = at(nose.x, nose.y);
    EXPECT_LT(hub.r + hub.g + hub.b, 3 * 90) << "the dark hub of the spinning part";
}

TEST_F(ArmedUnitsRender, AShotDownFighterIsDrawnShrunkAndWithoutItsShadow)
{
    cAircraftBase* fighter = fighterAt(60.0f);
    cCrashStrike strike;
    strike.m_point = fighter->getPosition() + cVector2(120.0f, 50.0f);
    fighter->setCrashStrike(strike);
    const cVector2 hitNose = fighter->getPosition() + cVector2(24.0f, 0.0f);
    fighter->onHit(1e6f, cVector2(), kHitOrdinary);
    fighter->update(cGame::kPlayStep); // the fall begins
    ASSERT_EQ(fighter->getState(), cAircraftBase::kStateFall);
    fighter->startCrash();
    for (int i = 0; i < 600 && fighter->getFallScale() > 0.7f; ++i)
        ASSERT_EQ(fighter->update(cGame::kPlayStep), cEnemyBase::kKeep);
    ASSERT_LE(fighter->getFallScale(), 0.7f);
    enemies->drawAboveBridges();
    readFrame();

    // Across the wings: the tips (25 out at full size) are grass, the root is drawn.
    const cVector2 plane = fighter->getPosition();
    const cVector2 across(-std::sin(fighter->getAngle()), std::cos(fighter->getAngle()));
    EXPECT_GT(offGrass(plane + across * 8.0f), 40) << "the shrunk wing";
    EXPECT_LT(offGrass(plane + across * 22.0f), 10) << "nothing of the full-size wing";
    EXPECT_LT(offGrass(plane - across * 22.0f), 10) << "nothing of the full-size wing";
    EXPECT_LT(offGrass(plane + cVector2(0.0f, 40.0f)), 10) << "no shadow under a falling aircraft";
    // The propeller falls with it, at its shrunk nose; nothing is left where it was hit.
    const cVector2 heading(std::cos(fighter->getAngle()), std::sin(fighter->getAngle()));
    const Rgb hub = at(plane.x + heading.x * 24.0f * 0.7f, plane.y + heading.y * 24.0f * 0.7f);
    EXPECT_LT(hub.r + hub.g + hub.b, 3 * 90) << "the dark hub at the shrunk nose";
    EXPECT_LT(offGrass(hitNose), 10) << "no propeller left in the air";
    for (const auto& gun : fighter->getCannons())
        EXPECT_NEAR(gun->getRotation(), fighter->getAngle(), 1e-4f) << "fixed guns turn with the falling aircraft";
}

// Units of the data set with the effects manager's world around them; their
// smoke is one still blue square, 32 units wide at full size, their fire one
// still magenta square, 48 units wide, drawn under the smoke.
class UnitEffectsRender : public UnitsBattlefield {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/units/world_0.xml", "game/textures/units_world_0.png",
                                             "game/textures/battle.png", "game/dissolvings.xml"}, kW, kH));
        effects_test::Recipe smoke;
        smoke.burst = 1;
        smoke.lifeTicks = 1000.0f;
        smoke.size = 0.25f;
        smoke.red = 0.0f;
        smoke.green = 0.0f;
        effects->addEffect("particles/smoke.pfx", smoke);
        effects_test::Recipe fire = smoke;
        fire.size = 0.375f;
        fire.red = 1.0f;
        effects->addEffect("particles/flame.pfx", fire);
        effects->addList(R"(<effect name="enemy_smoke" filename="particles/smoke.pfx"/>
            <effect name="enemy_in_fire" filename="particles/flame.pfx"/>)");
        effects->start();
        ASSERT_NO_FATAL_FAILURE(openUnits(kLevel));
    }
    void TearDown() override { closeUnits(); }

    /** The pixels of a colour in the frame: left, top, right and bottom, one past the last. */
    template <typename Match> std::array<int, 4> boxOf(Match match) const
    {
        std::array<int, 4> box{static_cast<int>(kW), static_cast<int>(kH), 0, 0};
        for (int y = 0; y < static_cast<int>(kH); ++y) {
            for (int x = 0; x < static_cast<int>(kW); ++x) {
                if (match(at(static_cast<float>(x), static_cast<float>(y))))
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            }
        }
        return box;
    }
    std::array<int, 4> smokeBox() const
    {
        return boxOf([](const Rgb& c) { return c.b > 220 && c.r < 30 && c.g < 30; });
    }
    std::array<int, 4> fireBox() const
    {
        return boxOf([](const Rgb& c) { return c.r > 220 && c.b > 220 && c.g < 30; });
    }

};

TEST_F(UnitEffectsRender, AFallingAircraftsSmokeShrinksWithItWhereItIs)
{
    cPath* road = world->findPath(0);
    auto* fighter = dynamic_cast<cAircraftBase*>(enemies->spawnEnemy(
        cEnemyManager::getUnitIds().at("fighter"), 0xFFFFFFFFu, 0, static_cast<float>(road->findNearestPoint(60.0f, 40.0f))));
    ASSERT_NE(fighter, nullptr);
    fighter->update(cGame::kPlayStep); // takes its place on the path
    fighter->onHit(fighter->getMaxHealth() * 0.5f, cVector2(), kHitOrdinary);
    ASSERT_NE(fighter->getSmokeEmitter(), nullptr) << "smoking at half its health";
    fighter->getSmokeEmitter()->update(0.02f); // the square is born
    cCrashStrike strike;
    strike.m_point = fighter->getPosition() + cVector2(120.0f, 50.0f);
    fighter->setCrashStrike(strike);
    fighter->onHit(1e6f, cVector2(), kHitOrdinary);
    fighter->update(cGame::kPlayStep);
    ASSERT_EQ(fighter->getState(), cAircraftBase::kStateFall);
    fighter->startCrash();

    // The fall shrinks the aircraft in place here, with nothing else moving.
    std::array<int, 4> boxes[2];
    const float scales[2] = {0.8f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        for (int step = 0; step < 6000 && fighter->getFallScale() > scales[i]; ++step)
            fighter->stepFallScale(cGame::kPlayStep);
        ASSERT_NEAR(fighter->getFallScale(), scales[i], 0.01f);
        beginFrame();
        fighter->draw();
        readFrame();
        boxes[i] = smokeBox();
        const int width = boxes[i][2] - boxes[i][0], height = boxes[i][3] - boxes[i][1];
        EXPECT_NEAR(width, 32.0f * scales[i], 2.0f) << "the smoke at fall scale " << scales[i];
        EXPECT_NEAR(height, 32.0f * scales[i], 2.0f) << "the smoke at fall scale " << scales[i];
        EXPECT_NEAR((boxes[i][0] + boxes[i][2]) * 0.5f, fighter->getPosition().x, 1.5f) << "the smoke on the aircraft";
        EXPECT_NEAR((boxes[i][1] + boxes[i][3]) * 0.5f, fighter->getPosition().y, 1.5f) << "the smoke on the aircraft";
    }
    EXPECT_NEAR(boxes[0][0] + boxes[0][2], boxes[1][0] + boxes[1][2], 2) << "the same centre across";
    EXPECT_NEAR(boxes[0][1] + boxes[0][3], boxes[1][1] + boxes[1][3], 2) << "the same centre down";
}

TEST_F(UnitEffectsRender, ABurningUnitsFireAndSmokeSitOnItWhereItHasMovedTo)
{
    struct Case {
        const char* name;
        std::int32_t path;
        float x, y;
    };
    for (const Case& c : {Case{"fighter", 0, 60.0f, 40.0f}, Case{"light_tank", 1, 150.0f, 120.0f}}) {
        SCOPED_TRACE(c.name);
        cPath* road = world->findPath(c.path);
        cEnemyBase* unit = enemies->spawnEnemy(cEnemyManager::getUnitIds().at(c.name), 0xFFFFFFFFu, c.path,
                                               static_cast<float>(road->findNearestPoint(c.x, c.y)));
        ASSERT_NE(unit, nullptr);
        unit->update(cGame::kPlayStep); // takes its place on the path
        unit->onHit(unit->getMaxHealth() * 0.7f, cVector2(), kHitOrdinary);
        unit->update(cGame::kPlayStep); // 30 % of its health left: it smokes and burns
        ASSERT_NE(unit->getSmokeEmitter(), nullptr);
        ASSERT_NE(unit->getFireEmitter(), nullptr);
        const cVector2 started = unit->getPosition();
        for (int step = 0; step < 30; ++step)
            unit->update(cGame::kPlayStep);
        ASSERT_GT((unit->getPosition() - started).length(), 10.0f) << "driven on since its effects started";
        unit->getSmokeEmitter()->update(0.02f); // the squares are born
        unit->getFireEmitter()->update(0.02f);

        beginFrame();
        unit->draw();
        readFrame();
        const cVector2 p = unit->getPosition();
        for (const auto& [what, box] : {std::pair{"smoke", smokeBox()}, std::pair{"fire", fireBox()}}) {
            ASSERT_LT(box[0], box[2]) << "no " << what << " on screen; the unit is at " << p.x << ", " << p.y;
            EXPECT_NEAR((box[0] + box[2]) * 0.5f, p.x, 1.5f) << what << " centred across on the unit";
            EXPECT_NEAR((box[1] + box[3]) * 0.5f, p.y, 1.5f) << what << " centred down on the unit";
        }
        enemies->clear();
    }
}

} // namespace
