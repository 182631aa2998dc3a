// What a tower's kill may leave behind: an exploding wreck, a hedgehog or
// barbed wire on the road, or an aircraft sent down on a crash strike.
#include <memory>

#include "app/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/barbwire.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/units/aircraftbase.h"
#include "game/units/collisionobject.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/path.h"
#include "game/wave.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kTemplatesFile = "game/towers_world_0.xml";
constexpr const char* kExplosionEffect = "hit_ground";
constexpr const char* kObstacleEffect = "enemy_hadgehog";
// getKind returns this value for aircraft, whose kills can turn into crash strikes.
constexpr std::int32_t kKindAircraftUnit = 2;

void effectAt(const char* name, const Engine::cVector2& at) { playEffectAt(name, at.x, at.y); }

/**
 * The obstacle template under common/towers/tower_a/<level>/construction of
 * the templates file, held while it is in use; empty when any part is
 * missing.
 */
class cTemplate {
public:
    // A missing resource manager, a getXML that throws (traced) or any missing link in the path
    // leaves the node null. Without "tower_a", for example, the walk stops and get returns null.
    explicit cTemplate(const char* levelName)
    {
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        if (resources == nullptr)
            return;
        try {
            m_document = resources->getXML(kTemplatesFile);
        } catch (const char* error) {
            Engine::trace("(EE) %s: %s", kTemplatesFile, error);
        }
        const Engine::iXML* node = m_document;
        for (const char* name : {"common", "towers", "tower_a", levelName, "construction"}) {
            Engine::iXML* child = nullptr;
            if (node == nullptr || !node->getChild(name, child)) {
                node = nullptr;
                break;
            }
            node = child;
        }
        m_node = node;
    }
    // Releases the file only when it was obtained. The node from get is used only while the
    // cTemplate lives, and copying is deleted so the release happens once.
    ~cTemplate()
    {
        if (m_document != nullptr && Engine::iResourceManager::s_instance != nullptr)
            Engine::iResourceManager::s_instance->releaseResource(kTemplatesFile);
    }
    cTemplate(const cTemplate&) = delete;
    cTemplate& operator=(const cTemplate&) = delete;

    const Engine::iXML* get() const { return m_node; }

private:
    Engine::iXML* m_document = nullptr;
    const Engine::iXML* m_node = nullptr;
};

/** The vehicle found in the way, when it is one, as the enemy whose class picks the damage. */
cEnemyBase* vehicleOf(iCollisionObject* object)
{
    // Only objects that report kCollisionVehicle count, and the dynamic_cast still gives null if
    // such an object is not an enemy.
    if (object == nullptr || object->getCollisionType() != kCollisionVehicle)
        return nullptr;
    return dynamic_cast<cEnemyBase*>(object);
}

} // namespace

// Decides what the kill leaves behind. Each effect needs both its roll under the level's chance
// and its per-class flag equal to 1; for example, an explode chance of 0.3 with the flag set makes
// a roll of 0.2 a blast.
void cBulletBase::onTargetKilled(cEnemyBase* enemy)
{
    if (enemy == nullptr || m_towerLevels == nullptr)
        return;
    const cNode& table = *m_towerLevels;
    const auto c = static_cast<unsigned>(enemy->getClassIndex());
    // All three draws happen whatever the chances, so that one kill always uses the same share of the generator.
    const bool blast = Engine::randomFloat(0.0f, 1.0f) < table.explode_chance[m_level] && table.explode_chance_unit_id[c] == 1;
    const bool hedgehog =
        Engine::randomFloat(0.0f, 1.0f) < table.antitank_chance[m_level] && table.antitank_chance_unit_id[c] == 1;
    const bool wire = Engine::randomFloat(0.0f, 1.0f) < table.wire_chance[m_level] && table.wire_chance_unit_id[c] == 1;
    const bool aircraft = enemy->getKind() == kKindAircraftUnit;
    const std::int32_t onDistance = table.explode_on_distance[m_level];
    const Engine::cVector2 at = enemy->getPosition();
    cArray<float, 8> coefficients;
    table.getExplosionCoefficients(static_cast<int>(m_level), coefficients);

    // A ground unit's blast explodes where it died. An aircraft's blast does so only when
    // explode_on_distance is 0 and no hedgehog was rolled; otherwise it crashes below. Power is
    // max health times explode_damage, for example 200 × 0.5 = 100, spread over twice the unit's
    // radius.
    if (blast && (!aircraft || (onDistance == 0 && !hedgehog))) {
        const float power = enemy->getMaxHealth() * table.explode_damage[m_level];
        m_damageDealt += explode(at, power, enemy->getSelfRadius() * 2.0f, coefficients, 0.5f);
        effectAt(kExplosionEffect, at);
    }
    // Hedgehogs come only from ground units here; for aircraft the hedgehog roll feeds the crash
    // strike instead.
    if (!aircraft && hedgehog && createHedgehogFromDeadUnit(at, enemy->getPath()) != nullptr)
        effectAt(kObstacleEffect, at);
    // An aircraft crashes when it rolled a hedgehog, or a blast with a nonzero distance. An enemy
    // of aircraft kind that is not a cAircraftBase gets nothing.
    if (aircraft && ((onDistance != 0 && blast) || hedgehog)) {
        if (auto* plane = dynamic_cast<cAircraftBase*>(enemy)) {
            cCrashStrike strike = cAirManeuvers::makeCrashStrike(at.x, at.y, static_cast<float>(onDistance), hedgehog,
                                                                 blast, coefficients);
            // A zero strike damage falls back to the unit's max health. Either way it is then
            // scaled by explode_damage, for example 200 × 0.5 = 100.
            if (strike.m_damage == 0.0f)
                strike.m_damage = enemy->getMaxHealth();
            strike.m_damage *= table.explode_damage[m_level];
            plane->setCrashStrike(strike);
            plane->startCrash();
            Engine::trace("STRIKE!");
        }
    }
    // Wire is tried for every unit, aircraft included, but it needs a path.
    if (wire && createBarbWireFromDeadUnit(at, enemy->getPath()) != nullptr)
        effectAt(kObstacleEffect, at);
}

// The wire is built from the level_2 template first, because its sprite width is the radius
// searched for other obstacles.
cBarbWire* cBulletBase::createBarbWireFromDeadUnit(const Engine::cVector2& point, cPath* path)
{
    cConstructionsManager* constructions = getConstructionsManager();
    // The wire lies across the road's heading: a unit off any road leaves none.
    if (constructions == nullptr || path == nullptr)
        return nullptr;
    const cTemplate description("level_2");
    if (description.get() == nullptr)
        return nullptr;
    auto wire = std::make_unique<cBarbWire>(*description.get(), point, nullptr, path);
    const auto r = static_cast<float>(wire->getSpriteWidth());
    const std::vector<iCollisionObject*> near = constructions->findObjectsNear(point.x, point.y, r, nullptr, true);
    // Any nearby object, or a wire within that radius, blocks the wire.
    const bool blocked =
        !near.empty() || constructions->findConstructionAt(point.x, point.y, r, kConstructionWire, 0) != nullptr;
    if (blocked) {
        // If the first object found is a vehicle, it takes the wire's damage for its class, and
        // the wire is discarded.
        if (cEnemyBase* vehicle = vehicleOf(near.empty() ? nullptr : near.front()))
            wire->damageVehicle(near.front(), wire->getDamageFor(static_cast<std::uint32_t>(vehicle->getClassIndex())));
        Engine::trace("barb_wire not created from dead enemy, because another obstacle in area");
        return nullptr;
    }
    // The wire is turned to the road's angle at the path point nearest the kill. addConstruction
    // takes ownership, and the cast returns what it stored.
    wire->setAngle(path->getAngleAt(path->findNearestPoint(point.x, point.y)));
    auto* added = static_cast<cBarbWire*>(constructions->addConstruction(std::move(wire)));
    effectAt(kObstacleEffect, point);
    Engine::trace("barb wire created from dead enemy");
    return added;
}

// Works like the wire, but uses the level_4 template, takes the hedgehog's self radius as the
// search radius and adds one more check near the road's start.
cHedgehog* cBulletBase::createHedgehogFromDeadUnit(const Engine::cVector2& point, cPath* path)
{
    cConstructionsManager* constructions = getConstructionsManager();
    if (constructions == nullptr || path == nullptr)
        return nullptr;
    const cTemplate description("level_4");
    if (description.get() == nullptr)
        return nullptr;
    // The hedgehog is built before the checks because its radius sets both distances. If clearance
    // plus radius came to 40, for example, a kill 25 from path point 0 leaves no hedgehog; when
    // point 0 cannot be read, that check is skipped.
    auto hedgehog = std::make_unique<cHedgehog>(*description.get(), point, nullptr, path);
    // Vehicles do not spawn onto an obstacle: a hedgehog left at the road's start would hold its waves for ever.
    if (Engine::cVector2 start; path->getPoint(0, start) &&
                                (start - point).length() < cWave::kSpawnClearance + hedgehog->getSelfRadius()) {
        Engine::trace("hedgehog not created from dead enemy or interceptor, because it would block the road's start");
        return nullptr;
    }
    const std::vector<iCollisionObject*> near =
        constructions->findObjectsNear(point.x, point.y, hedgehog->getSelfRadius(), nullptr, true);
    // As with the wire, a vehicle found first takes the hedgehog's damage for its class, and no
    // hedgehog is left.
    if (!near.empty()) {
        if (cEnemyBase* vehicle = vehicleOf(near.front()))
            hedgehog->damageVehicle(near.front(),
                                    hedgehog->getDamageFor(static_cast<std::uint32_t>(vehicle->getClassIndex())));
        Engine::trace("hedgehog not created from dead enemy or interceptor, because another obstacle in area");
        return nullptr;
    }
    hedgehog->setAngle(path->getAngleAt(path->findNearestPoint(point.x, point.y)));
    auto* added = static_cast<cHedgehog*>(constructions->addConstruction(std::move(hedgehog)));
    effectAt(kObstacleEffect, point);
    Engine::trace("hedgehog created from dead enemy");
    return added;
}
