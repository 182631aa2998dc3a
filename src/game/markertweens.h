#pragma once

#include <cstdint>

#include "gui/tweener.h"
#include "vector2.h"

class cTypeMarker;
class gfxSprite;

/**
 * @file
 * Self-managing tween records of the wave entry markers: each record is its
 * own listener on the tweener that runs it, writes its value into its target
 * on every step and, once complete, unregisters and deletes itself.
 *
 * A tweener does not own what it runs, so whoever discards a tweener or a
 * target first discards the records still running there (discardTweens,
 * discardTweensOf): no record ever writes into a freed sprite.
 */

/** A tween parameter that listens to its own events only. */
class TweenAutoParam : public tween::TweenerParam, public tween::TweenerListener {
public:
    TweenAutoParam(float duration, std::int32_t transition, std::int32_t equation, float delay, bool autoDelete);

    /** Writes the start value (its own parameter only). */
    void onStart(tween::TweenerParam& tween) override;
    /** Writes the stepped value (its own parameter only). */
    void onStep(tween::TweenerParam& tween) override;
    /** Its own parameter: leaves the tweener's listeners and deletes itself when auto-delete is set. */
    void onComplete(tween::TweenerParam& tween) override;
    /** Leaves the tweener it was started on, if any. */
    ~TweenAutoParam() override;

    /** Fills the property list from the current value toward the end value. */
    virtual void init() = 0;
    virtual void reverse() = 0;
    /** Writes the current value into the target. */
    virtual void apply() = 0;
    virtual const gfxSprite* getTarget() const = 0;

    /** init, then runs on the tweener: the tweener drives it from now on and the record frees itself. */
    void startOn(tween::Tweener& tweener);

    tween::Tweener* getTweener() const { return m_tweener; }
    bool isAutoDelete() const { return m_autoDelete; }

    TweenAutoParam(const TweenAutoParam&) = delete;
    TweenAutoParam& operator=(const TweenAutoParam&) = delete;

protected:
    bool isOwn(const tween::TweenerParam& tween) const { return &tween == static_cast<const tween::TweenerParam*>(this); }

    tween::Tweener* m_tweener = nullptr;
    bool m_autoDelete;
};

/** A record animating one value of type T of a sprite it does not own. */
template <class T>
class TweenPicture : public TweenAutoParam {
public:
    /** The current value starts at the start value; such records always delete themselves. */
    TweenPicture(gfxSprite* target, const T& start, const T& end, float duration, std::int32_t transition, std::int32_t equation,
                 float delay, bool autoDelete)
        : TweenAutoParam(duration, transition, equation, delay, true), m_current(start), m_start(start), m_end(end),
          m_target(target)
    {
        (void)autoDelete;
    }

    const gfxSprite* getTarget() const override { return m_target; }
    const T& getCurrent() const { return m_current; }
    const T& getEnd() const { return m_end; }

protected:
    T m_current;
    T m_start;
    T m_end;
    gfxSprite* m_target;
};

/** Moves a sprite: the position follows the current value. */
class TweenPosition final : public TweenPicture<Engine::cVector2> {
public:
    TweenPosition(gfxSprite* target, const Engine::cVector2& start, const Engine::cVector2& end, float duration,
                  std::int32_t transition, std::int32_t equation, float delay, bool autoDelete);

    void init() override;
    /** The end becomes the start; then runs there from the current value. */
    void reverse() override;
    void apply() override;
};

/** Scales an icon: its drawing scale follows the current value. */
class TweenSize final : public TweenPicture<Engine::cVector2> {
public:
    TweenSize(cTypeMarker* target, const Engine::cVector2& start, const Engine::cVector2& end, float duration,
              std::int32_t transition, std::int32_t equation, float delay, bool autoDelete);

    void init() override;
    /** Runs the end values toward the current ones. */
    void reverse() override;
    void apply() override;
};

/** Deletes every record running on the tweener. */
void discardTweens(tween::Tweener& tweener);
/** Deletes every record on the tweener that animates the target. */
void discardTweensOf(tween::Tweener& tweener, const gfxSprite* target);
