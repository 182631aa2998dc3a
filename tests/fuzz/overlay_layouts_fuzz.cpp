// The overlays' layout readers on an arbitrary document: the same text stands
// for the notice board's, the tooltip's, the loading bar's and the fade's
// files and is read as a radial bar and a floating text, and each overlay
// then runs a few seconds of frames. Nothing may crash or hang, whatever the
// numbers say.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/achievementnames.h"
#include "gfx/texturesregistry.h"
#include "engine/xml/memfiles.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "ui/fade.h"
#include "ui/floatingtext.h"
#include "ui/notification.h"
#include "ui/progressbar.h"
#include "ui/radialprogressbar.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"
#include "xmldocument.h"

namespace {

// Each overlay runs 40 steps of 0.25 seconds, which is 10 seconds of simulated time.
constexpr float kDt = 0.25f;
constexpr int kFrames = 40;

void runBoard()
{
    cNotification board;
    // Five requests, all with the argument 5, reach the board before any frame runs, so the board
    // holds a queue when the frames start.
    for (std::int32_t id : {26, 28, 32, 33, 99}) {
        cNotificationRequest request;
        request.id = id;
        request.argument = 5;
        board.completeAchievement(request);
    }
    for (int i = 0; i < kFrames; ++i) {
        board.update(kDt);
        board.render();
    }
}

void runToolTip()
{
    cToolTip tip;
    // The third point lies far outside the 800 by 600 device, so placement is run with extreme
    // coordinates.
    const Engine::cVector2 points[] = {{10, 10}, {700, 500}, {-1e9f, 1e9f}};
    // For id -1 to 3, (id + 1) % 3 gives 0, 1, 2, 0, 1, so every point is used. id & 1 gives 1 for
    // -1, so the sideways index stays 0 or 1.
    for (std::int32_t id = -1; id < 4; ++id) {
        tip.show(&id, &points[(id + 1) % 3], true, true);
        tip.showSideways(&id, &points[id & 1], false);
        tip.showAtTipPosition(&id, false, true);
    }
    for (int i = 0; i < kFrames; ++i) {
        // On frames 0, 4, up to 36, the tip whose id the back reports is hidden, or id 0 when
        // there is no back, so showing and hiding alternate while frames run.
        if (i % 4 == 0) {
            const std::int32_t up = tip.getBack() != nullptr ? tip.getBack()->getTipId() : 0;
            tip.hideTip(&up);
        }
        tip.update(kDt);
        tip.render();
    }
}

void runBars(const Engine::iXML& root)
{
    cProgressBar bar;
    bar.setVisible(true);
    for (float value : {0.0f, 0.25f, 1.0f}) {
        bar.setProgress(value);
        bar.showRandomText();
        bar.render();
    }
    // The radial bar reads its layout from the parsed node, not from a registered file.
    cRadialProgressBar radial(1, root);
    for (float value : {0.0f, 0.3f, 1.0f}) {
        radial.setProgress(value);
        radial.render();
    }
}

void runTexts(const Engine::iXML& root)
{
    cFloatingText text(root);
    const float at[2] = {100.0f, 100.0f};
    text.addNumber(15, at);
    text.addText("x", at);
    for (int i = 0; i < 4; ++i) {
        text.update(kDt);
        text.render();
    }
    // The fade runs four steps of 0.25 seconds and is unloaded before the caller's resource
    // manager goes out of scope.
    fadeOut(0.5f, 0.9f);
    for (int i = 0; i < 4; ++i) {
        updateFade(kDt);
        renderFade();
    }
    unloadFade();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 65536 bytes return at once, which keeps each run bounded.
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(800, 600);
    static cRendererScope scope(device.get(), 800, 600);
    if (g_achievementNames.empty())
        loadAchievementNames();

    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    // The same text is registered under four names, so each overlay that loads its own file reads
    // the fuzzed document.
    for (const char* name : {cNotification::kFileName, cToolTip::kFileName, cProgressBar::kFileName, "common/fadeeffect.xml"})
        files.add(name, text);
    {
        Engine::cResourceManager resources;
        // The registry is destroyed before the runs and again before the resource manager leaves
        // this block, so no texture from one input reaches the next or outlives the manager.
        TexturesRegistry::destroyInstance();
        const Engine::cXML root(text.data(), text.size());
        runBoard();
        runToolTip();
        runBars(root);
        runTexts(root);
        TexturesRegistry::destroyInstance();
    }
    scope.renderer->flush();
    device->clearCalls();
    return 0;
}
