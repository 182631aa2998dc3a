/*
 * Buttons that carry a price. The base class reads its price font and texts after the button
 * itself is built, and keeps the text in step with setPrice. On each render it wraps the button
 * drawing between its glow's begin and end, after checkMoney has set the enabled flag from the
 * game state's money. The upgrade variant adds a perk icon drawn under the button and a price-back
 * button kept in its own manager; a click on the price back is reported as the upgrade's id. The
 * supply variant draws an owned-count text from the profile on top.
 */
#include "ui/pricebutton.h"

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/animation2.h"
#include "gfx/font.h"
#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "profile.h"
#include "gfx/glow.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Every price button's glow uses the same colour constants.
std::unique_ptr<cGlow> makeGlow() { return std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue); }

} // namespace

// ---- price button ----------------------------------------------------------

// The glow exists from the start, so that a button whose layout had no node
// to load still draws.
cPriceButton::cPriceButton(std::int32_t id, const Engine::iXML& node) : guiButton(id, &node), m_priceGlow(makeGlow())
{
    // Called from the constructor, so a derived class's load override is not reached here; only
    // this class's price parts are read.
    load(node);
}

cPriceButton::cPriceButton(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiButton(id, parent, child), m_priceGlow(makeGlow())
{
    // Without that child the button has no price font, and setPrice only stores the number.
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        load(*node);
}

cPriceButton::~cPriceButton() = default;

void cPriceButton::load(const Engine::iXML& node)
{
    if (const Engine::iXML* price = Engine::xmlChild(&node, "price")) {
        m_priceFont = std::make_unique<gfxFont>(*price);
        m_textBefore = gfxAttribute(*price, L"string_before");
        m_textAfter = gfxAttribute(*price, L"string_after");
    }
    m_priceGlow = makeGlow();
}

void cPriceButton::setPrice(std::int32_t price)
{
    // A price of -5 and a price of 0 both store 0, which is shown as prefix + "0" + suffix.
    m_price = price < 1 ? 0 : price;
    if (m_priceFont)
        m_priceFont->setString(m_priceFont->translate(m_textBefore) + intToWString(m_price) + m_priceFont->translate(m_textAfter));
}

void cPriceButton::setGlowActive(bool on) { m_priceGlow->setActive(on); }

void cPriceButton::getTopCenter(Engine::cVector2& point) const
{
    if (m_currentImage == nullptr)
        return;
    const gfxIntPair& hotspot = m_currentImage->getHotspot();
    Engine::cVector2 p = m_currentImage->getPosition();
    // Subtracted wide: a size and a hotspot from data near the int limits must not overflow.
    p.x += static_cast<float>(std::int64_t{m_currentImage->getScaledWidth() / 2} - hotspot.x);
    p.y -= static_cast<float>(hotspot.y);
    // The anchor is applied after the hotspot shift, so the point is in screen space before the
    // widget offset is added.
    m_currentImage->applyAnchorToPoint(p);
    point = p + m_offset;
}

std::int32_t cPriceButton::update(float dt)
{
    const std::int32_t result = guiButton::update(dt);
    // The glow advances whatever the button's result, because nothing here gates it.
    m_priceGlow->update(dt);
    return result;
}

void cPriceButton::checkMoney()
{
    if (!m_checkMoney || g_gameState == nullptr)
        return;
    // Money equal to the price counts as enough; updateImage follows so that the shown image
    // matches the new flag.
    m_enabled = g_gameState->getMoney() >= m_price;
    updateImage();
}

void cPriceButton::render()
{
    m_priceGlow->begin();
    // Runs before the button draws, so this frame's image already reflects the money.
    checkMoney();
    guiButton::render();
    if (m_currentImage != nullptr && m_priceFont)
        m_priceFont->drawAt(anchoredImagePosition() + m_priceFont->getPosition());
    m_priceGlow->end();
}

// ---- upgrade button --------------------------------------------------------

cUpgradeButton::cUpgradeButton(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : cPriceButton(id, parent, child), m_widgets(std::make_unique<guiManager>())
{
    // Upgrade buttons do not follow the money by default; setCheckMoney can turn the check back
    // on.
    m_checkMoney = false;
    // The stars' variants show their price without a plate: without the
    // child there is no price back (a button made of nothing only warns).
    const Engine::iXML* node = Engine::xmlChild(parent, child);
    if (Engine::xmlChild(node, "price_back") == nullptr)
        return;
    // The id 1 lives only inside m_widgets; update maps that result to this button's own id.
    m_priceBack = new guiButton(1, node, "price_back");
    // The layout position is kept as an offset from the button's anchored image and is re-applied
    // on every render.
    m_priceBackOffset = m_priceBack->getPosition();
    m_widgets->addObject(m_priceBack);
}

cUpgradeButton::~cUpgradeButton() = default;

bool cUpgradeButton::hitTest(const Engine::cVector2& point)
{
    return guiButton::hitTest(point) || (m_priceBack != nullptr && m_priceBack->hitTest(point));
}

std::int32_t cUpgradeButton::update(float dt)
{
    const std::int32_t result = cPriceButton::update(dt);
    // A result of 1 is the price back's id, and in that case the price button's own result is
    // dropped.
    if (m_widgets->update(dt) == 1)
        return m_id;
    return result;
}

void cUpgradeButton::render()
{
    if (m_currentImage == nullptr)
        return;
    m_priceGlow->begin();
    checkMoney();
    const Engine::cVector2 base = anchoredImagePosition();
    // Under the button: the button's image frames the icon.
    if (m_perkIcon != nullptr) {
        // Frame 0 when enabled, frame 1 when disabled. It is drawn before guiButton::render, so
        // the button's image lies on top of it.
        m_perkIcon->setFrame(isEnabled() ? 0 : 1);
        const Engine::cVector2 at = base + m_perkIcon->getPosition();
        m_perkIcon->drawAt(at.x, at.y);
    }
    guiButton::render();
    if (m_priceBack != nullptr) {
        const Engine::cVector2 at = base + m_priceBackOffset;
        m_priceBack->setPosition(at.x, at.y);
        // The price back copies the enabled flag, including what checkMoney has just set.
        m_priceBack->setEnabledFlag(isEnabled());
        m_priceBack->updateImage();
        m_priceBack->render();
    }
    if (m_priceFont)
        m_priceFont->drawAt(base + m_priceFont->getPosition());
    m_priceGlow->end();
}

// ---- supply button with counter --------------------------------------------

cSupplyButtonWithCounter::cSupplyButtonWithCounter(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : cPriceButton(id, parent, child)
{
    if (const Engine::iXML* counter = Engine::xmlChild(Engine::xmlChild(parent, child), "counter"))
        m_counter = std::make_unique<gfxFont>(*counter);
}

cSupplyButtonWithCounter::~cSupplyButtonWithCounter() = default;

void cSupplyButtonWithCounter::refreshCounter(std::int32_t keyIndex)
{
    // Indexes outside the supply key range are ignored; the profile count defaults to 0 when the
    // key is absent.
    if (keyIndex < kKeyAutorepairs || keyIndex > kKeyLevelUpToMax || g_gameState == nullptr || !m_counter)
        return;
    m_counter->setString(intToWString(Engine::cProfile::getInt(getProfileKey(keyIndex), 0)));
}

void cSupplyButtonWithCounter::render()
{
    cPriceButton::render();
    // Drawn after the whole price button, so it falls outside the glow's begin/end pair.
    if (m_currentImage != nullptr && m_counter)
        m_counter->drawAt(anchoredImagePosition() + m_counter->getPosition());
}
