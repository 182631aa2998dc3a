#include "logic/frametimer.h"

#include <algorithm>
#include <cmath>
#include <sched.h>

#include "constants.h"
#include "mathutil.h"
#include "platform/clock.h"
#include "trace.h"

namespace Engine {

namespace {

class cSystemTimeSource final : public iTimeSource {
public:
    uint32_t tickCountMs() override { return Platform::tickCountMs(); }
    void sleepMs(uint32_t ms) override { Platform::sleepMs(ms); }
    void yield() override { sched_yield(); }
};

} // namespace

iTimeSource& systemTimeSource()
{
    static cSystemTimeSource source;
    return source;
}

cTimer::cTimer(iTimeSource* source) : m_source(source != nullptr ? *source : systemTimeSource())
{
    m_min_fps = kDefaultMinFps;
    m_max_fps = kDefaultMaxFps;
    if (iConstants* constants = iConstants::s_instance) {
        // A rate of zero or less would make the frame sleep for ever or the
        // step unbounded: such a value falls back to its default.
        const auto readRate = [constants](const char* name, float& rate, float fallback) {
            constants->getFloat("Time", name, rate, fallback);
            if (!(rate > 0.0f) || !std::isfinite(rate)) {
                trace("(WW) Constant Time/%s=%g is not a positive frame rate: %g is used", name,
                      static_cast<double>(rate), static_cast<double>(fallback));
                rate = fallback;
            }
        };
        readRate("MinFps", m_min_fps, kDefaultMinFps);
        readRate("MaxFps", m_max_fps, kDefaultMaxFps);
        readRate("RestFps", m_rest_fps, m_max_fps);
    }
    // Resting never paces faster than the full rate.
    m_rest_fps = std::min(m_rest_fps, m_max_fps);
    m_max_step = 1.0f / m_min_fps;
    m_render_rate = std::min(m_max_fps, 200.0f);
    m_last_stamp = m_source.tickCountMs();
}

void cTimer::measure()
{
    const uint32_t now = m_source.tickCountMs();
    // A counter that went backwards has wrapped: count it as one millisecond.
    const uint32_t interval = now < m_last_stamp ? 1u : now - m_last_stamp;
    m_last_stamp = now;
    m_clock_ms += interval;
}

void cTimer::update()
{
    advance(true);
}

void cTimer::advance(bool pace)
{
    const uint64_t frameStart = m_clock_ms;
    measure();
    ++m_frame_count;

    const double window = seconds(m_clock_ms - m_fps_window_start_ms);
    if (window > 0.1) {
        m_fps = static_cast<float>(m_frame_count / window);
        m_fps_window_start_ms = m_clock_ms;
        m_frame_count = 0;
    }

    if (m_fps > 0.0f) {
        m_render_accumulator += m_render_rate / m_fps;
        if (m_render_accumulator >= 1.0f) {
            m_render_accumulator -= 1.0f;
            m_render_flag = true;
            if (m_render_accumulator > 1.0f)
                m_render_accumulator = 0.0f;
        }
    }

    // Sleep out the rest of the shortest frame (1/MaxFps, or 1/RestFps at
    // rest), in whole milliseconds, counted from the last paced frame; not
    // while loading.
    if (pace) {
        const double minFrameMs = 1000.0 / (m_resting ? m_rest_fps : m_max_fps);
        const double spentMs = static_cast<double>(m_clock_ms - m_paced_ms);
        if (!m_loading && spentMs < minFrameMs)
            m_source.sleepMs(truncateTo<uint32_t>(minFrameMs - spentMs));
        else
            m_source.yield();
        measure();
        m_paced_ms = m_clock_ms;
    }

    double step = seconds(m_clock_ms - frameStart);
    if (step > m_max_step) {
        step = m_max_step;
        m_render_flag = true;
    } else if (step == 0.0) {
        step = kMinStep;
    }
    m_real_step = static_cast<float>(step);
    m_scaled_step = m_speed * m_real_step;

    if (m_reset) {
        m_reset = false;
        m_real_step = 0.0f;
        m_scaled_step = 0.0f;
    }
}

// A reset comes in the middle of a frame (the one that finished loading): it
// measures the clock but is no frame of its own, so the next frame is paced
// against the last one and does not wait out a whole frame after the load.
void cTimer::resetFrameTime()
{
    advance(false);
    m_reset = true;
    m_real_step = 0.0f;
    m_scaled_step = 0.0f;
}

void cTimer::setMinFps(float minFps)
{
    m_min_fps = minFps;
    m_max_step = 1.0f / minFps;
}

bool cTimer::takeRenderFlag()
{
    const bool flag = m_render_flag;
    m_render_flag = false;
    return flag;
}

bool cTimer::setRenderFlag(bool flag)
{
    const bool previous = m_render_flag;
    m_render_flag = flag;
    return previous;
}

} // namespace Engine
