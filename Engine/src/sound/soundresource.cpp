/*
 * Loads the named sound's wave buffer at construction and releases that buffer on destruction.
 */
#include "sound/soundresource.h"

#include "sound/audiodevice.h"
#include "sound/pcmwave.h"

namespace Engine {

cSoundResource::cSoundResource(const std::string& name) : cResource(name), m_buffer(loadWaveBuffer(name)) {}

cSoundResource::~cSoundResource()
{
    m_buffer.reset();
}

} // namespace Engine
