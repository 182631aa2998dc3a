// The bank, its pages, its two small dialogs and the beginners pack on an
// arbitrary document: the same text stands for "bank/bank.xml",
// "game/buy_next_missions.xml" and "game/beginers_pack_dialog.xml" (a
// per-user file may shadow any of them). Each page is opened and takes
// clicks, the balance pulse runs out, the small dialogs are opened and
// clicked, the pack is shown, hidden and told of purchases; all are drawn.
// Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/pointer.h"
#include "app/purchases.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "ui/bankdialog.h"
#include "ui/beginersdialog.h"
#include "ui/noenabledialog.h"
#include "ui/opennextmissionsdialog.h"

namespace {

constexpr int kFrames = 8;
const Engine::cVector2 kPoints[] = {{0, 0}, {110, 10}, {400, 300}, {120, 210}, {310, 310}, {710, 10}};

void pointerFrame(cFakeInput& input, int i)
{
    input.position = kPoints[(i / 2) % 6];
    input.down = i % 2 == 0;
    updatePointerSnapshot();
}

template <class Dialog>
void run(Dialog& dialog, cFakeInput& input)
{
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        dialog.update(0.25f);
        dialog.render();
    }
    // The queued quads name the widgets' textures: they are drawn before any widget may go.
    gfxRenderer::getInstance()->flush();
}

void runBank(cFakeInput& input)
{
    cBankDialog bank;
    for (const char* page : {cBankDialog::kFreePage, cBankDialog::kConversionPage, cBankDialog::kBuyPage, "elsewhere"}) {
        bank.openPage(page);
        bank.showNotEnough(page, page[0] == 'c');
        run(bank, input);
    }
    bank.openNoenableDialog();
    run(*bank.getNoenableDialog(), input);
    bank.openNextMissionsDialog();
    run(*bank.getNextMissionsDialog(), input);
    bank.close();
}

void runBeginners(cFakeInput& input)
{
    cBeginersDialog pack;
    pack.setActive(true);
    pack.setActive(true);
    run(pack, input);
    pack.onTransaction(pack.getPurchaseKey(), 1);
    pack.setActive(false);
    pack.open();
    pack.onTransaction(pack.getPurchaseKey(), 0);
    pack.render();
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string&) {
        cPurchases purchases;
        g_purchases = &purchases;
        runBank(input);
        runBeginners(input);
        gfxRenderer::getInstance()->flush();
        g_purchases = nullptr;
    };
    return fuzz::fuzzLayouts(data, size, {cBankDialog::kFileName, cOpenNextMissionsDialog::kFileName, cBeginersDialog::kFileName},
                             {{cPurchases::kFile, R"(<p><payments><a purchase_key="k" default_price="1" amount="2"/></payments></p>)"}}, exercise);
}
