/*
 * Builds a bank page whose offer packs sit on a slider. loadWithSlider loads the slider's node
 * first, then the page, whose createChild may call createPack, and then lays the slider's items
 * out. Each pack gets a real-money buy handler for its trimmed and resolved purchase key. Each
 * frame the slider takes the input before the page, and a layout update resets the slider's
 * applied scroll.
 */
#include "ui/offerspage.h"

#include <string>

#include "app/apphelpers.h"
#include "app/purchases.h"
#include "gui/configurableunion.h"
#include "textconv.h"
#include "ui/buywithrealmoney.h"
#include "ui/pagedslider.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The node's "purchase_key" through the catalog's current payments group. */
std::string resolvePackKey(const Engine::iXML& node)
{
    std::string key = toString(node.getAttribute(L"purchase_key"));
    // Only the first whitespace-separated word is kept. For example, "  gems pack" gives "gems".
    // An all-blank key becomes empty.
    const size_t begin = key.find_first_not_of(" \t\r\n");
    key = begin == std::string::npos ? std::string() : key.substr(begin);
    key = key.substr(0, key.find_first_of(" \t\r\n"));
    return g_purchases != nullptr ? g_purchases->resolveKey(key, getPaymentsGroup()) : key;
}

} // namespace

cOffersPage::cOffersPage(std::int32_t id) : guiUnion(id) {}

cOffersPage::~cOffersPage() = default;

void cOffersPage::loadWithSlider(const Engine::iXML& node, const char* sliderTag)
{
    const Engine::iXML* sliderNode = Engine::xmlChild(&node, sliderTag);
    if (sliderNode == nullptr)
        return;
    m_slider = std::make_unique<cSlider>();
    m_slider->load(*sliderNode);
    load(&node);
    m_slider->compose();
}

cConfigurableGuiUnion* cOffersPage::createPack(const Engine::iXML& node)
{
    auto* pack = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
    pack->load(&node);
    pack->setCommandHandler(std::make_unique<cBuyWithRealMoney>(resolvePackKey(node)));
    return pack;
}

void cOffersPage::render()
{
    guiUnion::render();
    if (m_slider)
        m_slider->render();
}

std::int32_t cOffersPage::update(float dt)
{
    // A moving slider takes the frame, so a drag does not count as a click on a pack.
    if (m_slider && m_slider->update(dt))
        return 0;
    return guiUnion::update(dt) != 0 ? m_id : 0;
}

void cOffersPage::updateLayout()
{
    guiUnion::updateLayout();
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}
