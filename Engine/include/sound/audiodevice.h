#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class iAudioBuffer;
class iAudioSource;

/**
 * The program's one audio output. Sources and buffers made by it must be
 * destroyed before it is closed.
 */
class iAudioDevice {
public:
    virtual ~iAudioDevice() = default;
    /** Opens the default output and makes its context current; false when none opens. */
    virtual bool open() = 0;
    /** Releases the context and the output; harmless when not open. */
    virtual void close() = 0;
    /** A new source, or null when the device has no more. */
    virtual std::unique_ptr<iAudioSource> createSource() = 0;
    /** A new buffer without data; give it a format with iAudioBuffer::create. */
    virtual std::unique_ptr<iAudioBuffer> createBuffer() = 0;
    /** Stops mixing until resume. */
    virtual void suspend() = 0;
    virtual void resume() = 0;

    iAudioDevice() = default;
    iAudioDevice(const iAudioDevice&) = delete;
    iAudioDevice& operator=(const iAudioDevice&) = delete;
};

/** A block of PCM samples the device can play: 8- or 16-bit, mono or stereo. */
class iAudioBuffer {
public:
    virtual ~iAudioBuffer() = default;
    /**
     * Fixes the format and discards any previous data. The data size is
     * accepted for symmetry with setData and not used. False on a device error.
     */
    virtual bool create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels, uint32_t dataSize) = 0;
    /** Uploads samples in the format given to create; false on a device error. */
    virtual bool setData(const void* data, uint32_t size) = 0;

    iAudioBuffer() = default;
    iAudioBuffer(const iAudioBuffer&) = delete;
    iAudioBuffer& operator=(const iAudioBuffer&) = delete;
};

/** A voice that plays one attached buffer. */
class iAudioSource {
public:
    virtual ~iAudioSource() = default;
    /** The buffer must have been given a format; it must outlive the attachment. */
    virtual void attachBuffer(iAudioBuffer* buffer) = 0;
    virtual void detachBuffer() = 0;
    virtual bool hasBuffer() = 0;
    /** Starts, or resumes a paused source; a playing source goes on. */
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool loop) = 0;
    virtual bool isLooping() = 0;
    virtual void setGain(float gain) = 0;
    virtual float getGain() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;

    iAudioSource() = default;
    iAudioSource(const iAudioSource&) = delete;
    iAudioSource& operator=(const iAudioSource&) = delete;
};

/** Always true in this build: the OpenAL back end is linked in. */
bool isAudioAvailable();
/** Opens the current device; false (and no device) when none could be opened. */
bool initAudioSystem();
/** Closes and destroys the current device, if any. */
void shutdownAudioSystem();
void suspendAudioSystem();
void resumeAudioSystem();
/** The current device, or null. */
iAudioDevice* getAudioDevice();

} // namespace Engine
