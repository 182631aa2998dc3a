#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/constructions/gridplace.h"
#include "game/enemymodifiers.h"
#include "game/units/target.h"
#include "gui/countdown.h"
#include "prefetch.h"
#include "ui/matrix.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cAnimParts;
class cCannon;
class cCountDown;
class cEmitter;
class cMatrix;
class cPath;
class cSmoke;
class cTowerBase;
class cTroopCarrier;
class gfxAnimation2;
class iCollisionObject;

/**
 * The common base of every enemy unit. It reads the unit's description,
 * follows a path of the level by a fractional sample index (with a sideways
 * deviation of its own), takes hits, burns, freezes under the freeze supply,
 * carries the slow and defense debuffs of the towers, and on death leaves a
 * wreck, plays its effects and sounds and pays its reward. At the end of its
 * path it costs a life.
 *
 * The enemy manager creates units through createEnemy, then calls load,
 * setPath and (from the wave) applyModifiers, runs update once per play step
 * and deletes a unit when update says so.
 */
class cEnemyBase : public iTarget {
public:
    static constexpr std::int32_t kClassCount = 8;
    static constexpr const char* kFireEffect = "enemy_in_fire";
    static constexpr const char* kSmokeEffect = "enemy_smoke";
    static constexpr const char* kLostLifeSound = "lost_life";

    /** Results of update. */
    static constexpr std::int32_t kKeep = 0;
    static constexpr std::int32_t kRemove = 1;
    static constexpr std::int32_t kReachedBase = 2;
    static constexpr std::int32_t kReachedBaseWithoutCost = 3;

    /** A unit of the units table's class index (0 to 7), described by its unit element (not owned). */
    cEnemyBase(const Engine::iXML& description, std::int32_t classIndex);

    // ---- iTarget.
    /** health x 100 / maximum health, rounded up. */
    std::int32_t getHealthPercent() const override;
    float getSelfRadius() const override { return m_selfRadius; }
    /** getPositionAt(0). */
    Engine::cVector2 getPosition() const override { return getPositionAt(0.0f); }
    /** Hit kinds 0 (ordinary), 1 (barbed wire) and 2 (fire); a unit already at 0 health ignores hits. */
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t getTargetType() const override { return kTargetGroundEnemy; }

    virtual ~cEnemyBase();

    /** One play step; kKeep, kRemove, kReachedBase or kReachedBaseWithoutCost. */
    virtual std::int32_t update(float dt);
    /** The unit, or its wreck while its troops come out. */
    virtual void draw();
    /** Reads the description; the colour is the unit's tint. */
    virtual void load(std::uint32_t color);
    /** Puts the unit on the path (null: none) at a fractional sample index and places it there. */
    virtual void setPath(cPath* path, float distance);
    virtual void setPosition(const Engine::cVector2& position)
    {
        m_position = position;
        moved();
    }
    virtual cPath* getPath() const { return m_path; }
    /** Scales speed, health and reward by a wave entry's record and keeps it for the troops. */
    virtual void applyModifiers(const cEnemyModifiers& modifiers);
    /** Has a path and stands on none of its bridge stretches. */
    virtual bool isOffBridge() const;
    virtual float getMaxHealth() const { return m_maxHealth; }
    /**
     * Offset 0: the position, deviation included. Otherwise the path's point
     * at distance + offset, without deviation, when that lies on the path,
     * else the position. By value: callers hold several units' points at once.
     */
    virtual Engine::cVector2 getPositionAt(float offset) const;
    /** 0 trooper, 1 tank, 2 aircraft, 3 motorcycle. */
    virtual std::int32_t getKind() const = 0;
    virtual const float& getAngle() const { return m_angle; }
    virtual void setAngle(float angle) { m_angle = angle; }
    /** Not held by its weapons. */
    virtual bool isMoving() const { return !m_stopped; }
    /** Draws the sideways deviation: x, then y, each in [-d, d] for the description's "path_deviation" d. */
    virtual void applyPathDeviation();
    /** Moves the unit along its path; non-zero once it has reached the end (a life is taken there). */
    virtual std::int32_t onReachBase(float dt);
    /** Places, aims and steps the cannons; false when one of them holds the unit. */
    virtual bool updateCannons(float dt);
    /** Heading, track imprints, parts and effects follow the unit. */
    virtual void placeOnPath(float dt);
    /** A plain cannon of the node; null when none can be made of it. */
    virtual cCannon* createCannon(const Engine::iXML& node);
    /** The tower a cannon at the point may fire at (its facing and sector decide); null outside a mission. */
    virtual iTarget* findTowerTarget(const Engine::cVector2& point, float radius, const cCannon& cannon);

    // ---- Debuffs.
    /** A stronger fire replaces a weaker one; the first tick comes with the next update. */
    void setBurning(float period, float power);
    /** Damage is divided by the factor while the duration runs; a weaker (higher) factor never replaces a stronger one. */
    void applyDefense(float factor, float duration);
    /** Speed is multiplied by the factor while the duration runs; a running slow is replaced by an equal or stronger one. */
    void applySlow(float factor, float duration);

    /** False once destroyed: nothing targets it, no bar is drawn. */
    bool isActive() const;
    /** Whole samples left to the end of the path; 0 without a path. */
    std::int32_t getRemainingDistance() const;
    void setSpeed(float speed) { m_currentSpeed = speed; }
    float getCurrentSpeed() const { return m_currentSpeed; }
    float getBaseSpeed() const { return m_baseSpeed; }
    /** Tints the body (and the cannons and parts the unit carries). */
    void setColor(std::uint32_t color);

    /** Counts every move of any unit: the enemy manager's search grid is filed anew after one. */
    static std::uint64_t getPositionChanges() { return s_positionChanges; }
    /**
     * What getPosition and getSelfRadius answer for every unit, read without
     * a call: the search grid files all units once or twice a play step.
     */
    const Engine::cVector2& getPlace() const { return m_position; }
    float getOwnRadius() const { return m_selfRadius; }
    /**
     * Asks for the cache lines of what the grid files (radius, position,
     * remaining distance) ahead of the read: the units lie scattered on the
     * heap, and on a crowded field the filing waited on each in turn.
     */
    void prefetchPlace() const
    {
        __builtin_prefetch(&m_distance);
        __builtin_prefetch(&m_selfRadius);
    }
    /**
     * Asks for the cache lines a play step reads, ahead of the step, in the
     * stages of the pointers that lead to them: the unit's own fields, then
     * the parts made apart from it (troop carrier, body, the cannons' list),
     * then the cannons, then what each cannon holds apart. The caller asks
     * each next stage of a unit one place nearer in its walk, so that each
     * stage reads pointers whose lines have arrived.
     */
    void prefetchStep() const { Engine::prefetchBytes(this, 0, sizeof(cEnemyBase)); }
    void prefetchParts() const;
    void prefetchCannons() const;
    void prefetchCannonParts() const;
    /** Where a vehicle stands in the constructions manager's grid, told of its every move. */
    cGridPlace& getGridPlace() { return m_gridPlace; }

    /** Zeroes the per-class load counters that decide which units shoot. */
    static void resetShootCounters();
    static std::uint32_t getShootCounter(std::int32_t classIndex);

    float getHealth() const { return m_health; }
    float getDistance() const { return m_distance; }
    std::int32_t getClassIndex() const { return m_classIndex; }
    std::uint32_t getColor() const { return m_color; }
    std::uint32_t getFreezeColor() const { return m_freezeColor; }
    std::uint32_t getMoney() const { return m_money; }
    bool isBoss() const { return m_boss; }
    bool isFrozen() const { return m_frozen; }
    bool isStruck() const { return m_struck; }
    /** Set by the protective strike just before its killing hit. */
    void setStruck(bool struck) { m_struck = struck; }
    bool isWithoutDamage() const { return m_withoutDamage; }
    /** Whether this unit's cannons aim and fire ("shoot_period"). */
    bool areCannonsActive() const { return m_cannonsActive; }
    const Engine::cVector2& getPathDeviation() const { return m_pathDeviation; }
    const Engine::cVector2& getHealthBarOffset() const { return m_healthBarOffset; }
    const std::string& getTrackName() const { return m_trackName; }
    const std::string& getWreckName() const { return m_wreckName; }
    const std::string& getPartsName() const { return m_partsName; }
    const cEnemyModifiers& getModifiers() const { return m_modifiers; }
    const Engine::iXML& getDescription() const { return m_description; }
    cTroopCarrier& getTroopCarrier() const { return *m_troopCarrier; }
    gfxAnimation2* getBody() const { return m_body.get(); }
    cEmitter* getFireEmitter() const { return m_fireEmitter.get(); }
    cEmitter* getSmokeEmitter() const { return m_smokeEmitter.get(); }
    const std::vector<std::unique_ptr<cCannon>>& getCannons() const { return m_cannons; }
    const std::vector<std::unique_ptr<cAnimParts>>& getAnimParts() const { return m_animParts; }
    const std::vector<std::unique_ptr<cSmoke>>& getEffects() const { return m_effects; }

    /** The "order" of the wave entry that spawned the unit; nothing depends on it. */
    std::int32_t m_order = 0;

    cEnemyBase(const cEnemyBase&) = delete;
    cEnemyBase& operator=(const cEnemyBase&) = delete;

protected:
    /** Whether the path has samples enough to be followed. */
    bool hasUsablePath() const;
    void drawUnit() { drawUnitAt(1.0f); }
    /** The body, cannons and animation parts at the scale, then the smokes and both emitters at the size they were given. */
    void drawUnitAt(float scale);
    void die(const Engine::cVector2& effectPoint, std::int32_t hitKind);
    void startDeathEffects(const Engine::cVector2& effectPoint) const;
    void playDeathSounds() const;
    void payReward() const;
    void updateFreeze();
    void updateBurning(float dt);
    /** The "cannons", "animations" and "effects" children of the description. */
    void loadEquipment(std::uint32_t color);
    /** After every write of the position or the path: the grids that file the unit learn of it. */
    void moved()
    {
        ++s_positionChanges;
        m_gridPlace.moved(m_position, m_selfRadius);
    }

    friend cEnemyBase* createEnemy(const Engine::iXML& description, std::int32_t classIndex);
    /** The bytes of the whole unit, its class's own fields included, which a play step reads. */
    std::uint32_t m_footprint = sizeof(cEnemyBase);
    std::vector<std::unique_ptr<cAnimParts>> m_animParts;
    std::vector<std::unique_ptr<cSmoke>> m_effects;
    cMatrix m_matrix;
    /**
     * What the unit grid files of every unit, side by side, so that the
     * filing of a crowded field reads one or two cache lines of each unit.
     * The distance and the path give the remaining distance, and the
     * position is the unit's place: all three are written only where
     * s_positionChanges counts the move.
     */
    float m_distance = 0.0f;
    cPath* m_path = nullptr;
    Engine::cVector2 m_position;
    float m_selfRadius = 1.0f;
    float m_freezeFactor = 1.0f;
    cCountDown m_slowTimer{0.0f};
    float m_slowFactor = 1.0f;
    std::unique_ptr<cTroopCarrier> m_troopCarrier;
    bool m_frozen = false;
    std::uint32_t m_color = 0xFFFFFFFFu;
    std::uint32_t m_freezeColor = 0;
    std::vector<std::unique_ptr<cCannon>> m_cannons;
    std::unique_ptr<cEmitter> m_fireEmitter;
    std::unique_ptr<cEmitter> m_smokeEmitter;
    const Engine::iXML& m_description;
    std::uint32_t m_money = 1;
    float m_maxHealth = 1.0f;
    float m_trackDelta = 10.0f;
    std::string m_trackName;
    std::string m_wreckName;
    std::string m_partsName;
    bool m_stopped = false;
    cCountDown m_defenseTimer{0.0f};
    float m_defenseFactor = 1.0f;
    float m_firePeriod = 5.0f;
    float m_firePower = 0.0f;
    float m_fireElapsed = 0.0f;
    bool m_struck = false;
    float m_baseSpeed = 1.0f;
    float m_currentSpeed = 1.0f;
    std::int32_t m_bonusChance = 0;
    std::int32_t m_classIndex;
    bool m_withoutDamage = false;
    std::unique_ptr<gfxAnimation2> m_body;
    Engine::cVector2 m_healthBarOffset;
    float m_health = 1.0f;
    Engine::cVector2 m_pathDeviation;
    float m_angle = 0.0f;
    float m_lastTrackDistance = 0.0f;
    bool m_boss = false;
    float m_timeStopBeforeShoot = 0.0f;
    bool m_cannonsActive = true;
    cEnemyModifiers m_modifiers;
    cGridPlace m_gridPlace;

    static std::array<std::uint32_t, kClassCount> s_shootCounters;
    static inline std::uint64_t s_positionChanges = 0;
};

/**
 * The unit of a units-table entry by its "kind": a trooper (0), a tank (1),
 * an aircraft (2) or a motorcycle (3); null for any other kind.
 */
cEnemyBase* createEnemy(const Engine::iXML& description, std::int32_t classIndex);

/** The unit's collision part when it is a ground vehicle (a tank or a motorcycle); null otherwise. */
iCollisionObject* getCollisionPart(cEnemyBase* enemy);
