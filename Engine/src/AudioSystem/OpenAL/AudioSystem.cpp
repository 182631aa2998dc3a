/*
 * Keeps the process's single audio device, which is always the OpenAL one. initAudioSystem creates
 * and opens it once. shutdownAudioSystem closes and frees it. The other calls act on it only while
 * it exists.
 */
#include "sound/audiodevice.h"

#include "AudioSystem/OpenAL/AudioDeviceAL.h"

namespace Engine {

namespace {
std::unique_ptr<iAudioDevice> g_device;

std::unique_ptr<iAudioDevice> createAudioDevice()
{
    return std::make_unique<cAudioDeviceAL>();
}
} // namespace

bool isAudioAvailable()
{
    return true;
}

bool initAudioSystem()
{
    if (!isAudioAvailable())
        return false;
    if (g_device)
        return true;
    auto device = createAudioDevice();
    // A device that fails to open is discarded, so a later call can try again.
    if (!device->open())
        return false;
    g_device = std::move(device);
    return true;
}

void shutdownAudioSystem()
{
    if (!g_device)
        return;
    g_device->close();
    g_device.reset();
}

void suspendAudioSystem()
{
    if (g_device)
        g_device->suspend();
}

void resumeAudioSystem()
{
    if (g_device)
        g_device->resume();
}

iAudioDevice* getAudioDevice()
{
    // Null before initAudioSystem succeeds and after shutdown.
    return g_device.get();
}

} // namespace Engine
