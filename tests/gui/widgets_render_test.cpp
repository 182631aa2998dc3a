// Real pixels: the widget atlas drawn through buttons, check boxes, the
// nine-slice panel and a strip frame, and the sparkle effect over its button,
// on an offscreen GL device with the game's own data files.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "gui/button.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/tiledimage.h"
#include "image.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

// The offscreen device, the effects world and every pixel index below use this size.
constexpr std::uint32_t kWidgetsW = 320, kWidgetsH = 240;
// at() reads this as r = 0, g = 0, b = 255, which isBackground accepts.
constexpr std::uint32_t kWidgetsBackground = 0xFF0000FFu;

using testpaths::readSourceFile;

/** A face of the atlas at (x, y) with a centred white caption. */
std::string button(const char* name, int x, int y, const std::string& extra = "")
{
    // Each face is a 128 x 48 strip of the atlas. For example, face("pressed", 48) takes rect
    // 0,48,128,48, directly below the out face, and places it at (x, y).
    auto face = [&](const char* state, int top) {
        return "<" + std::string(state) + R"( texture="gui/widgets.png" rect="0,)" + std::to_string(top) + R"(,128,48" position=")" +
               std::to_string(x) + " " + std::to_string(y) + "\"/>";
    };
    // The outer element is named by the caller and holds the three faces, then a white caption,
    // then any extra children, such as the particle in the sparkle test.
    return "<" + std::string(name) + "><button>" + face("out", 0) + face("pressed", 48) + face("disabled", 96) + "</button>" +
           R"(<caption font="fonts/sans_20.fnt" texture="fonts/sans_20.png" localized="0" string="OK" color="FFFFFF")"
           R"( position="64 0" size="128 48" align="0" align_vertical="0"/>)" +
           extra + "</" + name + ">";
}

std::string checkBox(const char* name, int x, int state)
{
    // Each group is a 32 x 32 atlas square at (x, 8), with group 0 taken from column 128 and group
    // 1 from column 160. The test expects the box built with state 1 to show the tick.
    auto group = [&](int id, int left) {
        return R"(<group group_id=")" + std::to_string(id) + R"("><out texture="gui/widgets.png" rect=")" + std::to_string(left) +
               R"(,0,32,32" position=")" + std::to_string(x) + " 8\"/></group>";
    };
    return "<" + std::string(name) + R"(><button state=")" + std::to_string(state) + "\">" + group(0, 128) + group(1, 160) +
           "</button></" + name + ">";
}

class WidgetsRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body when no offscreen device can be made.
        device = createOffscreenDevice(kWidgetsW, kWidgetsH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        // The decoder is set before any pfx file loads and is cleared in TearDown after the world
        // is gone.
        PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
        world = std::make_unique<effects_test::cEffectsWorld>(device.get(), static_cast<std::int32_t>(kWidgetsW), static_cast<std::int32_t>(kWidgetsH));
        // The projection is applied so that widget coordinates land on device pixels.
        world->renderer().applyProjection();
        // These are real data files read from the source tree's data folder, so the expected
        // colours come from the atlas itself.
        for (const char* file : {"gui/widgets.png", "fonts/sans_20.fnt", "fonts/sans_20.png", "particles/button_sparkle.pfx",
                                 "particles/particles.xml"})
            world->files.add(file, readSourceFile(std::string("data/") + file));
        world->start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        creator = std::make_unique<cTestTextureCreator>(*device);
    }
    void TearDown() override
    {
        // Widgets are released first, while the texture registry and the world they draw from
        // still exist.
        manager.clear();
        creator.reset();
        TexturesRegistry::destroyInstance();
        world.reset();
        PfxParticles::SetPfxImageDecoder(nullptr);
        device.reset();
    }

    std::vector<std::uint32_t> frame()
    {
        // Each frame starts from the blue background, so uncovered pixels pass isBackground.
        device->clear(0, nullptr, ClearTarget, kWidgetsBackground, 0.0f, 0);
        gfxRenderer& r = world->renderer();
        r.beginFrame();
        manager.render();
        r.flush();
        // Particle quads are flushed separately, after the renderer's own batch.
        world->manager->flushQuads();
        std::vector<std::uint32_t> pixels(kWidgetsW * kWidgetsH);
        // The back buffer is read while the frame is still open, before endFrame.
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kWidgetsW, kWidgetsH), Result::Ok);
        r.endFrame();
        return pixels;
    }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<effects_test::cEffectsWorld> world;
    std::unique_ptr<cTestTextureCreator> creator;
    guiManager manager;
};

struct WidgetRgb {
    int r, g, b;
};

// Pixels are stored row by row, kWidgetsW per row, with red in bits 16 to 23, green in bits 8 to
// 15 and blue in bits 0 to 7.
WidgetRgb at(const std::vector<std::uint32_t>& f, int x, int y)
{
    const std::uint32_t p = f[static_cast<std::size_t>(y) * kWidgetsW + static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Allows a small tolerance around the pure blue background.
bool isBackground(const WidgetRgb& c) { return c.r < 8 && c.g < 8 && c.b > 247; }

/** Pixels of the box whose three channels all pass `level`. */
int brightPixels(const std::vector<std::uint32_t>& f, int left, int top, int right, int bottom, int level)
{
    int n = 0;
    // The box is half-open: it covers left to right - 1 and top to bottom - 1, and a pixel counts
    // only if every channel is strictly above level.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const WidgetRgb c = at(f, x, y);
            n += c.r > level && c.g > level && c.b > level ? 1 : 0;
        }
    return n;
}

TEST_F(WidgetsRender, ButtonsBoxesPanelAndStripFromTheAtlas)
{
    const Engine::cXML doc = parseXml("<root>" + button("out", 8, 8) + button("pressed", 8, 64) + button("disabled", 8, 120) +
                                      checkBox("off", 150, 0) + checkBox("on", 190, 1) +
                                      R"(<panel texture="gui/widgets.png" rect="192,0,30,30" tile_size="10 10" extents="100 50")"
                                      R"( position="150 60"/><strip texture="gui/widgets.png" rect="0,144,32,32" frames="4"/></root>)");
    // Buttons are stacked at y 8, 64 and 120, each 128 x 48; the check boxes sit at x 150 and 190
    // and the strip at x 270, so nothing overlaps.
    manager.addObject(new guiButton(1, &doc, "out"));
    auto* pressed = new guiButton(2, &doc, "pressed");
    pressed->setHover(true);
    // Hover is set first, so the press lands on the button and its pressed face shows.
    pressed->onMouseButton(true);
    manager.addObject(pressed);
    auto* disabled = new guiButton(3, &doc, "disabled");
    disabled->setEnabledFlag(false);
    // The face is switched only by updateImage, after the enabled flag has changed.
    disabled->updateImage();
    manager.addObject(disabled);
    manager.addObject(new guiCheckBox(4, &doc, "off"));
    manager.addObject(new guiCheckBox(5, &doc, "on"));
    Engine::iXML* panelNode = nullptr;
    ASSERT_TRUE(doc.getChild("panel", panelNode));
    manager.addObject(new guiTiledImage(6, *panelNode));
    auto* strip = new guiAnimation(7, &doc, "strip");
    // Frame 2 is chosen directly, so no time has to pass to reach it.
    static_cast<gfxAnimation2*>(strip->getSprite())->setFrame(2);
    strip->setPosition(270, 8);
    manager.addObject(strip);

    const auto f = frame();

    // Faces: the lit out face, the pushed-in pressed face, the grey disabled face.
    const WidgetRgb out = at(f, 20, 18), down = at(f, 20, 76), grey = at(f, 20, 130);
    EXPECT_GT(out.g, 150) << out.r << " " << out.g << " " << out.b;
    EXPECT_GT(out.g, out.r);
    EXPECT_LT(down.g, 120);
    EXPECT_GT(down.g, down.r);
    EXPECT_LT(std::abs(grey.r - grey.g), 12);
    EXPECT_GT(grey.r, 120);
    // Every face carries its caption in the middle.
    for (int top : {8, 64, 120})
        EXPECT_GT(brightPixels(f, 40, top + 10, 96, top + 38, 200), 10) << top;
    EXPECT_EQ(brightPixels(f, 8, 8, 30, 40, 200), 0) << "no caption ink at the face's left end";

    // Check boxes: the tick only on the checked one.
    const WidgetRgb offSpot = at(f, 150 + 19, 8 + 15), onSpot = at(f, 190 + 19, 8 + 15);
    EXPECT_GT(offSpot.r, 190);
    EXPECT_GT(offSpot.g, 180);
    EXPECT_GT(onSpot.g, onSpot.r + 40);

    // The panel covers exactly 150..250 x 60..110, with its rounded corners left open.
    struct Edge {
        int x, y;
        bool covered;
    } edges[] = {{150, 85, true}, {149, 85, false}, {249, 85, true}, {250, 85, false}, {200, 60, true},
                 {200, 59, false}, {200, 109, true}, {200, 110, false}, {150, 60, false}, {249, 109, false}};
    for (const Edge& e : edges)
        EXPECT_EQ(!isBackground(at(f, e.x, e.y)), e.covered) << e.x << "," << e.y;
    const WidgetRgb centre = at(f, 200, 85);
    // The panel's centre must be within 6 of (52, 60, 34) per channel.
    EXPECT_NEAR(centre.r, 52, 6);
    EXPECT_NEAR(centre.g, 60, 6);
    EXPECT_NEAR(centre.b, 34, 6);

    // Strip frame 2: the brightest dot at the bottom of the ring, the dim tail at the top.
    const WidgetRgb head = at(f, 270 + 16, 8 + 26), tail = at(f, 270 + 16, 8 + 5);
    EXPECT_GT(head.r, 200);
    EXPECT_LT(tail.r, head.r - 60);
}

TEST_F(WidgetsRender, TheSparkleShinesOverItsButton)
{
    const Engine::cXML doc = parseXml("<root>" + button("plain", 8, 176) +
                                      button("shiny", 8, 176, R"(<particle name="button_sparkle" delta="64 24"/>)") + "</root>");
    auto* plain = new guiButton(1, &doc, "plain");
    // Both captions are blanked, so the particles are the only difference between the two frames.
    plain->setCaption(L"", 0);
    manager.addObject(plain);
    const auto before = frame();

    manager.clear();
    auto* shiny = new guiButton(2, &doc, "shiny");
    shiny->setCaption(L"", 0);
    ASSERT_NE(shiny->getParticle(), nullptr);
    manager.addObject(shiny);
    for (int i = 0; i < 12; ++i)
        world->manager->update(0.05f);
    ASSERT_GT(shiny->getParticle()->getNumParticles(), 0);
    const auto after = frame();

    int brighter = 0, strayed = 0;
    for (int y = 150; y < static_cast<int>(kWidgetsH); ++y)
        for (int x = 0; x < static_cast<int>(kWidgetsW); ++x) {
            const WidgetRgb a = at(before, x, y), b = at(after, x, y);
            // A pixel counts as changed when red or green rises by more than 24.
            const bool changed = b.r > a.r + 24 || b.g > a.g + 24;
            // The button spans 8..135 x 176..223; this region adds a margin around it (x 0..149, y
            // 166..233) within the scanned rows from y 150 down.
            const bool nearButton = x >= 0 && x < 150 && y >= 166 && y < 234;
            brighter += changed && nearButton ? 1 : 0;
            strayed += changed && !nearButton ? 1 : 0;
        }
    EXPECT_GT(brighter, 10);
    EXPECT_EQ(strayed, 0);
}

} // namespace
