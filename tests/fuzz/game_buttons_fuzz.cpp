// Glowing, mail, share, bonus and pack buttons and their check boxes from
// outside XML: every element is read as each of them, clicked, stepped and
// drawn on a recording device. The texture "t.raw" and the font "a.fnt"
// exist; other names are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "fontfile/fontfile.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "ui/bonusbutton.h"
#include "ui/glowbutton.h"
#include "ui/glowcheckbox.h"
#include "ui/mailbutton.h"
#include "ui/packbutton.h"
#include "ui/sharebuttons.h"
#include "xmldocument.h"

namespace {

// The time step of every update here; the six updates in run advance a widget by 1.5 in all.
constexpr float kDt = 0.25f;

// Draws what the renderer singleton has queued, so each frame's drawing is done before the next
// step or the widgets' scope ends.
void endFrame() { gfxRenderer::getInstance()->flush(); }

std::string fontBytes()
{
    // One range from ' ' (32) to '~' (126) covers 126 - 32 + 1 = 95 codes, which is why glyphs
    // holds exactly 95 entries, all alike.
    std::vector<fontfile::Range> ranges = {{' ', '~', 0}};
    std::vector<fontfile::Glyph> glyphs(95, fontfile::Glyph{{0.0f, 0.0f, 0.05f, 0.1f, 0.05f}});
    const auto bytes = fontfile::encode(ranges, glyphs);
    return std::string(bytes.begin(), bytes.end());
}

/** A click and a few frames, drawn. */
void run(guiObject& widget)
{
    // The offset, hover, press and release come first, so the six updates below step a widget that
    // has just been clicked.
    widget.setOffset(3, -4);
    widget.setHover(true);
    widget.onMouseButton(true);
    widget.onMouseButton(false);
    widget.setHover(false);
    for (int i = 0; i < 6; ++i) {
        widget.update(kDt);
        widget.render();
        endFrame();
    }
    // After the frames the widget is hit-tested, moved and reset; the last render draws the reset
    // state.
    widget.hitTest({10, 10});
    widget.setPosition(5, 5);
    widget.reset();
    widget.render();
    endFrame();
}

void runAll(const Engine::iXML& node, const Engine::iXML& parent, const std::string& name)
{
    {
        // The glow pair, the twitter button and the bonus pair read the element through its parent
        // and name; the mail, facebook and pack buttons take the element itself.
        cGlowButton glow(1, &parent, name);
        cGlowCheckBox box(2, &parent, name);
        glow.setGlowActive(true);
        box.setGlowActive(true);
        run(glow);
        run(box);
        Engine::cVector2 at;
        glow.getScreenPosition(at);
        box.getScreenPosition(at);
    }
    {
        cMailButton mail(3, node);
        cFacebookButton facebook(4, node);
        cTwitterButton twitter(5, &parent, name);
        run(mail);
        run(facebook);
        run(twitter);
    }
    {
        cBonusButton bonus(6, &parent, name);
        cBonusCheckBox box(7, &parent, name);
        run(bonus);
        run(box);
        box.setState(true);
        box.setState(false);
    }
    // Declared outside the block scopes, so the check box survives the loop and runs once more
    // below; the loop reaches it through its cPackButton base.
    cPackButton pack(8, node);
    cPackCheckBox box(9, &parent, name);
    for (cPackButton* p : {&pack, static_cast<cPackButton*>(&box)}) {
        p->setShowBack(true);
        p->setShowPlus(true);
        p->setProgress(0.5f);
        p->setEnabledFlag(false);
        p->refreshCounter(28);
        run(*p);
        // The lock is set after run, so only the check box's second run sees it.
        p->setLocked(true);
    }
    // The check box runs again, locked and now checked.
    box.setState(true);
    run(box);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 65536 bytes are skipped.
    if (size > (1u << 16))
        return 0;
    // The font, the recording device and the renderer scope are built once per process and shared
    // by every input.
    static const std::string font = fontBytes();
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(320, 240);
    static cRendererScope scope(device.get(), 320, 240);
    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    files.add("a.fnt", font);
    // A 64 by 32 texture: the left 32 columns are 0xFFFF0000, the right 32 are all zero.
    files.add("t.raw", rawImage(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0x00000000u; }));
    {
        // The resource manager and texture creator live only in this block, so they are gone
        // before the final flush.
        Engine::cResourceManager resources;
        Engine::registerTextureKind(resources);
        cTestTextureCreator creator(*device);
        // The registry is dropped before so it is built anew from this input's files, and after so
        // none of it outlives them.
        TexturesRegistry::destroyInstance();
        const Engine::cXML description(text.data(), text.size());
        Engine::XmlChildren::const_iterator entry;
        description.getNamedBegin(entry);
        // The iterator advances with i up to the named count; each element runs as the node
        // itself, with the whole description as parent and its name.
        for (size_t i = 0, n = description.getNamedCount(); i < n; ++i, ++entry)
            runAll(*entry->second, description, entry->first);
        TexturesRegistry::destroyInstance();
    }
    endFrame();
    // The recorded calls are emptied so they do not pile up across inputs.
    device->clearCalls();
    return 0;
}
