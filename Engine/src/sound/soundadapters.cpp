/*
 * Connects the sound hooks to the resource manager and the user settings. Each call returns null
 * or the default, or does nothing, while the matching singleton is absent.
 */
#include "sound/soundadapters.h"

#include "resource/resourcemanager.h"
#include "settings.h"
#include "sound/soundresource.h"
#include "trace.h"

namespace Engine {

iSoundData* cResourceSoundLookup::getSound(const std::string& name)
{
    iResourceManager* resources = iResourceManager::s_instance;
    if (resources == nullptr)
        return nullptr;
    try {
        return resources->getSound(name);
    } catch (const char* error) {
        trace("(WW) Sound '%s': %s", name.c_str(), error);
    }
    return nullptr;
}

float cSettingsVolumeStore::getFloat(const std::string& section, const std::string& key, float defaultValue)
{
    float value = defaultValue;
    if (iSettings* settings = iSettings::s_instance)
        settings->getFloat(section, key, value);
    return value;
}

void cSettingsVolumeStore::setFloat(const std::string& section, const std::string& key, float value)
{
    if (iSettings* settings = iSettings::s_instance)
        settings->setFloat(section, key, value);
}

void registerSoundKind()
{
    // Without a resource manager the sound kind is not registered.
    if (iResourceManager* resources = iResourceManager::s_instance)
        resources->registerKind(kResourceSound, std::make_unique<tResourceKind<cSoundResource>>());
}

} // namespace Engine
