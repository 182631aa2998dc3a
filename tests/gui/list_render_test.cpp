// Real pixels of a list from the game's widget atlas: items cut at the
// viewport, the selection image under or over its item, the slider's thumb
// at the scroll, and no scroll controls for items that fit.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/slider.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"
#include "common/source_dir.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kW = 320, kH = 240;
constexpr std::uint32_t kBackground = 0xFF0000FFu;

using testpaths::readSourceFile;

/**
 * A horizontal list at (40, 40) with a viewport of 200 x 60 and items 50
 * apart; below it the track from x 20 to 260 with the thumb centred on
 * y 120, scroll buttons left and right of it, and a green selection image
 * 48 x 56 that frames an item.
 */
std::string listXml(bool selectionBefore)
{
    return std::string(R"(<root><list position="40 40" extents="200 60" item_offset="50" selection_image_before=")") +
           (selectionBefore ? "1" : "0") + R"(">
  <slider><bg texture="gui/widgets.png" rect="224,40,240,16" position="-20 72"/>
    <button position="0 80" length="200"><out texture="gui/widgets.png" rect="224,0,32,32" hotspot="16 16" position="0 80"/></button>
  </slider>
  <left_btn shift="-1" time="0.4" time2="0.1"><button><out texture="gui/widgets.png" rect="256,0,32,32" position="-36 64"/></button></left_btn>
  <right_btn shift="1" time="0.4" time2="0.1"><button><out texture="gui/widgets.png" rect="288,0,32,32" position="224 64"/></button></right_btn>
  <selected_item texture="gui/white.png" rect="0,0,48,56" color="00FF00" position="16 2"/>
</list></root>)";
}

/** An item: a red block 40 x 48 whose base position is (20, 6). */
const char* const kItem = R"(<root><item texture="gui/white.png" rect="0,0,40,48" color="FF0000" position="20 6"/></root>)";

struct Rgb {
    int r, g, b;
};

class ListRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kW, kH);
        ASSERT_NE(device, nullptr);
        setBaseStates(*device);
        world = std::make_unique<effects_test::cEffectsWorld>(device.get(), static_cast<std::int32_t>(kW), static_cast<std::int32_t>(kH));
        world->renderer().applyProjection();
        for (const char* file : {"gui/widgets.png", "gui/white.png"})
            world->files.add(file, readSourceFile(std::string("data/") + file));
        world->start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        creator = std::make_unique<cTestTextureCreator>(*device);
    }
    void TearDown() override
    {
        list.reset();
        creator.reset();
        TexturesRegistry::destroyInstance();
        world.reset();
        device.reset();
    }

    /** A list of `items` red blocks, scrolled to `scroll` with item `selected` selected. */
    void makeList(bool selectionBefore, int items, float scroll, std::int32_t selected)
    {
        const Engine::cXML doc = parseXml(listXml(selectionBefore));
        Engine::iXML* node = nullptr;
        ASSERT_TRUE(doc.getChild("list", node));
        list = std::make_unique<guiList>(1, *node);
        const Engine::cXML item = parseXml(kItem);
        for (int i = 0; i < items; ++i)
            list->addItem(new guiImage(10 + i, &item, "item"));
        list->getSlider().setValue(scroll);
        list->update(0.0f);
        list->setSelectedIndex(selected);
    }

    std::vector<std::uint32_t> frame()
    {
        device->clear(0, nullptr, ClearTarget, kBackground, 0.0f, 0);
        gfxRenderer& r = world->renderer();
        r.beginFrame();
        list->render();
        r.flush();
        std::vector<std::uint32_t> pixels(kW * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        r.endFrame();
        return pixels;
    }

    static Rgb at(const std::vector<std::uint32_t>& f, int x, int y)
    {
        const std::uint32_t p = f[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static bool isBackground(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b > 247; }
    static bool isRed(const Rgb& c) { return c.r > 247 && c.g < 8 && c.b < 8; }
    static bool isGreen(const Rgb& c) { return c.r < 8 && c.g > 247 && c.b < 8; }
    /** The thumb's gold, against the track's dark brown and the background. */
    static bool isGold(const Rgb& c) { return c.r > 180 && c.g > 130 && c.b < 150; }

    std::unique_ptr<iDevice> device;
    std::unique_ptr<effects_test::cEffectsWorld> world;
    std::unique_ptr<cTestTextureCreator> creator;
    std::unique_ptr<guiList> list;
};

TEST_F(ListRender, ItemsAreCutAtTheViewportAndTheSelectionFramesItsItem)
{
    // 20 items: a range of 0 to 16; half way, item 8 sits at the origin minus a pixel.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "selection under the items" : "selection over the items");
        makeList(before, 20, 8.0f, 9);
        ASSERT_EQ(list->getSlider().getMax(), 16.0f);
        const std::vector<std::uint32_t> f = frame();
        // Item 7 spans x 9 to 48 and item 11 x 209 to 248: both are cut at the viewport (40 to 239).
        EXPECT_TRUE(isBackground(at(f, 39, 70)));
        EXPECT_TRUE(isRed(at(f, 40, 70)));
        EXPECT_TRUE(isRed(at(f, 239, 70)));
        EXPECT_TRUE(isBackground(at(f, 240, 70)));
        EXPECT_TRUE(isBackground(at(f, 245, 70)));
        // Item 9 spans (109, 46) to (149, 94); its selection image (105, 42) to (153, 98).
        EXPECT_TRUE(isGreen(at(f, 106, 44)));
        EXPECT_EQ(isRed(at(f, 130, 70)), before);
        EXPECT_EQ(isGreen(at(f, 130, 70)), !before);
        EXPECT_TRUE(isRed(at(f, 160, 70))) << "item 10";
        // The thumb's centre at 8 of 16 along a 200-pixel track: (140, 120).
        EXPECT_TRUE(isGold(at(f, 134, 114)));
        EXPECT_FALSE(isGold(at(f, 44, 120))) << "not where the scroll 0 would put it";
        EXPECT_FALSE(isBackground(at(f, 60, 120))) << "the track";
        EXPECT_FALSE(isBackground(at(f, 20, 120))) << "the left scroll button";
        EXPECT_FALSE(isBackground(at(f, 280, 120))) << "the right scroll button";
    }
}

TEST_F(ListRender, ItemsThatFitDrawNoScrollControls)
{
    makeList(false, 3, 0.0f, -1);
    const std::vector<std::uint32_t> f = frame();
    EXPECT_TRUE(isRed(at(f, 70, 70))) << "item 0";
    EXPECT_TRUE(isBackground(at(f, 106, 44))) << "no selection";
    for (int x : {20, 60, 140, 200, 280})
        EXPECT_TRUE(isBackground(at(f, x, 120))) << x;
}

} // namespace
