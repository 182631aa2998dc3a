#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/array.h"
#include "game/enemymodifiers.h"
#include "game/towers/towersearch.h"
#include "gui/countdown.h"
#include "prefetch.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cAimingBase;
class cCountDown;
class cMatrix;
class cTowerBase;
class gfxSprite;
class iTarget;

/**
 * The weapon an enemy unit or an interceptor carries: a sprite mounted at a
 * point of its carrier, turned by its aiming strategy. After it takes a new
 * target it holds its carrier for the carrier's stop time (aimed and
 * reloaded time only), then fires salvos of bullets through the bullets
 * manager. The carrier places it every step, hands it a target and reads
 * back whether it may move on.
 *
 * Per-level lists are read at level 0; the interceptor cannons read them at
 * their control tower's level.
 */
class cCannon {
public:
    static constexpr float kDefaultRotationSpeed = 10.0f;
    static constexpr float kDefaultHalfSector = 360.0f;

    /** Reads the cannon's node (its sprite keys included). */
    explicit cCannon(const Engine::iXML& node);
    virtual ~cCannon();

    /** Only while active: a new target restarts the stop wait; the aim angle points at it. */
    virtual void setTarget(iTarget* target);
    /** One step; whether a bullet left in it. */
    virtual bool update(const float& dt);
    /** Asks for the cannon's own cache lines, then (once they are in) for its aiming's, ahead of its carrier's step. */
    void prefetchStep() const { Engine::prefetchBytes(this, 0, sizeof(cCannon)); }
    void prefetchParts() const { __builtin_prefetch(m_aiming.get()); }
    virtual const float& getAttackRadius() const;
    virtual float getReloadTime() const;
    /** Degrees. */
    virtual float getHalfAttackSector() const;
    /** The strategy's verdict; false without a strategy. */
    virtual bool isAimed(const float& dt);
    virtual std::int32_t getKind() const { return 2; }
    virtual std::int32_t getBulletCount() const;
    virtual float getNextBulletDelay() const;

    /** Placed on the carrier: the mount turned by the carrier's matrix; the aim resets to the facing. */
    void setTransform(const Engine::cVector2& position, float facing, const cMatrix& matrix);
    void setStopBeforeShootTime(float seconds);
    /** Reloads scale by the attack-speed factor; the hit-power factor goes with every shell. */
    void applyModifiers(const cEnemyModifiers& modifiers);
    void draw(const float& scale) const;
    void setColor(std::uint32_t color);

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    bool mayMove() const { return m_mayMove; }

    iTarget* getTarget() const { return m_target; }
    float getAimAngle() const { return m_aimAngle; }
    /** The cannon's last search for a tower to aim at. */
    sTowerSearchMemo& getTowerSearchMemo() const { return m_towerSearch; }
    float getBaseAngle() const { return m_baseAngle; }
    float getRotation() const { return m_rotation; }
    void setRotation(float angle) { m_rotation = angle; }
    float getRotationSpeed() const { return m_rotationSpeed; }
    const Engine::cVector2& getMountPoint() const { return m_position; }
    const Engine::cVector2& getWorldPosition() const { return m_worldPosition; }
    const std::string& getBulletName() const { return m_bulletName; }
    std::uint32_t getSalvoRemaining() const { return m_salvoRemaining; }
    const cEnemyModifiers& getModifiers() const { return m_modifiers; }
    const cAimingBase* getAiming() const { return m_aiming.get(); }
    const gfxSprite& getSprite() const { return *m_sprite; }
    float getStopRemaining() const;
    float getReloadRemaining() const;

    cCannon(const cCannon&) = delete;
    cCannon& operator=(const cCannon&) = delete;

protected:
    /** The level the per-level lists are read at. */
    virtual std::uint32_t getLevel() const { return 0; }
    /** Where a shell leaves: the far end of the barrel. */
    virtual Engine::cVector2 getShotStart() const;
    /** Hands one shell to the bullets manager. */
    virtual void fire(const Engine::cVector2& start, const Engine::cVector2& aim);
    /** Both countdowns take the delay and reload time of the current level. */
    void applyLevelDurations();

private:
    /** One step of a running salvo. */
    bool updateSalvo(const float& dt);
    /** Between salvos: the strategy, the reload and the stop wait; may open a salvo. */
    void updateIdle(const float& dt);

    Engine::cVector2 m_position;
    std::unique_ptr<gfxSprite> m_sprite;
    iTarget* m_target = nullptr;
    float m_aimAngle = 0.0f;
    float m_baseAngle = 0.0f;
    float m_rotationSpeed = kDefaultRotationSpeed;
    cArray<float, 3> m_attackRadius;
    cArray<float, 3> m_reloadTime;
    cArray<float, 3> m_halfAttackSector;
    bool m_active = true;
    bool m_mayMove = true;
    cCountDown m_stop{0.0f};
    cCountDown m_reload{0.0f};
    Engine::cVector2 m_worldPosition;
    /** The last target's offset and its bearing, for setTarget. */
    Engine::cVector2 m_bearingOffset;
    float m_bearing = 0.0f;
    bool m_bearingKnown = false;
    mutable sTowerSearchMemo m_towerSearch;
    float m_rotation = 0.0f;
    std::string m_bulletName;
    cEnemyModifiers m_modifiers;
    std::unique_ptr<cAimingBase> m_aiming;
    cArray<int, 3> m_bulletsPerSalvo;
    std::uint32_t m_salvoRemaining = 0;
    cCountDown m_nextBullet{0.0f};
    cArray<float, 3> m_nextBulletDelay;
};

/** A cannon of an aircraft: index 0 the main cannon, 1 the second. */
class cAircraftBaseCannon : public cCannon {
public:
    using cCannon::cCannon;
    virtual std::int32_t getIndex() const = 0;
};

class cAircraftMainCannon : public cAircraftBaseCannon {
public:
    using cAircraftBaseCannon::cAircraftBaseCannon;
    std::int32_t getKind() const override { return 3; }
    std::int32_t getIndex() const override { return 0; }
};

class cAircraftSecondCannon : public cAircraftBaseCannon {
public:
    using cAircraftBaseCannon::cAircraftBaseCannon;
    std::int32_t getKind() const override { return 2; }
    std::int32_t getIndex() const override { return 1; }
};

/**
 * A cannon of an interceptor: its levels and shells are its control tower's,
 * which also earns what they do; without a tower it fires nothing. Shells
 * leave from the mount itself.
 */
class cInterceptorBaseCannon : public cAircraftMainCannon {
public:
    cInterceptorBaseCannon(const Engine::iXML& node, cTowerBase* tower);
    std::int32_t getKind() const override { return 0; }
    std::int32_t getIndex() const override { return 0; }
    cTowerBase* getTower() const { return m_tower; }

protected:
    std::uint32_t getLevel() const override;
    Engine::cVector2 getShotStart() const override;
    void fire(const Engine::cVector2& start, const Engine::cVector2& aim) override;

    cTowerBase* m_tower;
};

/** Holds its fire until its tower's interceptor chasing the target is in its attack. */
class cInterceptorMainCannon : public cInterceptorBaseCannon {
public:
    using cInterceptorBaseCannon::cInterceptorBaseCannon;
    bool isAimed(const float& dt) override;
};

class cInterceptorSecondCannon : public cInterceptorBaseCannon {
public:
    using cInterceptorBaseCannon::cInterceptorBaseCannon;
    std::int32_t getKind() const override { return 1; }
    std::int32_t getIndex() const override { return 1; }
};

/** An aircraft's cannon by the node's "type": 0 main, 1 second; null otherwise. */
cCannon* createAircraftCannon(const Engine::iXML* node);
/** An interceptor's cannon by the node's "type": 0 main, 1 second; null otherwise. */
cCannon* createInterceptorCannon(const Engine::iXML* node, cTowerBase* tower);
