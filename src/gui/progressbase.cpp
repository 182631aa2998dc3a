/*
 * Draws a frame sprite and a bar sprite whose texture rectangle is cut to a percentage of the
 * width loaded in m_fullRect. cAnimatedProgress steps m_current towards m_target with the guiRun
 * helpers and pushes each step through setProgress, which does nothing until the bar is shown.
 */
#include "gui/progressbase.h"

#include <algorithm>

#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/valuerun.h"
#include "xml.h"

#include "safeguards.h"

cProgressBase::cProgressBase() = default;

cProgressBase::~cProgressBase() = default;

void cProgressBase::load(const Engine::iXML* node)
{
    if (node == nullptr)
        return;
    m_bar = std::make_unique<gfxSprite>(node, "progress");
    m_bar->getRect(m_fullRect);
    m_frame = std::make_unique<gfxSprite>(node, "frame");
    gfxRect rect = m_fullRect;
    // The bar is cut to the value held at load: width 200 at value 25 gives 50.
    rect.width = m_fullRect.width * m_value / 100.0f;
    m_bar->setRect(rect);
    m_loaded = true;
}

void cProgressBase::render()
{
    if (!m_shown)
        return;
    if (m_frame)
        m_frame->drawSelf();
    if (m_bar)
        m_bar->drawSelf();
}

void cProgressBase::setProgress(float value)
{
    // While hidden the value is not stored either. Values above 100 are stored as 100.
    if (!m_shown || (value == m_value && value < 100.0f))
        return;
    m_value = std::min(value, 100.0f);
    cutBar();
}

void cProgressBase::cutBar()
{
    if (!m_bar)
        return;
    gfxRect rect = m_fullRect;
    // Same cut as in load: width 200 at value 40 gives 80.
    rect.width = m_fullRect.width * 0.01f * m_value;
    m_bar->setRect(rect);
}

float cProgressBase::getBarWidth() const
{
    if (!m_bar)
        return 0.0f;
    gfxRect rect;
    m_bar->getRect(rect);
    return rect.width;
}

cAnimatedProgress::cAnimatedProgress() = default;

cAnimatedProgress::~cAnimatedProgress() = default;

void cAnimatedProgress::load(const Engine::iXML* node)
{
    cProgressBase::load(node);
    if (node != nullptr)
        gfxReadFloat(*node, L"speed", m_speed);
}

void cAnimatedProgress::update(float dt)
{
    // The stepped value reaches the bar only when guiRunStep reports a step.
    if (guiRunStep(m_current, m_rate, m_target, dt))
        setProgress(m_current);
}

void cAnimatedProgress::setValue(float value, bool immediate)
{
    // "speed" divides the run: one that cannot run shows the value at once.
    if (immediate || !guiRunAnimates(m_speed)) {
        m_target = m_current = value;
        m_rate = 0.0f;
        // A bar not yet shown keeps its old cut, though the run state now holds the value.
        setProgress(value);
    } else if (value != m_target) {
        m_target = value;
        // The rate comes from the value shown now, so a run begun mid-run starts from where the
        // bar is.
        m_rate = guiRunRate(m_current, m_target, m_speed);
    }
}
