/*
 * A single bank conversion offer. The constructor keeps the offer's "type" and loads its children.
 * createChild turns a "convertion_button" into a button captioned with what it takes and what it
 * gives. update runs the owned converter after a click. Offers flagged in-mission-only have their
 * activity set on every update from the game's state.
 */
#include "ui/conversionunion.h"

#include "game/game.h"
#include "gui/buttonex.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kMoney = 0;
constexpr std::int32_t kStars = 1;
constexpr std::int32_t kCoins = 2;

/** A mission is played: loaded and in none of the play states 3, 5 and 6. */
bool isMissionPlayed()
{
    // With no game at all, no mission counts as played.
    if (g_game == nullptr)
        return false;
    const std::int32_t state = g_game->m_state;
    return state != 3 && state != 5 && state != 6;
}

} // namespace

cConversionUnion::cConversionUnion(std::int32_t id, const Engine::iXML& node, std::unique_ptr<cConverter> converter, bool inMissionOnly)
    : guiUnion(id), m_converter(std::move(converter)), m_inMissionOnly(inMissionOnly)
{
    m_type = toString(node.getAttribute(L"type"));
    load(&node);
}

std::int32_t cConversionUnion::receivedAmount(const std::string& type, std::int32_t from)
{
    // Only these two types give a nonzero amount; "stars_to_lives" and unknown types give 0.
    if (type == "stars_to_money")
        return cGame::convertCurrency(kStars, kMoney, from);
    if (type == "coins_to_stars")
        return cGame::convertCurrency(kCoins, kStars, from);
    return 0;
}

guiObject* cConversionUnion::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* standard = guiUnion::createChild(node, typeName))
        return standard;
    if (typeName != "convertion_button" || node == nullptr)
        return nullptr;
    const std::int32_t from = Engine::xmlValueInt(node->getAttribute(L"from"));
    // An offer that takes nothing (or less) would give currency away, or pay the player to take it.
    if (from <= 0) {
        Engine::trace("(EE) Conversion \"%s\" with \"from\" %d: not built", m_type.c_str(), from);
        return nullptr;
    }
    // m_fromAmount keeps the amount of the last button built, so with several buttons every click
    // converts that one amount.
    m_fromAmount = from;
    auto* button = new guiButtonEx(getNextChildId(), *node);
    button->setCaption(std::to_wstring(m_fromAmount), 0);
    // The received amount comes from the same convertCurrency call the converters use, so the
    // caption matches what a click pays out.
    button->setCaption(std::to_wstring(receivedAmount(m_type, m_fromAmount)), 1);
    return button;
}

std::int32_t cConversionUnion::update(float dt)
{
    // Any nonzero child result triggers the conversion. The union reports its own id instead, so
    // its parent sees one offer clicked.
    const std::int32_t clicked = guiUnion::update(dt);
    if (clicked != 0 && m_converter && m_fromAmount > 0)
        m_converter->convert(m_fromAmount);
    // Checked on every update, so the offer follows the game entering and leaving states 3, 5 and
    // 6.
    if (m_inMissionOnly)
        setActive(isMissionPlayed());
    return clicked != 0 ? m_id : 0;
}
