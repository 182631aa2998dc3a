#pragma once

#include <cstdint>
#include <vector>

namespace tween {

/** Equation numbers of a tween. */
inline constexpr std::int32_t kEaseIn = 0;
inline constexpr std::int32_t kEaseOut = 1;
inline constexpr std::int32_t kEaseInOut = 2;

/**
 * One running tween: the floats it drives from their start to their end
 * values along a curve (transition and equation numbers), over a duration
 * that begins after a delay. Its owner fills the properties, hands it to a
 * Tweener and deletes it once it has completed or been removed.
 */
struct TweenerParam {
    /** One driven value; a null target is skipped. */
    struct Property {
        float* target = nullptr;
        float end = 0.0f;
        float start = 0.0f;
    };

    TweenerParam(float duration, std::int32_t transition, std::int32_t equation, float delay)
        : duration(duration), transition(transition), equation(equation), delay(delay), delayFinished(delay <= 0.0f)
    {
    }

    std::vector<Property> properties;
    float duration;
    std::int32_t transition;
    std::int32_t equation;
    float delay;
    /** The start event was sent. */
    bool started = false;
    /** Seconds since the delay ended; during the delay, the time waited. */
    float elapsed = 0.0f;
    bool delayFinished;
};

/** Hears a tween start (its first step), step (each step that moved its values) and complete. */
class TweenerListener {
public:
    virtual ~TweenerListener() = default;

    virtual void onStart(TweenerParam& tween) = 0;
    virtual void onStep(TweenerParam& tween) = 0;
    virtual void onComplete(TweenerParam& tween) = 0;
};

/**
 * Steps tweens and tells listeners, both in the order they were added. It
 * owns neither: a tween leaves the list when it completes, a listener when
 * its owner removes it. Tweens and listeners may be added or removed from
 * inside a listener's call: a removed entry is not called again in that
 * step, and one added during a step waits for the next step unless it was
 * added behind a tween the step has still to reach.
 */
class Tweener {
public:
    Tweener() = default;
    virtual ~Tweener() = default;

    /** step with the frame time of the engine's clock (nothing without a clock). */
    virtual void update();
    /**
     * A tween's first step only starts it. Later steps add dt to its time:
     * while it waits, the step that takes it past the delay ends the delay
     * and starts its time from 0 (the rest of dt is dropped); then each step
     * writes its values, and the step that reaches the duration writes the
     * values at the duration and completes the tween, which removes it.
     */
    void step(float dt);

    void addTween(TweenerParam* tween);
    /** Removes every entry of the tween. */
    void removeTween(TweenerParam* tween);
    void addListener(TweenerListener* listener);
    /** Removes every entry of the listener. */
    void removeListener(TweenerListener* listener);

    /** Writes each property's value at the tween's time; a duration of 0 or less writes the end values. */
    void applyProperties(TweenerParam& tween) const;
    /** The curve's value; 0 for a transition outside 0..11 or an equation outside 0..2. */
    static float runEquation(std::int32_t transition, std::int32_t equation, float t, float b, float c, float d);

    /** The live entries, in order. */
    std::vector<TweenerParam*> getTweens() const;
    std::vector<TweenerListener*> getListeners() const;

    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

private:
    /** Starts, waits or runs one tween; completes it at the end of its duration. */
    void stepTween(TweenerParam& tween, float dt);
    template <class F>
    void tellListeners(F&& call);
    /** Drops the entries removed during a walk, once no walk is running. */
    void compact();

    // Entries removed during a walk become null until the walk ends, so that
    // the indexes the walk holds stay valid.
    std::vector<TweenerParam*> m_tweens;
    std::vector<TweenerListener*> m_listeners;
    std::int32_t m_walks = 0;
};

} // namespace tween
