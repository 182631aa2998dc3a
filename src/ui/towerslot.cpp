/*
 * Provides the towers bar's build buttons: a price button that also loads a disabled price font
 * and two price plates, greys its look while the game state's money is below the price, and
 * refuses presses then. Drawing switches the enabled state only for the frame, and a press over
 * the button, not its release, is the click.
 */
#include "ui/towerslot.h"

#include "app/gamestate.h"
#include "gfx/font.h"
#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "sound/soundmanager.h"
#include "sound/soundresource.h"
#include "gfx/glow.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// True only when the child is found and is not null.
bool hasChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) && child != nullptr;
}

} // namespace

// The price button's constructor ran its own load before this class existed,
// so the slot's parts are read here.
cTowerSlot::cTowerSlot(std::int32_t id, const Engine::iXML& node) : cPriceButton(id, node)
{
    // The qualified call runs this class's load, which also runs the price button's load again.
    cTowerSlot::load(node);
}

cTowerSlot::cTowerSlot(std::int32_t id, const Engine::iXML* parent, const std::string& child) : cPriceButton(id, parent, child)
{
    // Without that child the slot keeps only what the price button's constructor read.
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        cTowerSlot::load(*node);
}

cTowerSlot::~cTowerSlot() = default;

void cTowerSlot::load(const Engine::iXML& node)
{
    cPriceButton::load(node);
    // A part the node lacks is reset to null, so a reload drops parts read earlier.
    m_priceDisabledFont = hasChild(node, "price_disabled") ? std::make_unique<gfxFont>(&node, "price_disabled") : nullptr;
    m_priceSprite = hasChild(node, "price_sprite") ? std::make_unique<gfxSprite>(&node, "price_sprite") : nullptr;
    m_priceSpriteDisabled =
        hasChild(node, "price_sprite_disabled") ? std::make_unique<gfxSprite>(&node, "price_sprite_disabled") : nullptr;
}

void cTowerSlot::setPrice(std::int32_t price)
{
    cPriceButton::setPrice(price);
    // Composed from the same before and after texts and the price the base has just stored.
    if (m_priceDisabledFont)
        m_priceDisabledFont->setString(m_priceDisabledFont->translate(m_textBefore) + intToWString(m_price) +
                                       m_priceDisabledFont->translate(m_textAfter));
}

// Money equal to the price counts as enough, for example 100 against 100.
bool cTowerSlot::isAffordable() const { return g_gameState == nullptr || g_gameState->getMoney() >= m_price; }

bool cTowerSlot::onMouseButton(bool down)
{
    // Refused while the money is short, without touching the pressed state or image.
    if (!isAffordable())
        return false;
    if (!m_hover) {
        updateImage();
        return false;
    }
    m_pressed = down;
    updateImage();
    // The release never counts, so only the press is the click.
    if (!down)
        return false;
    if (m_clickSound != nullptr)
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::s_instance)
            sounds->playOnce(m_clickSound);
    return true;
}

void cTowerSlot::getTopCenter(Engine::cVector2& point) const
{
    if (m_currentImage == nullptr)
        return;
    Engine::cVector2 p = m_currentImage->getPosition() + m_offset;
    // The anchor is applied to the image's offset position, then half the scaled width moves the
    // point to the middle of the top edge.
    m_currentImage->applyAnchorToPoint(p);
    p.x += static_cast<float>(m_currentImage->getScaledWidth()) * 0.5f;
    point = p;
}

// The look follows the money only while drawing: the slot stays enabled, so
// that a refused press is the slot's own decision and not the manager's.
void cTowerSlot::render()
{
    const bool affordable = isAffordable();
    m_enabled = affordable;
    updateImage();
    m_priceGlow->begin();
    guiButton::render();
    if (m_currentImage != nullptr && m_showPrice)
        renderPrice(affordable);
    m_priceGlow->end();
    // Restored so that anything outside drawing sees the slot enabled, as the existing comment
    // requires.
    m_enabled = true;
    updateImage();
}

void cTowerSlot::renderPrice(bool affordable)
{
    const Engine::cVector2 p = anchoredImagePosition();
    gfxSprite* plate = affordable ? m_priceSprite.get() : m_priceSpriteDisabled.get();
    if (plate != nullptr) {
        const Engine::cVector2 at = p + plate->getPosition();
        plate->drawAt(at.x, at.y);
    }
    gfxFont* text = affordable ? m_priceFont.get() : m_priceDisabledFont.get();
    // The text is placed by the normal price font even when the disabled font draws it, so the
    // normal font must exist; with short money and no disabled font no text is drawn.
    if (text != nullptr && m_priceFont)
        text->drawAt(p + m_priceFont->getPosition());
}
