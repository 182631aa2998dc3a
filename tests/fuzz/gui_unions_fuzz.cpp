// Widget trees from outside XML: the description is loaded as a union, a
// configurable union, a template dialog and a tab control whose pages are its
// elements, each laid out, stepped with the pointer pressed and released,
// drawn, resized, hidden and shown; every element is also read as a scissors
// widget, a particle effect, a background and a burn. The texture "t.raw",
// the font "a.fnt" and the effect "fx" exist; other names are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogsmanager.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "fontfile/fontfile.h"
#include "gfx/drawables_fixture.h"
#include "gui/configurableunion.h"
#include "gui/manager.h"
#include "gui/scissors.h"
#include "gui/tabbedcontrol.h"
#include "gui/templatedialog.h"
#include "gui/tiledimage.h"
#include "gui/union.h"
#include "gui/commandhandler.h"
#include "platform/gpu_recording.h"
#include "sound/soundadapters.h"
#include "ui/background.h"
#include "ui/burn.h"
#include "ui/effects_fixture.h"
#include "gui/particleeffect.h"
#include "xmldocument.h"

namespace {

/** Panels are drawn only when their tiles stay few: a huge count is slow to draw, not wrong. */
constexpr std::uint64_t kMaxDrawnTiles = 4096;

// Hands the configurable union a handler that keeps only the last command and acts on none.
class cNullHandler final : public cCommandHandler {
public:
    void execute(const std::string& command) override { m_last = command; }

private:
    std::string m_last;
};

// A tab-change listener that ignores the index it is given.
class cNullSlot final : public iSlot<unsigned int> {
public:
    void operator()(unsigned int) override {}
};

/** Draws what is queued, as the frame's end does before anything is deleted. */
void endFrame()
{
    gfxRenderer::getInstance()->flush();
    // Particle effects queue their quads in the exploding manager, so those are flushed too.
    g_explodingManager->flushQuads();
}

std::string fontBytes()
{
    // 95 glyphs, one per printable code from ' ' to '~'.
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

/** Whether every panel of the tree keeps its tiles few. */
bool quickToDraw(const guiUnion& u)
{
    // Checks every object of the union's manager, going down into nested unions.
    for (const guiObject* o : u.getManager()->getObjects()) {
        if (const auto* panel = dynamic_cast<const guiTiledImage*>(o)) {
            const std::uint64_t across = panel->getTilesAcross(), down = panel->getTilesDown();
            // Each side is checked alone before the product: 64 by 64 = 4096 passes, 65 by 64 =
            // 4160 fails.
            if (across > kMaxDrawnTiles || down > kMaxDrawnTiles || across * down > kMaxDrawnTiles)
                return false;
        }
        if (const auto* nested = dynamic_cast<const guiUnion*>(o); nested != nullptr && !quickToDraw(*nested))
            return false;
    }
    return true;
}

void frame(guiObject& widget, cFakeInput& input, bool down, bool draw)
{
    // The fake input is set and the snapshot taken before update, so the widget sees this press at
    // (20, 20).
    input.down = down;
    input.position = {20.0f, 20.0f};
    updatePointerSnapshot();
    widget.update(0.1f);
    if (draw)
        widget.render();
    // The flush runs even when nothing is drawn this frame.
    endFrame();
}

void exercise(guiUnion& u, cFakeInput& input, bool draw)
{
    // Pressed for one frame, then released for two.
    for (bool down : {true, false, false})
        frame(u, input, down, draw);
    u.setOffset(3.0f, -4.0f);
    u.setPosition(-7.0f, 9.0f);
    u.setAnchor(3);
    u.setAnchorRelativeParent(!u.isAnchorRelativeParent());
    // A huge and negative size first, then an ordinary one.
    u.setSize(1e9f, -1e9f);
    u.setSize(33.0f, 44.0f);
    u.setActive(false);
    frame(u, input, true, draw);
    u.setActive(true);
    // One frame with a screen width of 1000, then back to the device's 320.
    g_screenWidth = 1000;
    frame(u, input, false, draw);
    g_screenWidth = 320;
    // The tags are copied first, so the loop walks a snapshot; even ids are shown and odd ones
    // hidden.
    for (const auto& [id, tag] : std::vector(u.getTags().begin(), u.getTags().end())) {
        u.setChildVisible(tag, id % 2 == 0);
        (void)u.getChildName(id);
        (void)u.hasChild(tag);
    }
    // The first tag's child is removed and deleted here.
    if (!u.getTags().empty())
        delete u.removeChild(u.getTags().begin()->first);
    frame(u, input, false, draw);
}

void exerciseTabs(const Engine::cXML& description, cFakeInput& input)
{
    cTabbedControlBase tabs(1, &description);
    tabs.setTabChangedListener(std::make_unique<cNullSlot>());
    // One slow page turns drawing off for the whole control.
    bool draw = quickToDraw(tabs);
    Engine::XmlChildren::const_iterator entry;
    description.getNamedBegin(entry);
    // At most eight pages, with ids from 10; even-indexed pages are enabled.
    for (std::size_t i = 0, n = description.getNamedCount(); i < n && i < 8; ++i, ++entry) {
        auto page = std::make_unique<cTabbedControlPageBase>(10 + static_cast<std::int32_t>(i), &tabs, entry->first);
        page->load(entry->second);
        draw = draw && quickToDraw(*page);
        page->setPageEnabled(i % 2 == 0);
        tabs.addPage(std::move(page));
    }
    description.getNamedBegin(entry);
    // Selects the first element's name, or "none" when the description has no elements.
    tabs.selectPage(description.getNamedCount() > 0 ? entry->first : "none");
    if (tabs.getPageCount() > 0)
        tabs.getPage(0)->select();
    for (bool down : {true, false})
        frame(tabs, input, down, draw);
    // Selecting an empty name.
    tabs.selectPage("");
    frame(tabs, input, false, draw);
}

/** Every element as a scissors widget, a particle effect, a background and a burn. */
void exerciseElements(const Engine::cXML& description)
{
    Engine::XmlChildren::const_iterator entry;
    description.getNamedBegin(entry);
    for (std::size_t i = 0, n = description.getNamedCount(); i < n; ++i, ++entry) {
        const Engine::iXML& node = *entry->second;
        // A new manager for each element takes the objects made with new below.
        guiManager manager;
        auto* scissors = new cGuiScissors(1, &node);
        // An extreme offset, far outside any screen.
        scissors->setOffset(1e30f, -1e30f);
        manager.addObject(scissors);
        const float parent[2] = {1.0f, -2.0f};
        auto* effect = new cParticleEffect(2, node, parent, i % 2 == 0);
        effect->setAnchorRelativeParent(i % 3 == 0);
        effect->setOffset(5.0f, 6.0f);
        manager.addObject(effect);
        // A scissors widget with no element at all.
        manager.addObject(new cGuiScissors(3, nullptr));
        // The exploding manager is stepped before the render, so the effect has particles to draw.
        g_explodingManager->update(0.1f);
        manager.render();
        endFrame();

        cBackground background;
        background.load(&node, parent, true);
        background.render();
        cBurn burn(&node);
        // The values include -1 and 2, outside the 0 to 1 span the others cover.
        for (float value : {1.0f, 0.5f, 0.0f, -1.0f, 2.0f})
            burn.update(value);
        burn.render();
        endFrame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string font = fontBytes();
    // Unlike the font, the device is new for each input and outlives the world's scope.
    std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    {
        effects_test::cEffectsWorld world(device.get(), 320, 240);
        world.files.add("a.fnt", font);
        world.files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x40000000u; }));
        // "fx.pfx" bursts two particles of 20 ticks and is listed under the name "fx" with
        // loop="-1".
        world.addEffect("fx.pfx", {.burst = 2, .lifeTicks = 20});
        world.addList(R"(<effect name="fx" filename="fx.pfx" loop="-1"/>)");
        world.start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        Engine::registerSoundKind();
        cTestTextureCreator creator(*device);
        cTestStrings strings;
        cFakeInput input;
        cDialogsManager dialogs;
        // The global points at this local manager until it is reset to nullptr before the block
        // ends.
        g_dialogsManager = &dialogs;
        // The registry and the pointer cache are cleared before and after the input, so none of
        // their state passes between inputs.
        TexturesRegistry::destroyInstance();
        clearPointerCache();

        const Engine::cXML description(reinterpret_cast<const char*>(data), size);
        {
            guiUnion plain(1);
            plain.load(&description);
            exercise(plain, input, quickToDraw(plain));
        }
        {
            cConfigurableGuiUnion configurable(2, std::make_unique<cNullHandler>(), nullptr);
            configurable.load(&description);
            exercise(configurable, input, quickToDraw(configurable));
        }
        {
            cTemplateDialog dialog;
            dialog.load(&description);
            dialog.open();
            exercise(dialog, input, quickToDraw(dialog));
            dialogs.update(0.1f);
            // The dialogs are stepped every time but drawn only when the dialog's panels are few.
            if (quickToDraw(dialog))
                dialogs.draw();
            endFrame();
            dialog.close();
        }
        exerciseTabs(description, input);
        exerciseElements(description);
        device->clearCalls();
        g_dialogsManager = nullptr;
        clearPointerCache();
        TexturesRegistry::destroyInstance();
    }
    return 0;
}
