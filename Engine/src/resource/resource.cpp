/*
 * Counts references for a resource and, on destruction, asks the current resource manager to drop
 * it from its tables.
 */
#include "resource/resource.h"

#include "resource/resourcemanager.h"

namespace Engine {

cResource::~cResource()
{
    if (iResourceManager::s_instance != nullptr)
        iResourceManager::s_instance->removeResource(this);
}

iResource* cResource::addRef()
{
    ++m_refCount;
    return this;
}

bool cResource::release()
{
    --m_refCount;
    return m_refCount < 1;
}

} // namespace Engine
