/*
 * Opens the default OpenAL output with one context made current, and hands out sources and buffers
 * for it. open does nothing more while a device is held. close undoes open in reverse order.
 * suspend and resume stop and restart processing of the context.
 */
#include "AudioSystem/OpenAL/AudioDeviceAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioSourceAL.h"

namespace Engine {

cAudioDeviceAL::~cAudioDeviceAL()
{
    // close() comes first in the normal order; this only keeps the output
    // from leaking when it did not.
    if (m_device != nullptr)
        alcCloseDevice(m_device);
}

bool cAudioDeviceAL::open()
{
    if (m_device != nullptr)
        return true;
    // Null asks OpenAL for the default device.
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr)
        return false;
    m_context = alcCreateContext(m_device, nullptr);
    if (m_context == nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    alcMakeContextCurrent(m_context);
    // AL_NONE turns off distance attenuation, so only a source's gain sets its loudness.
    alDistanceModel(AL_NONE);
    alcProcessContext(m_context);
    return true;
}

void cAudioDeviceAL::close()
{
    if (m_device == nullptr)
        return;
    // The context is made non-current before it is destroyed, and it is destroyed before the
    // device is closed.
    alcMakeContextCurrent(nullptr);
    if (m_context != nullptr)
        alcDestroyContext(m_context);
    m_context = nullptr;
    alcCloseDevice(m_device);
    m_device = nullptr;
}

std::unique_ptr<iAudioSource> cAudioDeviceAL::createSource()
{
    auto source = std::make_unique<cAudioSourceAL>();
    // A source whose OpenAL name could not be generated is dropped, so the caller gets null
    // instead of an unusable source.
    if (!source->generate())
        return nullptr;
    return source;
}

std::unique_ptr<iAudioBuffer> cAudioDeviceAL::createBuffer()
{
    return std::make_unique<cAudioBufferAL>();
}

void cAudioDeviceAL::suspend()
{
    if (m_context == nullptr)
        return;
    alcSuspendContext(m_context);
    // Suspending leaves no current context; resume makes it current again before it restarts
    // processing.
    alcMakeContextCurrent(nullptr);
}

void cAudioDeviceAL::resume()
{
    if (m_context == nullptr)
        return;
    alcMakeContextCurrent(m_context);
    alcProcessContext(m_context);
}

} // namespace Engine
