/*
 * Maps source texts to translations taken from an XML table. With dumping on, it records texts
 * that were asked for but missing, and at destruction writes them to a per-user file in the same
 * table shape, with each text as its own translation. The constructor reads the DumpStrings
 * constant and loads the table only when the file manager indexes the file. getString returns
 * references into the map, into a member buffer, or to the caller's own key.
 */
#include "config/cstringmanager.h"

#include <memory>

#include "config/xmlload.h"
#include "constants.h"
#include "file.h"
#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "textutil.h"
#include "trace.h"
#include "xml.h"

namespace Engine {

cStringManager::cStringManager(const std::string& fileName)
{
    if (iConstants* constants = iConstants::s_instance)
        constants->getBool("game", "DumpStrings", m_dump, false);
    iFileManager* files = iFileManager::s_instance;
    if (files != nullptr && files->isIndexed(fileName))
        load(fileName);
}

cStringManager::~cStringManager()
{
    if (m_dump)
        writeDump();
}

void cStringManager::load(const std::string& fileName)
{
    // The table stays cached with the resource manager, which frees it.
    std::unique_ptr<iXML> own;
    iXML* document = nullptr;
    // The resource manager's cached document is preferred; only without one is a private copy
    // loaded and freed on return.
    if (iResourceManager* resources = iResourceManager::s_instance)
        document = resources->getXML(fileName);
    if (document == nullptr) {
        own = loadXmlDocument(fileName);
        document = own.get();
    }
    for (size_t i = 0, n = document->getNamedCount(); i < n; ++i) {
        iXML* entry = nullptr;
        if (!document->getChildAt(i, entry) || entry == nullptr)
            continue;
        // A missing text or translation stays empty. A repeated text keeps the last translation
        // read.
        std::wstring text;
        std::wstring translation;
        entry->getWString("text", text);
        entry->getWString("translation", translation);
        m_strings[text] = translation;
    }
}

const std::wstring& cStringManager::getString(const std::wstring& key)
{
    if (key.empty())
        return key;
    const auto it = m_strings.find(key);
    if (it != m_strings.end())
        return it->second;
    // m_answer is shared, so a reference returned for one missing key changes with the next
    // missing lookup.
    m_answer = key;
    if (!m_dump)
        return m_answer;
    // For example, "Start" becomes "!!!!!!!Start". It is stored in the map, so later lookups find
    // it there and do not record it again.
    m_answer = L"!!!!!!!" + key;
    m_strings[key] = m_answer;
    m_missing.insert(key);
    return m_answer;
}

std::wstring cStringManager::dumpText() const
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
    for (const std::wstring& key : m_missing) {
        // Escaped, so that a key holding '<' or '&' still gives a file that loads.
        const std::wstring escaped = xmlEscapeText(key);
        text += L"<s>\n<text>" + escaped + L"</text>\n<translation>" + escaped + L"</translation>\n</s>";
    }
    text += L"</Strings>";
    return text;
}

void cStringManager::writeDump() const
{
    iFileManager* files = iFileManager::s_instance;
    if (files == nullptr)
        return;
    const std::u16string units = toUtf16(dumpText());
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        // The low byte goes first, giving UTF-16LE.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    try {
        // Stored as every file the program writes is; the file manager reads it back.
        std::unique_ptr<iFile> file(files->openForWrite(kDumpFile, true));
        if (file) {
            writeBytesToFile(*file, bytes.data(), static_cast<uint32_t>(bytes.size()));
            if (!file->commit())
                trace("(EE) %s not written.", kDumpFile);
        }
    } catch (const std::string& error) {
        trace("(EE) %s not written: %s", kDumpFile, error.c_str());
    } catch (const char* error) {
        trace("(EE) %s not written: %s", kDumpFile, error);
    }
}

} // namespace Engine
