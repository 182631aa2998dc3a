#include "ui/shopextendedview.h"

#include "app/app.h"
#include "app/modes.h"
#include "trace.h"

#include "safeguards.h"

cShopExtendedView* g_shopExtendedView = nullptr;

cShopExtendedView::cShopExtendedView() { readPrecacheSection("shop_extended_view"); }

cShopExtendedView::~cShopExtendedView() = default;

void cShopExtendedView::precache() { collectResources(); }

bool cShopExtendedView::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    close();
    return true;
}

void cShopExtendedView::close()
{
    Engine::trace(" --- The shop closes back to mode %d", m_openedFrom);
    unloadMode(4);
    // The screen below was never unloaded: it runs on without a precache.
    g_appMode = m_openedFrom;
}

void cShopExtendedView::notEnoughStars(bool flash)
{
    if (!flash || g_shopExtendedView == nullptr)
        return;
    Engine::trace(" --- Not enough stars");
}

void cShopExtendedView::notEnoughCoins(bool flash)
{
    if (!flash || g_shopExtendedView == nullptr)
        return;
    Engine::trace(" --- Not enough coins");
}
