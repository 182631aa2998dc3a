/*
 * Keeps the enemy units of a level. It loads the current world's units table from the worlds file,
 * spawns units by type id onto the world's paths, steps and removes them each play step, draws
 * them in layers around bridges, and runs one looping engine sound per sound slot. Towers and
 * weapons find units through the searches, which either walk the owned list or use a grid of the
 * units' places that is filed only while no unit has moved since. The units table is static and
 * shared by every manager. The list owns the units, while m_onField holds their raw pointers so
 * that callers holding a pointer can check it before use. A unit leaves the constructions'
 * colliders and the bullets' targets before it is deleted.
 */
#include "game/units/enemymanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/gamestate.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletsmanager.h"
#include "game/units/aircraftbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/gamesounds.h"
#include "game/healthbar.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "game/units/collisionobject.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/world.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

// Indexed through kEngineSoundOfClass; each slot holds at most one looping sound in
// m_engineSounds.
const char* const cEnemyManager::kEngineSoundNames[kEngineSounds] = {
    "unit_soldier_step", "unit_tank_light_engine", "unit_tank_heavy_engine", "unit_sau_engine",
    "unit_machine_engine_2", "unit_moto_engine", "unit_aircraft_engine_1",
};

// Static and shared by every manager: read once until forgetUnitsTable, with one entry per world,
// empty where the worlds file gives no units path.
std::vector<std::string> cEnemyManager::s_unitsPaths;
bool cEnemyManager::s_unitsPathsRead = false;
std::string cEnemyManager::s_unitsFile;
// Points into the document named by s_unitsFile, whose one held reference keeps it loaded; null
// until a units section is found.
Engine::iXML* cEnemyManager::s_unitsElement = nullptr;
// Maps a unit element's name to its type id; several names may share an id, and createUnit takes
// the first of them in name order.
std::map<std::string, std::int32_t> cEnemyManager::s_unitIds;
// The kind of each type id, 0 for ids that no unit of the table uses.
std::array<std::int32_t, cEnemyManager::kUnitClasses> cEnemyManager::s_unitKinds{};

namespace {

constexpr std::int32_t kKindTank = 1;
constexpr std::int32_t kKindMotorcycle = 3;
constexpr std::uint32_t kAntitankTutorial = 1;
constexpr std::int32_t kFireKillsAchievement = 6;
// The damage of the god-hands pick, dealt as an ordinary hit.
constexpr float kKillingBlow = 1000000.0f;

// The engine sound (index of kEngineSoundNames) of each unit type id; the two aircraft share one.
constexpr std::size_t kEngineSoundOfClass[cEnemyManager::kUnitClasses] = {0, 5, 1, 2, 3, 4, 6, 6};

// Only tanks and motorcycles have a collision part, so only they are added to and removed from the
// constructions' colliders.
bool isVehicle(const cEnemyBase& enemy)
{
    const std::int32_t kind = enemy.getKind();
    return kind == kKindTank || kind == kKindMotorcycle;
}

// A bullet in flight refers to its aimed unit; the unit is about to go.
void leaveBullets(const cEnemyBase& enemy)
{
    if (cBulletsManager* bullets = getBulletsManager())
        bullets->forgetTarget(&enemy);
}

// Runs before the unit is deleted, so the constructions manager keeps no collider of a freed unit;
// it uses the same test as spawnEnemy, so every add has a matching remove.
void leaveConstructions(cEnemyBase& enemy)
{
    if (!isVehicle(enemy))
        return;
    if (cConstructionsManager* constructions = getConstructionsManager())
        constructions->removeCollider(getCollisionPart(&enemy));
}

// Null for an empty name or when there is no resource manager; the resource manager reports a
// failed load by throwing a C string, which is traced and turned into null.
Engine::iXML* getDocument(const std::string& name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr || name.empty())
        return nullptr;
    try {
        return resources->getXML(name);
    } catch (const char* error) {
        Engine::trace("(EE) %s: %s", name.c_str(), error);
        return nullptr;
    }
}

// Pairs with a successful getDocument of the same name.
void releaseDocument(const std::string& name)
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance; resources != nullptr && !name.empty())
        resources->releaseResource(name);
}

} // namespace

// ---------------------------------------------------------------- life cycle

cEnemyManager::cEnemyManager(cWorld* world, cPanZoom* camera)
    : m_world(world), m_camera(camera), m_healthBar(std::make_unique<cHealthBar>())
{
    // The units table must be read before any spawn, because createUnit finds descriptions through
    // s_unitsElement and s_unitIds.
    readUnitsElement();
    loadUnitsTable();
    // The fire-kill count persists in the profile: it is read here and written back by the
    // destructor.
    m_fireKills = Engine::cProfile::getInt(getProfileKey(kKeyEnemySoldiersDiedFromFire), 0);
}

cEnemyManager::~cEnemyManager()
{
    Engine::cProfile::setInt(getProfileKey(kKeyEnemySoldiersDiedFromFire), m_fireKills);
    // clear runs after the profile write; it kills the sounds and detaches every unit before the
    // list destroys them.
    clear();
}

void cEnemyManager::clear()
{
    stopSounds();
    // Each unit leaves the colliders and the bullets before m_enemies frees it.
    for (const auto& enemy : m_enemies) {
        leaveConstructions(*enemy);
        leaveBullets(*enemy);
    }
    m_enemies.clear();
    m_onField.clear();
    // Bumping the list counter makes any filed grid stale.
    ++m_listChanges;
    // With no unit left, the per-class load counters start again from zero for the next units
    // loaded.
    cEnemyBase::resetShootCounters();
}

void cEnemyManager::stopSounds()
{
    // Every slot ends null, even without a sound manager, so updateEngineSounds starts the sounds
    // afresh.
    for (Engine::cSound*& handle : m_engineSounds) {
        if (handle != nullptr && g_gameSoundManager != nullptr)
            g_gameSoundManager->kill(handle);
        handle = nullptr;
    }
}

// ---------------------------------------------------------------- spawning

cEnemyBase* cEnemyManager::createUnit(std::int32_t unitId) const
{
    // Walks the whole name map for the id, since ids are at most kUnitClasses; the first name in
    // name order whose element is a child of the units section wins.
    if (s_unitsElement == nullptr)
        return nullptr;
    for (const auto& [name, id] : s_unitIds) {
        Engine::iXML* description = nullptr;
        if (id == unitId && s_unitsElement->getChild(name, description) && description != nullptr)
            return createEnemy(*description, id);
    }
    return nullptr;
}

cEnemyBase* cEnemyManager::spawnEnemy(std::int32_t unitId, std::uint32_t color, std::int32_t pathId, float distance)
{
    std::unique_ptr<cEnemyBase> unit(createUnit(unitId));
    if (!unit)
        return nullptr;
    // load reads the description before setPath places the unit, the order the unit's life cycle
    // expects.
    unit->load(color);
    cPath* path = m_world != nullptr ? m_world->findPath(pathId) : nullptr;
    // Ground vehicles become colliders of the constructions manager; removeAt and clear take them
    // out again.
    if (isVehicle(*unit)) {
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->addCollider(getCollisionPart(unit.get()));
    }
    // The first tank starts the antitank tutorial and moves its step from progress 0 to 1; later
    // tanks find the progress already past 0 and leave it.
    if (unit->getKind() == kKindTank) {
        if (cTutorialManager* tutorial = getTutorialManager()) {
            tutorial->start(kAntitankTutorial);
            if (cTutorial* step = tutorial->findStep(kAntitankTutorial); step != nullptr && step->getProgress() == 0)
                step->setProgress(1);
        }
    }
    unit->setPath(path, distance);
    // m_onField is updated alongside every push to and erase from m_enemies, so contains can check
    // pointers held elsewhere.
    m_onField.insert(unit.get());
    m_enemies.push_back(std::move(unit));
    ++m_listChanges;
    // The returned pointer stays valid until the unit is removed in update or by clear.
    return m_enemies.back().get();
}

// ---------------------------------------------------------------- one step

void cEnemyManager::update(float dt)
{
    Engine::cVector2 click;
    // A click counts only on the first press of a pointer not yet consumed; its screen point is
    // turned into world coordinates for the pick.
    const bool clicked = isPointerDownUnconsumed(0, &click) && isPointerPressedOnce(0);
    if (clicked && m_camera != nullptr)
        m_camera->screenToWorld(click);
    // Only units nearer than the pick distance (compared squared) can be picked; the nearest wins,
    // and the first of equals in list order.
    float best = static_cast<float>(m_pickDistanceSquared);
    cEnemyBase* picked = nullptr;
    // One flag per engine sound slot, set by any active unit kept this step.
    tWantedSounds wanted{};
    // By index: a troop carrier's step may append units, which are stepped in this walk too.
    m_stepping = true;
    // The units and their parts lie scattered on the heap: what the next
    // units' steps read is asked for while this one steps, one level of
    // pointers a unit nearer.
    for (std::size_t i = 0; i < m_enemies.size();) {
        // Read on each turn, because removals and a troop carrier's new units change the size
        // during the walk.
        const std::size_t count = m_enemies.size();
        // Each unit is asked for in four stages over four turns: its own fields four ahead, its
        // parts three ahead, its cannons two ahead and its cannons' parts one ahead. Unit i+1's
        // cannon parts are therefore asked for one turn after its cannons.
        if (i + 4 < count)
            m_enemies[i + 4]->prefetchStep();
        if (i + 3 < count)
            m_enemies[i + 3]->prefetchParts();
        if (i + 2 < count)
            m_enemies[i + 2]->prefetchCannons();
        if (i + 1 < count)
            m_enemies[i + 1]->prefetchCannonParts();
        cEnemyBase* enemy = m_enemies[i].get();
        const std::int32_t result = enemy->update(dt);
        if (result == cEnemyBase::kKeep) {
            const std::int32_t type = enemy->getClassIndex();
            // Destroyed units still in the list make no engine sound, and class indices outside
            // the table are skipped.
            if (enemy->isActive() && type >= 0 && type < kUnitClasses)
                wanted[kEngineSoundOfClass[type]] = true;
            if (m_godHandsMode && clicked) {
                const Engine::cVector2 d = enemy->getPosition() - click;
                const float distance = d.x * d.x + d.y * d.y;
                if (enemy->isActive() && distance < best) {
                    best = distance;
                    picked = enemy;
                }
                consumePointer(0);
            }
            // Kept: the next unit is at i+1.
            ++i;
            continue;
        }
        // Only kReachedBase calls the world's onBaseHit; kRemove and kReachedBaseWithoutCost just
        // remove the unit.
        if (result == cEnemyBase::kReachedBase && m_world != nullptr)
            m_world->onBaseHit();
        // i stays, because the following unit moves into slot i.
        removeAt(i);
    }
    // From here on, a grid search refills a stale grid at once (see searchGrid).
    m_stepping = false;
    runGodHands(picked, clicked, click);
    updateEngineSounds(wanted);
}

// The unit leaves the colliders, the bullets and m_onField before erase frees it; later indices
// shift down by one.
void cEnemyManager::removeAt(std::size_t index)
{
    leaveConstructions(*m_enemies[index]);
    leaveBullets(*m_enemies[index]);
    m_onField.erase(m_enemies[index].get());
    m_enemies.erase(m_enemies.begin() + static_cast<std::ptrdiff_t>(index));
    ++m_listChanges;
}

// A picked unit takes the killing blow and gets a sound by its kind (0 is a trooper). A god-hands
// click that picked no active unit near enough instead plays an explosion at the world point and
// the miss sound.
void cEnemyManager::runGodHands(cEnemyBase* picked, bool clicked, const Engine::cVector2& click)
{
    if (picked != nullptr) {
        picked->onHit(kKillingBlow, Engine::cVector2(), kHitOrdinary);
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play(picked->getKind() == 0 ? "ras_god_killsolders" : "ras_god_technika", false);
        return;
    }
    if (!m_godHandsMode || !clicked)
        return;
    if (cExplodingManager* effects = getExplodingManager()) {
        const float at[2] = {click.x, click.y};
        effects->createEffect("exploding_soldier", at, false);
    }
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("ras_god_loose", false);
}

void cEnemyManager::updateEngineSounds(const tWantedSounds& wanted)
{
    if (g_gameSoundManager == nullptr)
        return;
    // A slot's looping sound starts when it is first wanted and is killed once no kept unit wants
    // it, so it is neither restarted nor stacked each step.
    for (std::size_t i = 0; i < kEngineSounds; ++i) {
        if (wanted[i] && m_engineSounds[i] == nullptr) {
            m_engineSounds[i] = g_gameSoundManager->play(kEngineSoundNames[i], true);
        } else if (!wanted[i] && m_engineSounds[i] != nullptr) {
            g_gameSoundManager->kill(m_engineSounds[i]);
            m_engineSounds[i] = nullptr;
        }
    }
}

// ---------------------------------------------------------------- drawing

void cEnemyManager::drawBelowBridges()
{
    // Units on a bridge stretch, and units without a path, are drawn in the later pass above the
    // bridges.
    for (const auto& enemy : m_enemies)
        if (enemy->isOffBridge())
            enemy->draw();
}

void cEnemyManager::drawAboveBridges()
{
    // Aircraft are drawn last, in a pass of their own, over every ground unit whatever its bridge.
    constexpr std::int32_t kAircraft = 2;
    for (const auto& enemy : m_enemies)
        if (!enemy->isOffBridge() && enemy->getKind() != kAircraft)
            enemy->draw();
    for (const auto& enemy : m_enemies)
        if (enemy->getKind() == kAircraft)
            enemy->draw();
}

void cEnemyManager::drawHealthBars()
{
    for (const auto& enemy : m_enemies)
        m_healthBar->drawEnemy(enemy.get());
}

// ---------------------------------------------------------------- searches

namespace {

// Reaches, and the grid's unit radii, at or above this limit go to the list walk.
constexpr float kGridReachLimit = 1.0e6f;

} // namespace

const cUnitGrid* cEnemyManager::searchGrid() const
{
    // Below a few dozen units a walk of the list is as quick.
    if (m_enemies.size() < s_gridFrom || m_enemies.empty())
        return nullptr;
    // The grid is current while neither the move count nor the list counter has changed since it
    // was filed.
    const std::uint64_t moves = cEnemyBase::getPositionChanges();
    if (moves == m_gridMoves && m_listChanges == m_gridListChanges)
        return &m_grid;
    // During a step the units keep moving. The first search after a change walks the list and only
    // notes the counters; a second search that finds them unchanged refills the grid, so the grid
    // is filed only when two searches in a row see the same state. Outside a step it is refilled
    // at once.
    if (m_stepping && (moves != m_askedMoves || m_listChanges != m_askedListChanges)) {
        m_askedMoves = moves;
        m_askedListChanges = m_listChanges;
        return nullptr;
    }
    m_grid.fill(m_enemies);
    m_gridMoves = moves;
    m_gridListChanges = m_listChanges;
    return &m_grid;
}

const cUnitGrid* cEnemyManager::gridFor(float reach) const
{
    // Negative or huge reaches and radii make the searches' sums and squares
    // behave other than distances: those walk the list.
    if (!(reach >= 0.0f && reach < kGridReachLimit))
        return nullptr;
    // A NaN reach fails the test above as well. The radii are checked too, because the grid's
    // searches add the largest radius to the reach.
    const cUnitGrid* grid = searchGrid();
    if (grid == nullptr || !(grid->getSmallestRadius() >= 0.0f) || !(grid->getLargestRadius() < kGridReachLimit))
        return nullptr;
    return grid;
}

const cUnitGrid* cEnemyManager::currentGrid() const
{
    // Unlike searchGrid, it never refills; it is null once any unit has moved or the list has
    // changed since filing.
    return m_gridMoves == cEnemyBase::getPositionChanges() && m_gridListChanges == m_listChanges ? &m_grid : nullptr;
}

bool cEnemyManager::collectNear(const Engine::cVector2& point, float reach, bool ascending, bool trim) const
{
    // m_near is the searches' shared scratch list, emptied at each call.
    m_near.clear();
    const cUnitGrid* grid = gridFor(reach);
    if (grid == nullptr)
        return false;
    // The reach is widened by the largest radius, so a unit whose edge lies within reach is
    // collected even when its centre does not.
    const float largest = reach + grid->getLargestRadius();
    if (!grid->collect(point, largest, ascending, m_near))
        return false;
    if (!trim)
        return true;
    // The units stand where the grid has them: those well beyond any reach
    // go (measured in doubles, with room for the searches' float rounding).
    const double limit = double(largest) * 1.0001 + 1e-3 +
                         4e-6 * (std::fabs(double(point.x)) + std::fabs(double(point.y)) + double(largest));
    // Example: for point (100, 200) and a widened reach of 50, limit = 50.005 + 0.001 + 0.0014 =
    // 50.0074, so a unit 50.007 away stays and one 50.01 away goes.
    const double limitSquared = limit * limit;
    std::erase_if(m_near, [&](std::uint32_t index) {
        const Engine::cVector2& at = grid->getPosition(index);
        const double dx = double(at.x) - point.x, dy = double(at.y) - point.y;
        return dx * dx + dy * dy > limitSquared;
    });
    return true;
}

template <class Consider>
void cEnemyManager::forEachNear(const Engine::cVector2& point, float reach, bool ascending, Consider&& consider) const
{
    // Every search measures each unit itself: the cells' units need no trimming.
    if (collectNear(point, reach, ascending, false)) {
        // The grid was filed from m_enemies, so its indices are list indices.
        for (const std::uint32_t index : m_near)
            consider(index, &m_grid);
    } else {
        // Too wide a reach for the cells: the grid's copies still spare the visits.
        const cUnitGrid* current = currentGrid();
        // The list walk passes the grid only when it is current, else null, so consider reads the
        // unit itself.
        for (std::size_t i = 0; i < m_enemies.size(); ++i)
            consider(i, current);
    }
}

std::int32_t cEnemyManager::remainingDistanceOf(std::size_t index, const cUnitGrid* grid) const
{
    // The grid is in use only while no unit has moved since it was filed.
    return grid != nullptr ? grid->getRemainingDistance(static_cast<std::uint32_t>(index))
                           : m_enemies[index]->getRemainingDistance();
}

// The searches walk either the whole list or the grid's units near the
// point, with the same tests; a walk in list order lets the first of equals
// win, the grid's cells come in any order, so the list position decides ties.

cEnemyBase* cEnemyManager::findTargetOfKind(const Engine::cVector2& position, const float& maxRange,
                                            const float& minRange, const cNode* node, const std::int32_t& kind,
                                            const std::int32_t& level, const std::vector<cEnemyBase*>& taken) const
{
    // The tests have no side effects: the reach, which most units fail, goes
    // first, measured on the grid's copies where it is current.
    const auto passes = [&](std::size_t index, const cUnitGrid* grid) {
        cEnemyBase* enemy = m_enemies[index].get();
        const auto at = static_cast<std::uint32_t>(index);
        const float d = ((grid != nullptr ? grid->getPosition(at) : enemy->getPosition()) - position).length();
        const float r = grid != nullptr ? grid->getRadius(at) : enemy->getSelfRadius();
        // Example: with radius 10, maxRange 100 and minRange 30, a unit 105 away passes (110 > 105
        // and 115 >= 30), while one 19 away fails the minimum (29 < 30).
        if (!(r + maxRange > d) || !(r + d >= minRange))
            return false;
        if ((kind != kAnyKind && enemy->getKind() != kind) || !enemy->isActive())
            return false;
        // With a node, only unit classes that it hits at this level with a positive coefficient
        // are candidates.
        if (node != nullptr && !(node->getHitCoefficient(level, static_cast<unsigned>(enemy->getClassIndex())) > 0.0f))
            return false;
        // Units in the taken list are skipped; the search is a linear find over that list.
        return std::find(taken.begin(), taken.end(), enemy) == taken.end();
    };
    // Each cell of the grid lists its units in the search's order: the first
    // that passes in a cell is the cell's best.
    if (const cUnitGrid* grid = gridFor(maxRange)) {
        std::uint32_t found = cUnitGrid::kNone;
        const auto passesHere = [&](std::uint32_t index) { return passes(index, grid); };
        // When the grid answers, its answer is final whether a unit was found or not; otherwise
        // the list walk below decides.
        if (grid->findFirstRanked(position, maxRange + grid->getLargestRadius(), passesHere, found))
            return found != cUnitGrid::kNone ? m_enemies[found].get() : nullptr;
    }
    cEnemyBase* best = nullptr;
    // The list walk picks the unit with the fewest samples left to the end of its path; the strict
    // < keeps the first of equals.
    std::uint32_t bestRemaining = std::numeric_limits<std::uint32_t>::max();
    const cUnitGrid* current = currentGrid();
    for (std::size_t i = 0; i < m_enemies.size(); ++i) {
        // The remaining distance is compared before the costlier passes test.
        const auto remaining = static_cast<std::uint32_t>(remainingDistanceOf(i, current));
        if (remaining < bestRemaining && passes(i, current)) {
            bestRemaining = remaining;
            best = m_enemies[i].get();
        }
    }
    return best;
}

cEnemyBase* cEnemyManager::findTarget(const Engine::cVector2& position, const float& maxRange, const float& minRange,
                                      const cNode* node, const std::int32_t& level,
                                      const std::vector<cEnemyBase*>& taken) const
{
    return findTargetOfKind(position, maxRange, minRange, node, kAnyKind, level, taken);
}

cEnemyBase* cEnemyManager::findEnemyNearestToBase(const Engine::cVector2& point, float radius, float /*unused*/,
                                                  std::int32_t kind, bool exclude) const
{
    cEnemyBase* best = nullptr;
    std::int32_t bestRemaining = std::numeric_limits<std::int32_t>::max();
    std::size_t bestIndex = 0;
    const auto consider = [&](std::size_t index, const cUnitGrid* grid) {
        const std::int32_t remaining = remainingDistanceOf(index, grid);
        // The cheapest test comes first: a unit farther from the base than the best so far is
        // dropped, and an equal one wins only with a lower list index, because grid cells come in
        // any order.
        if (!(remaining < bestRemaining || (best != nullptr && remaining == bestRemaining && index < bestIndex)))
            return;
        cEnemyBase* enemy = m_enemies[index].get();
        const bool sameKind = enemy->getKind() == kind;
        // With a kind given, exclude false keeps only that kind and exclude true keeps every other
        // kind; kAnyKind keeps all kinds.
        if (kind != kAnyKind && sameKind == exclude)
            return;
        // The reach test is strict and measured on the unit itself.
        if (!enemy->isActive() || !((enemy->getPosition() - point).length() < enemy->getSelfRadius() + radius))
            return;
        bestRemaining = remaining;
        best = enemy;
        bestIndex = index;
    };
    forEachNear(point, radius, false, consider);
    return best;
}

void cEnemyManager::findEnemiesInSector(std::vector<cEnemyBase*>& out, float originX, float originY, float targetX,
                                        float targetY, float radius, float maxAngle, std::int32_t excludedId,
                                        std::int32_t wantedId) const
{
    const Engine::cVector2 origin(originX, originY);
    const Engine::cVector2 direction = Engine::cVector2(targetX, targetY) - origin;
    // Type ids filter first, with kAnyUnit turning either filter off. Then the unit's edge must
    // lie within the radius, and the angle between its offset and the direction must not exceed
    // maxAngle.
    const auto consider = [&](std::size_t index, const cUnitGrid*) {
        cEnemyBase* enemy = m_enemies[index].get();
        const std::int32_t type = enemy->getClassIndex();
        if ((wantedId != kAnyUnit && type != wantedId) || (excludedId != kAnyUnit && type == excludedId))
            return;
        const Engine::cVector2 toEnemy = enemy->getPosition() - origin;
        const float reach = enemy->getSelfRadius() + radius;
        if (toEnemy.x * toEnemy.x + toEnemy.y * toEnemy.y <= reach * reach && toEnemy.angle(&direction) <= maxAngle)
            out.push_back(enemy);
    };
    // Units are appended in the order the search visits them, and out is not cleared here.
    forEachNear(origin, radius, true, consider);
}

void cEnemyManager::getEnemiesNear(const Engine::cVector2& point, float reach, const iTarget* also,
                                   std::vector<cEnemyBase*>& out) const
{
    out.clear();
    // When the grid cannot serve the reach, every unit is returned and the caller measures them
    // itself.
    if (!collectNear(point, reach, true, true)) {
        getEnemies(out);
        return;
    }
    // The also target, when it is one of the units, is added even if it lies beyond the reach;
    // lower_bound keeps it in index order, and the check keeps its index from appearing twice.
    if (also != nullptr) {
        const auto it = std::find_if(m_enemies.begin(), m_enemies.end(),
                                     [also](const auto& owned) { return static_cast<const iTarget*>(owned.get()) == also; });
        if (it != m_enemies.end()) {
            const auto index = static_cast<std::uint32_t>(it - m_enemies.begin());
            const auto at = std::lower_bound(m_near.begin(), m_near.end(), index);
            if (at == m_near.end() || *at != index)
                m_near.insert(at, index);
        }
    }
    out.reserve(m_near.size());
    for (const std::uint32_t index : m_near)
        out.push_back(m_enemies[index].get());
}

std::vector<cEnemyBase*> cEnemyManager::getEnemies() const
{
    std::vector<cEnemyBase*> copy;
    copy.reserve(m_enemies.size());
    for (const auto& enemy : m_enemies)
        copy.push_back(enemy.get());
    return copy;
}

void cEnemyManager::getEnemies(std::vector<cEnemyBase*>& out) const
{
    out.clear();
    for (const auto& enemy : m_enemies)
        out.push_back(enemy.get());
}

const std::vector<cPath*>& cEnemyManager::getPaths() const
{
    // A static empty list, so that a reference can be returned when there is no world.
    static const std::vector<cPath*> kNone;
    return m_world != nullptr ? m_world->getPaths() : kNone;
}

bool cEnemyManager::contains(const cEnemyBase* enemy) const
{
    // Tells live units apart from pointers to removed ones without dereferencing them.
    return m_onField.count(enemy) != 0;
}

void cEnemyManager::applySlow(cEnemyBase* enemy, float factor, float duration)
{
    // Units already removed from the field are not touched.
    if (contains(enemy))
        enemy->applySlow(factor, duration);
}

void cEnemyManager::applyDefense(cEnemyBase* enemy, float factor, float duration)
{
    if (contains(enemy))
        enemy->applyDefense(factor, duration);
}

void cEnemyManager::countFireKill()
{
    // The running total also serves as the achievement's progress value.
    ++m_fireKills;
    if (cNotification* notifications = getNotifications())
        notifications->setAchievementProgress(kFireKillsAchievement, static_cast<float>(m_fireKills));
}

// ---------------------------------------------------------------- units table

void cEnemyManager::readUnitsPaths()
{
    // Marked as read first, so a worlds document that failed to load is not read again until
    // forgetUnitsTable.
    s_unitsPathsRead = true;
    s_unitsPaths.clear();
    Engine::iXML* worlds = getDocument(cWorld::kWorldsFile);
    const int count = cGameState::getWorldsCount();
    for (int i = 0; i < count; ++i) {
        std::string path;
        // A world without an entry or attribute keeps an empty path, so the indices still match
        // the world numbers.
        if (const Engine::iXML* entry = cWorld::findWorldNode(worlds, i))
            parseWord(path, entry->getAttribute(L"units_path"));
        s_unitsPaths.push_back(path);
    }
    // Only the paths are kept; the worlds document is released.
    if (worlds != nullptr)
        releaseDocument(cWorld::kWorldsFile);
}

void cEnemyManager::readUnitsElement()
{
    if (!s_unitsPathsRead)
        readUnitsPaths();
    if (s_unitsPaths.empty())
        return;
    const std::int32_t world = g_gameState != nullptr ? g_gameState->m_currentWorld : 0;
    // Past the last world (a negative index too, taken unsigned) the last world's units are used.
    const std::size_t index = std::min<std::size_t>(static_cast<std::uint32_t>(world), s_unitsPaths.size() - 1);
    // Example: with 3 worlds, both world 5 and world -1 (4294967295 unsigned) give index 2.
    const std::string& file = s_unitsPaths[index];
    Engine::iXML* document = getDocument(file);
    // An empty path also gives null here, which leaves any earlier units element in place.
    if (document == nullptr)
        return;
    Engine::iXML* units = nullptr;
    if (!document->getChild("units", units) || units == nullptr) {
        Engine::trace("(EE) Units section not defined!");
        releaseDocument(file);
        return;
    }
    // One reference is kept for the file in use.
    if (!s_unitsFile.empty())
        releaseDocument(s_unitsFile);
    // The earlier reference is released only after the new units section is found, so reading the
    // same file again still leaves exactly one reference.
    s_unitsFile = file;
    s_unitsElement = units;
}

void cEnemyManager::loadUnitsTable()
{
    if (s_unitsElement == nullptr)
        readUnitsElement();
    // The table is rebuilt from scratch on each call; without a units element it stays empty.
    s_unitIds.clear();
    s_unitKinds.fill(0);
    if (s_unitsElement == nullptr)
        return;
    Engine::iXML* unit = nullptr;
    std::string name;
    for (std::size_t i = 0; s_unitsElement->getChildAt(i, unit, &name); ++i) {
        std::int32_t id = -1;
        // An id outside 0 to 7 would index past the kinds table (and the towers' hit columns).
        if (unit == nullptr || !parseInt(id, unit->getAttribute(L"internal_id")) || id < 0 || id >= kUnitClasses)
            continue;
        // emplace keeps the first element of a repeated name.
        s_unitIds.emplace(name, id);
        std::int32_t kind = 0;
        parseInt(kind, unit->getAttribute(L"kind"));
        // A later unit with the same id overwrites the kind.
        s_unitKinds[static_cast<std::size_t>(id)] = kind;
    }
}

void cEnemyManager::forgetUnitsTable()
{
    // Drops everything read, so the next loadUnitsTable reads the worlds file and the current
    // world's units again.
    if (!s_unitsFile.empty())
        releaseDocument(s_unitsFile);
    s_unitsFile.clear();
    s_unitsElement = nullptr;
    s_unitsPaths.clear();
    s_unitsPathsRead = false;
    s_unitIds.clear();
    s_unitKinds.fill(0);
}

const std::map<std::string, std::int32_t>& cEnemyManager::getUnitIds()
{
    // Rebuilt lazily when empty, as after forgetUnitsTable.
    if (s_unitIds.empty())
        loadUnitsTable();
    return s_unitIds;
}

std::int32_t cEnemyManager::getUnitKind(std::int32_t unitId)
{
    if (s_unitIds.empty())
        loadUnitsTable();
    // Returns -1 for an id outside 0 to 7, and 0 for an id that no unit uses.
    return unitId >= 0 && unitId < kUnitClasses ? s_unitKinds[static_cast<std::size_t>(unitId)] : -1;
}

void cEnemyManager::setAircraftState(cEnemyBase* enemy, std::int32_t state)
{
    // Kind 2 is an aircraft, and the downcast relies on such units being cAircraftBase; null and
    // removed pointers are ignored.
    if (enemy != nullptr && contains(enemy) && enemy->getKind() == 2)
        static_cast<cAircraftBase*>(enemy)->setPendingState(state);
}

void cEnemyManager::setAttackingTower(cEnemyBase* enemy, cTowerBase* tower)
{
    // Uses the same guards as setAircraftState before handing the aircraft the tower.
    if (enemy != nullptr && contains(enemy) && enemy->getKind() == 2)
        static_cast<cAircraftBase*>(enemy)->setAttacker(tower);
}
