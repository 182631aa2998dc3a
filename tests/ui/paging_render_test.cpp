// Real pixels of a paged slider and a hero slot, drawn from the game's widget
// atlas and the hero slots' own frame layout: eight icons on pages of 3 x 2
// while dragged and once turned to page 1 with its dots, and a slot with its
// rank, hero icon and frame.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "common/fake_input.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "gui/image.h"
#include "platform/gpu.h"
#include "ui/pagedslider.h"
#include "ui/slidepage.h"
#include "ui/towerheroslotbase.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

// The offscreen target is one 320 x 240 screen, the same as the slider's page_width of 320, so one
// page fills the frame.
constexpr std::uint32_t kPagingW = 320, kPagingH = 240;
// Read back through at(), this value gives r 0, g 0, b 255, the pure blue that isBackground
// accepts; at() ignores the top byte.
constexpr std::uint32_t kPagingBackground = 0xFF0000FFu;

using testpaths::readSourceFile;

// Pixel colour without alpha. EXPECT_EQ against kRgb goes through the tolerant operator== below,
// so it is never an exact match.
struct PagingRgb {
    int r, g, b;
    /** Within a step of rounding on every channel. */
    bool operator==(const PagingRgb& o) const { return std::abs(r - o.r) <= 2 && std::abs(g - o.g) <= 2 && std::abs(b - o.b) <= 2; }
};

// Icon i: a 40 x 40 block of its own colour.
const char* const kColours[8] = {"FF0000", "00FF00", "FFFF00", "FF00FF", "00FFFF", "FFFFFF", "FF8000", "808080"};
// The same eight colours as kColours, written as channel values: "FF8000" becomes {255, 128, 0}.
const PagingRgb kRgb[8] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {255, 128, 0}, {128, 128, 128}};

// Pages one screen wide, icons 60 apart from (60, 50); the dots 20 apart on y 200, centred on x 170.
const char* const kSlider = R"(<root><strip icons_scheme="3 2" icons_padding="60 60" icons_delta="60 50" page_width="320"
  slider_speed="4000" slider_threshold="20">
  <page_marker position_y="200" delta="20"><marker texture="gui/widgets.png" rect="128,64,16,16" frames="2" hotspot="8 8"/></page_marker>
</strip></root>)";

// Each test gets its own offscreen device, renderer and drawable resources. TearDown clears every
// global the tests set.
class PagingRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kPagingW, kPagingH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        scope = std::make_unique<cRendererScope>(device.get(), static_cast<std::int32_t>(kPagingW), static_cast<std::int32_t>(kPagingH));
        scope->renderer->applyProjection();
        resources = std::make_unique<cDrawableResources>(*device);
        // The atlas, the white source for the tinted icons and the hero slot layout are read from
        // the source tree's data directory. They are registered under the names the XML refers to.
        for (const char* file : {"gui/widgets.png", "gui/white.png", "game/slots/tower_hero_slot_base.xml"})
            resources->addFile(file, readSourceFile(std::string("data/") + file));
        input = std::make_unique<cFakeInput>();
        // Each test starts with no pointer state left over from an earlier test.
        clearPointerCache();
    }
    void TearDown() override
    {
        clearPointerCache();
        input.reset();
        // The global is cleared before the perks it points to are freed, so it never dangles. The
        // registry and resources go before the renderer scope and the device they were made on.
        g_perks = nullptr;
        perks.reset();
        g_towersHierarchies.clear();
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
        device.reset();
    }

    std::vector<std::uint32_t> frame(const std::function<void()>& draw)
    {
        // Every frame starts from the blue background, so any pixel that isBackground accepts was
        // left undrawn.
        device->clear(0, nullptr, ClearTarget, kPagingBackground, 0.0f, 0);
        gfxRenderer& r = *scope->renderer;
        r.beginFrame();
        draw();
        // The renderer is flushed before the read-back so batched sprites have reached the target.
        // endFrame comes only after the pixels are copied.
        r.flush();
        std::vector<std::uint32_t> pixels(kPagingW * kPagingH);
        // This is EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kPagingW, kPagingH), Result::Ok);
        r.endFrame();
        return pixels;
    }
    void pointer(bool down, float x)
    {
        input->down = down;
        input->position = {x, 120.0f};
        // Publishes the fake input as the snapshot the slider reads in its next update; y 120 is
        // the middle of the screen.
        updatePointerSnapshot();
    }
    static PagingRgb at(const std::vector<std::uint32_t>& f, int x, int y)
    {
        // Pixels are stored row by row: pixel (10, 70) is element 70 x 320 + 10 = 22410. Red,
        // green and blue sit in bits 16, 8 and 0.
        const std::uint32_t p = f[static_cast<std::size_t>(y) * kPagingW + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static bool isBackground(const PagingRgb& c) { return c.r < 8 && c.g < 8 && c.b > 247; }
    /** The current page's gold dot against the dim one. */
    static bool isGold(const PagingRgb& c) { return c.r > 200 && c.g > 150 && c.b < 160; }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cFakeInput> input;
    // Set only by the hero slot test, which also points g_perks at it.
    std::unique_ptr<cPerks> perks;
};

TEST_F(PagingRender, EightIconsPagedThreeByTwo)
{
    std::vector<std::unique_ptr<guiImage>> icons;
    cSlider slider;
    // Icons get ids 1 to 8, and each is the white 40 x 40 rect tinted with its own colour.
    for (int i = 0; i < 8; ++i) {
        const Engine::cXML doc =
            parseXml(std::string(R"(<root><i texture="gui/white.png" rect="0,0,40,40" color=")") + kColours[i] + R"("/></root>)");
        icons.push_back(std::make_unique<guiImage>(i + 1, &doc, "i"));
        slider.addItem(icons.back().get());
    }
    const Engine::cXML doc = parseXml(kSlider);
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(doc.getChild("strip", node));
    // The slider is loaded after the items are added, so it lays out all eight.
    slider.load(*node);
    auto draw = [&] {
        for (const auto& icon : icons)
            icon->render();
        slider.render();
    };

    // Held and dragged 80 pixels to the left.
    for (float x : {200.0f, 200.0f, 120.0f}) {
        // Two frames held at 200 set the press, and the third moves it to 120. That is an 80-pixel
        // drag, well past the threshold of 20.
        pointer(true, x);
        slider.update(0.016f);
    }
    // Traced from the layout: icon 0 at x 60 moves to -20..20 and icon 1 to 40..80, so x 25 falls
    // in the gap. Row 1 starts at y 110. Page 1's icon 6, at 320 + 60 = 380, lands at 300..340.
    const std::vector<std::uint32_t> dragged = frame(draw);
    EXPECT_EQ(at(dragged, 10, 70), kRgb[0]) << "icon 0 cut at the screen's left edge (x -20 to 20)";
    EXPECT_TRUE(isBackground(at(dragged, 25, 70)));
    EXPECT_EQ(at(dragged, 60, 70), kRgb[1]);
    EXPECT_EQ(at(dragged, 60, 130), kRgb[4]) << "second row";
    EXPECT_EQ(at(dragged, 310, 70), kRgb[6]) << "page 1's first icon peeks in";
    // Two dots 20 apart centred on 170 sit at x 160 and 180. Page 0 is still the current page
    // during the drag.
    EXPECT_TRUE(isGold(at(dragged, 160, 200))) << "page 0's dot";
    EXPECT_FALSE(isGold(at(dragged, 180, 200)));
    EXPECT_FALSE(isBackground(at(dragged, 180, 200))) << "page 1's dim dot";

    // Released: the strip glides on to page 1.
    pointer(false, 0.0f);
    // Keeps feeding released frames until update reports the strip at rest, with a cap of 20. At
    // 4000 px/s a 16 ms frame covers 64 px, so the remaining 240 px take only a few frames.
    for (int i = 0; i < 20 && slider.update(0.016f); ++i)
        pointer(false, 0.0f);
    // ASSERT rather than EXPECT, since every pixel check below assumes page 1 is on screen.
    ASSERT_EQ(slider.getSlidePage()->m_currentPage, 1);
    const std::vector<std::uint32_t> turned = frame(draw);
    // After a scroll of 320, icons 6 and 7 sit at x 60..100 and 120..160. Column 2 and row 1 of
    // page 1 stay empty because only eight icons exist.
    EXPECT_EQ(at(turned, 80, 70), kRgb[6]);
    EXPECT_EQ(at(turned, 140, 70), kRgb[7]);
    EXPECT_TRUE(isBackground(at(turned, 200, 70))) << "page 1 holds two icons";
    EXPECT_TRUE(isBackground(at(turned, 80, 130)));
    EXPECT_TRUE(isGold(at(turned, 180, 200)));
    EXPECT_FALSE(isGold(at(turned, 160, 200)));
}

TEST_F(PagingRender, AHeroSlotShowsItsRankItsIconAndItsFrame)
{
    // Tower "a" of world 0 names the icon "medal", which the perk table below defines.
    const Engine::cXML world = parseXml(R"(<world><towers><gun icon_name="root"><a icon_name="medal"/></gun></towers></world>)");
    g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&world);
    perks = std::make_unique<cPerks>();
    const Engine::cXML table = parseXml(R"(<root><worlds><world world_number="0"><perk name="medal">
      <icon_hero texture="gui/widgets.png" rect="208,256,48,48"/>
      <icon_rank_medium texture="gui/widgets.png" rect="368,64,24,24" frames="3"/></perk></world></worlds></root>)");
    perks->load(&table);
    // Set only after load. TearDown resets it to null before freeing the perks.
    g_perks = perks.get();
    const Engine::cXML emptyDoc = parseXml(R"(<root><slot texture="gui/widgets.png" rect="168,64,72,72"/></root>)");
    gfxSprite empty(&emptyDoc, "slot");

    // The hero icon at the slot's position, the rank to its right.
    cTowerHeroSlotBase slot(1, Engine::cVector2(0, 0), Engine::cVector2(60, 0));
    slot.setBackground(&empty);
    // With the slot at (100, 60), the 48 x 48 hero icon covers x 100..148 and y 60..108, and (124,
    // 84) is its centre.
    slot.setPosition(100, 60);
    const std::vector<std::uint32_t> none = frame([&] { slot.render(); });
    EXPECT_FALSE(isBackground(at(none, 110, 125))) << "the empty slot";

    cHeroTowerProperties tower(0, 0.0f, 1, 2);
    tower.m_levels = "0";
    slot.setTower(&tower);
    const std::vector<std::uint32_t> f = frame([&] { slot.render(); });
    // The same pixel turns blue once a tower is set, so the empty-slot sprite is drawn only for an
    // empty slot.
    EXPECT_TRUE(isBackground(at(f, 110, 125))) << "no empty slot under a tower";
    const PagingRgb medal = at(f, 124, 84);
    EXPECT_TRUE(medal.r > 200 && medal.g > 150 && medal.b < 150) << "the hero icon";
    const PagingRgb frameEdge = at(f, 98, 84);
    EXPECT_TRUE(frameEdge.r > 230 && frameEdge.g > 200) << "the frame's light gold, 4 pixels out from the icon";
    // The rank sits 60 px right of the slot, near x 160. The badge pixel is checked by hue alone:
    // green must dominate.
    const PagingRgb badge = at(f, 163, 72);
    EXPECT_TRUE(badge.g > badge.r && badge.g > badge.b) << "the rank badge";
    // Rank 2: three chevrons, the top one's left arm crossing (169, 66).
    EXPECT_TRUE(isGold(at(f, 169, 66)));
}

} // namespace
