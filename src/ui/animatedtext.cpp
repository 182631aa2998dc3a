/*
 * Shows an integer as text that runs from its old value to a new one instead of jumping. setValue
 * fixes the target and a rate from the value now shown, and update advances the running value
 * through guiRunStep, rewriting the text only when that call returns true. render draws the base
 * text between the glow's begin and end. setAlert saves the font's colour and swaps in
 * kAlertColor.
 */
#include "ui/animatedtext.h"

#include <cmath>

#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "gui/valuerun.h"
#include "gfx/font.h"
#include "gfx/glow.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

cAnimatedText::cAnimatedText(std::int32_t id, const Engine::iXML& node) : guiText(id, node) { readSpeed(node); }

// If the parent or the named child is missing, readSpeed never runs: speed keeps its default and
// m_glow stays null, which is why every glow call below checks it.
cAnimatedText::cAnimatedText(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiText(id, parent, child)
{
    Engine::iXML* node = nullptr;
    if (parent != nullptr && parent->getChild(child, node) && node != nullptr)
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
    if (guiRunStep(m_current, m_rate, static_cast<float>(m_target), dt))
        refreshText();
    return m_id;
}

// Truncation here and ceil in refreshText disagree. Running down from 10 to 5, a current value of
// 5.4 already counts as done while the text still shows 6.
bool cAnimatedText::isAnimationDone() { return Engine::truncateToInt(m_current) == m_target; }

void cAnimatedText::setValue(std::int32_t value, bool immediately)
{
    // "speed" divides the run: one that cannot run shows the value at once.
    if (immediately || !guiRunAnimates(m_speed)) {
        m_target = value;
        m_current = static_cast<float>(value);
        m_rate = 0.0f;
        refreshText();
    } else if (value != m_target) {
        m_target = value;
        // The rate starts from m_current, so aiming at a new target in the middle of a run
        // continues from the number now shown.
        m_rate = guiRunRate(m_current, static_cast<float>(value), m_speed);
    }
}

void cAnimatedText::copyPosition(Engine::cVector2& out) const { out = getPosition(); }

void cAnimatedText::setGlowActive(bool on)
{
    if (m_glow)
        m_glow->setActive(on);
}

void cAnimatedText::setGlowColor(float r, float g, float b)
{
    if (m_glow)
        m_glow->setColor(r, g, b);
}

void cAnimatedText::setAlert(bool on)
{
    // A repeated state returns early, so m_ownColor is never overwritten with the alert colour.
    // Without a font nothing changes, m_alert included.
    if (on == m_alert || !m_font)
        return;
    m_alert = on;
    if (on)
        m_ownColor = m_font->getColor();
    setColor(on ? kAlertColor : m_ownColor);
}

// ceil rounds a fraction up before truncation, so 4.2 shows as "5".
void cAnimatedText::refreshText() { setText(std::to_wstring(Engine::truncateToInt(std::ceil(m_current)))); }
