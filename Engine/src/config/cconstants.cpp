/*
 * Reads one XML file at construction into groups of key-to-text pairs and answers typed lookups
 * from them. Getters without a default go through find, which returns null for a missing key but
 * also stores an empty text for it. Getters with a default go through findOr, which stores the
 * default's formatted text for a missing key and reports whether the key was already there.
 * Lookups therefore grow the map, and later calls see what earlier ones stored.
 */
#include "config/cconstants.h"

#include "config/valuetext.h"
#include "config/xmlload.h"
#include "textconv.h"
#include "xml.h"

namespace Engine {

cConstants::cConstants(const std::string& fileName) : m_fileName(fileName)
{
    load();
}

void cConstants::load()
{
    std::unique_ptr<iXML> document = loadXmlDocument(m_fileName);
    XmlChildren::const_iterator child;
    document->getNamedBegin(child);
    // The named children are walked by count, with the iterator advanced in step; each element is
    // a group and each of its attributes a key.
    for (size_t i = 0, n = document->getNamedCount(); i < n; ++i, ++child) {
        // operator[] merges two elements of the same name into one group, and a later attribute
        // overwrites an earlier one with the same key.
        tGroup& group = m_values[child->first];
        for (const auto& [name, value] : child->second->getAttributes())
            group[toString(name)] = value;
    }
    // A group that lent no key is no group.
    std::erase_if(m_values, [](const auto& entry) { return entry.second.empty(); });
}

const std::wstring* cConstants::find(const std::string& group, const std::string& key)
{
    // operator[] adds the group when it is missing, so even a failed lookup leaves an empty group
    // behind.
    tGroup& values = m_values[group];
    const auto it = values.find(key);
    if (it != values.end())
        return &it->second;
    // A later getter with a default then finds the key and reads the empty text.
    values[key].clear();
    return nullptr;
}

const std::wstring& cConstants::findOr(const std::string& group, const std::string& key, const std::wstring& def,
                                       bool& found)
{
    tGroup& values = m_values[group];
    auto it = values.find(key);
    found = it != values.end();
    if (!found)
        it = values.emplace(key, def).first;
    return it->second;
}

bool cConstants::getWString(const std::string& group, const std::string& key, std::wstring& out)
{
    const std::wstring* value = find(group, key);
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}

bool cConstants::getString(const std::string& group, const std::string& key, std::string& out)
{
    const std::wstring* value = find(group, key);
    if (value == nullptr)
        return false;
    out = toString(*value);
    return true;
}

bool cConstants::getVector3(const std::string& group, const std::string& key, cVector3& out)
{
    const std::wstring* value = find(group, key);
    if (value == nullptr)
        return false;
    readVector3(*value, out);
    return true;
}

bool cConstants::getColor(const std::string& group, const std::string& key, cColor& out)
{
    const std::wstring* value = find(group, key);
    if (value == nullptr)
        return false;
    readColor(*value, out);
    return true;
}

bool cConstants::getFloat(const std::string& group, const std::string& key, float& out, float def)
{
    bool found = false;
    // For example, getFloat("a", "b", out, 2.5f) with no such key stores formatFloat(2.5), reads
    // it into out and returns false; the next call then returns true.
    readFloat(findOr(group, key, formatFloat(def), found), out);
    return found;
}

bool cConstants::getULong(const std::string& group, const std::string& key, uint32_t& out, uint32_t def)
{
    bool found = false;
    readUInt(findOr(group, key, formatUInt(def), found), out);
    return found;
}

bool cConstants::getLong(const std::string& group, const std::string& key, int32_t& out, int32_t def)
{
    bool found = false;
    readInt(findOr(group, key, formatInt(def), found), out);
    return found;
}

bool cConstants::getUInt(const std::string& group, const std::string& key, uint32_t& out, uint32_t def)
{
    // The two names share one 32-bit path.
    return getULong(group, key, out, def);
}

bool cConstants::getInt(const std::string& group, const std::string& key, int32_t& out, int32_t def)
{
    return getLong(group, key, out, def);
}

bool cConstants::getBool(const std::string& group, const std::string& key, bool& out, bool def)
{
    bool found = false;
    // Stream extraction of a bool takes any number but 0 as true ("2" too);
    // text that is no number leaves the value alone.
    int32_t value = 0;
    if (readInt(findOr(group, key, def ? L"1" : L"0", found), value))
        out = value != 0;
    return found;
}

} // namespace Engine
