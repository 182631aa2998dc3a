/*
 * Builds a dialog that offers something for stars. On each show it fills the price and the balance
 * into texts kept from construction, then shows either the buy path or the notice that stars are
 * short. The base load creates the widget manager and the left and right buttons. addChild adds
 * each extra text or button to that same manager, and only when its child node exists.
 */
#include "ui/buyherodlg.h"

#include "app/gamestate.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

cBuyHeroDlg::cBuyHeroDlg(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    load(*node);
    // The original layout text is stored as a format, so every show starts again from its
    // untouched "%d" placeholders.
    m_descriptionText = addChild<guiText>(*node, kDescriptionId, "description");
    m_insufficientText = addChild<guiText>(*node, kInsufficientId, "insufficient");
    if (m_descriptionText != nullptr)
        m_descriptionFormat = toString(m_descriptionText->getText());
    if (m_insufficientText != nullptr)
        m_insufficientFormat = toString(m_insufficientText->getText());
    // The close and right-center buttons share id 2 with the right button, so a click on either
    // runs the second callback in cDialog::update.
    m_closeButton = addChild<guiButtonEx>(*node, 2, "btnclose");
    m_centerButton = addChild<guiButtonEx>(*node, 1, "btncenter");
    m_rightCenterButton = addChild<guiButtonEx>(*node, 2, "btnrightcenter");
    // The offset is applied again now that the extra widgets belong to the manager, at the
    // position load left.
    m_manager->setOffset(m_position.x, m_position.y);
}

cBuyHeroDlg::~cBuyHeroDlg() = default;

template <class Widget>
Widget* cBuyHeroDlg::addChild(const Engine::iXML& node, std::int32_t id, const char* name)
{
    if (Engine::xmlChild(&node, name) == nullptr)
        return nullptr;
    auto* widget = new Widget(id, &node, name);
    m_manager->addObject(widget);
    return widget;
}

namespace {

void setVisible(guiObject* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisibleFlag(visible);
}

} // namespace

void cBuyHeroDlg::show(bool visible)
{
    cDialog::show(visible);
    if (!visible)
        return;
    // Without a game state the balance counts as 0, so any positive price shows the notice; a
    // price of 0 or less always counts as enough.
    const std::int32_t stars = g_gameState != nullptr ? g_gameState->getStars() : 0;
    const bool enough = stars >= m_price;
    if (enough && m_descriptionText != nullptr) {
        std::string text = m_descriptionFormat;
        // Order matters: the first "%d" takes the price, the second the balance. For example,
        // "Costs %d, you have %d" with price 30 and 45 stars becomes "Costs 30, you have 45".
        replaceFirstInt(text, m_price);
        replaceFirstInt(text, stars);
        m_descriptionText->setText(toWString(text));
    } else if (!enough && m_insufficientText != nullptr) {
        std::string text = m_insufficientFormat;
        replaceFirstInt(text, m_price);
        m_insufficientText->setText(toWString(text));
    }
    setVisible(m_descriptionText, enough);
    setVisible(m_leftButton, enough);
    setVisible(m_rightButton, enough);
    setVisible(m_insufficientText, !enough);
    setVisible(m_rightCenterButton, !enough);
    // The center and close buttons stay hidden on both paths.
    setVisible(m_centerButton, false);
    setVisible(m_closeButton, false);
}
