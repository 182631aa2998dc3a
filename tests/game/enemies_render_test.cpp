// Real pixels of the game's own unit and battlefield art on an offscreen GL
// device: a unit on the road under a bridge and one on the bridge, in the
// draw passes around the bridge; a fresh wreck beside one half faded; and the
// health bar of a damaged unit.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battlefield_frame.h"
#include "game/units_battlefield.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "platform/gpu.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

constexpr std::uint32_t kW = 256, kH = 160;

// Road 0 runs left to right at y 80 and crosses a bridge from x 68 to 188;
// road 1 runs top to bottom at x 128, under the bridge.
const char* const kLevel = R"(<level><mission lives="9"><background><background rect="0,0,256,160"/><pathes>
  <path id="0"><p point="-40,80"/><p point="80,80"/><p point="180,80"/><p point="300,80"/></path>
  <path id="1"><p point="128,-40"/><p point="128,40"/><p point="128,120"/><p point="128,200"/></path></pathes>
  <bridges><b enter_pos="68,80" exit_pos="188,80"/></bridges></background></mission></level>)";

class EnemiesRender : public UnitsBattlefield {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openDrawables({"game/units/world_0.xml", "game/textures/units_world_0.png",
                                               "game/textures/battle.png", "game/dissolvings.xml", "game/healthbar.xml",
                                               "gui/white.png"}, kW, kH));
        ASSERT_NO_FATAL_FAILURE(openUnits(kLevel));
        beginFrame();
    }
    void TearDown() override { closeUnits(); }

    /** The first unit of the name on the path, moved to the sample and placed there. */
    cEnemyBase* spawnAt(const std::string& name, std::int32_t path, float distance)
    {
        cEnemyBase* unit = enemies->spawnEnemy(cEnemyManager::getUnitIds().at(name), 0xFFFFFFFFu, path, distance);
        EXPECT_NE(unit, nullptr);
        return unit;
    }

};

TEST_F(EnemiesRender, UnitsAroundABridgeWrecksAndAHealthBar)
{
    const Rgb grass{0x3C, 0x78, 0x28};
    const Rgb bridgeColour{255, 255, 255};
    // The tank under the bridge, at the crossing; the other on the bridge, left of it.
    cEnemyBase* under = spawnAt("light_tank", 1, 0.0f);
    const unsigned crossing = world->findPath(1)->findNearestPoint(128.0f, 80.0f);
    under->setPath(world->findPath(1), static_cast<float>(crossing));
    cEnemyBase* over = spawnAt("light_tank", 0, 0.0f);
    over->setPath(world->findPath(0), static_cast<float>(world->findPath(0)->findNearestPoint(92.0f, 80.0f)));
    ASSERT_TRUE(under->isOffBridge());
    ASSERT_FALSE(over->isOffBridge());
    over->onHit(over->getMaxHealth() * 0.5f, cVector2(), kHitOrdinary);
    // Wrecks on the grass: a fresh one, and one half way through its 6 seconds.
    dissolving->add(cVector2(40.0f, 130.0f), 0.0f, "wreck_light_tank");
    dissolving->update(3.0f);
    dissolving->add(cVector2(216.0f, 130.0f), 0.0f, "wreck_light_tank");

    const Engine::cXML bridgeNode = parseXml(R"(<b texture="gui/white.png" rect="0,0,8,8" hotspot="4,4"/>)");
    gfxSprite bridge(bridgeNode);
    dissolving->draw();
    enemies->drawBelowBridges();
    bridge.draw(128.0f, 80.0f, 0.0f, 14.0f, 3.0f); // 112 x 24: over the crossing, the road's width
    enemies->drawAboveBridges();
    enemies->drawHealthBars();
    readFrame();

    EXPECT_EQ(at(128, 80).distanceTo(bridgeColour), 0) << "the bridge covers the tank below it";
    EXPECT_GT(at(128, 95).distanceTo(grass), 30) << "below the bridge's edge the lower tank shows";
    const cVector2 hull = over->getPosition();
    EXPECT_GT(at(hull.x, hull.y).distanceTo(bridgeColour), 60) << "the tank on the bridge is drawn over it";

    // The fresh wreck's dark centre, and the faded one's closer to the grass.
    const int fresh = at(216, 130).distanceTo(grass), faded = at(40, 130).distanceTo(grass);
    EXPECT_GT(fresh, 60);
    EXPECT_GT(faded, 10);
    EXPECT_LT(faded, fresh * 3 / 4);

    // The bar above the damaged tank: its left half filled red, its right half the dark back.
    const cVector2 bar = hull + over->getHealthBarOffset();
    const Rgb filled = at(bar.x - 7.0f, bar.y + 3.0f), empty = at(bar.x + 7.0f, bar.y + 3.0f);
    EXPECT_GT(filled.r, 150);
    EXPECT_LT(filled.g, 110);
    EXPECT_LT(empty.r + empty.g + empty.b, 150);
}

} // namespace
