// Real pixels of the game's own interceptor art on an offscreen GL device: a
// control tower with its flag, an interceptor over its shadow, and one that
// falls, shrunk and trailing smoke. BRAX_DUMP_PIXELS=folder writes each frame
// as raw BGRA for a look.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/towershierarchy.h"
#include "game/battlefield_frame.h"
#include "game/game.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/towers/controltower.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "platform/gpu.h"
#include "ui/emitter.h"
#include "ui/effects_fixture.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

// The offscreen frame is 256 by 128 pixels, so every probed point must land inside it: the plane
// at (180,40), its wing at y 24 and its shadow at (176,74).
constexpr std::uint32_t kW = 256, kH = 128;

// Builds a game whose towers and interceptors managers are real, so that the frames drawn here use
// the game's own interceptor and tower art.
class InterceptorsRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp when the listed descriptions and textures cannot be
        // opened, so no test body runs against a half-built frame.
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/towers.xml", "game/towers_hierarchy.xml", "game/textures/towers.png",
                                             "game/healthbar.xml", "game/textures/battle.png", "game/bullets.xml",
                                             "game/interceptors.xml", "game/textures/interceptors.png"}, kW, kH));
        auto& files = effects->files;
        // Both config files declare world 0 and nothing else, so lookups that read the worlds list
        // find exactly one world.
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0"/></worlds></w>)");
        // The smoke: a still grey square, 16 units wide.
        effects_test::Recipe smoke;
        // A single particle that lives 1000 ticks stays in place for the whole test, so the last
        // frame finds the smoke where it was emitted.
        smoke.burst = 1;
        smoke.lifeTicks = 1000.0f;
        smoke.size = 0.125f;
        // Red, green and blue are equal, and the final check relies on this: it asks for red and
        // green within 25 of each other over the plane.
        smoke.red = 0.5f;
        smoke.green = 0.5f;
        smoke.blue = 0.5f;
        effects->addEffect("particles/smoke.pfx", smoke);
        // Registers the name enemy_smoke against the recipe file, so an effect looked up by that
        // name plays this grey square.
        effects->addList(R"(<effect name="enemy_smoke" filename="particles/smoke.pfx"/>)");
        effects->start();
        effects->useGameState();
        loadTowersHierarchies();
        // The global game pointer is set before the managers are created and is cleared after them
        // in TearDown, which undoes these steps in reverse order.
        g_game = &game;
        interceptors = std::make_unique<cInterceptorsManager>();
        game.m_interceptorsManager = interceptors.get();
        // The towers manager is built with two null arguments; drawing and tower creation here run
        // without them.
        towers = std::make_unique<cTowersManager>(nullptr, nullptr);
        game.m_towersManager = towers.get();
    }
    void TearDown() override
    {
        // Each game pointer is nulled before its manager is destroyed, so the game never holds a
        // dangling manager.
        game.m_towersManager = nullptr;
        towers.reset();
        game.m_interceptorsManager = nullptr;
        interceptors.reset();
        g_game = nullptr;
        g_towersHierarchies.clear();
        forgetWorldList();
        closeFrame();
    }

    // Interceptors are drawn after the towers and their layers, so a plane paints over any tower
    // art beneath it; readFrame then fills pixels for the at() probes.
    void drawFrame(const char* name)
    {
        beginFrame();
        towers->draw();
        towers->drawLayers();
        interceptors->draw();
        readFrame();
        // Each pixel is 4 bytes, so the dump writes pixels.size() * 4 bytes; the temporary stream
        // closes when the statement ends.
        if (const char* folder = std::getenv("BRAX_DUMP_PIXELS"))
            std::ofstream(std::string(folder) + "/" + name + ".bgra", std::ios::binary)
                .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * 4));
    }

    cGame game;
    std::unique_ptr<cInterceptorsManager> interceptors;
    std::unique_ptr<cTowersManager> towers;
};

TEST_F(InterceptorsRender, ATowerWithItsFlagAndAPlaneOverItsShadowThenFallingInSmoke)
{
    // Checks compare against this ground colour: a pixel far from it shows something was drawn
    // there.
    const Rgb grass{0x3C, 0x78, 0x28};
    const cVector2 p(60, 64);
    // The dynamic_cast further down proves that kind 1 from hierarchy 0 builds a control tower,
    // which has a flag.
    cTowerBase* tower = towers->createTower(1, getTowersHierarchy(0)->getTower(1), 0, &p, false);
    towers->addTower(tower);
    const bool reload = false;
    cInterceptor* plane = interceptors->addInterceptor(tower, reload);
    ASSERT_NE(plane, nullptr);
    // One step runs before the position and angle are forced, so the later probes know exactly
    // where the plane is and how it faces.
    plane->update(1.0f / 60.0f);
    plane->setPosition(cVector2(180, 40));
    plane->setAngle(0.0f);
    drawFrame("interceptor");
    const auto* control = dynamic_cast<const cControlTower*>(tower);
    ASSERT_NE(control, nullptr);
    const cVector2 flag = control->getFlag()->getPosition();
    // The probe sits 6 right of and 16 above the flag's position, on the flag cloth.
    EXPECT_GT(at(flag.x + 6, flag.y - 16).distanceTo(grass), 60) << "the flag on its pole, up and left of the tower";
    const Rgb body = at(180, 40);
    EXPECT_GT(body.distanceTo(grass), 40) << "the plane";
    const Rgb wing = at(180, 40 - 16);
    EXPECT_GT(wing.distanceTo(grass), 40) << "its wing";
    // The shadow is probed 4 left of and 34 below the body; a green channel more than 15 below the
    // ground's shows darkening.
    const Rgb shadow = at(180 - 4, 40 + 34);
    EXPECT_LT(shadow.g, grass.g - 15) << "the shadow, darker, below it";

    // Shot down: it falls shrunk, with its smoke.
    plane->onHit(1000.0f, cVector2(), 0);
    plane->update(1.0f / 60.0f);
    for (int i = 0; i < 20; ++i)
        plane->update(1.0f / 60.0f);
    // ASSERT rather than EXPECT, since the emitter is dereferenced further on.
    ASSERT_NE(plane->getSmokeEmitter(), nullptr);
    ASSERT_LT(plane->getDrawScale(), 1.0f);
    drawFrame("falling_plane");
    const cVector2 q = plane->getPosition();
    EXPECT_GT((q - cVector2(180, 40)).length(), 10.0f) << "it fell on from where it was hit";
    EXPECT_GT(at(q.x, q.y).distanceTo(grass), 40) << "the falling plane";
    // The smoke leaves from where the plane is drawn.
    plane->getSmokeEmitter()->update(0.02f);
    drawFrame("falling");
    const Rgb smokeAt = at(q.x, q.y);
    EXPECT_LT(std::abs(smokeAt.r - smokeAt.g), 25) << "grey smoke over the falling plane";
    EXPECT_GT(smokeAt.distanceTo(grass), 60);
}

} // namespace
