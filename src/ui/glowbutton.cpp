/*
 * A button drawn between the begin and end of its own glow, which is built from the game colour
 * constants. Each frame the glow is updated after the button, and the button's on-screen position
 * can be read back.
 */
#include "ui/glowbutton.h"

#include "gfx/sprite.h"
#include "gfx/glow.h"

#include "safeguards.h"

cGlowButton::cGlowButton(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiButton(id, parent, child), m_buttonGlow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue))
{
}

cGlowButton::~cGlowButton() = default;

void cGlowButton::render()
{
    m_buttonGlow->begin();
    guiButton::render();
    m_buttonGlow->end();
}

std::int32_t cGlowButton::update(float dt)
{
    const std::int32_t result = guiButton::update(dt);
    m_buttonGlow->update(dt);
    return result;
}

void cGlowButton::setGlowActive(bool on) { m_buttonGlow->setActive(on); }

bool cGlowButton::isGlowActive() const { return m_buttonGlow->isActive(); }

void cGlowButton::getScreenPosition(Engine::cVector2& out) const
{
    if (m_currentImage == nullptr)
        return;
    // The anchor turns the image position into screen space before the parent offset is added.
    Engine::cVector2 at = m_currentImage->getPosition();
    m_currentImage->applyAnchorToPoint(at);
    out = at + m_offset;
}
