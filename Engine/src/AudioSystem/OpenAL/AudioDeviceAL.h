#pragma once

#include <AL/alc.h>

#include "sound/audiodevice.h"

namespace Engine {

/** The default OpenAL output with one context, without distance attenuation. */
class cAudioDeviceAL final : public iAudioDevice {
public:
    cAudioDeviceAL() = default;
    ~cAudioDeviceAL() override;

    bool open() override;
    void close() override;
    std::unique_ptr<iAudioSource> createSource() override;
    std::unique_ptr<iAudioBuffer> createBuffer() override;
    void suspend() override;
    void resume() override;

private:
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

} // namespace Engine
