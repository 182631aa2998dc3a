/*
 * Runs tweens each frame. update takes the frame time from the engine clock, and step walks the
 * tweens. stepTween moves each tween through start, delay, run and completion, writing target
 * floats through applyProperties and runEquation and telling listeners through tellListeners.
 * Every walk raises m_walks. A removal during a walk only nulls the entry, and compact erases the
 * nulls once no walk is left, so the indexes an outer walk holds stay valid even when a listener
 * call nests inside a step.
 */
#include "gui/tweener.h"

#include <algorithm>
#include <iterator>

#include "gui/easing.h"
#include "timer.h"

#include "safeguards.h"

namespace tween {

void Tweener::update()
{
    if (const Engine::iTime* time = Engine::iTime::s_instance)
        step(time->getDeltaTime());
}

void Tweener::addTween(TweenerParam* tween) { m_tweens.push_back(tween); }

void Tweener::addListener(TweenerListener* listener) { m_listeners.push_back(listener); }

void Tweener::removeTween(TweenerParam* tween)
{
    // Nulling instead of erasing keeps a running walk's indexes in place; compact erases at once
    // when no walk is running.
    std::replace(m_tweens.begin(), m_tweens.end(), tween, static_cast<TweenerParam*>(nullptr));
    compact();
}

void Tweener::removeListener(TweenerListener* listener)
{
    std::replace(m_listeners.begin(), m_listeners.end(), listener, static_cast<TweenerListener*>(nullptr));
    compact();
}

void Tweener::compact()
{
    if (m_walks != 0)
        return;
    std::erase(m_tweens, nullptr);
    std::erase(m_listeners, nullptr);
}

template <class F>
void Tweener::tellListeners(F&& call)
{
    ++m_walks;
    // Listeners added by a call are heard from the next event on.
    const std::size_t count = m_listeners.size();
    // Null entries are listeners removed earlier in this walk and are skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (TweenerListener* listener = m_listeners[i])
            call(*listener);
    --m_walks;
    compact();
}

void Tweener::step(float dt)
{
    ++m_walks;
    // The next entry is looked at only when the list had one before the
    // current tween was handled, as a walk that takes its next link first.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // hadNext is read before the tween runs: with [A], a tween added while A runs waits a
        // step; with [A, B], one added while A runs is reached after B.
        const bool hadNext = i + 1 < m_tweens.size();
        if (TweenerParam* tween = m_tweens[i])
            stepTween(*tween, dt);
        if (!hadNext)
            break;
    }
    --m_walks;
    compact();
}

void Tweener::stepTween(TweenerParam& tween, float dt)
{
    // The first step only sends onStart; its dt is not counted.
    if (!tween.started) {
        tellListeners([&](TweenerListener& l) { l.onStart(tween); });
        tween.started = true;
        return;
    }
    tween.elapsed += dt;
    if (!tween.delayFinished) {
        // Strictly past the delay: delay 0.5 with dt 0.2 gives 0.2, 0.4, then 0.6 ends the wait. A
        // delay of 0 or less starts with delayFinished set by the constructor.
        if (tween.elapsed > tween.delay) {
            tween.delayFinished = true;
            tween.elapsed = 0.0f;
        }
        return;
    }
    // A duration of 0 or less (or not a number) has nothing to run through: it ends at once.
    const bool instant = !(tween.duration > 0.0f);
    // Clamping makes the last step write the curve's end: duration 1.0 with elapsed 0.9 + 0.3 =
    // 1.2 is written as 1.0 and completes.
    tween.elapsed = instant ? tween.duration : std::min(tween.elapsed, tween.duration);
    applyProperties(tween);
    tellListeners([&](TweenerListener& l) { l.onStep(tween); });
    if (!instant && tween.elapsed != tween.duration)
        return;
    TweenerParam* const done = &tween;
    tellListeners([&](TweenerListener& l) { l.onComplete(*done); });
    // A listener may have deleted the tween: only its address is used from here on.
    removeTween(done);
}

void Tweener::applyProperties(TweenerParam& tween) const
{
    const bool instant = !(tween.duration > 0.0f);
    for (const TweenerParam::Property& property : tween.properties) {
        if (property.target == nullptr)
            continue;
        *property.target = instant ? property.end
                                   : runEquation(tween.transition, tween.equation, tween.elapsed, property.start,
                                                 property.end - property.start, tween.duration);
    }
}

float Tweener::runEquation(std::int32_t transition, std::int32_t equation, float t, float b, float c, float d)
{
    Easing* easing = getTransition(transition);
    // An unknown transition writes 0 into the target rather than leaving it.
    if (easing == nullptr)
        return 0.0f;
    switch (equation) {
    case kEaseIn:
        return easing->easeIn(t, b, c, d);
    case kEaseOut:
        return easing->easeOut(t, b, c, d);
    case kEaseInOut:
        return easing->easeInOut(t, b, c, d);
    default:
        return 0.0f;
    }
}

std::vector<TweenerParam*> Tweener::getTweens() const
{
    std::vector<TweenerParam*> live;
    // Entries nulled by a running walk are left out.
    std::copy_if(m_tweens.begin(), m_tweens.end(), std::back_inserter(live), [](const TweenerParam* t) { return t != nullptr; });
    return live;
}

std::vector<TweenerListener*> Tweener::getListeners() const
{
    std::vector<TweenerListener*> live;
    std::copy_if(m_listeners.begin(), m_listeners.end(), std::back_inserter(live), [](const TweenerListener* l) { return l != nullptr; });
    return live;
}

} // namespace tween
