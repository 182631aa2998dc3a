/*
 * Builds the not-enough-currency dialog from a layout file. The constructor keeps price and
 * balance; load reads the base layout, writes the balance and then the price into the text's first
 * two integers, and rearranges the buttons by affordability when the layout has "btnbuystars".
 * update forwards to the base and, when the dialog closes through the buy-stars button, also calls
 * m_callback1 with m_context1.
 */
#include "ui/starsdialog.h"

#include <string>

#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "xml.h"

#include "safeguards.h"

cStarsDialog::cStarsDialog(const char* layoutFile, std::int32_t price, std::int32_t available) : m_price(price), m_available(available)
{
    // When the layout does not open, nothing loads; the layout closes only after load has read it.
    if (const Engine::iXML* document = openLayout(layoutFile)) {
        load(*document);
        closeLayout(layoutFile);
    }
}

cStarsDialog::~cStarsDialog() = default;

void cStarsDialog::load(const Engine::iXML& node)
{
    cDialog::load(node);
    m_text = new guiText(kTextId, &node, "text");
    m_manager->addObject(m_text);
    std::wstring text = m_text->getText();
    replaceFirstInt(text, m_available);
    replaceFirstInt(text, m_price);
    m_text->setText(text);
    Engine::iXML* buyStars = nullptr;
    if (node.getChild("btnbuystars", buyStars))
        arrangeButtons(node);
    m_manager->setOffset(m_position.x, m_position.y);
}

void cStarsDialog::arrangeButtons(const Engine::iXML& node)
{
    // Equal amounts count as enough: with price 5 and 5 available, the left button stays and the
    // right one is kept.
    const bool enough = m_price <= m_available;
    auto* buyStars = new guiButtonEx(kBuyStarsId, &node, "btnbuystars");
    buyStars->setVisibleFlag(false);
    m_manager->addObject(buyStars);
    if (guiObject* left = m_manager->getObject(1))
        left->setVisibleFlag(enough);
    if (enough)
        return;
    m_manager->deleteObject(2);
    // The right button's pointer follows the replacement: a back request presses it.
    m_rightButton = new guiButtonEx(2, &node, "btnrightcenter");
    m_manager->addObject(m_rightButton);
}

bool cStarsDialog::update(float dt)
{
    const bool closed = cDialog::update(dt);
    if (closed && m_clickedId == kBuyStarsId && m_callback1 != nullptr)
        m_callback1(m_context1);
    return closed;
}
