// Buttons, check boxes, image widgets, panels, frame animations, sliders and
// lists from outside XML. Every element of the description is read as each
// widget kind and as both animations, then pressed, released, moved, stepped
// and drawn on a recording device; lists also get, scroll and lose items. The texture "t.raw" and the font "a.fnt" exist;
// other names, the click sound's among them, are missing.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "gfx/animation.h"
#include "gfx/animation2.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "gui/button.h"
#include "gui/buttonex.h"
#include "gui/extendedlist.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/slider.h"
#include "gui/tiledimage.h"
#include "platform/gpu_recording.h"
#include "sound/soundadapters.h"
#include "xmldocument.h"

namespace {

/** Draws the queue, as the frame's end does before anything is deleted. */
void endFrame() { gfxRenderer::getInstance()->flush(); }

std::string fontBytes()
{
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

// Drives one widget through a full pointer cycle (hover on, press, release, hover off), a
// show/hide pair with an update between, and the layout and colour setters, then draws it. The
// anchor is set back to its own value and the parent-relative flag is flipped, so both setters run
// without the test choosing a layout.
void exercise(guiObject& widget)
{
    widget.update(0.1f);
    (void)widget.hitTest(Engine::cVector2(1.0f, 1.0f));
    widget.setHover(true);
    widget.onMouseButton(true);
    widget.onMouseButton(false);
    widget.setHover(false);
    widget.onShow();
    widget.update(0.5f);
    widget.onHide();
    widget.setOffset(2.0f, 3.0f);
    widget.setPosition(-5.0f, 7.0f);
    widget.setAnchor(widget.getAnchor());
    widget.setAnchorRelativeParent(!widget.isAnchorRelativeParent());
    widget.setColor(0x80FFFFFFu);
    // The draw is flushed at once, while the widget still exists, so nothing queued outlives it.
    widget.render();
    endFrame();
}

void exerciseButton(guiButton& button)
{
    exercise(button);
    // The values include -1, INT_MIN and 7 as well as 0 and 1, so setState also gets negative and
    // larger states.
    for (std::int32_t state : {0, 1, -1, INT_MIN, 7})
        button.setState(state);
    button.setCaption(L"x", 0);
    button.setCaption(L"y", 5);
    button.setAngle(1.0f);
    button.render();
    endFrame();
    // A second draw after reset shows whether the widget still draws once its state is reset.
    button.reset();
    button.render();
    endFrame();
}

// Both animation kinds take the same steps, so either type must offer setFrame, setPlaying,
// update, getMode, setMode and drawAt.
template <class A>
void exerciseAnimation(A& animation)
{
    // Frames run from 0 to both integer extremes and -1.
    for (std::int32_t frame : {0, -1, 1, INT_MAX, INT_MIN})
        animation.setFrame(frame);
    animation.setPlaying(true);
    animation.update(0.25f);
    // XOR with 7 flips the lowest three bits of the mode: mode 0 becomes 7, and mode 5 becomes 2.
    animation.setMode(animation.getMode() ^ 7u);
    animation.update(3.0f);
    animation.drawAt(1.0f, 1.0f);
    endFrame();
}

void exerciseSlider(guiSlider& slider)
{
    // A slider is passed where a button is expected, so it first gets every button step.
    exerciseButton(slider);
    slider.setRange(slider.getMin(), slider.getMax());
    slider.setScrollLength(100.0f);
    slider.setDragArea(Engine::rectFromRect(0.0f, 0.0f, 50.0f, 50.0f));
    // Values below zero and far beyond the range are set after the range.
    for (float v : {-1.0f, 0.5f, 1e30f})
        slider.setValue(v);
    // The hold point (40, 30) lies inside the drag area set just above.
    slider.onMouseHold(Engine::cVector2(40.0f, 30.0f));
    slider.update(0.1f);
    slider.render();
    endFrame();
}

/** Items made from the element as images, scrolled, selected, drawn and removed. */
void exerciseList(guiList& list, const Engine::iXML& node)
{
    exercise(list);
    // Three images with ids 10, 11 and 12 are made with new, and nothing in this function deletes
    // them.
    for (std::int32_t i = 0; i < 3; ++i)
        list.addItem(new guiImage(10 + i, node));
    list.setSelectedIndex(2);
    list.syncSlider();
    list.getSlider().setValue(list.getSlider().getValue() + 1.0f);
    list.update(0.1f);
    list.render();
    endFrame();
    // Index 2, the last item, is removed, then a null item. The shift is asked for an index far
    // beyond the count.
    list.removeItem(list.getItem(2));
    list.removeItem(nullptr);
    (void)list.getItemShift(INT_MAX);
    list.render();
    endFrame();
    // The last draw is of an empty list.
    list.clear();
    list.render();
    endFrame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The font is encoded once and reused on every run.
    static const std::string font = fontBytes();
    test::cMemFileManager files;
    files.add("a.fnt", font);
    // The left 32 columns get 0xFFFF0000 and the right 32 get zero.
    files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x00000000u; }));
    std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    cRendererScope scope(device.get(), 320, 240);
    Engine::cResourceManager resources;
    Engine::registerTextureKind(resources);
    Engine::registerSoundKind();
    cTestTextureCreator creator(*device);
    // Clearing the registry before and after each run keeps textures from leaking from one run
    // into the next.
    TexturesRegistry::destroyInstance();

    const Engine::cXML description(reinterpret_cast<const char*>(data), size);
    Engine::XmlChildren::const_iterator entry;
    description.getNamedBegin(entry);
    // The iterator moves with the counter, so each named child is visited once.
    for (size_t i = 0, n = description.getNamedCount(); i < n; ++i, ++entry) {
        const Engine::iXML& node = *entry->second;
        guiButton button(1, &node);
        exerciseButton(button);
        guiButtonEx extended(2, node);
        exerciseButton(extended);
        // The check box, background, slider and second animation are built from the whole
        // description and the child's name, not from the node.
        guiCheckBox box(3, &description, entry->first);
        exerciseButton(box);

        guiImage image(4, node);
        exercise(image);
        guiAnimation animation(5, node);
        exercise(animation);
        guiImageBackground background(6, &description, entry->first);
        exercise(background);
        // Every panel is drawn: its tile counts are capped, whatever the layout asks.
        guiTiledImage panel(7, node);
        exercise(panel);

        guiSlider slider(8, &description, entry->first);
        exerciseSlider(slider);
        guiList list(9, node);
        exerciseList(list, node);
        guiExtendedList dragList(10, node);
        // One item goes in before the searches, so they run on a non-empty list.
        dragList.addItem(new guiImage(11, node));
        (void)dragList.findNearestItem(Engine::cVector2(1.0f, 1.0f), Engine::cVector2(10.0f, 10.0f));
        (void)dragList.findItemForDrop(Engine::cVector2(1.0f, 1.0f), Engine::cVector2(10.0f, 10.0f));
        exerciseList(dragList, node);

        gfxAnimation frames(node);
        exerciseAnimation(frames);
        gfxAnimation2 strip(&description, entry->first);
        exerciseAnimation(strip);
        // The device's recorded calls are dropped after each element, so they do not pile up over
        // a large input.
        device->clearCalls();
    }
    TexturesRegistry::destroyInstance();
    return 0;
}
