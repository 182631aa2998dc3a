#pragma once

#include <map>
#include <string>

#include "constants.h"

namespace Engine {

/** The constants of one XML file, read once at construction; nothing is written back. */
class cConstants final : public iConstants {
public:
    /** Loads the file through the resource manager (directly when there is none). */
    explicit cConstants(const std::string& fileName);
    ~cConstants() override = default;

    bool getWString(const std::string& group, const std::string& key, std::wstring& out) override;
    bool getString(const std::string& group, const std::string& key, std::string& out) override;
    bool getVector3(const std::string& group, const std::string& key, cVector3& out) override;
    bool getColor(const std::string& group, const std::string& key, cColor& out) override;
    bool getFloat(const std::string& group, const std::string& key, float& out, float def) override;
    bool getULong(const std::string& group, const std::string& key, uint32_t& out, uint32_t def) override;
    bool getLong(const std::string& group, const std::string& key, int32_t& out, int32_t def) override;
    bool getUInt(const std::string& group, const std::string& key, uint32_t& out, uint32_t def) override;
    bool getInt(const std::string& group, const std::string& key, int32_t& out, int32_t def) override;
    bool getBool(const std::string& group, const std::string& key, bool& out, bool def) override;

    const std::string& getFileName() const { return m_fileName; }

    cConstants(const cConstants&) = delete;
    cConstants& operator=(const cConstants&) = delete;

private:
    using tGroup = std::map<std::string, std::wstring>;

    void load();
    /** The stored text, or null after storing an empty one for a missing key. */
    const std::wstring* find(const std::string& group, const std::string& key);
    /** The stored text; a missing key gets the default's text first. Found tells whether it was there. */
    const std::wstring& findOr(const std::string& group, const std::string& key, const std::wstring& def,
                               bool& found);

    std::map<std::string, tGroup> m_values;
    std::string m_fileName;
};

} // namespace Engine
