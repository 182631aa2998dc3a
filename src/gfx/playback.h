#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/**
 * @file
 * The playback rule both frame animations share. Mode bits: 1 plays once
 * (stops where the next frame would leave the range), 2 plays backwards,
 * 4 ping-pongs (the step changes sign at either end).
 */

inline constexpr std::uint32_t kAnimationOnce = 1u;
inline constexpr std::uint32_t kAnimationBackwards = 2u;
inline constexpr std::uint32_t kAnimationPingPong = 4u;

/** Seconds per frame; an fps that is not a positive finite number gives a frame time that is never reached. */
inline float gfxFrameTime(float fps)
{
    if (!std::isfinite(fps) || fps <= 0.0f)
        return std::numeric_limits<float>::infinity();
    return 1.0f / fps;
}

/** The step a mode starts with. */
inline std::int32_t gfxModeStep(std::uint32_t mode) { return (mode & kAnimationBackwards) != 0 ? -1 : 1; }

/** The playback state of one animation. */
struct gfxPlayback {
    bool playing = false;
    std::uint32_t mode = 0;
    std::int32_t frameCount = 1;
    std::int32_t currentFrame = 0;
    std::int32_t step = 1;
    float frameTime = 30.0f;
    float timer = 0.0f;
};

/**
 * Adds dt to the timer and shows every frame whose time has come, each in
 * turn through show(index) (which sets currentFrame). Several frames may pass
 * in one long update; the remainder stays in the timer.
 */
template <class ShowFrame>
void gfxAdvancePlayback(gfxPlayback& p, float dt, ShowFrame&& show)
{
    if (!p.playing || p.frameCount < 2)
        return;
    p.timer += dt;
    while (p.timer >= p.frameTime) {
        const float before = p.timer;
        p.timer -= p.frameTime;
        // A frame time too small to change the timer would never end the loop.
        if (p.timer == before)
            break;
        const std::int64_t next = std::int64_t{p.currentFrame} + p.step;
        if (next >= p.frameCount || next < 0) {
            if ((p.mode & kAnimationOnce) != 0) {
                p.playing = false;
                return;
            }
            if ((p.mode & kAnimationPingPong) != 0)
                p.step = -p.step;
            else
                p.currentFrame = p.step < 0 ? p.frameCount : -1;
        }
        show(p.currentFrame + p.step);
    }
}
