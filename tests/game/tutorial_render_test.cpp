// The first-tower lesson's real pixels on an offscreen GL device: the hand
// pointer of our own art over the ghost of the world's first tower, and
// nothing while the player holds the pointer.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/gamestate.h"
#include "game/battlefield_frame.h"
#include "gui/pointer.h"
#include "app/towershierarchy.h"
#include "common/fake_input.h"
#include "game/game.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/drawables_fixture.h"
#include "menus/tutorialpointer.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"
#include "xmldocument.h"

using namespace Platform::gpu;
using Engine::cVector2;

namespace {

using namespace battlefield;

// The frame is 256 by 128, so kTarget is its exact centre, the same point as the lesson's
// default_target.
constexpr std::uint32_t kW = 256, kH = 128;
const cVector2 kTarget(128.0f, 64.0f);

// The game's own pointer, brought to the middle of the frame in one update.
const char* const kLesson = R"(<t><tower_deployment speed="1000" timeout="5" default_target="128,64" slot="0">
  <pointer texture="help/pointer.png" rect="0,0,64,64" hotspot="14,8" frames="4" fps="10" mode="1"/>
</tower_deployment></t>)";

class TutorialRender : public BattlefieldFrame {
protected:
    void SetUp() override
    {
        // Loads the tower, health bar and pointer assets at the frame size;
        // ASSERT_NO_FATAL_FAILURE makes a failure inside the helper end SetUp too.
        ASSERT_NO_FATAL_FAILURE(openEffects({"game/towers.xml", "game/towers_hierarchy.xml", "game/textures/towers.png",
                                             "game/healthbar.xml", "game/textures/battle.png",
                                             "help/pointer.png"}, kW, kH));
        auto& files = effects->files;
        // A one-world config and world list, both holding only world 0, the world the mission
        // below selects.
        files.add("game/game_configs.xml", R"(<c><worlds><world world_number="0"/></worlds></c>)");
        files.add(cWorld::kWorldsFile, R"(<w><worlds><world world_number="0"/></worlds></w>)");
        effects->addList("");
        effects->start();
        effects->useGameState();
        g_gameState->m_currentMission = 0;
        loadTowersHierarchies();
        towers = std::make_unique<cTowersManager>(nullptr, nullptr);
        game.m_towersManager = towers.get();
        g_game = &game;
        // g_appMode is global, so its value is saved here and restored first thing in TearDown.
        mode = g_appMode;
        g_appMode = 3;
        // The lesson reads input through this global; TearDown clears it before the fixture's fake
        // input is destroyed.
        Engine::iInput::s_instance = &input;
        // Clears the pointer cache so pointer state from an earlier test cannot show up in this
        // one.
        clearPointerCache();
        setPointerInputEnabled(true);
    }
    void TearDown() override
    {
        g_appMode = mode;
        clearPointerCache();
        Engine::iInput::s_instance = nullptr;
        step.reset();
        game.m_towersManager = nullptr;
        towers.reset();
        g_game = nullptr;
        g_towersHierarchies.clear();
        forgetWorldList();
        closeFrame();
    }

    // One 0.05 s update; the snapshot is taken after the button state is set, so the step sees
    // this frame's press.
    void frame(bool held = false)
    {
        input.down = held;
        updatePointerSnapshot();
        step->update(0.05f);
    }

    void drawFrame()
    {
        beginFrame();
        step->draw();
        readFrame();
    }
    // Counts pixels whose low 24 bits differ from kGrass, ignoring the top byte; 0 means the frame
    // shows only the background.
    int changedPixels() const
    {
        int count = 0;
        for (const std::uint32_t p : pixels)
            count += (p & 0xFFFFFFu) != (kGrass & 0xFFFFFFu) ? 1 : 0;
        return count;
    }

    cFakeInput input;
    cGame game;
    std::unique_ptr<cTowersManager> towers;
    std::unique_ptr<cTutorialTowerDeployment> step;
    std::int32_t mode = -1;
};

TEST_F(TutorialRender, HandPointerOverTheGhostTowerAndHiddenWhileHeld)
{
    const Engine::cXML document(kLesson, std::char_traits<char>::length(kLesson));
    step = std::make_unique<cTutorialTowerDeployment>(&document);
    // At most 40 updates of 0.05 s, 2 s in all, stopping as soon as the hand arrives (phase 2).
    for (int i = 0; i < 40 && step->getPhase() < 2; ++i)
        frame();
    ASSERT_EQ(step->getPhase(), 2) << "the hand has arrived";
    ASSERT_EQ(step->getPointerPosition(), kTarget);
    ASSERT_NE(step->getGhost(), nullptr);
    drawFrame();
    const Rgb grass{0x3C, 0x78, 0x28};
    // The finger runs down and to the right from its tip at the target.
    const Rgb finger = at(kTarget.x + 6, kTarget.y + 8);
    EXPECT_GT(finger.r, 200);
    EXPECT_GT(finger.g, 200);
    EXPECT_GT(finger.b, 180) << "the white glove's finger";
    // The cuff lies 38 px right of and 37 px below the fingertip; it counts as red when red
    // exceeds green by more than 80.
    const Rgb cuff = at(kTarget.x + 38, kTarget.y + 37);
    EXPECT_GT(cuff.r, cuff.g + 80) << "the red cuff";
    // A point 18 px left of the tip must be more than 60 away from grass, which only the drawn
    // ghost can account for.
    EXPECT_GT(at(kTarget.x - 18, kTarget.y).distanceTo(grass), 60) << "the ghost tower under the hand";

    // One update with the button held, then a draw: every pixel must still match the background.
    frame(true);
    drawFrame();
    EXPECT_EQ(changedPixels(), 0) << "nothing shows while the player holds the pointer";
}

} // namespace
