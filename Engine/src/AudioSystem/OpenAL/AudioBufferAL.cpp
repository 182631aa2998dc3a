/*
 * Holds one OpenAL buffer name and the sample format given to create; setData later uses that
 * format to upload PCM samples. create must come before setData. release deletes the name and sets
 * it to zero, so the destructor or a second release does nothing more.
 */
#include "AudioSystem/OpenAL/AudioBufferAL.h"

#include <cassert>
#include <limits>

#include <AL/al.h>

namespace Engine {

cAudioBufferAL::~cAudioBufferAL()
{
    release();
}

void cAudioBufferAL::release()
{
    if (m_buffer == 0)
        return;
    ALuint name = m_buffer;
    alDeleteBuffers(1, &name);
    m_buffer = 0;
}

bool cAudioBufferAL::create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels, uint32_t dataSize)
{
    (void)dataSize;
    release();
    // Clears any pending error so that the check after alGenBuffers sees only its own result.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_buffer = name;
    m_sampleRate = sampleRate;
    m_bitsPerSample = bitsPerSample;
    m_channels = channels;
    return true;
}

bool cAudioBufferAL::setData(const void* data, uint32_t size)
{
    assert(m_buffer != 0);
    if (m_buffer == 0)
        return false;
    ALenum format;
    // Only exactly one channel counts as mono and only exactly 8 bits as 8-bit, so 6 channels at
    // 24 bits would still upload as 16-bit stereo.
    if (m_channels == 1)
        format = m_bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    else
        format = m_bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    // Both values are cast to ALsizei below, so anything above its maximum is refused before the
    // cast.
    if (size > static_cast<uint32_t>(std::numeric_limits<ALsizei>::max())
        || m_sampleRate > static_cast<uint32_t>(std::numeric_limits<ALsizei>::max()))
        return false;
    alGetError();
    alBufferData(m_buffer, format, data, static_cast<ALsizei>(size), static_cast<ALsizei>(m_sampleRate));
    return alGetError() == AL_NO_ERROR;
}

} // namespace Engine
