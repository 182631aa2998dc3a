// The readers of the shop's layout and of the roulette's layout and chests on
// an arbitrary document: the same text stands for each of the three files.
// The shop loads, runs frames with clicks, flashes its counters and unloads;
// the roulette opens every chest, spins and runs its arrows for a while.
// Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "crtrand.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "ui/roulette.h"
#include "ui/shopextendedview.h"

namespace {

constexpr int kFrames = 8;
const Engine::cVector2 kPoints[] = {{0, 0}, {744, 65}, {498, 130}, {400, 500}};

void pointerFrame(cFakeInput& input, int i)
{
    input.position = kPoints[i % 4];
    input.down = i % 2 == 0;
    updatePointerSnapshot();
}

void runShop(cFakeInput& input)
{
    cShopExtendedView shop;
    g_shopExtendedView = &shop;
    shop.precache();
    for (int i = 0; i < 8 && !shop.loadPending(); ++i) {
    }
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        cShopExtendedView::notEnoughStars(true);
        cShopExtendedView::notEnoughCoins(true);
        shop.update(0.25f);
        shop.render();
    }
    gfxRenderer::getInstance()->flush();
    shop.unloadResources();
    g_shopExtendedView = nullptr;
}

void runRoulette(cFakeInput& input)
{
    cRouletteView view;
    for (const char* chest : {"newby_chest", "warrior_chest", "veteran_chest", "elite_chest", "unknown"}) {
        view.setChest(chest);
        view.open();
        view.getRoulette().startSpin();
        for (int i = 0; i < kFrames; ++i) {
            pointerFrame(input, i);
            view.update(0.5f);
            view.render();
        }
        gfxRenderer::getInstance()->flush();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string&) {
        Engine::crtSrand(1);
        runShop(input);
        runRoulette(input);
    };
    return fuzz::fuzzLayouts(data, size, {cShopExtendedView::kLayoutFile, cRouletteView::kLayoutFile, cRoulette::kPrizesFile},
                             {}, exercise);
}
