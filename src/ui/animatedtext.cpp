#include "ui/animatedtext.h"

#include <cmath>

#include "gfx/xmlvalues.h"
#include "ui/glow.h"
#include "xml.h"

#include "safeguards.h"

cAnimatedText::cAnimatedText(std::int32_t id, const Engine::iXML& node) : guiText(id, node)
{
    readSpeed(node);
}

cAnimatedText::cAnimatedText(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiText(id, parent, child)
{
    Engine::iXML* node = nullptr;
    if (parent != nullptr && parent->getChild(child, node))
        readSpeed(*node);
}

cAnimatedText::~cAnimatedText() = default;

void cAnimatedText::readSpeed(const Engine::iXML& node)
{
    gfxReadFloat(node, L"speed", m_speed);
    m_glow = std::make_unique<cGlow>(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
}

void cAnimatedText::render()
{
    if (m_glow)
        m_glow->begin();
    guiText::render();
    if (m_glow)
        m_glow->end();
}

std::int32_t cAnimatedText::update(float dt)
{
    if (m_glow)
        m_glow->update(dt);
    if (m_rate != 0.0f) {
        m_current += m_rate * dt;
        const auto target = static_cast<float>(m_target);
        if ((m_rate > 0.0f && m_current >= target) || (m_rate < 0.0f && m_current <= target)) {
            m_rate = 0.0f;
            m_current = target;
        }
        refreshText();
    }
    return m_id;
}

bool cAnimatedText::isAnimationDone()
{
    return static_cast<std::int32_t>(m_current) == m_target;
}

void cAnimatedText::setValue(std::int32_t value, bool immediately)
{
    if (immediately) {
        m_target = value;
        m_current = static_cast<float>(value);
        m_rate = 0.0f;
        refreshText();
        return;
    }
    if (value == m_target)
        return;
    m_target = value;
    // A zero or negative speed would never end the run: the value is shown at once.
    if (m_speed <= 0.0f) {
        setValue(value, true);
        return;
    }
    m_rate = (static_cast<float>(value) - std::ceil(m_current)) / m_speed;
    if (m_rate == 0.0f)
        m_current = static_cast<float>(value);
}

void cAnimatedText::setGlowActive(bool on)
{
    if (m_glow)
        m_glow->setActive(on);
}

void cAnimatedText::setGlowColor(float r, float g, float b)
{
    if (!m_glow)
        return;
    const bool active = m_glow->isActive();
    m_glow = std::make_unique<cGlow>(r, g, b);
    m_glow->setActive(active);
}

void cAnimatedText::refreshText()
{
    setText(std::to_wstring(static_cast<std::int64_t>(std::ceil(m_current))));
}
