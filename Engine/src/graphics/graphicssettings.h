/*
 * Declares an iSettings implementation that keeps values as text in a map keyed by section and key
 * joined with a slash, plus the functions that make and destroy its single instance. The integer
 * and boolean setters write decimal text through setString, and the matching getters parse it back
 * through one template, with booleans stored as "1" or "0". The setters for wide strings, vectors,
 * floats and colours discard their values, and the matching getters report nothing found.
 */
#pragma once

#include <map>
#include <string>

#include "settings.h"

namespace Engine {

/**
 * Stand-in for the settings service until it exists: the video settings
 * live in memory for the run, so the mode switches work. The engine makes
 * one only when no settings service is there.
 */
class cGraphicsSettingsStandIn final : public iSettings {
public:
    bool getColor(const std::string& s, const std::string& k, cColor& v) override;
    bool getWString(const std::string& s, const std::string& k, std::wstring& v) override;
    bool getString(const std::string& s, const std::string& k, std::string& v) override;
    bool getVector3(const std::string& s, const std::string& k, cVector3& v) override;
    bool getFloat(const std::string& s, const std::string& k, float& v) override;
    // The unsigned getters parse with an unsigned type, so a stored negative such as "-5" fails
    // and leaves v unchanged.
    bool getULong(const std::string& s, const std::string& k, uint32_t& v) override { return getNumber(s, k, v); }
    bool getLong(const std::string& s, const std::string& k, int32_t& v) override { return getNumber(s, k, v); }
    bool getUInt(const std::string& s, const std::string& k, uint32_t& v) override { return getNumber(s, k, v); }
    bool getInt(const std::string& s, const std::string& k, int32_t& v) override { return getNumber(s, k, v); }
    bool getBool(const std::string& s, const std::string& k, bool& v) override;
    void setColor(const std::string& s, const std::string& k, const cColor& v) override;
    void setWString(const std::string&, const std::string&, const std::wstring&) override {}
    // Writing a key again replaces its value; every typed setter ends here.
    void setString(const std::string& s, const std::string& k, const std::string& v) override { m_values[s + "/" + k] = v; }
    void setVector3(const std::string&, const std::string&, const cVector3&) override {}
    void setFloat(const std::string&, const std::string&, const float&) override {}
    void setULong(const std::string& s, const std::string& k, const uint32_t& v) override { setString(s, k, std::to_string(v)); }
    void setLong(const std::string& s, const std::string& k, const int32_t& v) override { setString(s, k, std::to_string(v)); }
    void setUInt(const std::string& s, const std::string& k, const uint32_t& v) override { setString(s, k, std::to_string(v)); }
    void setInt(const std::string& s, const std::string& k, const int32_t& v) override { setString(s, k, std::to_string(v)); }
    // Stored as "1" or "0", which getBool reads back through the integer parser.
    void setBool(const std::string& s, const std::string& k, const bool& v) override { setString(s, k, v ? "1" : "0"); }

private:
    const std::string* find(const std::string& section, const std::string& key) const;
    template <class T>
    bool getNumber(const std::string& section, const std::string& key, T& value);

    // Text of each stored value, one per section/key string.
    std::map<std::string, std::string> m_values;
};

} // namespace Engine

namespace Engine {

/** Makes the stand-in when no settings service exists (kept until destroySettingsStandIn). */
void createSettingsStandInIfMissing();
// Deletes the instance made by createSettingsStandInIfMissing, if there is one.
void destroySettingsStandIn();

} // namespace Engine
