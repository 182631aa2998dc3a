/*
 * Looks up one translated message. The document is fetched only when the file manager indexes the
 * file, and the entry's "string" attribute goes through the string table. The document's reference
 * is given back before returning, and a missing file, entry or manager gives an empty, traced
 * text.
 */
#include "app/textmessage.h"

#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "stringmanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

std::wstring getTextMessage(const std::string& key, const std::string& file)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    const Engine::iXML* document = nullptr;
    try {
        // The resource manager hands out an empty document for a file it cannot find.
        if (resources != nullptr && files != nullptr && files->isIndexed(file))
            document = resources->getXML(file);
    } catch (const char*) {
        // A C-string exception while fetching counts as a missing file.
        document = nullptr;
    }
    Engine::iXML* entry = nullptr;
    std::wstring text;
    const bool found = document != nullptr && document->getChild(key, entry) && entry != nullptr;
    if (found) {
        text = entry->getAttribute(L"string");
        if (Engine::iStringManager* strings = Engine::iStringManager::s_instance)
            text = strings->getString(text);
    }
    // Released only when getXML returned a document, so each fetch has exactly one release.
    if (document != nullptr)
        resources->releaseResource(file);
    if (!found)
        Engine::trace("can't find text message %s / %s ", file.c_str(), key.c_str());
    return text;
}
