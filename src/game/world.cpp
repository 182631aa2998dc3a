#include "game/world.h"

#include <algorithm>

#include "app/gamestate.h"
#include "game/gameconfig.h"
#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "xml.h"

int32_t g_worldCount = 0;
std::vector<int32_t> g_worldNumbers;
std::vector<uint32_t> g_worldHoliday;
std::vector<std::string> g_worldWeather;

namespace {

// The table entry of an index; a negative index counts as past the end.
size_t clampedIndex(const int& worldIndex)
{
    const auto index = static_cast<size_t>(static_cast<unsigned>(worldIndex));
    return index < g_worldNumbers.size() ? index : g_worldNumbers.size() - 1;
}

} // namespace

void cWorld::loadWorldList()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* root = resources != nullptr ? resources->getXML(kWorldsFile) : nullptr;
    Engine::iXML* worlds = nullptr;
    if (root == nullptr || !root->getChild("worlds", worlds) || worlds == nullptr) {
        if (root != nullptr)
            resources->releaseResource(kWorldsFile);
        return;
    }

    g_worldCount = static_cast<int32_t>(worlds->getNamedCount());
    if (cGameState::getWorldsCount() < g_worldCount)
        g_worldCount = cGameState::getWorldsCount();
    const auto count = static_cast<size_t>(g_worldCount);
    g_worldHoliday.assign(count, 0);
    g_worldNumbers.assign(count, 0);
    g_worldWeather.assign(count, std::string());
    for (size_t i = 0; i < count; ++i)
        g_worldNumbers[i] = g_gameConfig != nullptr ? g_gameConfig->getWorldNumber(static_cast<uint32_t>(i)) : 0;
    for (int i = 0; i < g_worldCount; ++i) {
        const Engine::iXML* node = findWorldNode(root, i);
        if (node == nullptr)
            continue;
        gfxReadUInt(*node, L"holiday_world", g_worldHoliday[static_cast<size_t>(i)]);
        gfxReadString(*node, L"weather_name", g_worldWeather[static_cast<size_t>(i)]);
    }
    resources->releaseResource(kWorldsFile);
}

Engine::iXML* cWorld::findWorldNode(const Engine::iXML* document, const int& worldIndex)
{
    Engine::iXML* worlds = nullptr;
    if (document == nullptr || !document->getChild("worlds", worlds) || worlds == nullptr || g_worldNumbers.empty())
        return nullptr;
    const uint32_t wanted = static_cast<uint32_t>(g_worldNumbers[clampedIndex(worldIndex)]);
    for (size_t i = 0, n = worlds->getNamedCount(); i < n; ++i) {
        Engine::iXML* node = nullptr;
        if (!worlds->getChildAt(i, node) || node == nullptr)
            continue;
        uint32_t number = 0;
        gfxReadUInt(*node, L"world_number", number);
        if (number == wanted)
            return node;
    }
    return nullptr;
}

std::uint32_t cWorld::isHolidayWorld(std::int32_t worldIndex)
{
    if (g_worldHoliday.empty())
        return 0;
    // Compared unsigned, so a negative index reads the last world too.
    const std::size_t index = std::min<std::size_t>(static_cast<std::uint32_t>(worldIndex), g_worldHoliday.size() - 1);
    return g_worldHoliday[index];
}

int cWorld::getWorldNumber(const int& worldIndex)
{
    return g_worldNumbers.empty() ? -1 : g_worldNumbers[clampedIndex(worldIndex)];
}
