#pragma once

#include <memory>
#include <string>

#include "resource/resource.h"
#include "sound/soundhooks.h"

namespace Engine {

class iAudioBuffer;

/**
 * A sound file held by the resource manager (kind 4): its samples in one
 * buffer on the audio device. It never fails to exist: without a device, or
 * when the file is no readable WAV data (an Ogg file, for one), it simply has
 * no buffer and the sound manager makes no sound of it.
 */
class cSoundResource final : public cResource, public iSoundData {
public:
    explicit cSoundResource(const std::string& name);
    /** Frees the buffer, then leaves the resource manager. */
    ~cSoundResource() override;

    int32_t getType() const override { return kResourceSound; }
    iAudioBuffer* getBuffer() const override { return m_buffer.get(); }

private:
    std::unique_ptr<iAudioBuffer> m_buffer;
};

} // namespace Engine
