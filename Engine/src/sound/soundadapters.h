#pragma once

#include <string>

#include "sound/soundhooks.h"

namespace Engine {

/**
 * Sound data by name from the resource manager. The reference each request
 * takes stays with the manager's cache, so the data outlives every sound
 * made of it. Null without a resource manager or for a name held as
 * another kind.
 */
class cResourceSoundLookup final : public iSoundLookup {
public:
    iSoundData* getSound(const std::string& name) override;
};

/** The two volumes in the user settings; defaults stand while there are none. */
class cSettingsVolumeStore final : public iSoundVolumeStore {
public:
    float getFloat(const std::string& section, const std::string& key, float defaultValue) override;
    void setFloat(const std::string& section, const std::string& key, float value) override;
};

/** Makes sound resources (kind 4) for the resource manager. */
void registerSoundKind();

} // namespace Engine
