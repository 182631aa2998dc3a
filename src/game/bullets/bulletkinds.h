#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/bullets/bulletbase.h"

class cMatrix;

/** A flame: it flies and burns as any shell; its kind child only names it. */
class cBulletFlame : public cBulletBase {
public:
    using cBulletBase::cBulletBase;
    ~cBulletFlame() override = default;
};

/**
 * A row of fire across the flight line. The row's effects ride with the
 * bullet and stay where it landed; the bullet lives on until all of them
 * have died out, or at most kAfterlife seconds after landing, so that an
 * effect that never ends cannot keep its bullet forever.
 */
class cBulletFireball : public cBulletBase {
public:
    /** The most effects one fireball makes, whatever its description asks. */
    static constexpr std::uint32_t kMaxCount = 16;
    /** Seconds a landed fireball waits at most for its effects. */
    static constexpr float kAfterlife = 10.0f;

    cBulletFireball(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                    std::uint32_t level, cNode* towerLevels);
    cBulletFireball(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                    float damageFactor, std::int32_t targetClass);
    ~cBulletFireball() override;

    void draw() override;
    bool update(float step) override;

    std::uint32_t getCount() const { return m_count; }
    float getSpacing() const { return m_spacing; }
    float getHalfSpread() const { return m_halfSpread; }
    const std::vector<std::unique_ptr<cEmitter>>& getEffects() const { return m_effects; }
    /** Where effect i of the row stands around the bullet's position. */
    Engine::cVector2 placeOf(std::uint32_t i) const;

private:
    void loadFireball(const Engine::iXML& description);
    void placeEffects();

    std::uint32_t m_count = 1;
    float m_spacing = 0.0f;
    float m_halfSpread = 0.0f;
    std::vector<std::unique_ptr<cEmitter>> m_effects;
    std::unique_ptr<cMatrix> m_turn;
    float m_landedFor = 0.0f;
};

/** A bomb seen from above: it falls away from the viewer, shrinking to its smallest as it lands. */
class cBombBullet : public cBulletBase {
public:
    cBombBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                std::uint32_t level, cNode* towerLevels);
    cBombBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                float damageFactor, std::int32_t targetClass);
    ~cBombBullet() override = default;

    void moveTo(float step) override;

    float getMinScale() const { return m_minScale; }
    float getMaxScale() const { return m_scaleRange; }

private:
    void loadBomb(const Engine::iXML& description);
};

/**
 * A round that deals all its damage when it leaves the muzzle and then only
 * flies over the tower's attack radius for show: the base of the shotgun
 * blast and the rail gun's piercing shot. Tower weapons only.
 */
class cLaunchDamageBullet : public cBulletBase {
public:
    cLaunchDamageBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                        std::uint32_t level, cNode* towerLevels, const char* kindChild);
    bool update(float step) override;
    /** The damage of the shot, once, from the first update. */
    virtual void applyDamage() = 0;

protected:
    /** The tower's attack radius at the bullet's level; 0 without the tower's table. */
    float attackRadius() const;
    /** The level's element of a three-value list of the description; 0 when missing. */
    static float listValue(const Engine::iXML& description, const wchar_t* key, std::uint32_t level);
};

/** A blast hitting every enemy in a cone around the aim, up to the tower's attack radius. */
class cBulletShotgun : public cLaunchDamageBullet {
public:
    cBulletShotgun(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                   std::uint32_t level, cNode* towerLevels);
    ~cBulletShotgun() override = default;

    void applyDamage() override;
    /** Degrees on each side of the aim. */
    float getShootAngle() const { return m_shootAngle; }

private:
    float m_shootAngle = 0.0f;
};

/**
 * The rail gun's shot: every enemy near the line of fire is hit, the
 * nearest at full power and the others at the piercing coefficient.
 */
class cPiercingBullet : public cLaunchDamageBullet {
public:
    /** One shot leaving this many of its hits dead completes the achievement. */
    static constexpr std::uint32_t kAchievementKills = 7;
    static constexpr std::int32_t kAchievementId = 7;

    cPiercingBullet(const Engine::iXML& description, const Engine::cVector2& start, const Engine::cVector2& target,
                    std::uint32_t level, cNode* towerLevels);
    ~cPiercingBullet() override = default;

    void applyDamage() override;
    float getPiercing() const { return m_piercing; }
    /** How many of its hits the shot left dead. */
    std::uint32_t getKills() const { return m_kills; }

private:
    float m_piercing = 0.0f;
    std::uint32_t m_kills = 0;
};
