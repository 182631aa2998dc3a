/*
 * Bank page that turns each "btn_buy" entry into a pack on the "buy_slider", after the standard
 * union factory has had the first try.
 */
#include "ui/buypage.h"

#include "gui/configurableunion.h"
#include "ui/pagedslider.h"

#include "safeguards.h"

cBuyPage::cBuyPage(std::int32_t id, const Engine::iXML& node) : cOffersPage(id) { loadWithSlider(node, "buy_slider"); }

cBuyPage::~cBuyPage() = default;

guiObject* cBuyPage::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* standard = guiUnion::createChild(node, typeName))
        return standard;
    // Without a slider, "btn_buy" entries are not built at all.
    if (typeName != "btn_buy" || node == nullptr || getSlider() == nullptr)
        return nullptr;
    cConfigurableGuiUnion* pack = createPack(*node);
    getSlider()->addItem(pack);
    return pack;
}
