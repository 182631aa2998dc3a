#include "game/towers/towersmanager.h"

#include <algorithm>
#include <cmath>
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

cTowerBase* cTowersManager::findTowerTarget(const Engine::cVector2& point, float range, float facing, float halfSector) const
{
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const float sector = halfSector * std::numbers::pi_v<float> / 180.0f;
    const bool wholeTurn = sector >= kTwoPi;
    cTowerBase* best = nullptr;
    float limit = range;
    // Every armed unit searches every step: the places side by side spare
    // it a walk through the list and the towers.
    for (const sTowerPlace& place : towerPlaces()) {
        const Engine::cVector2 offset = place.position - point;
        // Most towers are out of reach: the squared distance refuses them
        // before the bearing's arc tangent is paid for.
        const float reach = place.radius + limit;
        if (reach > 0.0f && offset.x * offset.x + offset.y * offset.y >= reach * reach)
            continue;
        // Kept as the game has always aimed: a bearing across the half turn
        // from the facing is not wrapped, so it may be refused. The remainder
        // stays below a full turn (or is not a number, which passes): a full
        // sector refuses nothing, and its arc tangent is not paid for.
        if (!wholeTurn && std::fabs(std::fmod(facing - offset.angle(nullptr), kTwoPi)) > sector)
            continue;
        const float distance = offset.length();
        if (place.radius + limit > distance) {
            best = place.tower;
            limit = distance;
        }
    }
    return best;
}

const std::vector<cTowersManager::sTowerPlace>& cTowersManager::towerPlaces() const
{
    const std::uint64_t moves = cTowerBase::getPlaceChanges();
    if (moves == m_placesMoves && m_listChanges == m_placesListChanges)
        return m_places;
    m_places.clear();
    for (const auto& tower : m_towers)
        m_places.push_back({tower->getPosition(), tower->getSelfRadius(), tower.get()});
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
