/*
 * Plays one music track at a time through a single looping source and a single buffer, both made
 * by musicInit. Without an audio device, or before musicInit, every call except the volume pair
 * does nothing. musicPlay stops the current track, fills the shared buffer from a WAVE file and
 * attaches it. musicStop detaches it, and pausing needs an attached buffer.
 */
#include "sound/musicdefault.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "sound/audiodevice.h"
#include "sound/pcmwave.h"

namespace Engine {

namespace {
std::unique_ptr<iAudioSource> g_musicSource;
std::unique_ptr<iAudioBuffer> g_musicBuffer;
// The volume the player chose: kept even where no source can play it (no
// audio device), so that it reads back and is stored as chosen.
float g_musicVolume = 1.0f;

bool hasTrack()
{
    // A track counts only while the buffer is attached, so after musicStop both stop and pause
    // return at once.
    return g_musicSource && g_musicSource->hasBuffer();
}
} // namespace

void musicInit()
{
    iAudioDevice* device = getAudioDevice();
    assert(device != nullptr);
    if (device == nullptr)
        return;
    g_musicSource = device->createSource();
    assert(g_musicSource != nullptr);
    if (g_musicSource) {
        g_musicSource->setLooping(true);
        // Applies a volume chosen before the source existed.
        g_musicSource->setGain(g_musicVolume);
    }
    g_musicBuffer = device->createBuffer();
}

void musicShutdown()
{
    musicStop();
    g_musicSource.reset();
    g_musicBuffer.reset();
}

void musicPlay(const std::string& fileName)
{
    if (!g_musicSource || !g_musicBuffer)
        return;
    // The shared buffer is detached before it is refilled. If reading or uploading fails, the
    // source stays stopped with nothing attached.
    musicStop();
    PcmWave wave;
    if (!readWaveFile(wave, fileName) || !uploadWave(*g_musicBuffer, wave))
        return;
    g_musicSource->attachBuffer(g_musicBuffer.get());
    g_musicSource->play();
}

void musicStop()
{
    if (!hasTrack())
        return;
    g_musicSource->stop();
    g_musicSource->detachBuffer();
}

void musicPause(bool pause)
{
    if (!hasTrack())
        return;
    if (pause && g_musicSource->isPlaying())
        g_musicSource->pause();
    else if (!pause && g_musicSource->isPaused())
        g_musicSource->play();
}

void musicSetVolume(float volume)
{
    assert((0.0f <= volume) && (volume <= 1.0f));
    // The assert fires only in debug builds. Release builds clamp instead, so 1.5 becomes 1.0.
    g_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (g_musicSource)
        g_musicSource->setGain(g_musicVolume);
}

float musicGetVolume()
{
    return g_musicVolume;
}

} // namespace Engine
