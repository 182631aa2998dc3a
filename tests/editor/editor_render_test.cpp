// Real pixels of the editor over the first mission of the game's data: the
// tower cells at two zooms, read back at cell centres, and the object
// places and bridges drawn at the camera's zoom.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "editor/bridgeseditormode.h"
#include "editor/editor.h"
#include "editor/objectseditormode.h"
#include "editor/towereditormode.h"
#include "game/game.h"
#include "game/gameconfig.h"
#include "game/panzoom.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "game/world_list.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "image.h"
#include "platform/gpu.h"
#include "profile.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

using testpaths::readSourceFile;

// Holds an image as one 32-bit word per pixel, row-major with width words per row. at() reads y *
// width + x without a bounds check, so callers keep x and y inside. lit() counts pixels whose low
// 24 colour bits are non-zero and ignores the top byte, so on a frame cleared to 0xFF000000 it
// counts the pixels that were drawn in a colour other than black.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    int lit() const
    {
        int count = 0;
        for (std::uint32_t p : pixels)
            count += (p & 0xFFFFFFu) != 0 ? 1 : 0;
        return count;
    }
};

// Reads the file from the source tree and decodes it. On a failed decode it returns a Picture of
// width 0, which SetUp rejects with ASSERT_GT.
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
    // The image's rows lie pitch bytes apart, and pitch can exceed width * 4, so the copy goes row
    // by row and takes width * 4 bytes, 4 per pixel, from each row.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)], image.pixels.data() + y * image.pitch,
                    static_cast<size_t>(image.width) * 4);
    return out;
}

/** A frame's texel whose 5 x 5 neighbours are alike and mostly opaque: filtering leaves it as it is. */
bool steadyTexel(const Picture& strip, int frame, int& tx, int& ty)
{
    // The scan stays 3 texels inside the frame, so the 5 x 5 window, which reaches 2 texels out,
    // only reads columns and rows 1 to 62 of it.
    for (int y = 3; y < 61; ++y)
        for (int x = 3; x < 61; ++x) {
            // Frames lie 66 texels apart in the strip, so frame 2 starts at column 132.
            const std::uint32_t c = strip.at(frame * 66 + x, y);
            // Texels with alpha under 60 are never chosen.
            if ((c >> 24) < 60)
                continue;
            bool alike = true;
            for (int dy = -2; dy <= 2 && alike; ++dy)
                for (int dx = -2; dx <= 2 && alike; ++dx)
                    alike = strip.at(frame * 66 + x + dx, y + dy) == c;
            if (alike) {
                tx = x;
                ty = y;
                return true;
            }
        }
    return false;
}

/** A texel blended over black. */
std::uint32_t overBlack(std::uint32_t texel)
{
    // Each colour channel is scaled by alpha with rounding, (c * a + 127) / 255. For example,
    // channel 200 at alpha 128 gives 25727 / 255 = 100. The alpha of the result is set to 0xFF, to
    // match the opaque black clear in frame().
    const std::uint32_t a = texel >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16})
        out |= ((((texel >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Only the three colour bytes are compared, and each may differ by up to the tolerance. Alpha
    // is ignored.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Sets up a 1024 x 768 offscreen device and renderer, with the game's data files added from data/
// in the source tree. It loads world 0 at level 0 and builds a game with a camera at zoom 1, then
// switches on an editor. The strip is the decoded grid texture, so rendered pixels can be compared
// with source texels.
class EditorFrame : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    void SetUp() override
    {
        device = createOffscreenDevice(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), kWidth, kHeight);
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        // The data files are added to the resources before any world, game or editor is built.
        for (const char* file : {"game/worlds.xml", "game/game_configs.xml", "game/game.xml", "game/levels/world_0.xml",
                                 "game/levels/world_0.png", "game/levels/world_0.mask", "game/units/world_0.xml",
                                 "game/textures/grid.png", "game/textures/props_world_0.png", "game/textures/mission_icons.png",
                                 "game/in_game_menu.xml", "textures/dialog.png", "fonts/sans_20.fnt", "fonts/sans_20.png",
                                 "fonts/sans_bold_32.fnt", "fonts/sans_bold_32.png"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        state = std::make_unique<cGameState>();
        world = std::make_unique<cWorld>();
        ASSERT_TRUE(world->selectWorld(0, false));
        ASSERT_TRUE(world->loadLevel(0));
        game = std::make_unique<cGame>();
        camera = std::make_unique<cPanZoom>(world.get(), 8.0f, 1.0f);
        game->m_world = world.get();
        game->m_panZoom = camera.get();
        // The global game pointer is set before the editor is built. TearDown clears it before the
        // game is destroyed.
        g_game = game.get();
        editor = std::make_unique<cEditor>();
        editor->setActive(true);
        strip = decodePicture("data/game/textures/grid.png");
        ASSERT_GT(strip.width, 0);
    }
    void TearDown() override
    {
        // The editor is destroyed first. The global game pointer and the game's camera pointer are
        // cleared before the game and camera are destroyed, and the device goes last, after
        // everything that draws with it. The units table, the world list and the profile handler
        // are reset so that the next test starts from scratch.
        editor.reset();
        g_game = nullptr;
        if (game)
            game->m_panZoom = nullptr;
        game.reset();
        camera.reset();
        world.reset();
        state.reset();
        cEnemyManager::forgetUnitsTable();
        delete g_gameConfig;
        forgetWorldList();
        Engine::cProfile::setNewProfileHandler(nullptr);
        resources.reset();
        scope.reset();
        device.reset();
    }

    template <class F>
    Picture frame(F&& draw)
    {
        // Each frame starts from opaque black, so lit() and overBlack() compare against a known
        // background.
        device->clear(0, nullptr, ClearTarget, 0xFF000000u, 0.0f, 0);
        scope->renderer->beginFrame();
        draw();
        // The flush sends the batched draws to the target. The read-back happens after it and
        // before endFrame.
        scope->renderer->flush();
        Picture out{kWidth, kHeight, std::vector<std::uint32_t>(static_cast<size_t>(kWidth) * kHeight)};
        EXPECT_EQ(device->readBackBuffer(out.pixels.data(), kWidth, kHeight), Result::Ok);
        scope->renderer->endFrame();
        return out;
    }

    /** Every cell on screen shows its value's frame at that frame's steady texel. */
    void expectCells(float zoom)
    {
        // Each cell's world origin is the grid origin plus 64 per column and per row. It is mapped
        // to the screen, and then the steady texel's centre is added, scaled by the zoom. For
        // example, at zoom 2 with tx 10 the offset is 10.5 * 2 = 21 pixels. Cells that land off
        // screen are skipped, but more than 20 must be checked. Each check allows 3 per channel.
        camera->setZoom(zoom);
        auto& cells = dynamic_cast<cTowerEditorMode&>(*editor->getMode(0));
        ASSERT_GT(cells.getColumns(), 0);
        const Picture shown = frame([&] { cells.draw(); });
        int checked = 0;
        for (int row = 0; row < cells.getRows(); ++row)
            for (int column = 0; column < cells.getColumns(); ++column) {
                // The mask is row-major with getColumns() values per row. Each value is also the
                // index of the frame it shows in the strip.
                const int value = cells.getMask()[static_cast<size_t>(row * cells.getColumns() + column)];
                int tx = 0, ty = 0;
                ASSERT_TRUE(steadyTexel(strip, value, tx, ty)) << "frame " << value;
                Engine::cVector2 at = cells.getGridOrigin() + Engine::cVector2(64.0f * column, 64.0f * row);
                camera->worldToScreen(at);
                const int x = static_cast<int>(at.x + (tx + 0.5f) * zoom), y = static_cast<int>(at.y + (ty + 0.5f) * zoom);
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                EXPECT_TRUE(near(shown.at(x, y), overBlack(strip.at(value * 66 + tx, ty)), 3))
                    << "cell " << column << ", " << row << " value " << value << " at zoom " << zoom;
                ++checked;
            }
        EXPECT_GT(checked, 20);
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cGameState> state;
    std::unique_ptr<cWorld> world;
    std::unique_ptr<cGame> game;
    std::unique_ptr<cPanZoom> camera;
    std::unique_ptr<cEditor> editor;
    Picture strip;
};

TEST_F(EditorFrame, TowerCellsShowTheirValuesAtTwoZooms)
{
    expectCells(1.0f);
    expectCells(2.0f);
}

TEST_F(EditorFrame, ObjectsAndBridgesFollowTheCameraZoom)
{
    // Modes 2 and 4 are taken as the objects and bridges modes. dynamic_cast to a reference throws
    // if they are not.
    auto& objects = dynamic_cast<cObjectsEditorMode&>(*editor->getMode(2));
    auto& bridges = dynamic_cast<cBridgesEditorMode&>(*editor->getMode(4));
    ASSERT_FALSE(objects.getPlaces().empty());
    ASSERT_FALSE(bridges.getBridges().empty());
    // Below zoom 1 the whole level is on screen: halving the zoom leaves a quarter of the area.
    camera->setZoom(0.8f);
    // The "AtOne" counts are taken at zoom 0.8. Going to 0.4 halves the zoom, so the drawn area
    // should be a quarter: for example, 2000 lit pixels at 0.8 should give about 500 at 0.4,
    // within 15%.
    const int objectsAtOne = frame([&] { objects.draw(); }).lit();
    const int bridgesAtOne = frame([&] { bridges.draw(); }).lit();
    camera->setZoom(0.4f);
    const int objectsAtHalf = frame([&] { objects.draw(); }).lit();
    const int bridgesAtHalf = frame([&] { bridges.draw(); }).lit();
    // With more than 400 lit pixels, rounding at the edges cannot dominate the 15% tolerance.
    ASSERT_GT(objectsAtOne, 400);
    ASSERT_GT(bridgesAtOne, 400);
    EXPECT_NEAR(objectsAtHalf * 4.0, objectsAtOne, objectsAtOne * 0.15);
    EXPECT_NEAR(bridgesAtHalf * 4.0, bridgesAtOne, bridgesAtOne * 0.15);
}

// A long status line stays on one line between the mission's top bar (its
// texts end 34 below the top, its buttons take the right 192), the editor's
// buttons at the left edge (140 wide) and the screen's sides.
TEST_F(EditorFrame, TheStatusLineFitsUnderTheTopBar)
{
    ASSERT_NE(editor->getMenu(), nullptr);
    // Object 0 of the menu must be the status text. The cast returns null otherwise, which fails
    // the next assertion.
    auto* status = dynamic_cast<guiText*>(editor->getMenu()->getObject(0));
    ASSERT_NE(status, nullptr);
    status->setText(L"mouse pos.x = 908.799988, pos.y= 714.239990");
    const Picture shown = frame([&] { status->render(); });
    // This finds the bounding box of every non-black pixel. The bounds start inverted, so an empty
    // frame leaves right at -1 and fails the first assertion below.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((shown.at(x, y) & 0xFFFFFFu) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 200) << "the line is drawn";
    EXPECT_GT(top, 34);
    // A bottom edge above 70 keeps the text to a single line under the bar.
    EXPECT_LT(bottom, 70);
    EXPECT_GT(left, 140);
    EXPECT_LT(right, g_screenWidth - 192);
    // The midpoint of the drawn extent must be within 8 pixels of the centre of g_screenWidth.
    EXPECT_NEAR((left + right) / 2, g_screenWidth / 2, 8) << "centred";
}

} // namespace
