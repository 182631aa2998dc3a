#include "game/towers/towersmanager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/healthbar.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/parse.h"
#include "game/towers/controltower.h"
#include "game/towers/engineer.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/units/combatmanagers.h"
#include "game/world.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/floatedtower.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kAntitankKind = 1;
constexpr std::int32_t kAntitankProgress = 3;
/** The tower type that completes the anti-tank lesson when built. */
constexpr std::int32_t kAntitankType = 2;

bool contains(const cTowersManager::tTowers& towers, const cTowerBase* tower)
{
    return std::any_of(towers.begin(), towers.end(), [tower](const auto& t) { return t.get() == tower; });
}

} // namespace

cTowersManager::cTowersManager(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    m_document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    m_worldEntry = getCurrentWorldInfo(m_document);
    if (m_worldEntry == nullptr)
        Engine::trace("(EE) File '%s' not found.", kFileName);
    m_towerInfo = std::make_unique<cTowerInfo>(world, camera);
    m_healthBars = std::make_unique<cHealthBar>();
    m_floatedTower = std::make_unique<cFloatedTower>(m_worldEntry, camera);
    float radius = kDefaultPickRadius;
    if (m_worldEntry != nullptr)
        parseFloat(radius, m_worldEntry->getAttribute(L"tower_max_test_radius"));
    m_maxPickDistanceSquared = radius * radius;
}

cTowersManager::~cTowersManager()
{
    m_shuttingDown = true;
    clear();
    // The floating tower's object and the panel's buttons go before the document.
    m_floatedTower.reset();
    m_towerInfo.reset();
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

// ---- Lifetime of towers ---------------------------------------------------------

void cTowersManager::deleteTower(cTowerBase* tower)
{
    if (tower == nullptr)
        return;
    if (m_towerInfo->getTower() == tower)
        m_towerInfo->setTower(nullptr);
    for (cTowerBase** kept : {&m_resurrectionCandidate, &m_pendingUpgradeTower, &m_unpaidTower})
        if (*kept == tower)
            *kept = nullptr;
    if (cBulletsManager* bullets = getBulletsManager())
        bullets->forgetTower(tower);
    if (cConstructionsManager* constructions = getConstructionsManager())
        constructions->forgetEngineer(tower);
    // Sold, unpaid, built over, upgraded or cleared: its interceptors go with it, none outlives it.
    if (cInterceptorsManager* interceptors = getInterceptorsManager())
        interceptors->removeTower(tower);
    for (tTowers* list : {&m_towers, &m_destroyedTowers}) {
        const auto at = std::find_if(list->begin(), list->end(), [tower](const auto& t) { return t.get() == tower; });
        if (at != list->end()) {
            list->erase(at);
            towersChanged();
            return;
        }
    }
    delete tower;
}

bool cTowersManager::discardTower(cTowerBase* tower)
{
    const bool shown = tower != nullptr && m_towerInfo->getTower() == tower;
    deleteTower(tower);
    return shown;
}

void cTowersManager::clear()
{
    m_onlyFirstType = true;
    m_towerInfo->setTower(nullptr);
    cancelFloatingTower();
    while (!m_towers.empty())
        deleteTower(m_towers.front().get());
    while (!m_destroyedTowers.empty())
        deleteTower(m_destroyedTowers.front().get());
}

void cTowersManager::destroyTowersAt(const std::vector<Engine::cVector2>& points)
{
    std::vector<cTowerBase*> doomed;
    for (const auto& tower : m_towers) {
        const Engine::cVector2 at = tower->getPosition();
        const bool near = std::any_of(points.begin(), points.end(), [&at](const Engine::cVector2& p) {
            return std::fabs(at.x - p.x) < kDestroyReach && std::fabs(at.y - p.y) < kDestroyReach;
        });
        if (near)
            doomed.push_back(tower.get());
    }
    for (cTowerBase* tower : doomed)
        deleteTower(tower);
}

cTowerBase* cTowersManager::createTower(std::int32_t type, cNode* node, std::int32_t worldNumber,
                                        const Engine::cVector2* position, bool interceptorsBlocked)
{
    const Engine::iXML* entry = getWorldInfo(m_document, worldNumber);
    if (entry == nullptr || Engine::xmlChild(entry, "burn") == nullptr) {
        Engine::trace("(EE) '%s' has no entry with a burn for world %d.", kFileName, worldNumber);
        return nullptr;
    }
    if (type < 0 || type >= cTowerBase::kTypeCount || node == nullptr) {
        Engine::trace("(EE) No tower of type %d at that node.", type);
        return nullptr;
    }
    const Engine::iXML* description = Engine::xmlChild(Engine::xmlChild(Engine::xmlChild(entry, "towers"), cTowerBase::kTypeNodes[type]), node->tower_name);
    if (Engine::xmlChild(description, "platform") == nullptr) {
        Engine::trace("(EE) Tower '%s' has no description with a platform in '%s'.", node->tower_name.c_str(), kFileName);
        return nullptr;
    }
    cTowerBase* tower = nullptr;
    if (type == 0) {
        std::string tag;
        parseWord(tag, description->getAttribute(L"tag"));
        tower = tag == "engineer" ? new cEngineer(entry, type, node) : new cTowerBase(entry, type, node);
    } else if (type == 1) {
        tower = new cControlTower(entry, type, node, interceptorsBlocked);
    } else {
        tower = new cTowerBase(entry, type, node);
    }
    if (position != nullptr)
        tower->setPosition(*position);
    tower->getHeroProperties().m_world = static_cast<std::uint32_t>(worldNumber);
    tower->setAutorepair(m_autorepair);
    return tower;
}

void cTowersManager::addTower(cTowerBase* tower)
{
    if (tower == nullptr)
        return;
    m_towers.emplace_back(tower);
    towersChanged();
    if (tower->getType() != 0)
        m_onlyFirstType = false;
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr || tower->getType() != kAntitankType)
        return;
    cTutorial* step = tutorials->findStep(kAntitankKind);
    if (step != nullptr && step->getProgress() != kAntitankProgress)
        step->setProgress(kAntitankProgress);
    tutorials->markCompleted(kAntitankKind);
}

// ---- Questions ------------------------------------------------------------------

bool cTowersManager::hasTower(const cTowerBase* tower) const
{
    return contains(m_towers, tower) || contains(m_destroyedTowers, tower);
}

bool cTowersManager::isDeadTower(const cTowerBase* tower) const { return contains(m_destroyedTowers, tower); }

bool cTowersManager::canPlaceAt(const Engine::cVector2& point, const cTowerBase* excluded) const
{
    Engine::cVector2 place = point;
    if (m_world != nullptr)
        m_world->snapToTowerPlace(place);
    for (const auto& tower : m_towers) {
        if (tower.get() == excluded)
            continue;
        const Engine::cVector2 at = tower->getPosition();
        if (at.x == place.x && at.y == place.y)
            return false;
    }
    return true;
}

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/**
 * Whether a unit's gun facing that way leaves the offset outside its sector,
 * kept as the game has always aimed: a bearing across the half turn from
 * the facing is not wrapped, so it may be refused. The remainder stays below
 * a full turn (or is not a number, which passes). Most bearings lie clear of
 * the sector's edge, and there the estimate of the arc tangent decides as the
 * exact one would: its error and the roundings of the difference stay within
 * the margin.
 */
bool outsideSector(const Engine::cVector2& offset, float facing, float sector)
{
    constexpr float kMargin = Engine::kApproxAtan2Error + 1e-5f;
    const float estimate = std::fabs(facing - Engine::approxAtan2(offset.y, offset.x));
    if (estimate + kMargin < kTwoPi) {
        if (estimate > sector + kMargin)
            return true;
        if (estimate < sector - kMargin)
            return false;
    }
    return std::fabs(std::fmod(facing - offset.angle(nullptr), kTwoPi)) > sector;
}

} // namespace

cTowerBase* cTowersManager::findTowerTarget(const Engine::cVector2& point, float range, float facing, float halfSector) const
{
    const float sector = halfSector * std::numbers::pi_v<float> / 180.0f;
    // A full sector refuses nothing, and its arc tangent is not paid for.
    const bool wholeTurn = sector >= kTwoPi;
    cTowerBase* best = nullptr;
    float limit = range;
    // Every armed unit searches every step. Most towers are out of reach:
    // a block of them is refused by the squared distance four at a time
    // before the bearing is paid for. A tower refused by a limit is refused
    // by any smaller one (or taken by nothing), so one left in the block is
    // tested again with the limit of its turn; a limit that grew (a tower
    // taken beyond the range by its radius) tests the rest of the block anew.
    const sTowerPlaces& places = towerPlaces();
    const std::size_t count = places.towers.size();
    for (std::size_t block = 0; block < count; block += sTowerPlaces::kBlock) {
        std::uint64_t left = places.withinBlock(block, block, point, limit);
        while (left != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(left));
            left &= left - 1;
            const std::size_t i = block + bit;
            // Filler lanes pass only a limit that is not a number.
            if (i >= count)
                break;
            if (!places.within(i, point, limit))
                continue;
            const Engine::cVector2 offset = Engine::cVector2(places.x[i], places.y[i]) - point;
            if (!wholeTurn && outsideSector(offset, facing, sector))
                continue;
            const float distance = offset.length();
            if (places.radius[i] + limit > distance) {
                const bool grew = !(distance <= limit);
                best = places.towers[i];
                limit = distance;
                if (grew)
                    left = places.withinBlock(block, i + 1, point, limit);
            }
        }
    }
    return best;
}

namespace {

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

} // namespace

cTowerBase* cTowersManager::findTowerTarget(const Engine::cVector2& point, float range, float facing, float halfSector,
                                            sTowerSearchMemo& memo) const
{
    const std::uint64_t serial = towerPlaces().serial;
    // Compared bit for bit: the search is a function of these and the places alone.
    const bool wholeTurn = halfSector * std::numbers::pi_v<float> / 180.0f >= kTwoPi;
    if (memo.places == serial && sameBits(memo.point.x, point.x) && sameBits(memo.point.y, point.y) &&
        sameBits(memo.range, range) && sameBits(memo.halfSector, halfSector) && (wholeTurn || sameBits(memo.facing, facing)))
        return memo.found;
    memo.found = findTowerTarget(point, range, facing, halfSector);
    memo.places = serial;
    memo.point = point;
    memo.range = range;
    memo.facing = facing;
    memo.halfSector = halfSector;
    return memo.found;
}

std::uint64_t cTowersManager::sTowerPlaces::withinBlock(std::size_t block, std::size_t from, const Engine::cVector2& point,
                                                        float limit) const
{
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = std::int32_t __attribute__((vector_size(16)));
    static_assert(sizeof(Lanes) == kLanes * sizeof(float), "four lanes");
    static_assert(kBlock % kLanes == 0 && kBlock <= 64, "whole runs in one mask");
    if (from - block >= kBlock)
        return 0;
    const std::size_t end = std::min(block + kBlock, x.size());
    const Lanes px = {point.x, point.x, point.x, point.x}, py = {point.y, point.y, point.y, point.y};
    const Lanes zero = {0, 0, 0, 0};
    std::uint64_t found = 0;
    for (std::size_t run = from - from % kLanes; run < end; run += kLanes) {
        Lanes lx, ly, lr;
        std::memcpy(&lx, x.data() + run, sizeof lx);
        std::memcpy(&ly, y.data() + run, sizeof ly);
        std::memcpy(&lr, radius.data() + run, sizeof lr);
        // Lane by lane the test of a single tower, rounding as it does.
        const Lanes ox = lx - px, oy = ly - py, reach = lr + limit;
        const Mask inside = ~((reach > zero) & (ox * ox + oy * oy >= reach * reach));
#if defined(__SSE__)
        const auto bits = static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(inside)));
#else
        const auto bits = static_cast<unsigned>((inside[0] & 1) | (inside[1] & 2) | (inside[2] & 4) | (inside[3] & 8));
#endif
        found |= std::uint64_t{bits} << (run - block);
    }
    // The places before `from` in its run are taken as refused.
    return found & (~std::uint64_t{0} << (from - block));
}

bool cTowersManager::sTowerPlaces::within(std::size_t i, const Engine::cVector2& point, float limit) const
{
    const float ox = x[i] - point.x, oy = y[i] - point.y, reach = radius[i] + limit;
    return !(reach > 0.0f && ox * ox + oy * oy >= reach * reach);
}

const cTowersManager::sTowerPlaces& cTowersManager::towerPlaces() const
{
    const std::uint64_t moves = cTowerBase::getPlaceChanges();
    if (moves == m_placesMoves && m_listChanges == m_placesListChanges)
        return m_places;
    sTowerPlaces& places = m_places;
    places.x.clear();
    places.y.clear();
    places.radius.clear();
    places.towers.clear();
    for (const auto& tower : m_towers) {
        const Engine::cVector2 at = tower->getPosition();
        places.x.push_back(at.x);
        places.y.push_back(at.y);
        places.radius.push_back(tower->getSelfRadius());
        places.towers.push_back(tower.get());
    }
    // Filler lanes: infinitely far with no radius, refused by any positive reach
    // (and past the end when the reach is not positive).
    while (places.x.size() % sTowerPlaces::kLanes != 0) {
        places.x.push_back(std::numeric_limits<float>::infinity());
        places.y.push_back(std::numeric_limits<float>::infinity());
        places.radius.push_back(0.0f);
    }
    static std::uint64_t s_serials = 0;
    places.serial = ++s_serials;
    m_placesMoves = moves;
    m_placesListChanges = m_listChanges;
    return m_places;
}

void cTowersManager::onTowerTargeted(cTowerBase* tower)
{
    if (contains(m_towers, tower))
        tower->onTargeted();
}

void cTowersManager::setAutorepair(bool on)
{
    m_autorepair = on;
    for (const auto& tower : m_towers)
        tower->setAutorepair(on);
}

void cTowersManager::resetTowers()
{
    m_collectionSettled = m_towers.empty();
    for (const auto& tower : m_towers)
        tower->refreshStats();
}

// ---- Drawing --------------------------------------------------------------------

void cTowersManager::draw()
{
    cTowerBase* selected = m_towerInfo->getTower();
    for (const auto& tower : m_towers)
        if (tower.get() != selected)
            tower->draw(1.0f);
    // A destroyed tower shows only while the panel still holds it.
    if (selected != nullptr && m_floatedTower->getObject() == nullptr) {
        m_towerInfo->drawRange();
        selected->draw(1.0f);
    }
}

void cTowersManager::drawLayers()
{
    for (std::int32_t layer = 0; layer <= 3; ++layer)
        for (const auto& tower : m_towers)
            tower->drawLayer(layer, 1.0f);
    for (const auto& tower : m_towers)
        m_healthBars->drawTower(tower.get(), tower.get() == m_towerInfo->getTower());
}

void cTowersManager::drawFloatingTower()
{
    if (cTowerBase* object = m_floatedTower->getObject())
        m_towerInfo->setTower(object);
    if (m_floatedTower->isShown())
        m_towerInfo->drawRange();
    m_floatedTower->draw();
}

void cTowersManager::drawTowerInfo()
{
    if (m_floatedTower->getObject() == nullptr)
        m_towerInfo->draw();
}
