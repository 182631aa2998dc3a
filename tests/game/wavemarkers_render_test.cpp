// Real pixels of the wave entry markers over the first mission of the game's
// data: the preview row of the next wave's kinds at the top, and at the
// first road's entry its icon beside the lit arrow.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "game/entrypointmarker.h"
#include "game/gameconfig.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/units/enemymanager.h"
#include "game/wavemarkers.h"
#include "game/world.h"
#include "game/world_list.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

// Size of the offscreen target; the same numbers go into g_screenWidth and g_screenHeight, so the
// game lays out in the pixels that are read back.
constexpr int kWidth = 1024, kHeight = 768;

using testpaths::readSourceFile;

struct Rgb {
    int r, g, b;
};

// Loads the first world of the game's data, with its level, textures and marker data, from the
// source tree into drawable resources, and draws on an offscreen device.
class MarkersFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), kWidth, kHeight);
        scope->renderer->applyProjection();
        g_screenWidth = kWidth;
        g_screenHeight = kHeight;
        resources = std::make_unique<cDrawableResources>(*device);
        // Each file is read from the data folder and registered under its path without the data/
        // prefix.
        for (const char* file : {"game/worlds.xml", "game/game_configs.xml", "game/levels/world_0.xml", "game/levels/world_0.png",
                                 "game/levels/world_0.mask", "game/units/world_0.xml", "game/textures/grid.png",
                                 "game/textures/props_world_0.png", "game/textures/mission_icons.png", "game/main_wave_marker.xml",
                                 "game/textures/wave_markers.png"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        // The config is not kept here; TearDown deletes it through g_gameConfig.
        new cGameConfig(nullptr);
        cWorld::loadWorldList();
        state = std::make_unique<cGameState>();
        state->m_currentWorld = 0;
        world = std::make_unique<cWorld>();
        // World 0 and its first level must load before the camera and the markers are built on
        // them.
        ASSERT_TRUE(world->selectWorld(0, false));
        ASSERT_TRUE(world->loadLevel(0));
        camera = std::make_unique<cPanZoom>(world.get(), 1.5f, 0.75f);
        camera->reset();
    }
    void TearDown() override
    {
        // Released in reverse order of creation, markers first since they were built on the world
        // and camera; the units table, config and world list are global and cleared by hand.
        markers.reset();
        camera.reset();
        world.reset();
        state.reset();
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
        forgetWorldList();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** The ground, then (when asked) the markers, read back. */
    std::vector<std::uint32_t> frame(bool withMarkers)
    {
        // Cleared to opaque black each time, so the two frames differ only in what is drawn.
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope->renderer->beginFrame();
        // The ground alone, so frame(false) and frame(true) differ only where markers cover it.
        world->getBackground()->drawSelf();
        if (withMarkers)
            markers->render();
        // Flushing sends the batched quads to the device before the read-back.
        scope->renderer->flush();
        std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kWidth, kHeight), Result::Ok);
        scope->renderer->endFrame();
        return pixels;
    }
    static Rgb at(const std::vector<std::uint32_t>& pixels, float x, float y)
    {
        // Coordinates are truncated to whole pixels in rows of kWidth; the pixel is read as
        // 0xAARRGGBB, red in bits 16 to 23, and alpha is ignored.
        const std::uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cWorld> world;
    std::unique_ptr<cPanZoom> camera;
    std::unique_ptr<cWaveMarkers> markers;
};

// True when every channel differs by at most the tolerance; 0 asks for an exact match.
bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace

TEST_F(MarkersFrame, ThePreviewRowAndTheEntryMarkerShow)
{
    // Markers draw only at the smallest zoom, so the reset camera must be there.
    ASSERT_EQ(camera->getZoom(), camera->getSmallestZoom());
    markers = std::make_unique<cWaveMarkers>(world.get(), camera.get());
    ASSERT_NE(markers->getWorldNode(), nullptr);
    world->startWave(0);
    markers->prepareWave();
    // The delay, the first row, the flight, then the arrow's rise to full light.
    for (int i = 0; i < 60 * 6 && (markers->getEntryPointMarkers().empty() || markers->getEntryPointMarkers()[0]->getBlinkAlpha() < 0.95f); ++i)
        markers->update(1.0f / 60.0f);
    ASSERT_FALSE(markers->getEntryPointMarkers().empty());
    const cEntryPointMarkerExt& entry = *markers->getEntryPointMarkers()[0];
    ASSERT_FALSE(entry.getIcons().empty());
    ASSERT_NE(entry.getArrow(), nullptr);
    ASSERT_FALSE(markers->getPreviewRow().empty()) << "wave 1 has units to preview";

    // Two renders of the same state, without and with markers, for pixel-by-pixel comparison.
    const std::vector<std::uint32_t> ground = frame(false);
    const std::vector<std::uint32_t> shown = frame(true);
    const Rgb ring{0xd8, 0xc8, 0x90};
    for (const auto& icon : markers->getPreviewRow()) {
        const Engine::cVector2 p = icon->getPosition();
        // Preview positions are sampled directly as screen pixels; 21 px right of an icon's centre
        // should fall on the badge ring, within 40 per channel.
        EXPECT_TRUE(near(at(shown, p.x + 21.0f, p.y), ring, 40)) << "the badge's ring at " << p.x << ", " << p.y;
        EXPECT_FALSE(near(at(shown, p.x, p.y), at(ground, p.x, p.y), 20)) << "the badge covers the ground";
    }
    Engine::cVector2 icon = entry.getIcons()[0]->getPosition();
    // Entry icons and the arrow sit in world coordinates and are mapped through the camera before
    // sampling.
    camera->worldToScreen(icon);
    EXPECT_FALSE(near(at(shown, icon.x, icon.y), at(ground, icon.x, icon.y), 20)) << "the icon at the road's entry";
    Engine::cVector2 arrow = entry.getArrow()->getPosition();
    camera->worldToScreen(arrow);
    const Rgb lit = at(shown, arrow.x, arrow.y);
    // Gold here means red above 180, green above 140 and blue below 120.
    EXPECT_TRUE(lit.r > 180 && lit.g > 140 && lit.b < 120) << "the arrow's gold: " << lit.r << " " << lit.g << " " << lit.b;
    // A point away from all markers must match the ground exactly.
    EXPECT_TRUE(near(at(shown, 700, 500), at(ground, 700, 500), 0)) << "the rest of the field as it was";
}
