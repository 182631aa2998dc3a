/*
 * Implements the shared behaviour of enemy units: loading from an XML description, one simulation
 * step, debuffs, hits, death and drawing, plus the factory that picks the concrete kind. update
 * drives a step: freeze colour, timers, the troop carrier, the cannons (whose mayMove results set
 * m_stopped), movement through onReachBase, then placeOnPath for heading and attached parts, and
 * burning damage. onHit takes damage through the defense divisor and calls die once health reaches
 * zero; die removes the collider, counts the kill, leaves a wreck, tells the carrier, and starts
 * effects, sounds and the reward. A static per-class counter decides which loaded units get active
 * cannons.
 */
#include "game/units/enemybase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/gamestate.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/parse.h"
#include "game/towers/dissolvingmanager.h"
#include "game/units/aircraftbase.h"
#include "game/units/animparts.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemymanager.h"
#include "game/units/motorcycle.h"
#include "game/units/path.h"
#include "game/units/smoke.h"
#include "game/units/tankbase.h"
#include "game/units/trooperbase.h"
#include "game/units/troopcarrier.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/weapons/cannon.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/types.h"
#include "mathutil.h"
#include "trace.h"
#include "gui/countdown.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/floatingtext.h"
#include "ui/matrix.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

// One counter per class index of units loaded since resetShootCounters; load reads and bumps it to
// decide whether the new unit's cannons are active.
std::array<std::uint32_t, cEnemyBase::kClassCount> cEnemyBase::s_shootCounters{};

namespace {

// Kind values as read from the "kind" attribute; they also index kHitEffects and kDeathEffects, so
// their order must match those tables.
constexpr std::int32_t kKindTrooper = 0;
constexpr std::int32_t kKindTank = 1;
constexpr std::int32_t kKindAircraft = 2;
constexpr std::int32_t kKindMotorcycle = 3;
// The achievement completed by payReward once the player's money reaches kRichMoney.
constexpr std::int32_t kRichAchievement = 12;
constexpr std::int32_t kRichMoney = 10000;

// Effects of an ordinary hit and of a death, by kind.
constexpr const char* kHitEffects[] = {"hit_soldier", "hit_tecnics", "hit_air", "hit_tecnics"};
// Both tables are indexed by kind 0 to 3, in the order trooper, tank, aircraft, motorcycle.
constexpr const char* kDeathEffects[] = {"exploding_soldier", "exploding_technics", "exploding_planes", "exploding_technics"};

// The death sounds after the first by class index; empty for none.
constexpr const char* kBonusSounds[] = {
    "", "explode_unit_moto_bonus", "explode_unit_tank_light_bonus", "explode_unit_tank_heavy_bonus",
    "", "explode_unit_truck_bonus", "explode_unit_fighter_bonus", "explode_unit_bomber_bonus",
};

// Does nothing when there is no sound manager.
void playSound(const char* name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

bool hasSound(const std::string& name)
{
    // False when there is no sound manager.
    return g_gameSoundManager != nullptr && g_gameSoundManager->hasSound(name.c_str());
}

void startEffect(const char* name, const Engine::cVector2& at)
{
    // A fire-and-forget effect at the point; nothing starts without an exploding manager or with
    // an empty name.
    cExplodingManager* effects = getExplodingManager();
    const float point[2] = {at.x, at.y};
    if (effects != nullptr && name[0] != '\0')
        effects->createEffect(name, point, false);
}

// An effect the unit owns, draws and deletes. It emits at its own origin:
// each draw moves the whole effect onto the unit, and an emission point at
// the unit would be added to that placement a second time.
std::unique_ptr<cEmitter> ownedEffect(const char* name)
{
    cExplodingManager* effects = getExplodingManager();
    // The unit takes ownership of whatever the manager returns; the pointer is null when there is
    // no exploding manager or none is returned.
    return std::unique_ptr<cEmitter>(effects != nullptr ? effects->createEffectIfVisible(name, nullptr, false) : nullptr);
}

cDissolvingManager* dissolvingManager()
{
    // Null while no game is running.
    return g_game != nullptr ? g_game->m_dissolvingManager : nullptr;
}

std::uint32_t holidayNumber()
{
    // Holiday number of the current world, 0 when it is none; world 0 is asked when there is no
    // game state.
    return cWorld::isHolidayWorld(g_gameState != nullptr ? g_gameState->m_currentWorld : 0);
}

bool isVehicleKind(std::int32_t kind)
{
    // Only these kinds are taken out of the constructions manager's collisions when they die.
    return kind == kKindTank || kind == kKindMotorcycle;
}

} // namespace

// ---------------------------------------------------------------- life cycle

cEnemyBase::cEnemyBase(const Engine::iXML& description, std::int32_t classIndex)
    : m_description(description), m_classIndex(classIndex)
{
    // The base version for every class: a tank sets its deviation back to none
    // afterwards, but the two draws are made all the same.
    cEnemyBase::applyPathDeviation();
}

cEnemyBase::~cEnemyBase() = default;

// Reads the description's attributes; a value set before its parse, such as the computed self
// radius or the shoot period of 1, serves as the fallback when the attribute is absent.
void cEnemyBase::load(std::uint32_t color)
{
    const Engine::iXML& d = m_description;
    parseInt(m_bonusChance, d.getAttribute(L"bonus_chance"));
    parseUInt(m_money, d.getAttribute(L"money"));
    parseFloat(m_baseSpeed, d.getAttribute(L"speed"));
    // Current speed starts at the base speed and the maximum health equals the loaded health, so
    // getHealthPercent starts at 100.
    m_currentSpeed = m_baseSpeed;
    parseFloat(m_health, d.getAttribute(L"health"));
    m_maxHealth = m_health;
    parseFloat(m_timeStopBeforeShoot, d.getAttribute(L"time_stop_before_shoot"));
    parseVector(m_healthBarOffset, d.getAttribute(L"health_delta"));
    Engine::stringToBool(m_withoutDamage, d.getAttribute(L"without_damage"));
    parseFloat(m_trackDelta, d.getAttribute(L"track_delta"));
    parseWord(m_trackName, d.getAttribute(L"track_name"));
    parseWord(m_wreckName, d.getAttribute(L"wreck_name"));
    parseWord(m_partsName, d.getAttribute(L"parts_name"));

    m_body = std::make_unique<gfxAnimation2>(&d, "base");
    m_body->setColor(color);
    m_body->setPlaying(true);
    parseColor(m_freezeColor, d.getAttribute(L"freeze_color"));
    // Kept so updateFreeze can restore the loaded colour after a freeze.
    m_color = color;

    // Summed as floats: a picture's sizes from data are held at the int
    // limits, where their int sum would overflow.
    m_selfRadius = (static_cast<float>(m_body->getScaledWidth()) + static_cast<float>(m_body->getScaledHeight())) * 0.5f * 0.5f;
    parseFloat(m_selfRadius, d.getAttribute(L"self_radius"));

    // Of the units of a type loaded since the last reset, the first and every
    // period-th after it shoot. A period of 0 would divide by zero: it counts as 1.
    std::uint32_t period = 1;
    parseUInt(period, d.getAttribute(L"shoot_period"));
    period = std::max<std::uint32_t>(period, 1);
    // With period 3, counter values 0, 1, 2, 3, 4 give active, idle, idle, active, idle. A class
    // index out of range leaves m_cannonsActive untouched and bumps no counter.
    if (m_classIndex >= 0 && m_classIndex < kClassCount)
        m_cannonsActive = s_shootCounters[static_cast<size_t>(m_classIndex)]++ % period == 0;

    // Made before the equipment; update and draw dereference m_troopCarrier unchecked, so load
    // must run before either.
    m_troopCarrier = std::make_unique<cTroopCarrier>(d, color);
    loadEquipment(color);
}

void cEnemyBase::loadEquipment(std::uint32_t color)
{
    // Children of a node of that name, in child order; none without the node.
    const auto forEachChild = [this](const char* name, const auto& make) {
        Engine::iXML* parent = nullptr;
        // A missing "cannons", "animations" or "effects" node simply adds nothing of that sort.
        if (!m_description.getChild(name, parent) || parent == nullptr)
            return;
        Engine::iXML* child = nullptr;
        // Walks children until getChildAt reports no more; null children are skipped.
        for (std::size_t i = 0; parent->getChildAt(i, child); ++i)
            if (child != nullptr)
                make(*child);
    };
    forEachChild("cannons", [&](const Engine::iXML& node) {
        // A node no cannon can be made of is left out rather than carried as a hole.
        std::unique_ptr<cCannon> cannon(createCannon(node));
        if (!cannon)
            return;
        cannon->setColor(color);
        // Every cannon shares the unit's m_cannonsActive, so a unit either shoots with all cannons
        // or with none.
        cannon->setActive(m_cannonsActive);
        cannon->setStopBeforeShootTime(m_timeStopBeforeShoot);
        m_cannons.push_back(std::move(cannon));
    });
    forEachChild("animations", [&](const Engine::iXML& node) {
        m_animParts.push_back(std::make_unique<cAnimParts>(node));
        m_animParts.back()->setColor(color);
    });
    forEachChild("effects", [&](const Engine::iXML& node) {
        // Smokes start at the current position; placeOnPath moves them every step.
        m_effects.push_back(std::make_unique<cSmoke>(node, m_position.x, m_position.y));
    });
}

cCannon* cEnemyBase::createCannon(const Engine::iXML& node)
{
    return new cCannon(node);
}

// m_lastTrackDistance follows the new distance, so the next track imprint is measured from here.
void cEnemyBase::setPath(cPath* path, float distance)
{
    m_path = path;
    m_distance = distance;
    m_lastTrackDistance = distance;
    if (path == nullptr) {
        // The remaining distance changes with the path, even to none.
        moved();
        return;
    }
    // The position is taken at the start of the path; the zero-length update that follows sets
    // heading, matrix and parts for the new place.
    path->getPointAt(0.0f, m_position);
    moved();
    update(0.0f);
}

void cEnemyBase::applyModifiers(const cEnemyModifiers& modifiers)
{
    // Multiplies the loaded values, so each call compounds on earlier ones.
    m_baseSpeed *= modifiers.m_speedMove;
    m_currentSpeed = m_baseSpeed;
    m_health *= modifiers.m_health;
    m_maxHealth = m_health;
    m_boss = modifiers.m_boss;
    // The reward never falls below the unit's own.
    const float scaled = static_cast<float>(m_money) * modifiers.m_health * modifiers.m_money + 0.5f;
    if (scaled >= static_cast<float>(m_money) && scaled < 4294967296.0f)
        m_money = static_cast<std::uint32_t>(scaled);
    m_modifiers = modifiers;
    if (m_troopCarrier)
        m_troopCarrier->setModifiers(modifiers);
    for (const auto& cannon : m_cannons)
        cannon->applyModifiers(modifiers);
}

void cEnemyBase::applyPathDeviation()
{
    // Each axis gets an offset drawn between -d and +d; the default 10 gives offsets in [-10, 10],
    // added to every position taken while moving.
    float d = 10.0f;
    parseFloat(d, m_description.getAttribute(L"path_deviation"));
    m_pathDeviation.x = d - Engine::randomFloat(0.0f, 2.0f * d);
    m_pathDeviation.y = d - Engine::randomFloat(0.0f, 2.0f * d);
}

// ---------------------------------------------------------------- queries

std::int32_t cEnemyBase::getHealthPercent() const
{
    // A zero, negative or NaN maximum gives 100 while alive and 0 otherwise.
    if (!(m_maxHealth > 0.0f))
        return m_health > 0.0f ? 100 : 0;
    // Rounded up, so any health left shows at least 1: health 0.5 of 100 gives 1.
    return Engine::truncateToInt(std::ceil(m_health * 100.0f / m_maxHealth));
}

bool cEnemyBase::isOffBridge() const
{
    // False without a path, as the interface requires.
    return m_path != nullptr && !m_path->isOnBridge(m_distance);
}

Engine::cVector2 cEnemyBase::getPositionAt(float offset) const
{
    Engine::cVector2 point = m_position;
    // Falls back to the current position for a zero offset, no path, or a point the path cannot
    // give; a point from the path carries no path deviation, unlike m_position.
    if (offset != 0.0f && m_path != nullptr && !m_path->getPointAt(m_distance + offset, point))
        point = m_position;
    return point;
}

bool cEnemyBase::isActive() const
{
    // A unit without a carrier counts as active; it stops being active once its carrier is
    // destroyed.
    return !m_troopCarrier || !m_troopCarrier->isDestroyed();
}

std::int32_t cEnemyBase::getRemainingDistance() const
{
    if (m_path == nullptr)
        return 0;
    // Truncated sample count still ahead; 0 without a path.
    return Engine::truncateToInt(static_cast<float>(m_path->getPointCount()) - m_distance);
}

bool cEnemyBase::hasUsablePath() const
{
    // Fewer than two samples give no heading and no way to walk.
    return m_path != nullptr && m_path->getPointCount() >= 2;
}

// Leaves m_color alone, so the freeze colour can be undone.
void cEnemyBase::setColor(std::uint32_t color)
{
    if (m_body)
        m_body->setColor(color);
    for (const auto& cannon : m_cannons)
        cannon->setColor(color);
    for (const auto& part : m_animParts)
        part->setColor(color);
}

void cEnemyBase::resetShootCounters()
{
    s_shootCounters.fill(0);
}

std::uint32_t cEnemyBase::getShootCounter(std::int32_t classIndex)
{
    // An out-of-range class index reads as 0.
    return classIndex >= 0 && classIndex < kClassCount ? s_shootCounters[static_cast<size_t>(classIndex)] : 0;
}

// ---------------------------------------------------------------- one step

std::int32_t cEnemyBase::update(float dt)
{
    // A non-trooper at 40% health or less gets a fire emitter, made again whenever the previous
    // one has died out.
    if (getKind() != kKindTrooper && m_health <= m_maxHealth * 0.4f && (!m_fireEmitter || !m_fireEmitter->isAlive()))
        m_fireEmitter = ownedEffect(kFireEffect);
    updateFreeze();
    // A unit without a usable path is logged and reported like a cost-free base arrival, before
    // any timer or carrier runs.
    if (!hasUsablePath()) {
        Engine::trace("(EE) Incorrect enemy (type %d) path!", m_classIndex);
        return kReachedBaseWithoutCost;
    }
    m_slowTimer.update(dt);
    m_defenseTimer.update(dt);
    m_troopCarrier->update(dt);
    // Once the carrier is destroyed the unit no longer moves or fights; it is kept until the
    // carrier is empty, then removed.
    if (m_troopCarrier->isDestroyed())
        return m_troopCarrier->isEmpty() ? kRemove : kKeep;
    // Every cannon is updated each step; any one forbidding movement stops the unit.
    m_stopped = !updateCannons(dt);
    if (isMoving()) {
        // onReachBase has already taken the life when it reports the end of the path.
        if (onReachBase(dt) != 0)
            return m_withoutDamage ? kReachedBaseWithoutCost : kReachedBase;
        m_body->update(dt);
    }
    // Runs even when the unit stands, so heading, parts and smokes follow it while stopped.
    placeOnPath(dt);
    updateBurning(dt);
    // die has already run inside onHit when health reached zero.
    return m_health <= 0.0f ? kRemove : kKeep;
}

void cEnemyBase::prefetchParts() const
{
    // Cache hints only; m_footprint, set by createEnemy, covers the size of the concrete class.
    Engine::prefetchBytes(this, sizeof(cEnemyBase), m_footprint);
    __builtin_prefetch(m_troopCarrier.get());
    if (m_body)
        m_body->prefetchPlayback();
    __builtin_prefetch(m_cannons.data());
}

void cEnemyBase::prefetchCannons() const
{
    for (const auto& cannon : m_cannons)
        cannon->prefetchStep();
}

void cEnemyBase::prefetchCannonParts() const
{
    for (const auto& cannon : m_cannons)
        cannon->prefetchParts();
}

void cEnemyBase::updateFreeze()
{
    const cEnemyManager* enemies = getEnemyManager();
    const bool freeze = enemies != nullptr && enemies->isFreezeMode();
    // Acts only when the freeze mode changes, so colours are not set again every step.
    if (m_frozen == freeze)
        return;
    m_frozen = freeze;
    // Frozen units move at the game's freeze clock factor, or the class default without a game;
    // unfrozen ones at 1.
    m_freezeFactor = freeze ? (g_game != nullptr ? g_game->m_freezeClockFactor : cGame::kFreezeClockFactor) : 1.0f;
    setColor(freeze ? m_freezeColor : m_color);
}

void cEnemyBase::updateBurning(float dt)
{
    m_fireElapsed += dt;
    // Damage equals power times the time gathered, so it tracks elapsed time rather than step
    // count: power 4, period 0.5 and steps of 0.3 give a hit of 4 * 0.6 = 2.4 on the second step.
    if (m_firePower > 0.0f && m_fireElapsed > m_firePeriod) {
        const float damage = m_firePower * m_fireElapsed;
        // Passed as a fire hit, so a kill by burning counts as a fire kill in die.
        onHit(damage, Engine::cVector2(), kHitFire);
        Engine::trace("enemy HIT by fire. fire dmg is %f", static_cast<double>(damage));
        m_fireElapsed = 0.0f;
    }
}

std::int32_t cEnemyBase::onReachBase(float dt)
{
    const float slow = m_slowTimer.getRemaining() > 0.0f ? m_slowFactor : 1.0f;
    // Speed 30, dt 0.1, freeze factor 1 and an active slow of 0.5 advance 1.5 samples; the slow
    // factor counts only while its timer runs.
    m_distance += m_currentSpeed * dt * m_freezeFactor * slow;
    ++s_positionChanges;
    // A point the path cannot give, which is past its end, means the unit has reached the base.
    if (m_path != nullptr && m_path->getPointAt(m_distance, m_position)) {
        m_position += m_pathDeviation;
        moved();
        return 0;
    }
    std::string sound = kLostLifeSound;
    if (const std::uint32_t holiday = holidayNumber(); holiday != 0) {
        // Uses the holiday variant "feast<n>_" plus the lost-life sound name when such a sound
        // exists.
        const std::string feast = "feast" + std::to_string(holiday) + "_" + kLostLifeSound;
        if (hasSound(feast))
            sound = feast;
    }
    playSound(sound.c_str());
    // Takes a life only when lives are above 0 and the unit is not without_damage; the result is
    // kReachedBase, plus 1 for a without_damage unit.
    if (g_gameState != nullptr && g_gameState->m_lives > 0 && !m_withoutDamage)
        --g_gameState->m_lives;
    return kReachedBase + (m_withoutDamage ? 1 : 0);
}

bool cEnemyBase::updateCannons(float dt)
{
    bool mayMove = true;
    for (const auto& cannon : m_cannons) {
        cannon->setTransform(m_position, m_angle, m_matrix);
        cannon->setTarget(findTowerTarget(cannon->getWorldPosition(), cannon->getAttackRadius(), *cannon));
        const bool fired = cannon->update(dt);
        // Only class indices 2 and 3 play a firing sound.
        if (fired && (m_classIndex == 2 || m_classIndex == 3))
            playSound("fire_unit_tank_hit");
        if (!cannon->mayMove())
            mayMove = false;
    }
    return mayMove;
}

iTarget* cEnemyBase::findTowerTarget(const Engine::cVector2& point, float radius, const cCannon& cannon)
{
    const cTowersManager* towers = getTowersManager();
    // No tower manager means no target.
    if (towers == nullptr)
        return nullptr;
    return towers->findTowerTarget(point, radius, cannon.getRotation(), cannon.getHalfAttackSector(), cannon.getTowerSearchMemo());
}

void cEnemyBase::placeOnPath(float dt)
{
    // The imprint lies where the unit stood, turned as it was before this step.
    if (std::fabs(m_lastTrackDistance - m_distance) > m_trackDelta && !m_trackName.empty()) {
        m_lastTrackDistance = m_distance;
        if (cDissolvingManager* dissolving = dissolvingManager())
            dissolving->add(m_position, m_angle, m_trackName);
    }
    // Negative, NaN or too-large distances fall to sample 0; the bound is the largest float below
    // 2^32, so the conversion cannot overflow.
    const unsigned sample = m_distance > 0.0f && m_distance < 4294967040.0f ? static_cast<unsigned>(m_distance) : 0u;
    m_angle = m_path->getAngleAt(sample);
    m_matrix.setRotation(m_angle);
    for (const auto& part : m_animParts) {
        part->setTransform(m_position, m_angle, m_matrix);
        part->update(dt);
    }
    for (const auto& smoke : m_effects) {
        smoke->place(m_position, m_matrix);
        smoke->setAngle(m_angle);
    }
}

// ---------------------------------------------------------------- debuffs

void cEnemyBase::setBurning(float period, float power)
{
    // Only a stronger burn replaces the current one; a NaN power never does.
    if (!(power > m_firePower))
        return;
    m_firePower = power;
    m_firePeriod = period;
    // Elapsed starts at the period, so the next update with a positive dt deals the first burn
    // damage.
    m_fireElapsed = period;
}

void cEnemyBase::applyDefense(float factor, float duration)
{
    // Damage is divided by the factor: one of zero or below would divide by zero or heal.
    if (!(factor > 0.0f))
        return;
    // Replaces the running defense only when it has expired or the new factor is lower; replacing
    // restarts the timer with the new duration.
    if (m_defenseTimer.getRemaining() <= 0.0f || m_defenseFactor > factor) {
        m_defenseFactor = factor;
        m_defenseTimer.setDuration(duration);
        m_defenseTimer.restart();
    }
}

void cEnemyBase::applySlow(float factor, float duration)
{
    // Replaces the running slow when it has expired or the new factor is equal or lower, which
    // moves slower since the factor multiplies the speed.
    if (m_slowTimer.getRemaining() <= 0.0f || m_slowFactor >= factor) {
        m_slowFactor = factor;
        m_slowTimer.setDuration(duration);
        m_slowTimer.restart();
    }
}

// ---------------------------------------------------------------- hits and death

void cEnemyBase::onHit(const float& damage, const Engine::cVector2& /*position*/, const std::int32_t& kind)
{
    // A dead unit ignores further hits, so die runs only once.
    if (m_health <= 0.0f)
        return;
    Engine::cVector2 effectPoint = m_position;
    // The effect point is jittered by up to 5 units on each axis.
    effectPoint.x += 5.0f - Engine::randomFloat(0.0f, 10.0f);
    effectPoint.y += 5.0f - Engine::randomFloat(0.0f, 10.0f);
    const std::int32_t unitKind = getKind();
    if (kind == kHitOrdinary && unitKind >= 0 && unitKind <= kKindMotorcycle)
        startEffect(kHitEffects[unitKind], effectPoint);
    else if (kind == kHitFire && (!m_fireEmitter || !m_fireEmitter->isAlive()))
        m_fireEmitter = ownedEffect(kFireEffect);
    // The defense factor divides damage only while its timer runs: factor 2 halves it.
    const float divisor = m_defenseTimer.getRemaining() > 0.0f ? m_defenseFactor : 1.0f;
    m_health -= damage / divisor;
    // The smoke emitter is made once at 70% health or less and, unlike the fire, never made again.
    if (unitKind != kKindTrooper && m_health <= m_maxHealth * 0.7f && !m_smokeEmitter)
        m_smokeEmitter = ownedEffect(kSmokeEffect);
    if (m_health <= 0.0f)
        die(effectPoint, kind);
}

void cEnemyBase::die(const Engine::cVector2& effectPoint, std::int32_t hitKind)
{
    // The fire emitter goes at death; the smoke emitter stays.
    m_fireEmitter.reset();
    if (isVehicleKind(getKind())) {
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->removeCollider(getCollisionPart(this));
    }
    cEnemyManager* enemies = getEnemyManager();
    if (hitKind == kHitFire && enemies != nullptr)
        enemies->countFireKill();
    if (g_gameState != nullptr)
        ++g_gameState->m_enemiesKilled;
    if (cDissolvingManager* dissolving = dissolvingManager(); dissolving != nullptr && !m_wreckName.empty())
        dissolving->add(m_position, m_angle, m_wreckName);
    // Path id -1 is passed when the unit has no path.
    m_troopCarrier->onDeath(m_path != nullptr ? m_path->getId() : -1, m_distance, m_struck);
    startDeathEffects(effectPoint);
    playDeathSounds();
    payReward();
}

void cEnemyBase::startDeathEffects(const Engine::cVector2& effectPoint) const
{
    if (!m_partsName.empty()) {
        startEffect(m_partsName.c_str(), effectPoint);
        // Class 0 also starts the parts effect with "_additional" appended.
        if (m_classIndex == 0)
            startEffect((m_partsName + "_additional").c_str(), effectPoint);
    }
    const std::int32_t kind = getKind();
    if (kind >= 0 && kind <= kKindMotorcycle)
        startEffect(kDeathEffects[kind], effectPoint);
}

void cEnemyBase::playDeathSounds() const
{
    // Out-of-range class indices play nothing and keep kBonusSounds from being read out of bounds.
    if (m_classIndex < 0 || m_classIndex >= kClassCount)
        return;
    if (m_classIndex == 0) {
        playSound("explode_unit_soldier");
        const std::string holiday = "explode_unit_soldier_add_bonus" + std::to_string(holidayNumber());
        // Falls back to "explode_unit_soldier_bonus0" when the holiday sound does not exist.
        playSound(hasSound(holiday) ? holiday.c_str() : "explode_unit_soldier_bonus0");
        return;
    }
    // Class 6 and above sounds as aircraft.
    playSound(m_classIndex >= 6 ? "explode_unit_air" : "explode_unit_ground");
    if (const char* bonus = kBonusSounds[m_classIndex]; bonus[0] != '\0')
        playSound(bonus);
}

void cEnemyBase::payReward() const
{
    if (g_gameState == nullptr)
        return;
    // Summed in 64 bits and held at INT32_MAX, so a large reward cannot overflow the player's
    // money.
    const std::int64_t total = static_cast<std::int64_t>(g_gameState->getMoney()) + m_money;
    const int money = static_cast<int>(std::min<std::int64_t>(total, INT32_MAX));
    // The achievement is checked against the new total, on every kill while the total is at least
    // kRichMoney.
    if (money >= kRichMoney) {
        if (cNotification* notifications = getNotifications())
            notifications->completeAchievement(cNotificationRequest{kRichAchievement});
    }
    g_gameState->setMoney(money);
    if (g_game != nullptr && g_game->m_floatingText != nullptr) {
        const float at[2] = {m_position.x, m_position.y};
        // The shown number is also held at INT32_MAX.
        g_game->m_floatingText->addNumber(static_cast<std::int32_t>(std::min<std::uint32_t>(m_money, INT32_MAX)), at);
    }
}

// ---------------------------------------------------------------- drawing

void cEnemyBase::draw()
{
    // A destroyed carrier draws in place of the unit.
    if (m_troopCarrier->isDestroyed())
        m_troopCarrier->draw(m_position, m_angle);
    else
        drawUnit();
}

void cEnemyBase::drawUnitAt(float scale)
{
    // Drawn in order: body, cannons, parts, smokes, then the owned fire and smoke emitters.
    if (m_body)
        m_body->draw(m_position.x, m_position.y, m_angle, scale, scale);
    for (const auto& cannon : m_cannons)
        cannon->draw(scale);
    for (const auto& part : m_animParts)
        part->draw(scale);
    for (const auto& smoke : m_effects)
        smoke->draw();
    const float at[2] = {m_position.x, m_position.y};
    for (cEmitter* emitter : {m_fireEmitter.get(), m_smokeEmitter.get()}) {
        if (emitter != nullptr) {
            // Owned emitters emit at their own origin, so placing them here puts them on the unit.
            emitter->setPosition(at);
            emitter->render(-1);
        }
    }
}

// ---------------------------------------------------------------- factory

cEnemyBase* createEnemy(const Engine::iXML& description, std::int32_t classIndex)
{
    // A missing "kind" attribute leaves 0, making a trooper.
    std::uint32_t kind = 0;
    parseUInt(kind, description.getAttribute(L"kind"));
    cEnemyBase* unit = nullptr;
    std::size_t footprint = 0;
    switch (kind) {
    case kKindTrooper:
        unit = new cTrooperBase(description, classIndex);
        footprint = sizeof(cTrooperBase);
        break;
    case kKindTank:
        unit = new cTankBase(description, classIndex);
        footprint = sizeof(cTankBase);
        break;
    case kKindMotorcycle:
        unit = new cMotorcycle(description, classIndex);
        footprint = sizeof(cMotorcycle);
        break;
    case kKindAircraft:
        unit = new cAircraftBase(description, classIndex);
        footprint = sizeof(cAircraftBase);
        break;
    default:
        // An unknown kind gives null; otherwise the caller owns the new unit.
        return nullptr;
    }
    // Recorded for prefetchParts, which cannot take the concrete class size from cEnemyBase.
    unit->m_footprint = static_cast<std::uint32_t>(footprint);
    return unit;
}

iCollisionObject* getCollisionPart(cEnemyBase* enemy)
{
    // Null when the concrete class is not an iCollisionObject.
    return dynamic_cast<iCollisionObject*>(enemy);
}
