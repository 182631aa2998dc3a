#pragma once

#include <cstdint>
#include <string>

#include "color.h"
#include "matrix.h"
#include "singleton.h"

namespace Engine {

/**
 * Read-only configuration of "sys/constants.xml": values by group and key
 * (both case-sensitive), held as wide text and parsed on request.
 * A getter with a default stores the default's text when the key is missing
 * and answers false; a getter without one stores an empty value instead and
 * leaves the output unchanged.
 */
class iConstants : public cSingleton<iConstants> {
public:
    ~iConstants() override = default;

    virtual bool getWString(const std::string& group, const std::string& key, std::wstring& out) = 0;
    virtual bool getString(const std::string& group, const std::string& key, std::string& out) = 0;
    virtual bool getVector3(const std::string& group, const std::string& key, cVector3& out) = 0;
    virtual bool getColor(const std::string& group, const std::string& key, cColor& out) = 0;
    virtual bool getFloat(const std::string& group, const std::string& key, float& out, float def) = 0;
    virtual bool getULong(const std::string& group, const std::string& key, uint32_t& out, uint32_t def) = 0;
    virtual bool getLong(const std::string& group, const std::string& key, int32_t& out, int32_t def) = 0;
    virtual bool getUInt(const std::string& group, const std::string& key, uint32_t& out, uint32_t def) = 0;
    virtual bool getInt(const std::string& group, const std::string& key, int32_t& out, int32_t def) = 0;
    virtual bool getBool(const std::string& group, const std::string& key, bool& out, bool def) = 0;
};

} // namespace Engine
