#include "ui/explodingmanager.h"

#include "pfxparticles/PfxInterfaces.h"

cExplodingManager* g_explodingManager = nullptr;

cExplodingManager* getExplodingManager() { return g_explodingManager; }

void cExplodingManager::flushQuads()
{
    if (m_library != nullptr)
        m_library->FlushQuads();
}

cEmitter* cExplodingManager::createEffectIfVisible(const char*, const float*, bool) { return nullptr; }
