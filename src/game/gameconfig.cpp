/*
 * Reads the per-world records of the configuration file once, at construction, into a vector, and
 * answers every lookup by world index from it, clamping an index past the end to the last record.
 */
#include "game/gameconfig.h"

#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

cGameConfig::cGameConfig(cGameState* gameState) : m_gameState(gameState)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* root = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    Engine::iXML* worlds = nullptr;
    // A missing file or a missing "worlds" child leaves the list empty; the file is released only
    // when it was obtained.
    if (root == nullptr || !root->getChild("worlds", worlds) || worlds == nullptr) {
        Engine::trace("(WW) %s holds no \"worlds\".", kFileName);
        if (root != nullptr)
            resources->releaseResource(kFileName);
        return;
    }
    // Declared outside the loop so that an attribute a node lacks keeps the previous node's value:
    // if the first world sets mission_count 8 and the second omits it, the second also gets 8.
    sWorldRecord current;
    for (size_t i = 0, n = worlds->getNamedCount(); i < n; ++i) {
        Engine::iXML* node = nullptr;
        if (!worlds->getChildAt(i, node) || node == nullptr)
            continue;
        int32_t comingSoon = 0;
        if (gfxReadInt(*node, L"is_coming_soon", comingSoon))
            current.is_coming_soon = comingSoon != 0;
        gfxReadInt(*node, L"mission_count", current.mission_count);
        uint32_t number = 0;
        if (gfxReadUInt(*node, L"world_number", number))
            current.world_number = static_cast<int32_t>(number);
        m_records.push_back(current);
    }
    resources->releaseResource(kFileName);
}

cGameConfig::~cGameConfig() = default;

const cGameConfig::sWorldRecord* cGameConfig::record(uint32_t worldIndex) const
{
    if (m_records.empty())
        return nullptr;
    // With 3 records, index 5 and index uint32_t(-1) both read record 2.
    return &m_records[worldIndex < m_records.size() ? worldIndex : m_records.size() - 1];
}

int32_t cGameConfig::getMissionCount(uint32_t worldIndex) const
{
    const sWorldRecord* r = record(worldIndex);
    return r != nullptr ? r->mission_count : 0;
}

int32_t cGameConfig::getWorldNumber(uint32_t worldIndex) const
{
    const sWorldRecord* r = record(worldIndex);
    return r != nullptr ? r->world_number : 0;
}

bool cGameConfig::isComingSoon(uint32_t worldIndex) const
{
    const sWorldRecord* r = record(worldIndex);
    return r != nullptr && r->is_coming_soon;
}
