// The shell's readers of layout data on an arbitrary document: the same text
// stands for the precache map, for the precache document its paths name and
// for the exit dialog's layout. A screen precaches, loads step by step and
// unloads; the dialog runs a few frames with clicks and a back request.
// Nothing may crash or hang, whatever the document says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/resourceloader.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "gfx/renderer.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "ui/dialog.h"

namespace {

constexpr int kMaxPolls = 1000;

void runLoader()
{
    cResourceLoader loader;
    loader.readPrecacheSection("main_menu");
    loader.collectResources();
    for (int i = 0; i < kMaxPolls && !loader.loadPending(); ++i) {
    }
    loader.unloadResources();
}

void runDialog(cFakeInput& input)
{
    cDialog dialog("dialog.xml");
    dialog.show(true);
    const Engine::cVector2 points[] = {{0, 0}, {250, 340}, {400, 300}};
    for (int i = 0; i < 8; ++i) {
        input.position = points[i % 3];
        input.down = i % 2 == 0;
        g_backRequested = i == 7;
        dialog.update(0.1f);
        dialog.render();
    }
    g_backRequested = false;
    // What the dialog queued is drawn while its textures still exist.
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    static cRendererScope scope(device.get(), 800, 600);

    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    for (const char* name : {cResourceLoader::kPrecacheMapFile, "doc.xml", "dialog.xml"})
        files.add(name, text);
    {
        Engine::cResourceManager resources;
        cFakeInput input;
        TexturesRegistry::destroyInstance();
        runLoader();
        runDialog(input);
        TexturesRegistry::destroyInstance();
    }
    device->clearCalls();
    return 0;
}
