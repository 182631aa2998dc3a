#include "ui/buypage.h"

#include "app/apphelpers.h"
#include "app/purchases.h"
#include "gui/configurableunion.h"
#include "textconv.h"
#include "ui/buywithrealmoney.h"
#include "ui/pagedslider.h"
#include "xml.h"

#include "safeguards.h"

std::string resolvePackKey(const Engine::iXML& node)
{
    std::string key = toString(node.getAttribute(L"purchase_key"));
    const size_t begin = key.find_first_not_of(" \t\r\n");
    key = begin == std::string::npos ? std::string() : key.substr(begin);
    key = key.substr(0, key.find_first_of(" \t\r\n"));
    return g_purchases != nullptr ? g_purchases->resolveKey(key, getPaymentsGroup()) : key;
}

cBuyPage::cBuyPage(std::int32_t id, const Engine::iXML& node) : guiUnion(id)
{
    const Engine::iXML* sliderNode = Engine::xmlChild(&node, "buy_slider");
    if (sliderNode == nullptr)
        return;
    m_slider = std::make_unique<cSlider>();
    m_slider->load(*sliderNode);
    load(&node);
    m_slider->compose();
}

cBuyPage::~cBuyPage() = default;

guiObject* cBuyPage::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* standard = guiUnion::createChild(node, typeName))
        return standard;
    if (typeName != "btn_buy" || node == nullptr || !m_slider)
        return nullptr;
    auto* pack = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
    pack->load(node);
    pack->setCommandHandler(std::make_unique<cBuyWithRealMoney>(resolvePackKey(*node)));
    m_slider->addItem(pack);
    return pack;
}

void cBuyPage::render()
{
    guiUnion::render();
    if (m_slider)
        m_slider->render();
}

std::int32_t cBuyPage::update(float dt)
{
    if (m_slider && m_slider->update(dt))
        return 0;
    return guiUnion::update(dt) != 0 ? m_id : 0;
}

void cBuyPage::updateLayout()
{
    guiUnion::updateLayout();
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}
