#include "ui/convertionpage.h"

#include "gui/configurableunion.h"
#include "textconv.h"
#include "ui/buypage.h"
#include "ui/buywithrealmoney.h"
#include "ui/conversionunion.h"
#include "ui/pagedslider.h"
#include "xml.h"

#include "safeguards.h"

cConvertionPage::cConvertionPage(std::int32_t id, const Engine::iXML& node) : guiUnion(id)
{
    const Engine::iXML* sliderNode = Engine::xmlChild(&node, "convertion_slider");
    if (sliderNode == nullptr)
        return;
    m_slider = std::make_unique<cSlider>();
    m_slider->load(*sliderNode);
    load(&node);
    m_slider->compose();
}

cConvertionPage::~cConvertionPage() = default;

guiObject* cConvertionPage::createConversion(const Engine::iXML& node)
{
    const std::string type = toString(node.getAttribute(L"type"));
    const std::int32_t id = getNextChildId();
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
    if (node == nullptr || !m_slider)
        return nullptr;
    guiObject* offer = nullptr;
    if (typeName == "conversion") {
        offer = createConversion(*node);
    } else if (typeName == "btn_buy") {
        auto* pack = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
        pack->load(node);
        pack->setCommandHandler(std::make_unique<cBuyWithRealMoney>(resolvePackKey(*node)));
        offer = pack;
    }
    if (offer != nullptr)
        m_slider->addItem(offer);
    return offer;
}

void cConvertionPage::render()
{
    guiUnion::render();
    if (m_slider)
        m_slider->render();
}

std::int32_t cConvertionPage::update(float dt)
{
    if (m_slider && m_slider->update(dt))
        return 0;
    return guiUnion::update(dt) != 0 ? m_id : 0;
}

void cConvertionPage::updateLayout()
{
    guiUnion::updateLayout();
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}

void cConvertionPage::setActive(bool active) { guiUnion::setActive(active); }
