/*
 * Owns a pool of at most kMaxSources audio sources. Each pool entry ties a source to the cSound
 * using it, and a null sound marks a free slot. init opens audio and music, builds the pool and
 * reads both volumes. shutdown writes the volumes back and releases everything. startSound takes a
 * free slot, while update frees slots whose sound has ended and reapplies gain and pitch. Sounds
 * from playOnce are owned in m_playOnce and deleted once they hold no slot. Every other cSound is
 * owned by whoever created it.
 */
#include "sound/soundmanager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "sound/audiodevice.h"
#include "sound/musicdefault.h"
#include "trace.h"

namespace Engine {

namespace {
const char* const kSection = "Sound";
const char* const kSoundKey = "Sound";
const char* const kMusicKey = "Music";
} // namespace

cSoundManager::cSoundManager(iSoundLookup* sounds, iSoundVolumeStore* volumes)
    : m_sounds(sounds), m_volumes(volumes)
{
    init();
}

cSoundManager::~cSoundManager()
{
    // Deleting an instance stops it, which needs the pool still in place.
    for (cSound* sound : m_playOnce)
        delete sound;
    m_playOnce.clear();
    shutdown();
}

bool cSoundManager::init()
{
    // In debug builds the assert catches a second init, and in release builds the guard makes it
    // harmless.
    assert(m_initialized == false);
    if (m_initialized)
        return true;
    // On failure m_initialized stays false, so every other method returns early and the game runs
    // silent.
    if (!initAudioSystem()) {
        trace("(WW) cSoundManager: no audio device could be opened, running without sound");
        std::fputs("(WW) No audio device could be opened; running without sound.\n", stderr);
        return false;
    }
    musicInit();
    iAudioDevice* device = getAudioDevice();
    m_pool.reserve(kMaxSources);
    // The pool may end up smaller than kMaxSources if the device runs out of sources.
    for (size_t i = 0; i < kMaxSources; ++i) {
        std::unique_ptr<iAudioSource> source = device->createSource();
        if (!source)
            break;
        m_pool.push_back(Entry{std::move(source), nullptr});
    }
    m_initialized = true;
    // A stored value of 1.7 reads back as 1.0, and a NaN reads back as 1.0.
    m_volume = readVolume(kSoundKey);
    musicSetVolume(readVolume(kMusicKey));
    return true;
}

float cSoundManager::readVolume(const char* key) const
{
    if (m_volumes == nullptr)
        return 1.0f;
    const float stored = m_volumes->getFloat(kSection, key, 1.0f);
    if (std::isnan(stored))
        return 1.0f;
    return std::clamp(stored, 0.0f, 1.0f);
}

void cSoundManager::shutdown()
{
    if (!m_initialized)
        return;
    if (m_volumes != nullptr) {
        // Volumes are saved first, while the music volume can still be read.
        m_volumes->setFloat(kSection, kMusicKey, musicGetVolume());
        m_volumes->setFloat(kSection, kSoundKey, m_volume);
    }
    musicShutdown();
    // Slots are released, but the cSound objects stay with their owners.
    for (Entry& entry : m_pool) {
        if (entry.sound != nullptr)
            freeEntry(entry);
    }
    m_pool.clear();
    // The audio system closes only after music and every pooled source are gone.
    shutdownAudioSystem();
    m_initialized = false;
}

cSound* cSoundManager::createSound(const std::string& name, bool loop)
{
    if (!m_initialized || m_sounds == nullptr)
        return nullptr;
    iSoundData* resource = m_sounds->getSound(name);
    if (resource == nullptr)
        return nullptr;
    return createSound(resource, loop);
}

cSound* cSoundManager::createSound(iSoundData* resource, bool loop)
{
    if (!m_initialized)
        return nullptr;
    assert(resource != nullptr);
    if (resource == nullptr || resource->getBuffer() == nullptr)
        return nullptr;
    // The new sound is not tracked here: the caller owns it and must delete it.
    return new cSound(resource, loop);
}

cSound* cSoundManager::createSound(iSoundData* resource, bool loop, bool play)
{
    cSound* sound = createSound(resource, loop);
    if (sound != nullptr && play)
        sound->play();
    return sound;
}

bool cSoundManager::playSound(cSound* sound)
{
    assert(sound != nullptr);
    if (sound == nullptr)
        return false;
    return startSound(sound);
}

void cSoundManager::playOnce(iSoundData* resource)
{
    if (!m_initialized || resource == nullptr || resource->getBuffer() == nullptr)
        return;
    auto* sound = new cSound(resource, false);
    // A sound that found no free slot is deleted at once. Otherwise it stays in m_playOnce until
    // update finds it without a slot.
    if (startSound(sound))
        m_playOnce.push_back(sound);
    else
        delete sound;
}

void cSoundManager::playOnceByName(const std::string& name)
{
    if (!m_initialized || m_sounds == nullptr)
        return;
    if (iSoundData* resource = m_sounds->getSound(name))
        playOnce(resource);
}

bool cSoundManager::startSound(cSound* sound)
{
    if (!m_initialized)
        return false;
    // A sound that already holds a slot, for example a paused one, resumes there instead of taking
    // a second slot.
    if (Entry* held = findEntry(sound)) {
        held->source->play();
        return true;
    }
    auto free = std::find_if(m_pool.begin(), m_pool.end(), [](const Entry& e) { return e.sound == nullptr; });
    // When every slot is busy the sound simply does not play, and no playing sound is displaced.
    if (free == m_pool.end())
        return false;
    iAudioBuffer* buffer = sound->getResource() != nullptr ? sound->getResource()->getBuffer() : nullptr;
    if (buffer == nullptr)
        return false;
    free->sound = sound;
    iAudioSource& source = *free->source;
    source.attachBuffer(buffer);
    source.setLooping(sound->isLooping());
    // The gain is the sound's volume times the master volume, for example 0.5 × 0.8 = 0.4.
    source.setGain(sound->getVolume() * m_volume);
    source.setPitch(sound->getPitch());
    source.play();
    return true;
}

cSoundManager::Entry* cSoundManager::findEntry(const cSound* sound)
{
    if (sound == nullptr)
        return nullptr;
    for (Entry& entry : m_pool) {
        if (entry.sound == sound)
            return &entry;
    }
    return nullptr;
}

const cSoundManager::Entry* cSoundManager::findEntry(const cSound* sound) const
{
    // The const overload shares the search by casting away const on this.
    return const_cast<cSoundManager*>(this)->findEntry(sound);
}

void cSoundManager::freeEntry(Entry& entry)
{
    entry.source->stop();
    entry.source->detachBuffer();
    entry.sound = nullptr;
}

bool cSoundManager::isPlaying(const cSound* sound) const
{
    return findEntry(sound) != nullptr;
}

void cSoundManager::pauseSound(cSound* sound)
{
    if (Entry* entry = findEntry(sound))
        entry->source->pause();
}

void cSoundManager::stopSound(cSound* sound)
{
    if (Entry* entry = findEntry(sound))
        freeEntry(*entry);
}

void cSoundManager::setPaused(bool paused)
{
    if (m_initialized && paused != m_paused) {
        for (Entry& entry : m_pool) {
            // Sounds the player paused individually are skipped both ways, so a global resume does
            // not restart them.
            if (entry.sound == nullptr || entry.sound->isPaused())
                continue;
            if (paused)
                entry.source->pause();
            else if (entry.source->isPaused())
                // A sound that ended on its own while paused is left for the
                // next update to reclaim instead of starting over.
                entry.source->play();
        }
        m_paused = paused;
    }
    // Music follows the request even when the sound pause state was already equal to it.
    musicPause(paused);
}

void cSoundManager::playMusic(const std::string& fileName)
{
    if (!m_initialized)
        return;
    // The name is kept while music is disabled, so enabling music later starts this track.
    m_musicName = fileName;
    if (m_musicEnabled)
        musicPlay(fileName);
    // A track started during a pause is paused at once.
    if (m_paused)
        musicPause(true);
}

void cSoundManager::setMusicEnabled(bool enabled)
{
    if (enabled == m_musicEnabled)
        return;
    m_musicEnabled = enabled;
    if (enabled)
        musicPlay(m_musicName);
    else
        musicStop();
}

void cSoundManager::setVolume(float volume)
{
    assert((0.0f <= volume) && (volume <= 1.0f));
    // A NaN keeps the previous volume. Release builds clamp any other value that is out of range.
    m_volume = std::isnan(volume) ? m_volume : std::clamp(volume, 0.0f, 1.0f);
}

void cSoundManager::update(float step)
{
    (void)step;
    // While paused nothing is reclaimed, so sounds that ended during the pause are freed on the
    // first update after resuming.
    if (!m_initialized || m_paused)
        return;
    for (Entry& entry : m_pool) {
        if (entry.sound == nullptr)
            continue;
        iAudioSource& source = *entry.source;
        // A source that is neither playing nor paused has finished. Its slot is freed, and its
        // cSound then reports not playing.
        if (!source.isPlaying() && !source.isPaused()) {
            source.detachBuffer();
            entry.sound = nullptr;
            continue;
        }
        // Reapplied on every update, so volume and pitch changes reach sounds that are already
        // playing.
        source.setGain(entry.sound->getVolume() * m_volume);
        source.setPitch(entry.sound->getPitch());
    }
    // Runs after the slots are freed, so sounds that finished this update are deleted now.
    reclaimPlayOnce();
}

void cSoundManager::reclaimPlayOnce()
{
    size_t i = 0;
    // Swap-removal does not keep order. i is not advanced after a removal, so the element moved
    // into place is checked too.
    while (i < m_playOnce.size()) {
        cSound* sound = m_playOnce[i];
        if (sound == nullptr || findEntry(sound) != nullptr) {
            ++i;
            continue;
        }
        delete sound;
        m_playOnce[i] = m_playOnce.back();
        m_playOnce.pop_back();
    }
}

} // namespace Engine
