#pragma once

#include "singleton.h"

namespace Engine {

/** The frame clock: measures each frame's step, paces the frame rate, counts frames per second. */
class iTime : public cSingleton<iTime> {
public:
    ~iTime() override = default;

    /** One measurement; sleeps out a frame shorter than 1/MaxFps and clamps a step to 1/MinFps. */
    virtual void update() = 0;
    /** Measures, then makes the current and the next step 0 (after long loads). */
    virtual void resetFrameTime() = 0;
    /** The scaled step in seconds: speed x real step. */
    virtual float getDeltaTime() const = 0;
    virtual float getRealDeltaTime() const = 0;
    virtual float getSpeed() const = 0;
    /** Takes effect at the next update. */
    virtual void setSpeed(float speed) = 0;
    virtual float getMinFps() const = 0;
    /** Changes the step limit at once. */
    virtual void setMinFps(float minFps) = 0;
    virtual float getScaledDeltaTime() const = 0;
    virtual float getFps() const = 0;
    /** Seconds measured since the timer was created. */
    virtual float getTime() const = 0;
    /** Returns the render flag and clears it. */
    virtual bool takeRenderFlag() = 0;
    /** Stores the render flag; returns the previous value. */
    virtual bool setRenderFlag(bool flag) = 0;
    /**
     * A screen on which nothing moves but its ambient effects rests: its
     * frames are paced at the rest rate instead of the full one. Takes
     * effect at the next update; clocks without pacing ignore it.
     */
    virtual void setResting(bool /*resting*/) {}
    /**
     * A screen that is still making what the player waits for runs its
     * frames back to back: waiting out a frame there would only delay it.
     * Takes effect at the next update and wins over resting; clocks without
     * pacing ignore it. The picture stands still meanwhile: the frame driver
     * draws the first loading frame and no more until loading ends.
     */
    virtual void setLoading(bool /*loading*/) {}
    virtual bool isLoading() const { return false; }
};

} // namespace Engine
