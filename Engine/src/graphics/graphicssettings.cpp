/*
 * Implements cGraphicsSettingsStandIn over a map of text values keyed by section and key joined
 * with a slash: numbers and booleans are parsed from the stored text, strings are returned as
 * stored, and the other kinds always report absent. Also keeps at most one instance, made only
 * when no settings service exists and deleted on request.
 */
#include "graphics/graphicssettings.h"

#include <charconv>

namespace Engine {

const std::string* cGraphicsSettingsStandIn::find(const std::string& section, const std::string& key) const
{
    // Builds the same section/key string that setString writes under.
    const auto it = m_values.find(section + "/" + key);
    return it != m_values.end() ? &it->second : nullptr;
}

template <class T>
bool cGraphicsSettingsStandIn::getNumber(const std::string& section, const std::string& key, T& value)
{
    const std::string* text = find(section, key);
    if (text == nullptr)
        return false;
    T parsed{};
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
    // The whole text must parse: "12" gives 12, while "12x" and " 12" fail, and then value keeps
    // its old content.
    if (error != std::errc() || end != text->data() + text->size())
        return false;
    value = parsed;
    return true;
}

bool cGraphicsSettingsStandIn::getBool(const std::string& section, const std::string& key, bool& value)
{
    int32_t number = 0;
    // Booleans are read as integers: "0" is false and any other integer, "2" included, is true;
    // "true" fails to parse.
    if (!getNumber(section, key, number))
        return false;
    value = number != 0;
    return true;
}

bool cGraphicsSettingsStandIn::getString(const std::string& section, const std::string& key, std::string& value)
{
    // value changes only when the key exists.
    const std::string* text = find(section, key);
    if (text != nullptr)
        value = *text;
    return text != nullptr;
}

// The renderer keeps no other kinds of values here.
bool cGraphicsSettingsStandIn::getColor(const std::string&, const std::string&, cColor&) { return false; }
bool cGraphicsSettingsStandIn::getWString(const std::string&, const std::string&, std::wstring&) { return false; }
bool cGraphicsSettingsStandIn::getVector3(const std::string&, const std::string&, cVector3&) { return false; }
bool cGraphicsSettingsStandIn::getFloat(const std::string&, const std::string&, float&) { return false; }
void cGraphicsSettingsStandIn::setColor(const std::string&, const std::string&, const cColor&) {}

} // namespace Engine

namespace Engine {

namespace {
cGraphicsSettingsStandIn* g_standIn = nullptr;
}

void createSettingsStandInIfMissing()
{
    // Makes at most one instance, and none while a settings service exists; repeated calls do
    // nothing.
    if (iSettings::s_instance == nullptr && g_standIn == nullptr)
        g_standIn = new cGraphicsSettingsStandIn();
}

void destroySettingsStandIn()
{
    // Deleting a null pointer does nothing, so this may run without a prior create; clearing the
    // pointer lets a later create make a new instance.
    delete g_standIn;
    g_standIn = nullptr;
}

} // namespace Engine
