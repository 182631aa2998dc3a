#pragma once

#include <cstdint>

#include "timer.h"

namespace Engine {

/** Where the timer reads its millisecond counter and how it waits; replaced by tests. */
class iTimeSource {
public:
    virtual ~iTimeSource() = default;
    /** A 32-bit millisecond counter that may wrap. */
    virtual uint32_t tickCountMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    /** Gives up the rest of the time slice. */
    virtual void yield() = 0;
};

/** The system's monotonic millisecond clock. */
iTimeSource& systemTimeSource();

class cTimer final : public iTime {
public:
    /** Reads MinFps, MaxFps and RestFps (15, 200 and MaxFps by default); null source means the system clock. */
    explicit cTimer(iTimeSource* source = nullptr);
    ~cTimer() override = default;

    void update() override;
    void resetFrameTime() override;
    float getDeltaTime() const override { return m_scaled_step; }
    float getRealDeltaTime() const override { return m_real_step; }
    float getSpeed() const override { return m_speed; }
    void setSpeed(float speed) override { m_speed = speed; }
    float getMinFps() const override { return m_min_fps; }
    void setMinFps(float minFps) override;
    float getScaledDeltaTime() const override { return m_scaled_step; }
    float getFps() const override { return m_fps; }
    float getTime() const override { return static_cast<float>(seconds(m_clock_ms)); }
    bool takeRenderFlag() override;
    bool setRenderFlag(bool flag) override;
    void setResting(bool resting) override { m_resting = resting; }
    void setLoading(bool loading) override { m_loading = loading; }
    bool isLoading() const override { return m_loading; }

    static constexpr float kDefaultMinFps = 15.0f;
    static constexpr float kDefaultMaxFps = 200.0f;
    /** The step reported instead of 0 when two measurements fall in the same millisecond. */
    static constexpr float kMinStep = 0.000001f;

private:
    void measure();
    /** One step of the clock; a paced step sleeps out the rest of the shortest frame. */
    void advance(bool pace);
    static double seconds(uint64_t ms) { return static_cast<double>(ms) * 0.001; }

    iTimeSource& m_source;
    uint32_t m_last_stamp = 0;
    bool m_reset = false;
    // Milliseconds measured since construction, read as double seconds: a
    // float clock loses millisecond resolution after a few hours of play.
    uint64_t m_clock_ms = 0;
    /** The clock when the last paced frame ended: the next frame's pacing counts from it. */
    uint64_t m_paced_ms = 0;
    float m_speed = 1.0f;
    float m_real_step = 0.0f;
    float m_scaled_step = 0.0f;
    float m_max_step = 0.0f;
    float m_min_fps = kDefaultMinFps;
    float m_max_fps = kDefaultMaxFps;
    float m_rest_fps = kDefaultMaxFps;
    bool m_resting = false;
    bool m_loading = false;
    float m_fps = 0.0f;
    uint32_t m_frame_count = 0;
    uint64_t m_fps_window_start_ms = 0;
    bool m_render_flag = true;
    float m_render_accumulator = 0.0f;
    float m_render_rate = 0.0f;
};

} // namespace Engine
