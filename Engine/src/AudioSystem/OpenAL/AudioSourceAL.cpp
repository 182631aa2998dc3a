/*
 * Wraps one OpenAL source name. generate creates it, and every other call passes straight through
 * to OpenAL on that name, asserting that it exists. The name is deleted on destruction or on the
 * next generate. Buffers attach by their OpenAL id, so only a cAudioBufferAL with a non-zero id
 * can be attached.
 */
#include "AudioSystem/OpenAL/AudioSourceAL.h"

#include <cassert>

#include <AL/al.h>

#include "AudioSystem/OpenAL/AudioBufferAL.h"

namespace Engine {

cAudioSourceAL::~cAudioSourceAL()
{
    release();
}

void cAudioSourceAL::release()
{
    if (m_source == 0)
        return;
    ALuint name = m_source;
    alDeleteSources(1, &name);
    m_source = 0;
}

bool cAudioSourceAL::generate()
{
    release();
    // Clears any pending error so the check below reflects alGenSources alone.
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_source = name;
    return true;
}

void cAudioSourceAL::attachBuffer(iAudioBuffer* buffer)
{
    assert(m_source != 0);
    // dynamic_cast gives null for a buffer of another kind. When asserts are compiled out, the
    // check below then leaves the source unchanged.
    const auto* b = dynamic_cast<const cAudioBufferAL*>(buffer);
    assert(b != nullptr && b->getId() != 0);
    if (m_source == 0 || b == nullptr || b->getId() == 0)
        return;
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(b->getId()));
}

void cAudioSourceAL::detachBuffer()
{
    assert(m_source != 0);
    // Buffer 0 is OpenAL's null buffer, so this detaches whatever was attached.
    alSourcei(m_source, AL_BUFFER, 0);
}

bool cAudioSourceAL::hasBuffer()
{
    assert(m_source != 0);
    ALint buffer = 0;
    alGetSourcei(m_source, AL_BUFFER, &buffer);
    return buffer != 0;
}

void cAudioSourceAL::play()
{
    assert(m_source != 0);
    alSourcePlay(m_source);
}

void cAudioSourceAL::pause()
{
    assert(m_source != 0);
    alSourcePause(m_source);
}

void cAudioSourceAL::stop()
{
    assert(m_source != 0);
    alSourceStop(m_source);
}

void cAudioSourceAL::setLooping(bool loop)
{
    assert(m_source != 0);
    alSourcei(m_source, AL_LOOPING, loop ? 1 : 0);
}

bool cAudioSourceAL::isLooping()
{
    assert(m_source != 0);
    ALint loop = 0;
    alGetSourcei(m_source, AL_LOOPING, &loop);
    // AL_LOOPING reads back as AL_TRUE (1) or AL_FALSE (0).
    return loop == 1;
}

void cAudioSourceAL::setGain(float gain)
{
    assert(m_source != 0);
    alSourcef(m_source, AL_GAIN, gain);
}

float cAudioSourceAL::getGain()
{
    assert(m_source != 0);
    ALfloat gain = 0.0f;
    alGetSourcef(m_source, AL_GAIN, &gain);
    return gain;
}

void cAudioSourceAL::setPitch(float pitch)
{
    assert(m_source != 0);
    alSourcef(m_source, AL_PITCH, pitch);
}

float cAudioSourceAL::getPitch()
{
    assert(m_source != 0);
    ALfloat pitch = 0.0f;
    alGetSourcef(m_source, AL_PITCH, &pitch);
    return pitch;
}

int32_t cAudioSourceAL::state()
{
    assert(m_source != 0);
    // Starts as AL_INITIAL, the state of a source that has never been played.
    ALint value = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &value);
    return value;
}

bool cAudioSourceAL::isPlaying()
{
    // A stopped or never-played source is neither playing nor paused.
    return state() == AL_PLAYING;
}

bool cAudioSourceAL::isPaused()
{
    return state() == AL_PAUSED;
}

} // namespace Engine
