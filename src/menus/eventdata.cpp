/*
 * Holds one reference to an events data file from the resource manager while a document lives.
 * findEventNode looks up a named child of a node.
 */
#include "menus/eventdata.h"

#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

cEventDataDocument::cEventDataDocument(const std::string& name) : m_name(name)
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        m_root = resources->getXML(name);
}

cEventDataDocument::~cEventDataDocument()
{
    // Only a file that getXML returned is released, so a missing file releases nothing.
    if (m_root != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(m_name);
}

Engine::iXML* findEventNode(const Engine::iXML* node, const std::string& name)
{
    Engine::iXML* found = nullptr;
    if (node == nullptr || name.empty() || !node->getChild(name, found))
        return nullptr;
    return found;
}
