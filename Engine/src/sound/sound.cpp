/*
 * cSound is a handle that passes play, pause, stop and state queries to the cSoundManager
 * instance. With no manager, play returns false, isPlaying returns false, and pause only records
 * the flag.
 */
#include "sound/soundmanager.h"

namespace Engine {

cSound::cSound(iSoundData* resource, bool loop) : m_resource(resource), m_loop(loop)
{
}

cSound::~cSound()
{
    // Stopping frees any pool slot still pointing at this sound before it is destroyed.
    stop();
}

bool cSound::play()
{
    m_paused = false;
    cSoundManager* manager = cSoundManager::instance();
    return manager != nullptr && manager->playSound(this);
}

void cSound::pause()
{
    m_paused = true;
    if (cSoundManager* manager = cSoundManager::instance())
        manager->pauseSound(this);
}

void cSound::stop()
{
    if (cSoundManager* manager = cSoundManager::instance())
        manager->stopSound(this);
}

bool cSound::isPlaying() const
{
    const cSoundManager* manager = cSoundManager::instance();
    return manager != nullptr && manager->isPlaying(this);
}

} // namespace Engine
