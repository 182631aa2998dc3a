#pragma once

#include <cstdint>

#include "sound/audiodevice.h"

namespace Engine {

/** One OpenAL source. Every operation needs the source generated first. */
class cAudioSourceAL final : public iAudioSource {
public:
    cAudioSourceAL() = default;
    ~cAudioSourceAL() override;

    /** Generates the OpenAL source (deleting one already held); false on a device error. */
    bool generate();

    void attachBuffer(iAudioBuffer* buffer) override;
    void detachBuffer() override;
    bool hasBuffer() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setLooping(bool loop) override;
    bool isLooping() override;
    void setGain(float gain) override;
    float getGain() override;
    void setPitch(float pitch) override;
    float getPitch() override;
    bool isPlaying() override;
    bool isPaused() override;

private:
    void release();
    int32_t state();

    uint32_t m_source = 0;
};

} // namespace Engine
