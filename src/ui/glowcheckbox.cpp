/*
 * A check box drawn between the begin and end of its own glow, which is built from the game colour
 * constants. Each frame the glow is updated after the box, and the box's on-screen position can be
 * read back.
 */
#include "ui/glowcheckbox.h"

#include "gfx/sprite.h"
#include "gfx/glow.h"

#include "safeguards.h"

cGlowCheckBox::cGlowCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiCheckBox(id, parent, child), m_boxGlow(std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue))
{
}

cGlowCheckBox::~cGlowCheckBox() = default;

void cGlowCheckBox::render()
{
    m_boxGlow->begin();
    guiCheckBox::render();
    m_boxGlow->end();
}

std::int32_t cGlowCheckBox::update(float dt)
{
    const std::int32_t result = guiCheckBox::update(dt);
    m_boxGlow->update(dt);
    return result;
}

void cGlowCheckBox::setGlowActive(bool on) { m_boxGlow->setActive(on); }

bool cGlowCheckBox::isGlowActive() const { return m_boxGlow->isActive(); }

void cGlowCheckBox::getScreenPosition(Engine::cVector2& out) const
{
    if (m_currentImage == nullptr)
        return;
    // The anchor turns the image position into screen space before the parent offset is added.
    Engine::cVector2 at = m_currentImage->getPosition();
    m_currentImage->applyAnchorToPoint(at);
    out = at + m_offset;
}
