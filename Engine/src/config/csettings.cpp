/*
 * Keeps a user's settings as sections of key-to-text pairs, loaded from one XML file by the
 * constructor and written back whole by saveSettings. The destructor and the free saveSettings
 * both call that method. Getters return false for a missing key, but find adds the key with an
 * empty text, so the next save writes it too. Setters format the value to text and overwrite or
 * add it. When loading reported an error, m_broken makes the next save first copy the old file's
 * bytes to "<name>.broken", and the save gives up when that copy fails.
 */
#include "config/csettings.h"

#include <algorithm>
#include <memory>

#include "config/valuetext.h"
#include "config/xmlload.h"
#include "file.h"
#include "filemanager.h"
#include "textconv.h"
#include "textutil.h"
#include "trace.h"
#include "xml.h"

namespace Engine {

cSettings::cSettings(const std::string& fileName) : m_fileName(fileName)
{
    loadSettings(fileName);
}

cSettings::~cSettings()
{
    saveSettings();
}

void cSettings::loadSettings(const std::string& fileName)
{
    std::string error;
    // The document is kept even when an error is reported, so whatever the reader delivered still
    // becomes the settings.
    std::unique_ptr<iXML> document = loadXmlDocument(fileName, &error);
    if (!error.empty()) {
        trace("(WW) Settings file '%s' is broken: %s", fileName.c_str(), error.c_str());
        m_broken = true;
    }
    loadDocument(*document);
}

void cSettings::loadDocument(const iXML& document)
{
    XmlChildren::const_iterator child;
    document.getNamedBegin(child);
    for (size_t i = 0, n = document.getNamedCount(); i < n; ++i, ++child) {
        // Elements with the same name merge into one section, and a later attribute overwrites an
        // earlier one with the same key.
        auto& section = m_values[child->first];
        for (const auto& [name, value] : child->second->getAttributes())
            section[toString(name)] = value;
    }
}

const std::wstring* cSettings::find(const std::string& section, const std::string& key)
{
    auto& values = m_values[section];
    const auto it = values.find(key);
    if (it != values.end())
        return &it->second;
    // After this, getters report the key as present with an empty text, and toText writes it as
    // key="".
    values[key].clear();
    return nullptr;
}

std::wstring cSettings::toText() const
{
    // Only values are escaped; section and key names go in as they are. For example, section
    // "video" with width "800" gives <video width="800" />, and an empty section gives <video />.
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
    for (const auto& [section, values] : m_values) {
        text += L"<" + toWString(section) + L" ";
        for (const auto& [key, value] : values)
            text += toWString(key) + L"=\"" + xmlEscapeAttribute(value) + L"\" ";
        text += L"/>";
    }
    text += L"</main>";
    return text;
}

bool cSettings::keepBrokenFile()
{
    iFileManager* files = iFileManager::s_instance;
    // Only a per-user file is about to be replaced; a data file stays as it is.
    if (files == nullptr || !files->isUserFile(m_fileName))
        return true;
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> in(files->open(m_fileName, access));
    if (!in)
        return true;
    // A negative size or read count clamps to zero, and the buffer shrinks to the bytes actually
    // read.
    std::string bytes(static_cast<size_t>(std::max(in->getSize(), 0)), '\0');
    bytes.resize(static_cast<size_t>(std::max(in->read(bytes.data(), static_cast<uint32_t>(bytes.size())), 0)));
    std::unique_ptr<iFile> out(files->openForWritePlain(m_fileName + ".broken"));
    // Returning false stops saveSettings, so the broken file is not overwritten before a copy
    // exists.
    if (!out)
        return false;
    const bool written = writeBytesToFile(*out, bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    // The copy counts only when every byte was written and the commit succeeded.
    if (!out->commit() || !written)
        return false;
    trace("(WW) The broken settings file was kept as '%s.broken'.", m_fileName.c_str());
    return true;
}

bool cSettings::saveSettings()
{
    iFileManager* files = iFileManager::s_instance;
    if (files == nullptr)
        return false;
    try {
        // The broken file is replaced only once it is kept aside.
        if (m_broken && !keepBrokenFile())
            return false;
        // Once the file has been kept aside, later saves write over it directly.
        m_broken = false;
        // A nonzero result from writeTextFile counts as success.
        return writeTextFile(*files, m_fileName, toText()) != 0;
    } catch (const std::string& error) {
        trace("(EE) Settings not saved: %s", error.c_str());
    } catch (const char* error) {
        trace("(EE) Settings not saved: %s", error);
    }
    return false;
}

bool cSettings::getColor(const std::string& section, const std::string& key, cColor& value)
{
    const std::wstring* text = find(section, key);
    // The comma operator ignores readColor's result, so this returns true whenever the key exists,
    // even when its text does not parse.
    return text != nullptr && (readColor(*text, value), true);
}

bool cSettings::getWString(const std::string& section, const std::string& key, std::wstring& value)
{
    const std::wstring* text = find(section, key);
    if (text == nullptr)
        return false;
    value = *text;
    return true;
}

bool cSettings::getString(const std::string& section, const std::string& key, std::string& value)
{
    const std::wstring* text = find(section, key);
    if (text == nullptr)
        return false;
    value = toString(*text);
    return true;
}

bool cSettings::getVector3(const std::string& section, const std::string& key, cVector3& value)
{
    const std::wstring* text = find(section, key);
    return text != nullptr && (readVector3(*text, value), true);
}

bool cSettings::getFloat(const std::string& section, const std::string& key, float& value)
{
    const std::wstring* text = find(section, key);
    return text != nullptr && (readFloat(*text, value), true);
}

bool cSettings::getULong(const std::string& section, const std::string& key, uint32_t& value)
{
    const std::wstring* text = find(section, key);
    return text != nullptr && (readUInt(*text, value), true);
}

bool cSettings::getLong(const std::string& section, const std::string& key, int32_t& value)
{
    const std::wstring* text = find(section, key);
    return text != nullptr && (readInt(*text, value), true);
}

bool cSettings::getUInt(const std::string& section, const std::string& key, uint32_t& value)
{
    return getULong(section, key, value);
}

bool cSettings::getInt(const std::string& section, const std::string& key, int32_t& value)
{
    return getLong(section, key, value);
}

bool cSettings::getBool(const std::string& section, const std::string& key, bool& value)
{
    const std::wstring* text = find(section, key);
    return text != nullptr && (readBool(*text, value), true);
}

void cSettings::setColor(const std::string& section, const std::string& key, const cColor& value)
{
    m_values[section][key] = formatColor(value);
}

void cSettings::setWString(const std::string& section, const std::string& key, const std::wstring& value)
{
    m_values[section][key] = value;
}

void cSettings::setString(const std::string& section, const std::string& key, const std::string& value)
{
    m_values[section][key] = toWString(value);
}

void cSettings::setVector3(const std::string& section, const std::string& key, const cVector3& value)
{
    m_values[section][key] = formatVector3(value);
}

void cSettings::setFloat(const std::string& section, const std::string& key, const float& value)
{
    m_values[section][key] = formatFloat(value);
}

void cSettings::setULong(const std::string& section, const std::string& key, const uint32_t& value)
{
    m_values[section][key] = formatUInt(value);
}

void cSettings::setLong(const std::string& section, const std::string& key, const int32_t& value)
{
    m_values[section][key] = formatInt(value);
}

void cSettings::setUInt(const std::string& section, const std::string& key, const uint32_t& value)
{
    setULong(section, key, value);
}

void cSettings::setInt(const std::string& section, const std::string& key, const int32_t& value)
{
    setLong(section, key, value);
}

void cSettings::setBool(const std::string& section, const std::string& key, const bool& value)
{
    // Bools are stored as "1" or "0".
    m_values[section][key] = value ? L"1" : L"0";
}

bool saveSettings()
{
    // This succeeds only when the registered instance is a cSettings; otherwise it returns false
    // without saving.
    auto* settings = dynamic_cast<cSettings*>(iSettings::s_instance);
    return settings != nullptr && settings->saveSettings();
}

} // namespace Engine
