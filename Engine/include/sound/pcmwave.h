#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class iAudioBuffer;

/** PCM samples read from a WAV file, in the file's own byte layout. */
struct PcmWave {
    std::vector<uint8_t> data;
    uint32_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;

    uint32_t size() const { return static_cast<uint32_t>(data.size()); }
    /** Frees the samples and zeroes the format. */
    void clear();
};

/**
 * Reads a RIFF/WAVE image into wave. Accepts 8- and 16-bit integer PCM, mono
 * or stereo, the only formats the audio device plays; chunks other than
 * "fmt " and "data" are skipped. Anything else (a truncated file, float or
 * 24-bit samples, more than two channels) is refused: false, wave left empty
 * and error set to a one-line reason.
 */
bool readWave(const uint8_t* bytes, size_t size, PcmWave& wave, std::string& error);

/**
 * Reads the named file through the file manager with readWave. A failure is
 * traced with the file name and, when error is given, described there.
 */
bool readWaveFile(PcmWave& wave, const std::string& name, std::string* error = nullptr);

/** Gives buffer the wave's format and samples; false on a device error. */
bool uploadWave(iAudioBuffer& buffer, const PcmWave& wave);

/**
 * A buffer on the current audio device holding the named WAV file, or null
 * when there is no device or the file does not read or upload. This is all a
 * sound resource needs to load.
 */
std::unique_ptr<iAudioBuffer> loadWaveBuffer(const std::string& name);

} // namespace Engine
