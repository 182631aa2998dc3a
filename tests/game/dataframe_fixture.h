#pragma once
// Real pixels of the game's own data at 800 x 600: every file of data/ but
// the sounds in an in-memory data folder, an offscreen GL device, a player
// with a game state on world 0 and the towers tables. Frames are read back
// for the tests to compare.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/gamestate.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "game/units/enemymanager.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu.h"
#include "profile.h"

namespace dataframe {

constexpr std::uint32_t kW = 800, kH = 600;

inline std::filesystem::path dataFolder()
{
    const char* root = std::getenv("BRAX_SOURCE_DIR");
    return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgb {
    int r, g, b;
    int distanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

using Frame = std::vector<std::uint32_t>;

inline Rgb at(const Frame& pixels, int x, int y)
{
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

/** How many pixels of the rectangle differ between two frames by more than a filter's rounding. */
inline int changedIn(const Frame& a, const Frame& b, int x0, int y0, int w, int h)
{
    int changed = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, static_cast<int>(kH)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, static_cast<int>(kW)); ++x)
            changed += at(a, x, y).distanceTo(at(b, x, y)) > 12 ? 1 : 0;
    return changed;
}

/** Writes the frame as a PPM picture to $BRAX_SHOT, for a person to look at. */
inline void saveShot(const Frame& pixels)
{
    const char* out = std::getenv("BRAX_SHOT");
    if (out == nullptr)
        return;
    std::ofstream ppm(out, std::ios::binary);
    ppm << "P6 " << kW << " " << kH << " 255\n";
    for (std::uint32_t p : pixels)
        ppm << static_cast<char>((p >> 16) & 0xFF) << static_cast<char>((p >> 8) & 0xFF) << static_cast<char>(p & 0xFF);
}

class DataFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace Platform::gpu;
        device = createOffscreenDevice(kW, kH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(kW), static_cast<std::int32_t>(kH));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        const std::filesystem::path data = dataFolder();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            if (entry.is_regular_file() && entry.path().extension() != ".wav" && entry.path().extension() != ".ogg")
                resources->addFile(std::filesystem::relative(entry.path(), data).generic_string(), readFile(entry.path()));
        TexturesRegistry::destroyInstance();
        g_rendererReady = true;
        g_loadState = 1;
        profile = std::make_unique<Engine::cProfile>("Player");
        profile->setSaveSuppressed(true);
        state = std::make_unique<cGameState>();
        cEnemyManager::forgetUnitsTable();
        loadTowersHierarchies();
        state->m_currentWorld = 0;
        state->m_currentMission = 0;
    }
    void TearDown() override
    {
        g_towersHierarchies.clear();
        cEnemyManager::forgetUnitsTable();
        state.reset();
        profile.reset();
        Engine::cProfile::clearValues();
        g_loadState = 0;
        g_rendererReady = false;
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** Clears to the colour, runs the drawing and reads the frame back. */
    template <class Draw>
    Frame drawFrame(Draw draw, std::uint32_t clear = 0xFF000000u)
    {
        using namespace Platform::gpu;
        device->clear(0, nullptr, ClearTarget, clear, 0.0f, 0);
        draw();
        Frame pixels(static_cast<std::size_t>(kW) * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }
    /** The same, inside a frame of the renderer. */
    template <class Draw>
    Frame drawInFrame(Draw draw, std::uint32_t clear = 0xFF000000u)
    {
        return drawFrame(
            [&] {
                scope->renderer->beginFrame();
                draw();
                scope->renderer->flush();
                scope->renderer->endFrame();
            },
            clear);
    }

    std::unique_ptr<Platform::gpu::iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<Engine::cProfile> profile;
    std::unique_ptr<cGameState> state;
};

} // namespace dataframe
