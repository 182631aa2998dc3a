#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class cSound;
class cSoundResource;
class iXML;
} // namespace Engine

/**
 * One named game sound: its files, played in turn or at random, a cool-down
 * after each play and, with a positive "max_count", a limit of instances
 * sounding at once (their handles kept here). Without a limit a play is
 * fire-and-forget.
 */
class cGameSound {
public:
    /** No files, no instances. */
    cGameSound();
    /** "random", "timeout", "max_count" and the files of the element and of its children. */
    explicit cGameSound(const Engine::iXML& element);
    /** Stops its instances and hands its files back. */
    virtual ~cGameSound();

    /** Adds the element's "filename" when the resource manager gives a sound for it. */
    void addFile(const Engine::iXML& element);
    /** The started instance, or 0 when fire-and-forget or refused (cooling down, at its limit, no file). */
    Engine::cSound* play(bool loop);
    /** Runs the cool-down and drops the instances that have ended. */
    void update(float dt);
    /** Stops and deletes the instance; false when it is not one of this sound's. */
    bool kill(Engine::cSound* handle);

    float getCooldown() const { return m_cooldown; }
    std::uint32_t getNextIndex() const { return m_nextIndex; }
    size_t getFileCount() const { return m_files.size(); }
    size_t getInstanceCount() const { return m_instances.size(); }

    cGameSound(const cGameSound&) = delete;
    cGameSound& operator=(const cGameSound&) = delete;

private:
    float m_timeout = 0.0f;
    float m_cooldown = 0.0f;
    std::uint32_t m_maxCount = 0;
    bool m_random = false;
    std::uint32_t m_nextIndex = 0;
    std::vector<Engine::cSoundResource*> m_files;
    std::list<std::unique_ptr<Engine::cSound>> m_instances;
};

/**
 * The game's sounds by name ("sounds/soundmanager.xml"): every part of the
 * game plays a sound through it by name, never by file.
 */
class cGameSoundManager {
public:
    static constexpr const char* kSoundsFile = "sounds/soundmanager.xml";

    /** Reads the sounds file; without it (or its "sounds") there are no sounds. Becomes g_gameSoundManager when there is none. */
    cGameSoundManager();
    virtual ~cGameSoundManager();

    /** The handle of the started instance, or 0 (fire-and-forget, refused, or no such sound). */
    Engine::cSound* play(const char* name, bool loop);
    /** Stops and deletes an instance of any sound. */
    void kill(Engine::cSound* handle);
    bool hasSound(const char* name) const;
    /** Every sound's update, in name order. */
    void update(float dt);
    /** The sound of that name, or null. */
    cGameSound* getSound(const std::string& name) const;

    cGameSoundManager(const cGameSoundManager&) = delete;
    cGameSoundManager& operator=(const cGameSoundManager&) = delete;

private:
    std::map<std::string, std::unique_ptr<cGameSound>> m_sounds;
};

/** The game's sounds; null until the start-up creates them. Callers test it before use. */
extern cGameSoundManager* g_gameSoundManager;

/** Plays the named sound once, unlooped; nothing without sounds or a name. */
void playGameSoundOnce(const std::string& name);
