#include "game/units/enemymanager.h"

#include "app/gamestate.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "game/world.h"
#include "gfx/xmlvalues.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

std::vector<std::string> cEnemyManager::s_unitsPaths;
bool cEnemyManager::s_unitsPathsRead = false;
std::string cEnemyManager::s_unitsFile;
std::map<std::string, std::int32_t> cEnemyManager::s_unitIds;
std::array<std::int32_t, cEnemyManager::kUnitClasses> cEnemyManager::s_unitKinds{};

namespace {

constexpr std::int32_t kTank = 1;
constexpr std::uint32_t kAntitankTutorial = 1;

// A cached document's element; the document stays in the resource manager's
// cache, so the element outlives the reference handed back here.
Engine::iXML* cachedChild(const std::string& file, const char* child)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr || file.empty())
        return nullptr;
    Engine::iXML* root = nullptr;
    try {
        root = resources->getXML(file);
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", file.c_str(), error);
        return nullptr;
    }
    Engine::iXML* node = nullptr;
    if (root != nullptr && (!root->getChild(child, node) || node == nullptr))
        node = nullptr;
    if (root != nullptr)
        resources->releaseResource(file);
    return node;
}

void readUnitsPaths(std::vector<std::string>& out)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* worlds = resources != nullptr ? resources->getXML(cWorld::kWorldsFile) : nullptr;
    if (worlds == nullptr)
        return;
    for (int index = 0; index < g_worldCount; ++index) {
        std::string path;
        if (const Engine::iXML* entry = cWorld::findWorldNode(worlds, index))
            gfxReadString(*entry, L"units_path", path);
        out.push_back(path);
    }
    resources->releaseResource(cWorld::kWorldsFile);
}

} // namespace

cEnemyManager::cEnemyManager(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera)
{
    readUnitsElement();
    buildUnitsTable();
}

cEnemyManager::~cEnemyManager()
{
    clear();
}

void cEnemyManager::clear()
{
    for (cEnemyBase* enemy : m_enemies)
        delete enemy;
    m_enemies.clear();
}

const std::vector<cPath*>& cEnemyManager::getPaths() const
{
    static const std::vector<cPath*> none;
    return m_world != nullptr ? m_world->getPaths() : none;
}

cEnemyBase* cEnemyManager::spawnEnemy(std::int32_t unitId, std::uint32_t color, std::int32_t pathId, float distance)
{
    const Engine::iXML* units = cachedChild(s_unitsFile, "units");
    cEnemyBase* enemy = nullptr;
    for (const auto& [name, id] : s_unitIds) {
        Engine::iXML* description = nullptr;
        if (id != unitId || units == nullptr || !units->getChild(name, description) || description == nullptr)
            continue;
        enemy = createEnemy(*description, id);
        break;
    }
    if (enemy == nullptr)
        return nullptr;
    enemy->load(color);
    cPath* path = m_world != nullptr ? m_world->findPath(pathId) : nullptr;
    if (enemy->getKind() == kTank) {
        if (cTutorialManager* tutorial = getTutorialManager()) {
            tutorial->start(kAntitankTutorial);
            cTutorial* step = tutorial->findStep(kAntitankTutorial);
            if (step != nullptr && step->getProgress() == 0)
                step->setProgress(1);
        }
    }
    enemy->setPath(path, distance);
    m_enemies.push_back(enemy);
    return enemy;
}

// ---------------------------------------------------------------- units table

const std::map<std::string, std::int32_t>& cEnemyManager::getUnitIds()
{
    if (s_unitIds.empty())
        loadUnitsTable();
    return s_unitIds;
}

std::int32_t cEnemyManager::getUnitKind(std::int32_t unitId)
{
    if (s_unitIds.empty())
        loadUnitsTable();
    if (unitId < 0 || unitId >= kUnitClasses)
        return -1;
    return s_unitKinds[static_cast<size_t>(unitId)];
}

void cEnemyManager::loadUnitsTable()
{
    if (s_unitsFile.empty())
        readUnitsElement();
    buildUnitsTable();
}

void cEnemyManager::forgetUnitsTable()
{
    s_unitsPaths.clear();
    s_unitsPathsRead = false;
    s_unitsFile.clear();
    s_unitIds.clear();
    s_unitKinds.fill(0);
}

void cEnemyManager::readUnitsElement()
{
    if (!s_unitsPathsRead) {
        readUnitsPaths(s_unitsPaths);
        s_unitsPathsRead = true;
    }
    if (s_unitsPaths.empty())
        return;
    const std::int32_t world = g_gameState != nullptr ? g_gameState->m_currentWorld : 0;
    const size_t index = world < 0 ? 0 : std::min(static_cast<size_t>(world), s_unitsPaths.size() - 1);
    const std::string& path = s_unitsPaths[index];
    if (path.empty())
        return;
    if (cachedChild(path, "units") != nullptr)
        s_unitsFile = path;
    else
        Engine::trace("(EE) Units section not defined!");
}

// Ids index the kinds table and the towers' hit coefficients: only 0 to 7 are units.
void cEnemyManager::buildUnitsTable()
{
    s_unitIds.clear();
    s_unitKinds.fill(0);
    const Engine::iXML* units = cachedChild(s_unitsFile, "units");
    if (units == nullptr)
        return;
    Engine::iXML* node = nullptr;
    std::string name;
    for (size_t i = 0; units->getChildAt(i, node, &name); ++i) {
        std::int32_t id = -1;
        if (node == nullptr || !gfxReadInt(*node, L"internal_id", id) || id < 0 || id >= kUnitClasses)
            continue;
        s_unitIds.emplace(name, id);
        std::int32_t kind = 0;
        gfxReadInt(*node, L"kind", kind);
        s_unitKinds[static_cast<size_t>(id)] = kind;
    }
}
