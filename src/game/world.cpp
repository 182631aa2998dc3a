/*
 * Keeps the static world tables (numbers, holiday flags, weather names, frame size, mission icons)
 * and the world object's choice of level file. The tables are filled from the worlds document and
 * the game configuration. Documents come from the resource manager's cache: cachedXml takes a
 * reference, and each caller hands it back with releaseXml under the same name once it is done
 * reading. loadWorldList has to run before the index lookups, since findWorldNode turns an index
 * into a number through g_worldNumbers. A world object holds the worlds document for its whole
 * life, and holds the selected level document until the next selection, reloadLevel or
 * destruction.
 */
#include "game/world.h"

#include <algorithm>
#include <cctype>

#include "app/gamestate.h"
#include "game/gameconfig.h"
#include "game/missionmanager.h"
#include "game/units/path.h"
#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "resource/resource.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "trace.h"
#include "gfx/glow.h"
#include "xml.h"
#include "xmldocument.h"

std::int32_t g_worldCount = 0;
std::vector<std::int32_t> g_worldNumbers;
std::vector<std::uint32_t> g_worldHoliday;
std::vector<std::string> g_worldWeather;
std::list<std::shared_ptr<cWorld::sMissionIconConfig>> g_missionIconConfigs;
std::int32_t g_worldSize[2] = {1024, 768};
bool g_worldSizeLoaded = false;

namespace {

Engine::iResourceManager* resourceManager()
{
    return Engine::iResourceManager::s_instance;
}

// A cached document, or null when it cannot be had (no manager, or the name
// is held as another kind of resource).
Engine::iXML* cachedXml(const std::string& name)
{
    Engine::iResourceManager* resources = resourceManager();
    if (resources == nullptr || name.empty())
        return nullptr;
    Engine::iXML* document = nullptr;
    // getXML reports failure by throwing a C string; it is traced and treated as no document, with
    // no reference to release.
    try {
        document = resources->getXML(name);
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", name.c_str(), error);
        return nullptr;
    }
    // A file that is missing or broken is cached as an empty document: no level at all.
    const auto* parsed = dynamic_cast<const Engine::cXML*>(document);
    if (parsed != nullptr && !parsed->lastError().empty()) {
        Engine::trace("(EE) %s: %s", name.c_str(), parsed->lastError().c_str());
        // The reference getXML just took is returned at once, so callers that get null must not
        // release the name again.
        resources->releaseResource(name);
        return nullptr;
    }
    return document;
}

void releaseXml(const std::string& name)
{
    if (Engine::iResourceManager* resources = resourceManager())
        resources->releaseResource(name);
}

// The world count: entries of "worlds", at most the game configuration's records.
void countWorlds(const Engine::iXML& worlds)
{
    // Clamped to the configuration's record count so that every world index stays within the
    // records getWorldNumber is asked about.
    g_worldCount = static_cast<std::int32_t>(worlds.getNamedCount());
    if (cGameState::getWorldsCount() < g_worldCount)
        g_worldCount = cGameState::getWorldsCount();
}

std::string entryPath(const Engine::iXML* entry)
{
    std::string path;
    if (entry != nullptr)
        gfxReadString(*entry, L"path", path);
    return path;
}

} // namespace

// ---------------------------------------------------------------- world tables

void cWorld::loadWorldList()
{
    Engine::iXML* root = cachedXml(kWorldsFile);
    Engine::iXML* worlds = nullptr;
    // A missing file or "worlds" element leaves all tables as they were; a root found without
    // "worlds" is still released.
    if (root == nullptr || !root->getChild("worlds", worlds) || worlds == nullptr) {
        if (root != nullptr)
            releaseXml(kWorldsFile);
        return;
    }
    countWorlds(*worlds);
    // std::max keeps the table size from going negative.
    const auto count = static_cast<size_t>(std::max(g_worldCount, 0));
    // The tables are reset before filling, so a world without a matching entry keeps holiday 0 and
    // an empty weather name.
    g_worldHoliday.assign(count, 0);
    g_worldNumbers.assign(count, 0);
    g_worldWeather.assign(count, std::string());
    // Numbers must be filled before the next loop, because findWorldNode maps index i to its
    // number through g_worldNumbers.
    for (size_t i = 0; i < count; ++i)
        g_worldNumbers[i] = g_gameConfig != nullptr ? g_gameConfig->getWorldNumber(static_cast<uint32_t>(i)) : 0;
    for (size_t i = 0; i < count; ++i) {
        const Engine::iXML* node = findWorldNode(root, static_cast<int>(i));
        if (node == nullptr)
            continue;
        gfxReadUInt(*node, L"holiday_world", g_worldHoliday[i]);
        gfxReadString(*node, L"weather_name", g_worldWeather[i]);
    }
    releaseXml(kWorldsFile);
}

Engine::iXML* cWorld::findWorldNode(const Engine::iXML* document, const int& worldIndex)
{
    Engine::iXML* worlds = nullptr;
    // Entries are matched by "world_number", not by their position, so the order in the file does
    // not matter; an index past the end maps to the last world's number.
    const int wanted = getWorldNumber(worldIndex);
    if (document == nullptr || wanted < 0 || !document->getChild("worlds", worlds) || worlds == nullptr)
        return nullptr;
    Engine::iXML* node = nullptr;
    // The loop ends when getChildAt finds no child at i; null children are skipped.
    for (size_t i = 0; worlds->getChildAt(i, node); ++i) {
        if (node == nullptr)
            continue;
        std::uint32_t number = 0;
        // number stays 0 when the attribute is missing, so such an entry matches world number 0.
        gfxReadUInt(*node, L"world_number", number);
        if (number == static_cast<std::uint32_t>(wanted))
            return node;
    }
    return nullptr;
}

int cWorld::getWorldIndex(const int& worldNumber)
{
    // With duplicate numbers, the first index wins.
    const auto it = std::find(g_worldNumbers.begin(), g_worldNumbers.end(), worldNumber);
    return it == g_worldNumbers.end() ? -1 : static_cast<int>(it - g_worldNumbers.begin());
}

int cWorld::getWorldNumber(const int& worldIndex)
{
    if (g_worldNumbers.empty() || worldIndex < 0)
        return -1;
    // Clamped: with numbers {3, 5, 7}, index 9 reads 7.
    return g_worldNumbers[std::min(static_cast<size_t>(worldIndex), g_worldNumbers.size() - 1)];
}

std::uint32_t cWorld::isHolidayWorld(std::int32_t worldIndex)
{
    if (g_worldHoliday.empty())
        return 0;
    // Compared unsigned, so a negative index reads the last world too.
    const size_t index = std::min<size_t>(static_cast<std::uint32_t>(worldIndex), g_worldHoliday.size() - 1);
    return g_worldHoliday[index];
}

std::string cWorld::getWeatherName(std::int32_t worldIndex)
{
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= g_worldWeather.size())
        return std::string();
    return g_worldWeather[static_cast<size_t>(worldIndex)];
}

void cWorld::loadWorldSize()
{
    // Only the first call reads; later calls keep the stored size.
    if (g_worldSizeLoaded)
        return;
    Engine::cVector2 size(0.0f, 0.0f);
    if (Engine::iXML* root = cachedXml(kWorldsFile)) {
        // size stays 0 x 0 when "world_size" is missing, and that still replaces the 1024 x 768
        // default.
        gfxReadVector(*root, L"world_size", size);
        releaseXml(kWorldsFile);
    }
    // Whole numbers, fractions cut; a size beyond any screen is no frame size.
    const auto whole = [](float v) { return v > -1e6f && v < 1e6f ? static_cast<std::int32_t>(v) : 0; };
    g_worldSize[0] = whole(size.x);
    g_worldSize[1] = whole(size.y);
    g_worldSizeLoaded = true;
}

std::shared_ptr<cWorld::sMissionIconConfig>& cWorld::loadMissionIcon(const int& worldIndex, const int& missionIndex)
{
    // A configuration is added even when nothing is found, so the returned reference always points
    // at a live entry, with a null icon in that case.
    auto config = std::make_shared<sMissionIconConfig>();
    if (Engine::iXML* worlds = cachedXml(kWorldsFile)) {
        const std::string level = entryPath(findWorldNode(worlds, worldIndex));
        Engine::iXML* root = cachedXml(level);
        Engine::iXML* mission = nullptr;
        Engine::iXML* icon = nullptr;
        // The mission is picked by its position among all children, while getMissionCount counts
        // named children.
        if (root != nullptr && missionIndex >= 0 && root->getChildAt(static_cast<size_t>(missionIndex), mission)
            && mission != nullptr && mission->getChild("mission_icon", icon) && icon != nullptr) {
            config->m_icon = std::make_shared<gfxAnimation2>(*icon);
            std::int32_t showIndex = 0;
            gfxReadInt(*icon, L"need_show_index", showIndex);
            config->m_needShowIndex = showIndex != 0;
        }
        if (root != nullptr)
            releaseXml(level);
        releaseXml(kWorldsFile);
    }
    g_missionIconConfigs.push_back(std::move(config));
    // std::list never moves its elements, so the reference stays valid until clearMissionIcons
    // empties the list.
    return g_missionIconConfigs.back();
}

void cWorld::clearMissionIcons()
{
    g_missionIconConfigs.clear();
}

// ---------------------------------------------------------------- the world

cWorld::cWorld()
{
    // Held until the destructor, which releases it only when this call succeeded.
    m_worldsXml = cachedXml(kWorldsFile);
    if (m_worldsXml != nullptr) {
        const std::wstring& color = gfxAttribute(*m_worldsXml, L"game_over_color");
        if (!color.empty())
            m_gameOverColor = gfxParseColor(color, 1.0f);
        Engine::iXML* node = nullptr;
        if (m_worldsXml->getChild("worlds", node) && node != nullptr)
            countWorlds(*node);
        node = nullptr;
        if (m_worldsXml->getChild("cell", node) && node != nullptr) {
            m_cell = new gfxAnimation2(*node);
            gfxRect rect;
            m_cell->getRect(rect);
            // The unreduced rectangle is kept for stepping through frames; the shown rectangle is
            // 2 pixels smaller on each axis.
            m_cellFrameRect = rect;
            rect.width -= 2.0f;
            rect.height -= 2.0f;
            m_cell->setRect(rect);
            gfxReadInt(*node, L"cell_size", m_cellSize);
            // A cell without a width draws nothing; its scale stays 1.
            const std::int32_t width = m_cell->getScaledWidth();
            // With cell_size 48 and a scaled width of 40, the scale is 1.2.
            m_cellScale = width != 0 ? static_cast<float>(m_cellSize) / static_cast<float>(width) : 1.0f;
        }
        node = nullptr;
        if (m_worldsXml->getChild("point", node) && node != nullptr)
            m_pathPoint = new gfxSprite(*node);
    }
    m_glow = new cGlow(cGlow::kGameRed, cGlow::kGameGreen, cGlow::kGameBlue);
}

cWorld::~cWorld()
{
    deletePaths();
    releaseLevelXml();
    if (m_worldsXml != nullptr)
        releaseXml(kWorldsFile);
    clearMissionIcons();
    delete m_glow;
    m_bridges.clear();
    delete m_sound;
    delete m_cell;
    delete m_pathPoint;
    delete m_missionManager;
    delete m_background;
}

void cWorld::releaseLevelXml()
{
    if (m_levelXml != nullptr)
        releaseXml(m_levelXmlName);
    m_levelXml = nullptr;
    m_levelXmlName.clear();
}

std::string cWorld::levelFileName() const
{
    return entryPath(findWorldNode(m_worldsXml, m_worldIndex));
}

bool cWorld::selectWorld(int worldIndex, bool force)
{
    // Selecting the same index again without force keeps the open level document.
    if (!force && m_worldIndex == worldIndex)
        return true;
    // The release happens before validation, so a failed selection still drops the previous level
    // and records the invalid index and its number.
    releaseLevelXml();
    m_worldIndex = worldIndex;
    m_worldNumber = getWorldNumber(worldIndex);
    if (worldIndex < 0 || worldIndex >= g_worldCount) {
        Engine::trace("World index %d not found.", worldIndex);
        return false;
    }
    const Engine::iXML* entry = findWorldNode(m_worldsXml, worldIndex);
    // An index without a matching entry counts as selected but has no level file, so
    // getMissionCount gives 0.
    if (entry == nullptr)
        return true;
    m_levelXmlName = entryPath(entry);
    m_levelXml = cachedXml(m_levelXmlName);
    Engine::iXML* title = nullptr;
    if (entry->getChild("title", title) && title != nullptr)
        m_title = gfxAttribute(*title, L"string");
    else
        Engine::trace("(WW) World title not set.");
    return true;
}

int cWorld::getMissionCount() const
{
    return m_levelXml != nullptr ? static_cast<int>(m_levelXml->getNamedCount()) : 0;
}

int cWorld::getAvailableMissionCount() const
{
    int count = getMissionCount();
    // limitByWorldMissionsCount may lower count through its reference, keyed by the world number.
    if (m_levelXml != nullptr && g_gameState != nullptr)
        g_gameState->limitByWorldMissionsCount(m_worldNumber, count);
    return count;
}

int cWorld::getNextWorldNumber() const
{
    const auto it = std::find(g_worldNumbers.begin(), g_worldNumbers.end(), m_worldNumber);
    if (it == g_worldNumbers.end())
        return g_worldCount <= 0 || g_worldNumbers.empty() ? -1 : g_worldNumbers[0];
    // With numbers {3, 5, 7} and a count of 3, current 5 leads to index 2 and returns 7; current 7
    // leads to index 3, which is not below the count, so -1.
    const auto next = static_cast<std::int32_t>(it - g_worldNumbers.begin()) + 1;
    if (next >= g_worldCount)
        return -1;
    return g_worldNumbers[std::min(static_cast<size_t>(next), g_worldNumbers.size() - 1)];
}

void cWorld::reloadLevel()
{
    // The game state's current world takes precedence over this object's own index.
    const int index = g_gameState != nullptr ? g_gameState->m_currentWorld : m_worldIndex;
    const std::string name = entryPath(findWorldNode(m_worldsXml, index));
    Engine::iResourceManager* resources = resourceManager();
    // The world's own reference is dropped first, so that forgetting the name leaves only readers
    // outside the world on the old document.
    releaseLevelXml();
    bool reread = false;
    if (resources != nullptr && !name.empty()) {
        std::string key = name;
        // findResource is given a lower-cased copy of the name, while the other calls take the
        // name as written.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto* cache = dynamic_cast<Engine::cResourceManager*>(resources);
        // The cache keeps the old document until it goes: what was read from it may still be in use.
        resources->forgetResource(name);
        try {
            resources->getResource(name);
            // reread is set only when the fresh read is found in the cache, or when the manager is
            // not a cResourceManager whose cache can be searched.
            reread = cache == nullptr || cache->findResource(key) != nullptr;
        } catch (const char* error) {
            Engine::trace("(EE) %s: %s", name.c_str(), error);
        }
    }
    // Forced, so cachedXml takes a new reference to the reread document even when the index is
    // unchanged.
    selectWorld(index, true);
    // The reading's own reference: the world keeps the one selectWorld took.
    if (reread)
        resources->releaseResource(name);
}
