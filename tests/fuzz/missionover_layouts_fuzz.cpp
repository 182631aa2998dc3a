// The mission-over panel's, the health bars' and the info string's readers
// on an arbitrary document: the same bytes stand for the three layouts and
// for the info string's font mask. The panel plays a defeat and a victory
// with a click, the bars draw, the banner shows and slides. Nothing may
// crash or hang, whatever the document says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "game/healthbar.h"
#include "game/infostring.h"
#include "game/missionover.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"

namespace {

void playPanel(cFakeInput& input)
{
    cMissionOver panel;
    for (int lives : {0, 12}) {
        cMissionResult result;
        result.lives = lives;
        result.previousState = 2;
        result.starsLeft[1] = 3;
        result.starsLeftAfter[1] = 1;
        panel.showResult(result);
        panel.show(true);
        for (int i = 0; i < 40; ++i) {
            input.down = i == 20;
            input.position = {400, 300};
            updatePointerSnapshot();
            panel.update(0.1f);
            panel.render();
            gfxRenderer::getInstance()->flush();
        }
    }
}

void showBanner()
{
    cInfoString banner;
    banner.show("%d AB?", 42);
    for (int i = 0; i < 40; ++i) {
        banner.update(0.1f);
        banner.render();
    }
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(1024, 768);
    static cRendererScope scope(device.get(), 1024, 768);

    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    for (const char* name : {cMissionOver::kFileName, cHealthBar::kFileName, cInfoString::kFileName, "game/infostring.mask"})
        files.add(name, text);
    {
        Engine::cResourceManager resources;
        cFakeInput input;
        TexturesRegistry::destroyInstance();
        playPanel(input);
        cHealthBar bars;
        cHealthBar::drawBar(bars.getEnemyBar(), {100, 100}, 0.4f);
        bars.drawTowerReload({100, 100}, 2.0f);
        Engine::cVector2 at;
        bars.getUpgradeIconPos(at);
        showBanner();
        gfxRenderer::getInstance()->flush();
        TexturesRegistry::destroyInstance();
    }
    device->clearCalls();
    return 0;
}
