// The shop's towers column from a player's own copy of its layout: the input
// is "shop_extended/shop_extended_view.xml". The shop opens on its towers
// column over the data set's towers tables and perks; every tower's page is
// shown, its level buttons and its buy button take taps with stars and coins
// to spend, and the shop closes. Nothing may crash or hang, whatever the
// layout says.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/app.h"
#include "gui/dialogsmanager.h"
#include "app/perks.h"
#include "app/profilekeys.h"
#include "fuzz/dataset_harness.h"
#include "gui/tabbedcontrol.h"
#include "profile.h"
#include "ui/shopextendedview.h"
#include "ui/shoppagetower.h"
#include "ui/shoppagetowers.h"

namespace {

constexpr int kFrames = 10;

void runPages(fuzz::cDataSet& dataSet, cShopExtendedView& shop)
{
    cTabbedControlBase* tabs = shop.getTabControl();
    auto* column = tabs != nullptr ? dynamic_cast<cPageTowers*>(tabs->getPage(0)) : nullptr;
    cPageTower* page = column != nullptr ? column->getTowerPage() : nullptr;
    const std::size_t pages = page != nullptr ? page->getPageCount() : 0;
    for (std::size_t p = 0; p <= pages && p < 8; ++p) {
        if (page != nullptr)
            page->show(static_cast<std::uint32_t>(p), p % 2 == 0);
        for (int i = 0; i < kFrames; ++i) {
            dataSet.pointerFrame(i, {{105, 482}, {45, 362}, {165, 362}, {105, 242}, {300, 520}, {60, 60}, {180, 60}, {400, 300}});
            shop.update(0.25f);
            shop.render();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, {{cShopExtendedView::kLayoutFile}}, [](fuzz::cDataSet& dataSet) {
        g_rendererReady = true;
        g_loadState = 1;
        cDialogsManager dialogs;
        g_dialogsManager = &dialogs;
        cPerks perks;
        g_perks = &perks;
        dataSet.state().setStars(50);
        dataSet.state().setCoins(50);
        Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "towers");
        {
            cShopExtendedView shop;
            g_shopExtendedView = &shop;
            shop.setOpenedFrom(2);
            shop.precache();
            bool loaded = false;
            for (int i = 0; i < 20 && !loaded; ++i)
                loaded = shop.loadPending();
            if (loaded)
                runPages(dataSet, shop);
            shop.unloadResources();
            g_shopExtendedView = nullptr;
        }
        g_perks = nullptr;
        g_dialogsManager = nullptr;
        g_loadState = 0;
        g_rendererReady = false;
    });
}
