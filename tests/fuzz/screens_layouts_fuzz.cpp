// The readers of the options, the comics, the purchase and bonus dialogs and
// the wave trails on an arbitrary document: the same text stands for each of
// their files. The comics run frames with clicks, the options load, run with
// clicks and a back request and unload, the dialogs open and take clicks,
// and the trails draw along a short road. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/comics.h"
#include "app/options.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "app/transactions.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "game/bonusdialog.h"
#include "game/units/path.h"
#include "game/wavetrails.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"

namespace {

constexpr int kFrames = 8;
const Engine::cVector2 kPoints[] = {{0, 0}, {330, 224}, {400, 300}, {660, 556}};

/** Pointer down on even frames at one of the points; the back key on the last. */
void pointerFrame(cFakeInput& input, int i)
{
    input.position = kPoints[i % 4];
    input.down = i % 2 == 0;
    g_backRequested = i == kFrames - 1;
    updatePointerSnapshot();
}

void runComics(cFakeInput& input)
{
    cComics comics;
    comics.precache();
    comics.loadPending();
    for (int i = 0; i < kFrames && !comics.isFinished(); ++i) {
        pointerFrame(input, i);
        comics.update(1.0f);
        comics.draw();
    }
    // What was queued is drawn while its textures still exist.
    gfxRenderer::getInstance()->flush();
}

void runOptions(cFakeInput& input)
{
    cOptions options;
    options.precache();
    for (int i = 0; i < 4 && !options.loadPending(); ++i) {
    }
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        options.syncMusicSlider();
        options.update(0.25f);
        options.render();
    }
    gfxRenderer::getInstance()->flush();
    options.unloadResources();
}

template <class Dialog>
void runDialog(Dialog& dialog, cFakeInput& input)
{
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        dialog.update(0.1f);
        dialog.render();
    }
}

void runTrails()
{
    cPath road(4);
    for (int i = 0; i < 4; ++i)
        road.addBasePoint({100.0f * static_cast<float>(i), 50.0f});
    road.build();
    cWaveTrails trails;
    trails.setPaths({&road});
    for (int i = 0; i < 4; ++i) {
        trails.update(0.7f);
        trails.draw();
    }
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string&) {
        runComics(input);
        runOptions(input);
        cTransactions transactions;
        transactions.open();
        runDialog(transactions, input);
        cBonusDialog bonus;
        bonus.show(true);
        runDialog(bonus, input);
        gfxRenderer::getInstance()->flush();
        runTrails();
        g_backRequested = false;
    };
    return fuzz::fuzzLayouts(data, size,
                             {cOptions::kFileName, cOptions::kNoticeFile, cComics::kFileName, cTransactions::kLayoutFile,
                              cTransactions::kMessagesFile, cWaveTrails::kFileName, cBonusDialog::kFileName},
                             {}, exercise);
}
