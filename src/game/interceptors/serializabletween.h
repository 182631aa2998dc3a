#pragma once

#include "game/serializable.h"

/**
 * One float carried from a start value to an end value over a duration,
 * stepped by its owner with the mission's fixed step. The class names the
 * interpolation: owners call cLinearTween::step or cExpoTween::step, so
 * stepping is not virtual. Tweens are held by std::shared_ptr: an interceptor
 * that takes over another one's flight shares its tweens.
 *
 * Save record, 16 bytes: float32 from, to, duration, time (little-endian).
 */
class cSerializableTween : public iSerializable {
public:
    cSerializableTween(float from, float to, float duration) : m_from(from), m_to(to), m_duration(duration) {}
    cSerializableTween(const cSerializableTween&) = default;
    cSerializableTween& operator=(const cSerializableTween&) = delete;

    void save(Engine::iFile* stream) const override;
    /**
     * Reads the four values into this tween. A short record, or one holding a
     * value that is not a finite number, leaves the tween as it was.
     */
    void load(Engine::iFile* stream) override;
    /** As load; false when the record was refused. */
    bool loadChecked(Engine::iFile* stream);
    virtual ~cSerializableTween() = default;

    bool isFinished() const { return m_time == m_duration; }

    float getFrom() const { return m_from; }
    float getTo() const { return m_to; }
    float getDuration() const { return m_duration; }
    float getTime() const { return m_time; }

protected:
    /** time += dt, then no further than the duration (at once, for a negative one). */
    void advance(float dt);

    float m_from;
    float m_to;
    float m_duration;
    float m_time = 0.0f;
};

/** Straight from start to end; a duration of 0 holds the start value. */
class cLinearTween : public cSerializableTween {
public:
    cLinearTween(float from, float to, float duration) : cSerializableTween(from, to, duration) {}
    cLinearTween(const cLinearTween&) = default;
    ~cLinearTween() override = default;

    /** Advances by dt (0 only reads) and returns the value. */
    float step(float dt);
};

/** Exponential ease-out; the end value exactly once the time is up. */
class cExpoTween : public cSerializableTween {
public:
    cExpoTween(float from, float to, float duration) : cSerializableTween(from, to, duration) {}
    ~cExpoTween() override = default;

    /** Advances by dt (0 only reads) and returns the value. */
    float step(float dt);
};
