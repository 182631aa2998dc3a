#pragma once

#include <cstdint>
#include <string>

#include "color.h"
#include "matrix.h"
#include "singleton.h"

namespace Engine {

/**
 * The user's settings, "sys/settings.xml" in the per-user folder: text values
 * by section and key (case-sensitive). The caller puts its default into the
 * value before a get; a missing key answers false, leaves the value and is
 * added with an empty text. Setters never write the file.
 */
class iSettings : public cSingleton<iSettings> {
public:
    ~iSettings() override = default;

    virtual bool getColor(const std::string& section, const std::string& key, cColor& value) = 0;
    virtual bool getWString(const std::string& section, const std::string& key, std::wstring& value) = 0;
    virtual bool getString(const std::string& section, const std::string& key, std::string& value) = 0;
    virtual bool getVector3(const std::string& section, const std::string& key, cVector3& value) = 0;
    virtual bool getFloat(const std::string& section, const std::string& key, float& value) = 0;
    virtual bool getULong(const std::string& section, const std::string& key, uint32_t& value) = 0;
    virtual bool getLong(const std::string& section, const std::string& key, int32_t& value) = 0;
    virtual bool getUInt(const std::string& section, const std::string& key, uint32_t& value) = 0;
    virtual bool getInt(const std::string& section, const std::string& key, int32_t& value) = 0;
    virtual bool getBool(const std::string& section, const std::string& key, bool& value) = 0;
    virtual void setColor(const std::string& section, const std::string& key, const cColor& value) = 0;
    virtual void setWString(const std::string& section, const std::string& key, const std::wstring& value) = 0;
    virtual void setString(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void setVector3(const std::string& section, const std::string& key, const cVector3& value) = 0;
    virtual void setFloat(const std::string& section, const std::string& key, const float& value) = 0;
    virtual void setULong(const std::string& section, const std::string& key, const uint32_t& value) = 0;
    virtual void setLong(const std::string& section, const std::string& key, const int32_t& value) = 0;
    virtual void setUInt(const std::string& section, const std::string& key, const uint32_t& value) = 0;
    virtual void setInt(const std::string& section, const std::string& key, const int32_t& value) = 0;
    virtual void setBool(const std::string& section, const std::string& key, const bool& value) = 0;
};

/** Writes the settings service's file at once; false without a service or when it could not be written. */
bool saveSettings();

} // namespace Engine
