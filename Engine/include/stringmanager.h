#pragma once

#include <string>

#include "singleton.h"

namespace Engine {

/**
 * The texts the game shows, translated by key from "sys/strings.xml". For
 * translators it can record the keys it lacks (dumping), flag them on screen
 * and write them out as a strings file when it goes.
 */
class iStringManager : public cSingleton<iStringManager> {
public:
    /** Writes the file of missing keys when dumping is on. */
    ~iStringManager() override = default;
    /**
     * The translation of key; an empty key answers key itself. A key without
     * translation answers a shared text (the key, or "!!!!!!!" and the key while
     * dumping) that the next such lookup overwrites: copy it to keep it.
     */
    virtual const std::wstring& getString(const std::wstring& key) = 0;
    virtual bool isDumpEnabled() const = 0;
    virtual void setDumpEnabled(bool enabled) = 0;
};

} // namespace Engine
