#pragma once

#include <memory>
#include <string>
#include <vector>

#include "singleton.h"
#include "sound/soundhooks.h"

namespace Engine {

class iAudioSource;
class cSoundManager;

/**
 * One playable instance of a sound. Made by cSoundManager::createSound and
 * owned by the caller, who deletes it (which stops it) before the manager
 * goes. Volume and pitch may be changed at any time; the manager applies
 * them every frame.
 */
class cSound {
public:
    cSound(iSoundData* resource, bool loop);
    ~cSound();

    /** Clears the owner's pause and starts or resumes; false when no source was free. */
    bool play();
    /** Pauses it until play; the manager's resume leaves it paused. */
    void pause();
    void stop();
    /** True while it holds a source, playing or paused. */
    bool isPlaying() const;

    float& getVolume() { return m_volume; }
    float& getPitch() { return m_pitch; }
    iSoundData* getResource() const { return m_resource; }
    bool isLooping() const { return m_loop; }
    bool isPaused() const { return m_paused; }

    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

private:
    iSoundData* m_resource;
    bool m_paused = false;
    bool m_loop;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
};

/**
 * Plays short sounds on a fixed pool of up to 32 sources, fire-and-forget
 * sounds it frees itself, and one looping music track. Without an audio
 * device every operation does nothing and the creators return null.
 */
class cSoundManager : public cSingleton<cSoundManager> {
public:
    static constexpr size_t kMaxSources = 32;

    /**
     * Opens the audio device. sounds resolves names for createSound and
     * playOnceByName, volumes keeps the two volumes; either may be null
     * (no sound is found by name; both volumes are 1 and not kept).
     */
    explicit cSoundManager(iSoundLookup* sounds = nullptr, iSoundVolumeStore* volumes = nullptr);
    ~cSoundManager() override;

    /** False when no audio device could be opened; the manager then stays silent. */
    bool init();
    /** Saves the volumes, stops the music and closes the device. */
    void shutdown();

    /** A new instance of the named sound, or null. The caller owns it. */
    cSound* createSound(const std::string& name, bool loop);
    /** A new instance of the sound, or null when its data did not load. The caller owns it. */
    cSound* createSound(iSoundData* resource, bool loop);
    cSound* createSound(iSoundData* resource, bool loop, bool play);

    /** Starts or resumes the sound; false when every source is busy. */
    bool playSound(cSound* sound);
    /** Plays the sound once on an instance the manager frees when it ends. */
    void playOnce(iSoundData* resource);
    void playOnceByName(const std::string& name);
    bool isPlaying(const cSound* sound) const;
    void pauseSound(cSound* sound);
    /** Stops the sound and gives its source back to the pool. */
    void stopSound(cSound* sound);

    /** Pauses or resumes every sound (except those their owners paused) and the music. */
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    /** Remembers the track and, when music is enabled, plays it from its start. */
    void playMusic(const std::string& fileName);
    void setMusicEnabled(bool enabled);
    bool isMusicEnabled() const { return m_musicEnabled; }
    bool isInitialized() const { return m_initialized; }

    float getVolume() const { return m_volume; }
    /** Master volume of the pool sounds, 0 to 1; playing sounds follow at the next update. */
    void setVolume(float volume);

    /** Reclaims the sources of ended sounds and applies volume and pitch. */
    void update(float step);

    cSoundManager(const cSoundManager&) = delete;
    cSoundManager& operator=(const cSoundManager&) = delete;

private:
    struct Entry {
        std::unique_ptr<iAudioSource> source;
        cSound* sound = nullptr;
    };

    bool startSound(cSound* sound);
    Entry* findEntry(const cSound* sound);
    const Entry* findEntry(const cSound* sound) const;
    void freeEntry(Entry& entry);
    float readVolume(const char* key) const;
    void reclaimPlayOnce();

    iSoundLookup* m_sounds;
    iSoundVolumeStore* m_volumes;
    bool m_paused = false;
    bool m_initialized = false;
    std::string m_musicName;
    bool m_musicEnabled = true;
    std::vector<Entry> m_pool;
    std::vector<cSound*> m_playOnce;
    float m_volume = 1.0f;
};

} // namespace Engine
