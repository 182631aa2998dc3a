// Real pixels of the game's own tower art on an offscreen GL device: a
// tower's platform, its head over the platform's centre, its fire once it is
// badly hit and its reload bar; the panel's tower drawn over its neighbour;
// a gun turned towards its target with its muzzle flash, and a bullet.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <numbers>

#include "app/towershierarchy.h"
#include "game/battlefield_frame.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/weapons/gun.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

constexpr std::uint32_t kW = 256, kH = 128;

class TowersRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/towers.xml", "game/towers_hierarchy.xml", "game/textures/towers.png",
                                             "game/healthbar.xml", "game/textures/battle.png", "game/bullets.xml",
                                             "game/textures/bullets.png"}, kW, kH));
        auto& files = effects->files;
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0"/></worlds></w>)");
        // One fire for every stage: a still red square, 24 units wide.
        effects_test::Recipe fire;
        fire.burst = 1;
        fire.lifeTicks = 1000.0f;
        fire.size = 0.1875f;
        fire.green = 0.0f;
        fire.blue = 0.0f;
        effects->addEffect("particles/fire.pfx", fire);
        // The machine-gun flash: a still yellow square, 16 units wide.
        effects_test::Recipe flash;
        flash.burst = 1;
        flash.lifeTicks = 1000.0f;
        flash.size = 0.125f;
        flash.blue = 0.0f;
        effects->addEffect("particles/flash.pfx", flash);
        std::string list = R"(<effect name="muzzle_mg" filename="particles/flash.pfx"/>)";
        for (const char* stage : {"tower_burn_heavy", "tower_burn_medium", "tower_burn_light"})
            list += std::string("<effect name=\"") + stage + "\" filename=\"particles/fire.pfx\"/>";
        effects->addList(list);
        effects->start();
        // The game state reads the game configuration and the world list.
        effects->useGameState();
        loadTowersHierarchies();
        g_game = &game;
        towers = std::make_unique<cTowersManager>(nullptr, nullptr);
    }
    void TearDown() override
    {
        towers.reset();
        g_game = nullptr;
        g_towersHierarchies.clear();
        forgetWorldList();
        closeFrame();
    }

    cTowerBase* add(int type, cVector2 at)
    {
        cTowerBase* tower = towers->createTower(type, getTowersHierarchy(0)->getTower(static_cast<unsigned>(type)), 0, &at, false);
        towers->addTower(tower);
        return tower;
    }

    /** The towers' passes on grass, read back. */
    void drawFrame()
    {
        beginFrame();
        towers->draw();
        towers->drawLayers();
        readFrame();
    }

    cGame game;
    std::unique_ptr<cTowersManager> towers;
};

TEST_F(TowersRender, PlatformHeadFireAndReloadBar)
{
    const Rgb grass{0x3C, 0x78, 0x28};
    const cVector2 p(64, 56);
    cTowerBase* gun = add(2, p); // the field gun: a concrete octagon, an olive cupola, a reload bar
    ASSERT_TRUE(gun->isShowReload());
    drawFrame();
    const Rgb concrete = at(p.x - 20, p.y); // behind the gun, which points right
    EXPECT_GT(concrete.distanceTo(grass), 100) << "the platform";
    EXPECT_LT(std::abs(concrete.r - concrete.g), 20) << "grey concrete";
    const Rgb head = at(p.x - 1, p.y);
    EXPECT_GT(head.g, head.b + 15) << "the olive cupola over the platform's centre";
    const Rgb reload = at(p.x + 2, p.y + 34);
    EXPECT_GT(reload.r, 200);
    EXPECT_GT(reload.r, reload.b + 120) << "the reload bar below the platform, its orange fill full: a new gun is loaded";

    gun->onHit(gun->getFullHealth() * 0.8f, p, kHitOrdinary);
    effects->manager->update(0.02f);
    drawFrame();
    const Rgb fire = at(p.x, p.y);
    EXPECT_GT(fire.r, 200);
    EXPECT_LT(fire.g, 60) << "the fire of a badly hit tower burns over its head";
}

TEST_F(TowersRender, ThePanelsTowerIsDrawnLast)
{
    // A sandbag nest and a concrete gun overlapping between x 150 and 165,
    // their barrels turned away from the overlap (guns lie over every platform).
    cTowerBase* nest = add(0, cVector2(140, 60));
    nest->getGuns()[0]->setRotation(std::numbers::pi_v<float> / 2.0f);
    drawFrame();
    const Rgb nestAlone = at(158, 60);
    add(2, cVector2(180, 60))->getGuns()[0]->setRotation(-std::numbers::pi_v<float> / 2.0f);
    drawFrame();
    const Rgb gunOver = at(158, 60);
    ASSERT_GT(gunOver.distanceTo(nestAlone), 30) << "the later tower covers the earlier";
    towers->getTowerInfo().setTower(nest);
    drawFrame();
    EXPECT_EQ(at(158, 60).distanceTo(nestAlone), 0) << "the selected tower lies on top";
}

TEST_F(TowersRender, AGunTurnedAtItsTargetItsFlashAndABullet)
{
    const cVector2 p(64, 64);
    cTowerBase* nest = add(0, p); // the rifle nest: one machine gun with a flash
    ASSERT_EQ(nest->getGuns().size(), 1u);
    cGun& gun = *nest->getGuns()[0];
    drawFrame();
    const Rgb right = at(p.x + 18, p.y), below = at(p.x, p.y + 18);
    // Turned a quarter towards a target below the tower.
    gun.setRotation(std::numbers::pi_v<float> / 2.0f);
    drawFrame();
    EXPECT_GT(at(p.x + 18, p.y).distanceTo(right), 30) << "the barrel left the right";
    EXPECT_GT(at(p.x, p.y + 18).distanceTo(below), 30) << "and points down";

    cEmitter* flash = gun.getFireEffect();
    ASSERT_NE(flash, nullptr);
    flash->setAngle(gun.getRotation());
    flash->reset();
    flash->update(0.02f);
    drawFrame();
    const Rgb muzzle = at(p.x - gun.getMuzzleOffset().y, p.y + gun.getMuzzleOffset().x);
    EXPECT_GT(muzzle.r, 200);
    EXPECT_GT(muzzle.g, 200);
    EXPECT_LT(muzzle.b, 80) << "the yellow flash at the muzzle, turned with the gun";

    cBulletsManager bullets;
    game.m_bulletsManager = &bullets;
    const cVector2 from(200, 40), to(200, 120);
    ASSERT_NE(bullets.createBullet("mg_round", from, to, nest->getNode(), 0, nullptr), nullptr);
    // The ground bullets' pass alone, on grass.
    beginFrame();
    bullets.drawGroundBullets();
    readFrame();
    EXPECT_GT(at(from.x, from.y).distanceTo(Rgb{0x3C, 0x78, 0x28}), 60) << "the round at its start";
    EXPECT_EQ(at(from.x, to.y).distanceTo(Rgb{0x3C, 0x78, 0x28}), 0) << "nothing yet where it lands";
    game.m_bulletsManager = nullptr;
}

} // namespace

