/*
 * A button that adds a cAnimatedProgress and a particle effect kept in its held phase. Each
 * visible update calls startAnimation, which starts a bar run when m_current differs from
 * m_target; the run then sets m_changed, and the same update moves the effect to the bar's end and
 * resets it. render skips the effect while it is held.
 */
#include "gui/progressbutton.h"

#include "gfx/effect.h"
#include "gfx/helpers.h"
#include "gfx/xmlvalues.h"
#include "gui/progressbase.h"
#include "xml.h"

#include "safeguards.h"

guiProgressButton::guiProgressButton(std::int32_t id, const Engine::iXML* parent, const std::string& child, float current,
                                     float target)
    : guiButton(id, parent, child), m_progress(std::make_unique<cAnimatedProgress>()), m_current(current), m_target(target)
{
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        guiProgressButton::load(*node);
}

guiProgressButton::~guiProgressButton()
{
    m_emitter.reset();
    m_progress.reset();
}

void guiProgressButton::load(const Engine::iXML& node)
{
    if (const Engine::iXML* control = Engine::xmlChild(&node, "progress_control")) {
        m_progress->load(control);
        m_progress->setShown(true);
        // The bar starts at the target at once, so a current that differs runs from current to
        // target on the first visible update.
        m_progress->setValue(m_target, true);
    }
    if (const Engine::iXML* particle = Engine::xmlChild(&node, "update_particle"))
        loadParticle(*particle);
}

void guiProgressButton::loadParticle(const Engine::iXML& node)
{
    std::string name;
    if (!gfxReadString(node, L"name", name) || name.empty())
        return;
    gfxReadVector(node, L"position", m_particlePosition);
    std::int32_t anchor = 0;
    gfxReadInt(node, L"anchor", anchor);
    // With anchor 0 the position stays as read.
    if (anchor != 0)
        applyScreenAnchor(anchor, m_particlePosition.x, m_particlePosition.y);
    // Any earlier effect is dropped before the new one is started.
    m_emitter.reset();
    const float point[2] = {m_particlePosition.x, m_particlePosition.y};
    m_emitter.reset(gfxStartOwnedEffect(name.c_str(), point));
    // Held until a value change restarts it at the bar's end.
    if (m_emitter)
        m_emitter->setPhase(gfxEffect::kPhaseHeld);
}

void guiProgressButton::startAnimation()
{
    if (m_current == m_target)
        return;
    // The bar jumps to the old value, then runs to the new one: current 30, target 70 shows 30 and
    // runs to 70. m_current takes the target at once, so isAnimationDone is true while the bar
    // still runs.
    m_progress->setValue(m_current, true);
    m_progress->setValue(m_target, false);
    m_current = m_target;
    m_changed = true;
}

std::int32_t guiProgressButton::update(float dt)
{
    const std::int32_t result = guiButton::update(dt);
    if (!isVisible())
        return result;
    startAnimation();
    m_progress->update(dt);
    if (m_changed && m_emitter) {
        // The effect goes to the bar's end after this frame's first step: particle x 10 and bar
        // width 60 give x 70.
        const float offset[2] = {m_particlePosition.x + m_progress->getBarWidth(), m_particlePosition.y};
        m_emitter->setOffset(offset);
        m_emitter->reset();
        m_changed = false;
    }
    return result;
}

void guiProgressButton::render()
{
    guiButton::render();
    m_progress->render();
    // A held effect is not drawn.
    if (m_emitter && m_emitter->getPhase() != gfxEffect::kPhaseHeld)
        m_emitter->render(-1);
}

// True from the update that starts a run, before the bar finishes it.
bool guiProgressButton::isAnimationDone() { return m_current == m_target; }
