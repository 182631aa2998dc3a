/*
 * Owns the mission's interceptors in a multimap keyed by their tower's serial, each entry holding
 * the tower pointer and a unique_ptr to the interceptor. The constructor fetches the interceptors
 * XML and the current world's node, and findEntry looks up a tower's child there; without them no
 * interceptor is ever made. addInterceptor and attachTower create entries, update steps them and
 * swaps finished ones for replacements, and removeTower, clear and update erase them, telling the
 * bullets manager to forget each interceptor before it goes. attackTarget pairs idle interceptors
 * with enemy aircraft and records the sending tower on the enemy manager.
 */
#include "game/interceptors/interceptorsmanager.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletsmanager.h"
#include "game/interceptors/interceptor.h"
#include "game/towers/controltower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/aircraftbase.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// The kind attackTarget accepts; it ignores every other kind of enemy.
constexpr std::int32_t kAircraftKind = 2;

bool isBlocked(const cTowerBase& tower)
{
    // Only a control tower can block; any other tower is never blocked.
    const auto* control = dynamic_cast<const cControlTower*>(&tower);
    return control != nullptr && control->isInterceptorsBlocked();
}

// No bullet keeps an interceptor that goes.
void forgetInterceptor(const cInterceptor& interceptor)
{
    if (cBulletsManager* bullets = getBulletsManager())
        bullets->forgetTarget(&interceptor);
}

} // namespace

cInterceptorsManager::cInterceptorsManager()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    m_document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    m_worldNode = getCurrentWorldInfo(m_document);
    if (m_worldNode == nullptr)
        Engine::trace("(WW) '%s' has no entry for the current world: control towers keep no interceptors.", kFileName);
}

cInterceptorsManager::~cInterceptorsManager()
{
    // clear runs first, so bullets forget the interceptors before they are destroyed; the XML is
    // released only if it was obtained.
    clear();
    if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
        Engine::iResourceManager::s_instance->releaseResource(kFileName);
}

std::pair<cInterceptorsManager::tMap::iterator, cInterceptorsManager::tMap::iterator>
cInterceptorsManager::entriesOf(const cTowerBase* tower)
{
    // A null tower gives an empty range, so callers loop over nothing.
    if (tower == nullptr)
        return {m_interceptors.end(), m_interceptors.end()};
    return m_interceptors.equal_range(tower->getSerial());
}

std::pair<cInterceptorsManager::tMap::const_iterator, cInterceptorsManager::tMap::const_iterator>
cInterceptorsManager::entriesOf(const cTowerBase* tower) const
{
    if (tower == nullptr)
        return {m_interceptors.end(), m_interceptors.end()};
    return m_interceptors.equal_range(tower->getSerial());
}

unsigned cInterceptorsManager::getPlanes(const cTowerBase& tower)
{
    const cNode* node = tower.getNode();
    if (node == nullptr)
        return 0;
    // A negative level counts as 0, and higher levels wrap over three counts: level 5 reads index
    // 2.
    const unsigned level = static_cast<unsigned>(std::max(tower.getLevel(), 0)) % 3;
    // A huge count from a user's data would stall every top-up.
    return std::min(node->planes[level], kMaxPlanes);
}

const Engine::iXML* cInterceptorsManager::findEntry(const cTowerBase* tower) const
{
    if (tower == nullptr || tower->getNode() == nullptr || m_worldNode == nullptr)
        return nullptr;
    return Engine::xmlChild(m_worldNode, tower->getNode()->tower_name);
}

cInterceptor* cInterceptorsManager::addInterceptor(cTowerBase* tower, const bool& reload)
{
    const Engine::iXML* entry = findEntry(tower);
    if (entry == nullptr || isBlocked(*tower))
        return nullptr;
    auto interceptor = std::make_unique<cInterceptor>(entry, tower, &reload);
    interceptor->setPendingState(cInterceptor::kStateTakeOff);
    cInterceptor* made = interceptor.get();
    // multimap places the new entry after the tower's existing ones, so it is filed after its
    // others.
    m_interceptors.emplace(tower->getSerial(), cEntry{tower, std::move(interceptor)});
    return made;
}

void cInterceptorsManager::attachTower(cTowerBase* previous, cTowerBase* tower)
{
    const Engine::iXML* entry = findEntry(tower);
    // A blocked or unconfigured new tower returns before anything moves, which leaves the old
    // interceptors under the previous tower's serial.
    if (previous == nullptr || entry == nullptr || isBlocked(*tower))
        return;
    // Moved interceptors are held aside and filed only after the top-up, so in the new tower's
    // order the fresh ones come first.
    tMap moved;
    auto [from, to] = entriesOf(previous);
    for (auto at = from; at != to; ++at) {
        const cInterceptor& old = *at->second.m_interceptor;
        const bool reload = old.isReload();
        // Each old interceptor is rebuilt for the new tower and takes over the old one's state;
        // bullets forget the old one before it is destroyed.
        auto next = std::make_unique<cInterceptor>(entry, tower, &reload);
        next->takeOver(old);
        forgetInterceptor(old);
        at->second.m_interceptor.reset();
        moved.emplace(tower->getSerial(), cEntry{tower, std::move(next)});
    }
    m_interceptors.erase(from, to);
    const unsigned wanted = getPlanes(*tower);
    // The top-up fills from the moved count up to the wanted count, the first new one without
    // reload and the rest with it: 2 moved and 5 wanted add three, with reload false, true, true.
    // Nothing is removed when more moved than wanted.
    for (unsigned i = static_cast<unsigned>(moved.size()); i < wanted; ++i) {
        const bool reload = i != moved.size();
        addInterceptor(tower, reload);
    }
    for (auto& [serial, entryOfMoved] : moved)
        m_interceptors.emplace(serial, std::move(entryOfMoved));
}

void cInterceptorsManager::update(float dt)
{
    std::vector<cTowerBase*> refill;
    const cTowersManager* towers = getTowersManager();
    for (auto at = m_interceptors.begin(); at != m_interceptors.end();) {
        cInterceptor& interceptor = *at->second.m_interceptor;
        // A true result means the interceptor is done; it is forgotten and erased, and the loop
        // goes on from the next entry.
        if (!interceptor.update(dt)) {
            ++at;
            continue;
        }
        cTowerBase* tower = interceptor.getTower();
        // Replacements are gathered and added after the loop, so none is stepped in the pass that
        // made it. They carry the reload flag, and a tower the towers manager reports dead, or any
        // tower when there is no towers manager, gets none.
        if (towers != nullptr && tower != nullptr && !towers->isDeadTower(tower))
            refill.push_back(tower);
        forgetInterceptor(interceptor);
        at = m_interceptors.erase(at);
    }
    for (cTowerBase* tower : refill)
        addInterceptor(tower, true);
}

void cInterceptorsManager::clear()
{
    for (const auto& [serial, entry] : m_interceptors)
        forgetInterceptor(*entry.m_interceptor);
    m_interceptors.clear();
}

void cInterceptorsManager::draw()
{
    for (const auto& [serial, entry] : m_interceptors)
        entry.m_interceptor->draw();
}

void cInterceptorsManager::removeTower(const cTowerBase* tower)
{
    auto [from, to] = entriesOf(tower);
    for (auto at = from; at != to; ++at)
        forgetInterceptor(*at->second.m_interceptor);
    m_interceptors.erase(from, to);
}

void cInterceptorsManager::onTowerLost(const cTowerBase* tower)
{
    auto [from, to] = entriesOf(tower);
    for (auto at = from; at != to; ++at) {
        // They stay filed here; only update erases them, once their own update reports them done.
        cInterceptor& interceptor = *at->second.m_interceptor;
        interceptor.setHealth(0.0f);
        interceptor.setPendingState(cInterceptor::kStateFall);
    }
}

void cInterceptorsManager::collectTargets(std::vector<iTarget*>& out) const
{
    for (const auto& [serial, entry] : m_interceptors)
        out.push_back(entry.m_interceptor.get());
}

std::vector<cInterceptor*> cInterceptorsManager::getAll() const
{
    std::vector<cInterceptor*> all;
    for (const auto& [serial, entry] : m_interceptors)
        all.push_back(entry.m_interceptor.get());
    return all;
}

cInterceptor* cInterceptorsManager::findAttacker(const cTowerBase* tower, const cEnemyBase* target) const
{
    auto [from, to] = entriesOf(tower);
    for (auto at = from; at != to; ++at)
        if (at->second.m_interceptor->getTarget() == target)
            return at->second.m_interceptor.get();
    return nullptr;
}

bool cInterceptorsManager::hasFreeInterceptor(const cTowerBase* tower) const
{
    auto [from, to] = entriesOf(tower);
    // Free means no target and either a finished reload or no reload flag at all: a reload
    // interceptor with 0.5 left is not free.
    return std::any_of(from, to, [](const auto& entry) {
        const cInterceptor& interceptor = *entry.second.m_interceptor;
        return interceptor.getTarget() == nullptr &&
               (interceptor.getReloadRemaining() <= 0.0f || !interceptor.isReload());
    });
}

void cInterceptorsManager::attackTarget(cTowerBase* tower, cEnemyBase* target, const bool& release)
{
    cEnemyManager* enemies = getEnemyManager();
    // Both branches need the enemy manager and an aircraft-kind target; only a send also needs the
    // cast aircraft to report itself free.
    if (target == nullptr || enemies == nullptr || target->getKind() != kAircraftKind)
        return;
    const auto* aircraft = dynamic_cast<const cAircraftBase*>(target);
    if (!release && (aircraft == nullptr || !aircraft->isFree()))
        return;
    auto [from, to] = entriesOf(tower);
    for (auto at = from; at != to; ++at) {
        cInterceptor& interceptor = *at->second.m_interceptor;
        const std::int32_t state = interceptor.getState();
        if (!release) {
            // One already chasing another aircraft keeps it: that one would stay held by this tower.
            if (state == cInterceptor::kStateAttack || state == cInterceptor::kStateFall ||
                interceptor.getTarget() != nullptr)
                continue;
            // A send takes the first idle interceptor in filing order, marks the tower as
            // attacking the target and stops, so at most one goes.
            interceptor.setPendingState(cInterceptor::kStateChase);
            interceptor.setTarget(target);
            enemies->setAttackingTower(target, tower);
            return;
        }
        // A release goes through every entry, clearing each one that chases this target and
        // clearing the target's attacking tower each time.
        if (interceptor.getTarget() != target)
            continue;
        interceptor.setTarget(nullptr);
        // A falling one goes on falling; only a flyer turns back to its patrol.
        if (state != cInterceptor::kStateFall && interceptor.getPendingState() != cInterceptor::kStateFall)
            interceptor.setPendingState(cInterceptor::kStateReturn);
        enemies->setAttackingTower(target, nullptr);
    }
}

std::vector<cInterceptor*> cInterceptorsManager::getInterceptorsOf(const cTowerBase* tower) const
{
    std::vector<cInterceptor*> list;
    auto [from, to] = entriesOf(tower);
    for (auto at = from; at != to; ++at)
        list.push_back(at->second.m_interceptor.get());
    return list;
}

std::size_t cInterceptorsManager::countInterceptorsOf(const cTowerBase* tower) const
{
    auto [from, to] = entriesOf(tower);
    return static_cast<std::size_t>(std::distance(from, to));
}
