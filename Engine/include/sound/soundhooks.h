#pragma once

#include <string>

namespace Engine {

class iAudioBuffer;

/**
 * What the sound manager needs of a sound's data: its samples on the audio
 * device. A sound resource (resource kind 4) provides it.
 */
class iSoundData {
public:
    virtual ~iSoundData() = default;
    /** The buffer holding the samples, or null when the file did not load. */
    virtual iAudioBuffer* getBuffer() const = 0;
};

/**
 * Finds sound data by name for cSoundManager::createSound and playOnceByName.
 * The resource manager answers this; the manager takes no reference on what
 * it is given.
 */
class iSoundLookup {
public:
    virtual ~iSoundLookup() = default;
    /** The sound of that resource name, or null when it is unknown. */
    virtual iSoundData* getSound(const std::string& name) = 0;
};

/**
 * Where the sound manager keeps its two volumes between runs: the user
 * settings, section "Sound", keys "Music" and "Sound".
 */
class iSoundVolumeStore {
public:
    virtual ~iSoundVolumeStore() = default;
    /** The stored value, or defaultValue when the key is absent. */
    virtual float getFloat(const std::string& section, const std::string& key, float defaultValue) = 0;
    virtual void setFloat(const std::string& section, const std::string& key, float value) = 0;
};

} // namespace Engine
