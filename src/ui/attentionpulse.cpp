/*
 * Runs a timed red flash on one animated text. Each frame, update applies the glow, the red colour
 * and the alert, and steps the text extra. stop undoes them and forgets the target.
 */
#include "ui/attentionpulse.h"

#include "ui/animatedtext.h"

#include "safeguards.h"

void cAttentionPulse::start(float seconds, cAnimatedText* target)
{
    m_timeLeft = seconds;
    m_target = target;
}

bool cAttentionPulse::update(float dt)
{
    if (m_target == nullptr)
        return false;
    m_timeLeft -= dt;
    if (m_timeLeft > 0.0f) {
        m_target->setGlowActive(true);
        m_target->setGlowColor(1.0f, 0.0f, 0.0f);
        m_target->setAlert(true);
        // On top of its normal step: the counter visibly hurries.
        m_target->update(dt * kExtraPace);
        return true;
    }
    // Once time runs out, the target is released through stop, so isRunning turns false.
    stop();
    return false;
}

void cAttentionPulse::stop()
{
    if (m_target != nullptr) {
        m_target->setGlowActive(false);
        m_target->setAlert(false);
    }
    m_target = nullptr;
    m_timeLeft = 0.0f;
}
