// How far OpenAL's output has mixed. The null and wave-file outputs mix in
// step with the wall clock, but on a thread of their own that a loaded
// machine may hold back: a test that needs a sound to have run out waits
// until the mixer has passed its end, not until the clock has.
#pragma once

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <functional>
#include <thread>

namespace audiotest {

/** The current context's device clock: nanoseconds of sound mixed; -1 without one. */
inline ALCint64SOFT mixedNs()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE)
        return -1;
    auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT clock = -1;
    if (get != nullptr)
        get(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    return clock;
}

/**
 * Waits until the output has mixed `milliseconds` more than when called,
 * running `frame` meanwhile; false without a device clock or when a minute
 * passes first (a hung mixer).
 */
inline bool waitMixed(int milliseconds, const std::function<void()>& frame = {})
{
    const ALCint64SOFT start = mixedNs();
    if (start < 0)
        return false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (mixedNs() - start < static_cast<ALCint64SOFT>(milliseconds) * 1000000) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        if (frame)
            frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace audiotest
