#pragma once

#include <map>
#include <string>

#include "settings.h"

namespace Engine {
class iXML;
}

namespace Engine {

/**
 * The user's settings in one UTF-16 XML file, loaded at construction and
 * saved at destruction (and by saveSettings) into the per-user folder.
 * Values are escaped when written, so any text survives a save and a load.
 * A file that does not parse keeps what the reader delivered; before the
 * next save replaces it, its bytes are kept beside it as "<name>.broken".
 */
class cSettings final : public iSettings {
public:
    explicit cSettings(const std::string& fileName);
    /** Saves, then clears the instance pointer. */
    ~cSettings() override;

    bool getColor(const std::string& section, const std::string& key, cColor& value) override;
    bool getWString(const std::string& section, const std::string& key, std::wstring& value) override;
    bool getString(const std::string& section, const std::string& key, std::string& value) override;
    bool getVector3(const std::string& section, const std::string& key, cVector3& value) override;
    bool getFloat(const std::string& section, const std::string& key, float& value) override;
    bool getULong(const std::string& section, const std::string& key, uint32_t& value) override;
    bool getLong(const std::string& section, const std::string& key, int32_t& value) override;
    bool getUInt(const std::string& section, const std::string& key, uint32_t& value) override;
    bool getInt(const std::string& section, const std::string& key, int32_t& value) override;
    bool getBool(const std::string& section, const std::string& key, bool& value) override;
    void setColor(const std::string& section, const std::string& key, const cColor& value) override;
    void setWString(const std::string& section, const std::string& key, const std::wstring& value) override;
    void setString(const std::string& section, const std::string& key, const std::string& value) override;
    void setVector3(const std::string& section, const std::string& key, const cVector3& value) override;
    void setFloat(const std::string& section, const std::string& key, const float& value) override;
    void setULong(const std::string& section, const std::string& key, const uint32_t& value) override;
    void setLong(const std::string& section, const std::string& key, const int32_t& value) override;
    void setUInt(const std::string& section, const std::string& key, const uint32_t& value) override;
    void setInt(const std::string& section, const std::string& key, const int32_t& value) override;
    void setBool(const std::string& section, const std::string& key, const bool& value) override;

    /** Writes every section to the file; false when it could not be written,
        and the old file is then kept (every save writes all of it again). */
    bool saveSettings();
    /** Takes the sections of a settings document: one element per section, one attribute per key. */
    void loadDocument(const iXML& document);
    /** The whole file text as saveSettings writes it (without the byte-order mark). */
    std::wstring toText() const;

    cSettings(const cSettings&) = delete;
    cSettings& operator=(const cSettings&) = delete;

private:
    void loadSettings(const std::string& fileName);
    /** The stored text, or null after adding the key with an empty text. */
    const std::wstring* find(const std::string& section, const std::string& key);
    /** False when a broken file could not be kept aside. */
    bool keepBrokenFile();

    std::map<std::string, std::map<std::string, std::wstring>> m_values;
    std::string m_fileName;
    bool m_broken = false;
};

} // namespace Engine
