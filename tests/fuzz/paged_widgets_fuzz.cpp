// Progress bars, the progress button, the drag-direction tracker, animated
// texts, page markers, paged sliders, slide controls and hero slots from
// outside XML. The same text is also the hero slots' layout file. Every
// element is read as each of them and then run through a few frames of a
// pointer dragging across it, and drawn on a recording device. The texture
// "t.raw" and the font "a.fnt" exist; other names are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/herotowerproperties.h"
#include "app/perks.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "app/towershierarchy.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "gui/draganddropbase.h"
#include "gui/image.h"
#include "gui/progressbase.h"
#include "gui/progressbutton.h"
#include "platform/gpu_recording.h"
#include "ui/animatedtext.h"
#include "ui/pagedslider.h"
#include "ui/pagemarker.h"
#include "ui/slidecontrols.h"
#include "ui/towerheroslotbase.h"
#include "xmldocument.h"

namespace {

constexpr float kDt = 0.1f;

/** Pointer frames: a press, a drag far to the left and down, a release, a few idle frames. */
struct cPointerFrame {
    bool down;
    float x, y;
};
// Nine frames in all. The fourth drags to (-900, 900), far outside the 320 by 240 device, and the
// seventh is a one-frame tap at (10, 10).
constexpr cPointerFrame kFrames[] = {{true, 400, 300}, {true, 400, 300}, {true, 250, 340}, {true, -900, 900}, {false, 0, 0},
                                     {false, 0, 0},    {true, 10, 10},   {false, 0, 0},    {false, 0, 0}};

// Flushing draws what was queued while its textures still exist.
void endFrame() { gfxRenderer::getInstance()->flush(); }

std::string fontBytes()
{
    // One range from space to tilde covers 95 characters (126 - 32 + 1), so there is one glyph for
    // each, all with the same metrics. The encoded bytes become "a.fnt".
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

template <class F>
void runFrames(cFakeInput& input, F&& step)
{
    for (const cPointerFrame& f : kFrames) {
        input.down = f.down;
        input.position = {f.x, f.y};
        // The snapshot is refreshed before the step, so the widget sees this frame's pointer
        // state.
        updatePointerSnapshot();
        step();
        endFrame();
    }
    // Clearing the cache at the end means the next widget does not start with this one's pointer
    // state.
    clearPointerCache();
}

void runProgress(const Engine::iXML& node, const Engine::iXML& parent, const std::string& name, cFakeInput& input)
{
    cAnimatedProgress bar;
    bar.load(&node);
    bar.setShown(true);
    // The values include a negative one and 1e30, so extreme targets reach the animation.
    for (float v : {50.0f, 150.0f, -1.0f, 1e30f}) {
        bar.setValue(v, false);
        bar.update(kDt);
        bar.render();
    }
    bar.setValue(20.0f, true);
    bar.render();
    endFrame();

    guiProgressButton button(1, &parent, name, 10.0f, 80.0f);
    button.update(kDt);
    button.setTarget(-5.0f);
    button.update(kDt);
    button.render();
    endFrame();

    // The tracker gets the full drag sequence from kFrames.
    cVerticalHorizontalDragAdnDropBase drag(&node);
    runFrames(input, [&] { drag.update(kDt); });
}

void runTexts(const Engine::iXML& node, const Engine::iXML& parent, const std::string& name)
{
    // One text is built from the node itself and the other from the parent by the node's name, so
    // both ways of building read the same element.
    cAnimatedText text(2, node);
    cAnimatedText child(3, &parent, name);
    for (cAnimatedText* t : {&text, &child}) {
        t->setGlowActive(true);
        // INT32_MIN and INT32_MAX are set without and with glow before an ordinary value.
        for (std::int32_t v : {100, INT32_MIN, INT32_MAX, 7}) {
            t->setValue(v, false);
            t->update(kDt);
            t->render();
            endFrame();
        }
        t->setValue(3, true);
        t->setGlowActive(false);
    }
    cPageMarker marker(&node);
    // With 0, 1 and 5 pages, the current page is -2, -1 and 3, so two of the three are out of
    // range.
    for (std::int32_t pages : {0, 1, 5}) {
        marker.setPageCount(pages);
        marker.setCurrentPage(pages - 2);
        marker.render();
        endFrame();
    }
}

void runSliders(const Engine::iXML& node, cFakeInput& input)
{
    std::vector<std::unique_ptr<guiImage>> items;
    // The slider is declared after the vector, so it is destroyed first while the images it refers
    // to still exist.
    cSlider slider;
    for (std::int32_t i = 0; i < 7; ++i) {
        items.push_back(std::make_unique<guiImage>(10 + i, node));
        // The fourth image (i = 3) is hidden, so layout has to handle an invisible item in the
        // middle.
        items.back()->setVisibleFlag(i != 3);
        slider.addItem(items.back().get());
    }
    slider.load(node);
    runFrames(input, [&] {
        slider.update(kDt);
        slider.render();
    });
    slider.setPage(1);
    // Item 0 is removed after paging, and compose then lays out the six items that remain.
    slider.removeItem(items[0].get());
    slider.compose();

    cSlideControls controls(20, node);
    for (std::int32_t i = 0; i < 6; ++i)
        controls.addItem(new guiImage(30 + i, node), Engine::cVector2(0, static_cast<float>(i)));
    controls.setSelectedIndex(5);
    controls.showSelection();
    runFrames(input, [&] {
        controls.update(kDt);
        controls.render();
    });
    controls.removeItemAt(5);
    // Index 5 is the last item. -1 is out of range and should leave the controls unchanged.
    controls.removeItemAt(-1);
    controls.render();
    controls.clearItems();
    controls.render();
    endFrame();
}

void runHeroSlot(const Engine::iXML& node)
{
    // Both globals are replaced for this node and reset at the end of this function, before the
    // local perks are destroyed.
    g_towersHierarchies[0] = std::make_unique<cTowersHierarchy>(&node);
    cPerks perks;
    perks.load(&node);
    g_perks = &perks;
    gfxSprite background(node);
    cTowerHeroSlotBase slot(40, Engine::cVector2(10, 10), Engine::cVector2(-5, 30));
    slot.setBackground(&background);
    slot.setAnchor(4);
    for (const char* levels : {"", "0", "1/", "2", "9999"}) {
        for (std::int32_t id : {0, 1, -1}) {
            // The third argument is the levels string's length plus one, so "9999" gives 5. Five
            // strings times three ids make fifteen renders.
            cHeroTowerProperties tower(id, 0.0f, static_cast<std::int32_t>(std::string(levels).size()) + 1, 2);
            tower.m_levels = levels;
            slot.setTower(&tower);
            slot.render();
            endFrame();
        }
    }
    g_perks = nullptr;
    g_towersHierarchies.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static const std::string font = fontBytes();
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    static cRendererScope scope(device.get(), 320, 240);
    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    files.add("a.fnt", font);
    // A 64 by 32 image whose left 32 columns are 0xFFFF0000 and whose other columns are zero.
    files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x00000000u; }));
    files.add(cTowerHeroSlotBase::kFileName, text);
    cFakeInput input;
    // Clearing the cache before the first widget means no pointer state carries over from the
    // previous input.
    clearPointerCache();
    {
        Engine::cResourceManager resources;
        Engine::registerTextureKind(resources);
        cTestTextureCreator creator(*device);
        TexturesRegistry::destroyInstance();
        const Engine::cXML description(text.data(), text.size());
        Engine::XmlChildren::const_iterator entry;
        description.getNamedBegin(entry);
        // Each named child is run through every widget, and its name lets the parent-based
        // constructors look it up again.
        for (size_t i = 0, n = description.getNamedCount(); i < n; ++i, ++entry) {
            const Engine::iXML& node = *entry->second;
            runProgress(node, description, entry->first, input);
            runTexts(node, description, entry->first);
            runSliders(node, input);
            runHeroSlot(node);
        }
        TexturesRegistry::destroyInstance();
    }
    endFrame();
    device->clearCalls();
    return 0;
}
