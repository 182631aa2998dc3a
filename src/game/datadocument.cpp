/*
 * Pairs opening and releasing a data file's parsed document through the resource manager; the file
 * index is checked first, so a missing file gives null and a warning trace rather than a document.
 */
#include "game/datadocument.h"

#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"

#include "safeguards.h"

const Engine::iXML* openDataDocument(const char* name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (resources == nullptr || files == nullptr || !files->isIndexed(name)) {
        Engine::trace("(WW) %s is missing.", name);
        return nullptr;
    }
    return resources->getXML(name);
}

void releaseDataDocument(const char* name)
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        resources->releaseResource(name);
}
