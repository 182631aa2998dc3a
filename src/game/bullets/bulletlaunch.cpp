// Shotgun blasts and rail-gun shots: tower rounds that deal their damage as
// they leave the muzzle and then fly over the attack radius for show.
#include <numbers>
#include <vector>

#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "game/bullets/bulletkinds.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "gfx/sprite.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/notification.h"
#include "xml.h"

#include "safeguards.h"

// ---------------------------------------------------------------- common

cLaunchDamageBullet::cLaunchDamageBullet(const Engine::iXML& description, const Engine::cVector2& start,
                                         const Engine::cVector2& target, std::uint32_t level, cNode* towerLevels,
                                         const char* kindChild)
    : cBulletBase(description, start, target, level, towerLevels)
{
    // When the description has the kind child that the subclass passes ("shotgun" or "piercing"),
    // the sprite is built from that child; otherwise m_sprite stays as the base constructor left
    // it.
    Engine::iXML* child = nullptr;
    if (description.getChild(kindChild, child))
        m_sprite = std::make_unique<gfxSprite>(*child);
    // The flight shows the blast crossing the whole reach of the tower.
    m_remainingDistance = attackRadius();
}

// The tower table holds one radius per level, indexed by m_level. A bullet with no table has
// radius 0, which also leaves its flight no distance to cover.
float cLaunchDamageBullet::attackRadius() const
{
    return m_towerLevels != nullptr ? m_towerLevels->attack_radius[m_level] : 0.0f;
}

// Parses the attribute into three floats, one per tower level, and returns the one for the level;
// for example, level 1 gives the second value.
float cLaunchDamageBullet::listValue(const Engine::iXML& description, const wchar_t* key, std::uint32_t level)
{
    cArray<float, 3> values;
    values.fromString(description.getAttribute(key));
    return values[level];
}

// All damage lands on the first update, at the muzzle. The order is the start effect, then the
// hits, then m_done so later steps skip them, then experience. Later steps only move the bullet,
// and it is finished once m_remainingDistance, set to the attack radius, reaches zero.
bool cLaunchDamageBullet::update(float step)
{
    if (!m_done) {
        startEffect(m_startEffect, m_position, m_direction);
        applyDamage();
        m_done = true;
        giveExperience();
    }
    moveTo(step);
    return m_remainingDistance <= 0.0f;
}

// ---------------------------------------------------------------- shotgun

cBulletShotgun::cBulletShotgun(const Engine::iXML& description, const Engine::cVector2& start,
                               const Engine::cVector2& target, std::uint32_t level, cNode* towerLevels)
    : cLaunchDamageBullet(description, start, target, level, towerLevels, "shotgun"),
      m_shootAngle(listValue(description, L"shoot_angle", level))
{
}

// Hits every enemy in the sector that runs from the muzzle toward the target point, within the
// attack radius. Nothing happens unless the bullet targets ground or air enemies and both the
// enemy manager and the tower table exist.
void cBulletShotgun::applyDamage()
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr || m_towerLevels == nullptr ||
        (m_targetClass != kClassEnemies && m_targetClass != kClassAirEnemies))
        return;
    std::vector<cEnemyBase*> hit;
    // shoot_angle is read in degrees and passed in radians, so 60 becomes 60 × π / 180 ≈ 1.047.
    enemies->findEnemiesInSector(hit, m_position.x, m_position.y, m_targetPoint.x, m_targetPoint.y, attackRadius(),
                                 m_shootAngle * std::numbers::pi_v<float> / 180.0f, cEnemyManager::kAnyUnit,
                                 cEnemyManager::kAnyUnit);
    const auto level = static_cast<int>(m_level);
    for (cEnemyBase* enemy : hit) {
        const float c = m_towerLevels->getHitCoefficient(level, static_cast<unsigned>(enemy->getClassIndex()));
        // Written as !(c > 0) so that a NaN coefficient is skipped as well as a zero or negative
        // one; such a class takes no hit and shows no effect.
        if (!(c > 0.0f))
            continue;
        hitTarget(enemy, c * m_power);
        startEffect(m_endEffect, enemy->getPosition(), m_direction);
        Engine::trace("shotgun bullet damage target with %f hit coefficient", static_cast<double>(c));
    }
}

// ---------------------------------------------------------------- piercing

cPiercingBullet::cPiercingBullet(const Engine::iXML& description, const Engine::cVector2& start,
                                 const Engine::cVector2& target, std::uint32_t level, cNode* towerLevels)
    : cLaunchDamageBullet(description, start, target, level, towerLevels, "piercing"),
      m_piercing(listValue(description, L"piercing", level))
{
}

// A rail shot along a line. Every enemy ahead of the muzzle on the way to the target point, within
// reach and close enough to the line, is hit; the nearest takes full power and the rest take power
// times the piercing value.
void cPiercingBullet::applyDamage()
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr || m_towerLevels == nullptr)
        return;
    const float reach = attackRadius();
    const Engine::cVector2 line = m_targetPoint - m_position;
    const auto level = static_cast<int>(m_level);
    std::vector<cEnemyBase*> selected;
    // Selection comes before any damage so that the nearest enemy is known when the first hit is
    // dealt. The start value of 1e10 lies above any distance in range.
    const cEnemyBase* nearest = nullptr;
    float nearestDistance = 1.0e10f;
    for (cEnemyBase* enemy : enemies->getEnemies()) {
        const float c = m_towerLevels->getHitCoefficient(level, static_cast<unsigned>(enemy->getClassIndex()));
        if (!(c > 0.0f))
            continue;
        const Engine::cVector2 v = enemy->getPosition() - m_position;
        // A negative dot product means the enemy is behind the muzzle.
        if (line.dot(v) < 0.0f)
            continue;
        const float d = v.length();
        // Distances count to the enemy's edge: with reach 100 and self radius 10, an enemy centred
        // 108 away is still hit.
        if (!(d <= enemy->getSelfRadius() + reach))
            continue;
        // The sine of the angle between the enemy and the firing line, times its distance, gives
        // how far the enemy sits from the line; this is compared with its radius plus m_range.
        const float offLine = std::sin(v.angle(&line)) * d;
        if (!(offLine < enemy->getSelfRadius() + m_range))
            continue;
        selected.push_back(enemy);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = enemy;
        }
    }
    for (cEnemyBase* enemy : selected) {
        const float c = m_towerLevels->getHitCoefficient(level, static_cast<unsigned>(enemy->getClassIndex()));
        // For example, with power 100, coefficient 1 and piercing 0.5, the nearest enemy takes 100
        // and every other selected enemy takes 50.
        const float factor = enemy == nearest ? 1.0f : m_piercing;
        hitTarget(enemy, c * m_power * factor);
        startEffect(enemy->getKind() == 0 ? "trooper_hit_by_railgun" : "tank_hit_by_railgun", enemy->getPosition(),
                 m_direction);
        // m_kills counts enemies left with no health after this shot's hits; reaching
        // kAchievementKills completes the achievement.
        if (enemy->getHealth() <= 0.0f)
            ++m_kills;
        Engine::trace("piercing bullet damage target with %f hit coefficient and piercing coefficient by %f ",
                      static_cast<double>(c), static_cast<double>(factor));
    }
    if (m_kills >= kAchievementKills) {
        if (cNotification* notifications = getNotifications())
            notifications->completeAchievement({kAchievementId, nullptr, 0, nullptr, 0});
    }
}
