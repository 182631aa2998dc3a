/*
 * Bank page of currency conversions and packs. Entries under the "convertion_slider" become either
 * conversion offers, each with a converter chosen by its "type", or purchasable packs. Every offer
 * built is added to the slider.
 */
#include "ui/convertionpage.h"

#include <memory>

#include "gui/configurableunion.h"
#include "textconv.h"
#include "ui/conversionunion.h"
#include "ui/pagedslider.h"
#include "xml.h"

#include "safeguards.h"

cConvertionPage::cConvertionPage(std::int32_t id, const Engine::iXML& node) : cOffersPage(id) { loadWithSlider(node, "convertion_slider"); }

cConvertionPage::~cConvertionPage() = default;

guiObject* cConvertionPage::createConversion(const Engine::iXML& node)
{
    const std::string type = toString(node.getAttribute(L"type"));
    const std::int32_t id = getNextChildId();
    // Stars into lives and stars into money are offered only during a mission; coins into stars
    // always. An unknown type returns null, so that entry is left out.
    if (type == "stars_to_lives")
        return new cConversionUnion(id, node, std::make_unique<cStarsToLives>(), true);
    if (type == "coins_to_stars")
        return new cConversionUnion(id, node, std::make_unique<cCoinsToStars>(), false);
    if (type == "stars_to_money")
        return new cConversionUnion(id, node, std::make_unique<cStarsToMoney>(), true);
    return nullptr;
}

guiObject* cConvertionPage::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* standard = guiUnion::createChild(node, typeName))
        return standard;
    // Without a slider, nothing beyond the standard types is built.
    if (node == nullptr || getSlider() == nullptr)
        return nullptr;
    guiObject* offer = nullptr;
    if (typeName == "conversion") {
        offer = createConversion(*node);
    } else if (typeName == "btn_buy") {
        offer = createPack(*node);
    }
    if (offer != nullptr)
        getSlider()->addItem(offer);
    return offer;
}

// Calling guiUnion directly skips any setActive override in cOffersPage.
void cConvertionPage::setActive(bool active) { guiUnion::setActive(active); }
