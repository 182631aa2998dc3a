// The start-up's readers on an arbitrary document: the same text stands for
// the splash's image list, the game sounds' declarations and the textures
// registry, with one small texture "t.raw" beside it. The splash loads and runs frames with presses and releases, the
// sounds are played and killed by name, and names are resolved through the
// registry. Nothing may crash or hang, whatever the document says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/splash.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "gfx/drawables_fixture.h"
#include "game/gamesounds.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "menus/eventmanager.h"
#include "platform/gpu_recording.h"

namespace {

constexpr int kFrames = 200;

void runSplash(cFakeInput& input)
{
    cSplash splash;
    splash.precache();
    if (!splash.loadPending())
        return;
    // As in the game, a frame's drawing is flushed before the update that may drop its image.
    for (int i = 0; i < kFrames && !splash.update(0.25f); ++i) {
        input.down = i % 7 == 3;
        splash.draw();
        gfxRenderer::getInstance()->flush();
    }
}

void runSounds()
{
    cGameSoundManager sounds;
    for (const char* name : {"a", "b", "", "sound"}) {
        sounds.kill(sounds.play(name, true));
        sounds.update(0.1f);
    }
}

void resolveNames()
{
    const TexturesRegistry* registry = TexturesRegistry::getInstance();
    for (const char* name : {"a", "b", "", "texture"}) {
        std::string texture = name, font = name;
        gfxRect rect;
        registry->resolveTexture(texture);
        registry->resolveRect(name, rect);
        registry->resolveFont(name, font);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    static cRendererScope scope(device.get(), 800, 600);
    // With the event manager in place every global object counts as made: the splash creates nothing.
    static const std::unique_ptr<cEventManager> events = [] {
        auto manager = std::make_unique<cEventManager>();
        g_eventManager = manager.get();
        return manager;
    }();

    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        cDrawableResources resources(*device);
        for (const char* name : {cSplash::kFileName, cGameSoundManager::kSoundsFile, "textures.xml"})
            resources.addFile(name, text);
        resources.addFile("t.raw", rawImage(4, 2, [](int x, int) { return x % 2 == 0 ? 0xFF204060u : 0x80FFFFFFu; }));
        cFakeInput input;
        TexturesRegistry::destroyInstance();
        runSplash(input);
        runSounds();
        resolveNames();
        TexturesRegistry::destroyInstance();
    }
    device->clearCalls();
    return 0;
}
