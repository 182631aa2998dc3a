// The WAV reader on arbitrary bytes: it must refuse or accept cleanly, and
// what it accepts must be something the audio device can take.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sound/pcmwave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::PcmWave wave;
    std::string error;
    if (Engine::readWave(data, size, wave, error)) {
        const bool playable = (wave.bitsPerSample == 8 || wave.bitsPerSample == 16)
            && (wave.channels == 1 || wave.channels == 2) && wave.sampleRate > 0 && wave.size() <= size
            && wave.size() % (wave.channels * wave.bitsPerSample / 8) == 0;
        if (!playable)
            std::abort();
    } else if (error.empty() || !wave.data.empty()) {
        std::abort();
    }
    return 0;
}
