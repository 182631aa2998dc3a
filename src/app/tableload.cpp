/*
 * Helpers the data tables share: a warning is traced and, when a list is given, kept with its
 * element; a table document comes from the resource manager and is refused when its parse left an
 * error.
 */
#include "app/tableload.h"

#include "resource/resourcemanager.h"
#include "trace.h"
#include "xmldocument.h"

void reportLoadWarning(cLoadWarnings* warnings, const Engine::iXML* element, const std::string& message)
{
    Engine::trace("%s", message.c_str());
    if (warnings != nullptr)
        warnings->push_back({element, message});
}

Engine::iXML* getTableDocument(const std::string& name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return nullptr;
    Engine::iXML* document = resources->getXML(name);
    // Only a parsed document reports an error, so another kind of iXML is returned unchecked.
    const auto* parsed = dynamic_cast<const Engine::cXML*>(document);
    if (parsed != nullptr && !parsed->lastError().empty()) {
        Engine::trace("(WW) %s is not read: %s", name.c_str(), parsed->lastError().c_str());
        resources->releaseResource(name);
        return nullptr;
    }
    return document;
}
