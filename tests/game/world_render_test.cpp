// Real pixels of the first mission of the game's data: the ground, the
// path points, the bridge, the placed objects and the grid cells, first
// while nothing is placed and then while a heavy tower is placed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameconfig.h"
#include "game/missionmanager.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "game/world.h"
#include "game/world_list.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "image.h"
#include "platform/gpu.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

using testpaths::readSourceFile;

// Channels are held as plain ints so that differences and sums never wrap; `near` and
// `withinNeighbours` compare only red, green and blue and ignore alpha.
struct Argb {
    int a, r, g, b;
};

/** A frame read back, or a decoded picture: 32-bit ARGB pixels row by row. */
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // Pixels are row-major with `width` as the stride and no bounds check; the top byte is alpha,
    // then red, green and blue, so 0x80FF2010 gives a=128, r=255, g=32, b=16.
    Argb at(int x, int y) const
    {
        const std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
};

// A file that fails to decode yields an empty picture of width 0, which the callers catch with
// their width asserts before reading any pixel.
Picture decodePicture(const std::string& relative)
{
    const std::string bytes = readSourceFile(relative);
    Engine::cImage image;
    Picture out;
    if (!Engine::decodeTextureImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image))
        return out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Rows are copied one at a time because the decoded image advances by `pitch` bytes per row,
    // which may exceed width * 4; copying only width * 4 bytes per row drops any padding.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)], image.pixels.data() + y * image.pitch,
                    static_cast<size_t>(image.width) * 4);
    return out;
}

/** Whether a pixel lies within the range of the picture's 3 x 3 texels around it: the renderer's filter mixes neighbours. */
bool withinNeighbours(const Argb& shown, const Picture& picture, int x, int y, int tolerance)
{
    // Low starts at the highest value and high at the lowest, so the first texel read sets both
    // bounds.
    Argb low{0, 255, 255, 255}, high{0, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Clamping repeats the edge texels, so a pixel on the picture's border is judged
            // against its nearest texels only.
            const Argb t = picture.at(std::clamp(x + dx, 0, picture.width - 1), std::clamp(y + dy, 0, picture.height - 1));
            low = {0, std::min(low.r, t.r), std::min(low.g, t.g), std::min(low.b, t.b)};
            high = {0, std::max(high.r, t.r), std::max(high.g, t.g), std::max(high.b, t.b)};
        }
    // The tolerance widens the range on both sides: neighbours with red from 10 to 40 and a
    // tolerance of 2 accept any shown red from 8 to 42.
    const auto in = [&](int v, int lo, int hi) { return v >= lo - tolerance && v <= hi + tolerance; };
    return in(shown.r, low.r, high.r) && in(shown.g, low.g, high.g) && in(shown.b, low.b, high.b);
}

// Colour channels only: two pixels that differ in alpha alone still count as near.
bool near(const Argb& a, const Argb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/** A texel blended over what lies below it. */
Argb over(const Argb& below, const Argb& texel)
{
    // Standard alpha blending over a layer that is taken as opaque: under 100, top 200 and alpha
    // 128 give 100 + 100 * 128 / 255 = 150.2, rounded to 150.
    const auto mix = [&](int under, int top) { return static_cast<int>(std::lround(under + (top - under) * texel.a / 255.0)); };
    return {255, mix(below.r, texel.r), mix(below.g, texel.g), mix(below.b, texel.b)};
}

class WorldFrame : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    void SetUp() override
    {
        // A real offscreen device, so frames hold real pixels; a failed assert in SetUp skips the
        // test body.
        device = createOffscreenDevice(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), kWidth, kHeight);
        // The projection is applied once here, before any frame is drawn.
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        // Each file the world reads is copied from the source tree's data folder into the drawable
        // resources under the same name it is asked for by.
        for (const char* file : {"game/worlds.xml", "game/game_configs.xml", "game/game.xml", "game/levels/world_0.xml",
                                 "game/levels/world_0.png", "game/levels/world_0.mask", "game/units/world_0.xml",
                                 "game/textures/grid.png", "game/textures/props_world_0.png", "game/textures/mission_icons.png"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        // The configuration is not kept here; TearDown frees it through `g_gameConfig`.
        new cGameConfig(nullptr);
        // The world list is read after the configuration and before the world is made, the same
        // order the file fixture's `start` keeps.
        cWorld::loadWorldList();
        world = std::make_unique<cWorld>();
        ASSERT_TRUE(world->selectWorld(0, false));
        ASSERT_TRUE(world->loadLevel(0));
        cells = decodePicture("data/game/textures/grid.png");
        ASSERT_GT(cells.width, 0);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the world goes first while its resources
        // still exist, then the global tables are reset so the next test reads its own, and the
        // device goes last, after the renderer that uses it.
        world.reset();
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
        forgetWorldList();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** Draws a frame on black and reads it back. */
    template <class F>
    Picture frame(F&& draw)
    {
        // Each frame starts from opaque black, so a pixel left undrawn reads as black.
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope->renderer->beginFrame();
        draw();
        // The renderer is flushed before the read-back so that queued quads reach the device; the
        // frame ends only after the pixels are read.
        scope->renderer->flush();
        Picture out{kWidth, kHeight, std::vector<std::uint32_t>(static_cast<size_t>(kWidth) * kHeight)};
        EXPECT_EQ(device->readBackBuffer(out.pixels.data(), kWidth, kHeight), Result::Ok);
        scope->renderer->endFrame();
        return out;
    }

    /** The ground, the objects and the bridges: what the cells are drawn over. */
    void drawUnderCells()
    {
        // The same draw calls as the `layers` lambda without the two cell layers, so a cell's
        // expected colour is the blend of its texel over this frame.
        world->drawBackground();
        world->getMissionManager()->draw();
        for (const auto& bridge : world->getBridges())
            bridge->drawSelf();
    }

    /**
     * Whether every cell of the value shows the frame over the picture
     * below, at a texel whose neighbours all look alike (so that the filter
     * leaves it as it is): a corner of the brackets, or the middle of the fill.
     */
    void expectCells(const Picture& below, const Picture& shown, std::uint8_t value, int frame, int tx, int ty)
    {
        // Frames sit in 66-pixel slots of the strip, so frame 3 at texel (3, 3) is read at x = 3 *
        // 66 + 3 = 201.
        const Argb texel = cells.at(frame * 66 + tx, ty);
        // An alpha of more than 30 makes the frame clearly change the pixel, so a missing cell
        // cannot pass by looking like the ground.
        ASSERT_GT(texel.a, 30) << "frame " << frame << " shows at that texel";
        int checked = 0;
        for (int row = 0; row < world->getRows(); ++row)
            for (int column = 0; column < world->getColumns(); ++column) {
                // The mask holds one byte per cell, row-major, with `getColumns()` as the stride.
                if (world->getMask()[static_cast<size_t>(row * world->getColumns() + column)] != value)
                    continue;
                // Cells are 64 pixels on screen from the frame's corner: column 2, row 1 at texel
                // (3, 3) is pixel (131, 67).
                const int x = column * 64 + tx, y = row * 64 + ty;
                const Argb expected = over(below.at(x, y), texel);
                EXPECT_TRUE(near(shown.at(x, y), expected, 3))
                    << "cell " << column << ", " << row << " (value " << int(value) << "): " << shown.at(x, y).r << " "
                    << shown.at(x, y).g << " " << shown.at(x, y).b << " for " << expected.r << " " << expected.g << " " << expected.b;
                ++checked;
            }
        // At least six matching cells are needed, so a value missing from the mask cannot pass
        // with no checks made.
        EXPECT_GT(checked, 5) << "value " << int(value);
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cWorld> world;
    Picture cells;
};

TEST_F(WorldFrame, TheFirstMissionDrawsItsGroundObjectsAndCells)
{
    // The ground picture must be exactly as wide as the frame so that frame pixels map one to one
    // onto its texels.
    const Picture ground = decodePicture("data/game/levels/world_0.png");
    ASSERT_EQ(ground.width, kWidth);
    const Picture background = frame([&] { world->getBackground()->drawSelf(); });
    // The sample steps of 101 and 97 spread the checks over the whole frame with a tolerance of 2
    // per channel.
    for (int y = 5; y < kHeight; y += 97)
        for (int x = 3; x < kWidth; x += 101)
            EXPECT_TRUE(withinNeighbours(background.at(x, y), ground, x, y, 2)) << "the ground at " << x << ", " << y;

    // This frame adds the path points to the bare ground, and the checks below compare the two.
    const Picture paths = frame([&] { world->drawBackground(); });
    int darker = 0, samples = 0;
    for (const cPath* path : world->getPaths())
        for (unsigned i = 0; i < path->getPointCount(); i += 40) {
            Engine::cVector2 at;
            path->getPoint(i, at);
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            // Points outside the frame are skipped and not counted as samples.
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                continue;
            ++samples;
            // Darkening is judged on the sum of red and green only.
            darker += paths.at(x, y).r + paths.at(x, y).g < background.at(x, y).r + background.at(x, y).g ? 1 : 0;
        }
    EXPECT_GT(samples, 20);
    // Every sampled point must darken the road, not most of them.
    EXPECT_EQ(darker, samples) << "the path points darken the road";

    const Picture under = frame([&] { drawUnderCells(); });
    ASSERT_EQ(world->getBridges().size(), 1u);
    const Engine::cVector2 bridge = world->getBridges().front()->getPosition();
    // The pixel 40 to the right of the bridge's position must differ by more than 6 in some
    // channel from the frame drawn without the bridge.
    EXPECT_FALSE(near(under.at(static_cast<int>(bridge.x) + 40, static_cast<int>(bridge.y)),
                      paths.at(static_cast<int>(bridge.x) + 40, static_cast<int>(bridge.y)), 6))
        << "the bridge lies over the road";
    int shownObjects = 0, inside = 0;
    for (const cMissionManager::sPlacement& placement : world->getMissionManager()->getPlacements()) {
        const int x = static_cast<int>(placement.m_x), y = static_cast<int>(placement.m_y);
        // Placements within 8 pixels of the frame's edge are skipped.
        if (x < 8 || y < 8 || x >= kWidth - 8 || y >= kHeight - 8)
            continue;
        ++inside;
        shownObjects += near(under.at(x, y), paths.at(x, y), 6) ? 0 : 1;
    }
    EXPECT_GT(inside, 20);
    // More than three quarters of the inside placements must show: with 24 inside, at least 19
    // must change their pixel.
    EXPECT_GT(shownObjects, inside * 3 / 4) << "the placed objects show";

    // Both layer calls run, the first and then the second, over the full background.
    const auto layers = [&] {
        world->drawBackground();
        world->drawLayer(true);
        world->drawLayer(false);
    };
    const Picture idle = frame(layers);
    // While nothing is placed, value 1 cells show frame 3 and value 2 cells frame 4, checked at
    // the corner texel (3, 3).
    expectCells(under, idle, 1, 3, 3, 3);
    expectCells(under, idle, 2, 4, 3, 3);
    int bare = 0;
    for (int row = 0; row < world->getRows(); ++row)
        for (int column = 0; column < world->getColumns(); ++column)
            if (world->getMask()[static_cast<size_t>(row * world->getColumns() + column)] == 0) {
                // The centre of each value 0 cell must stay within 2 of the frame drawn without
                // cells.
                EXPECT_TRUE(near(idle.at(column * 64 + 32, row * 64 + 32), under.at(column * 64 + 32, row * 64 + 32), 2));
                ++bare;
            }
    EXPECT_GT(bare, 5) << "closed cells stay bare while nothing is placed";

    // While type 2 is placed, every value shows a frame, checked at the cell's middle (32, 32):
    // values 0 and 1 show frame 0 and value 2 frame 2.
    world->m_placementType = 2;
    const Picture placing = frame(layers);
    expectCells(under, placing, 0, 0, 32, 32);
    expectCells(under, placing, 1, 0, 32, 32);
    expectCells(under, placing, 2, 2, 32, 32);
}

} // namespace
