// What a bullet does when it arrives: the area damage by target class, the
// hit on one enemy with the tower's chances, the experience for the tower,
// and the explosions other parts set off.
#include <vector>

#include "app/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "mathutil.h"
#include "trace.h"
#include "ui/explodingmanager.h"

#include "safeguards.h"

namespace {

/**
 * A copy of the units an area may reach (and the aimed one), to walk while
 * hits change the enemy list. An arrival may start another walk before its
 * own ends (a kill's explosion), so each walk borrows its own list; the
 * lists keep their storage for the next arrival.
 */
class cEnemyCopy {
public:
    cEnemyCopy(const cEnemyManager& enemies, const Engine::cVector2& centre, float reach, const iTarget* aimed)
    {
        if (!spares().empty()) {
            m_list = std::move(spares().back());
            spares().pop_back();
        }
        enemies.getEnemiesNear(centre, reach, aimed, m_list);
    }
    ~cEnemyCopy() { spares().push_back(std::move(m_list)); }
    cEnemyCopy(const cEnemyCopy&) = delete;
    cEnemyCopy& operator=(const cEnemyCopy&) = delete;

    std::vector<cEnemyBase*>::const_iterator begin() const { return m_list.begin(); }
    std::vector<cEnemyBase*>::const_iterator end() const { return m_list.end(); }

private:
    static std::vector<std::vector<cEnemyBase*>>& spares()
    {
        static std::vector<std::vector<cEnemyBase*>> lists;
        return lists;
    }
    std::vector<cEnemyBase*> m_list;
};

/**
 * The share of the power a target takes at distance d from the centre when
 * its edge reaches the area (reach = its own radius + the range): 1 at the
 * centre, 1 - loss at the edge, unclamped. A target of no size against a
 * range of 0 is hit in full only at the very centre. Negative when nothing
 * is hit.
 */
bool falloff(float d, float reach, float loss, float& k)
{
    if (!(d <= reach))
        return false;
    k = reach > 0.0f ? 1.0f - loss * d / reach : 1.0f;
    return true;
}

void startEffectAt(const char* name, const cEnemyBase& enemy)
{
    const Engine::cVector2 at = enemy.getPosition();
    playEffectAt(name, at.x, at.y);
}

} // namespace

float cBulletBase::levelValue(const cArray<float, 3> cNode::*list) const
{
    return m_towerLevels != nullptr ? (m_towerLevels->*list)[m_level] : 0.0f;
}

void cBulletBase::applyDamage()
{
    if (m_targetClass == kClassEnemies || m_targetClass == kClassAirEnemies)
        damageEnemies();
    else if (m_targetClass == kClassTowers || m_targetClass == kClassInterceptors)
        damageTargets();
}

void cBulletBase::damageEnemies()
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr || m_towerLevels == nullptr)
        return;
    const auto level = static_cast<int>(m_level);
    for (cEnemyBase* enemy : cEnemyCopy(*enemies, m_targetPoint, m_range, m_target)) {
        const float c = m_towerLevels->getHitCoefficient(level, static_cast<unsigned>(enemy->getClassIndex()));
        if (!(c > 0.0f))
            continue;
        if (static_cast<iTarget*>(enemy) == m_target) {
            Engine::trace("bullet damage enemy with %f hit coefficient", static_cast<double>(c));
            hitTarget(enemy, c * m_power);
            continue;
        }
        const float d = (enemy->getPosition() - m_targetPoint).length();
        float k = 0.0f;
        if (!falloff(d, enemy->getSelfRadius() + m_range, m_rangePowerLoss, k))
            continue;
        Engine::trace("bullet damage enemy by <bullet range> with %f hit coefficient and multiplied by %f because of range",
                      static_cast<double>(c), static_cast<double>(k));
        hitTarget(enemy, k * m_power * c);
    }
}

void cBulletBase::damageTargets()
{
    if (g_game == nullptr)
        return;
    for (iTarget* target : g_game->getTargets(m_targetClass)) {
        if (target == m_target) {
            Engine::trace("bullet damage target with %f hit coefficient", static_cast<double>(m_power));
            target->onHit(m_power, m_targetPoint, kHitOrdinary);
            continue;
        }
        const float d = (target->getPosition() - m_targetPoint).length();
        float k = 0.0f;
        if (!falloff(d, target->getSelfRadius() + m_range, m_rangePowerLoss, k))
            continue;
        Engine::trace("bullet damage tower with %f base damage and multiplied by %f because of range",
                      static_cast<double>(m_power), static_cast<double>(k));
        target->onHit(k * m_power, m_targetPoint, kHitOrdinary);
    }
}

void cBulletBase::hitTarget(cEnemyBase* enemy, float damage)
{
    const bool wasActive = enemy->isActive();
    // Burning follows the hit as dealt, before a critical hit doubles it.
    if (const float dot = levelValue(&cNode::dot_dmg); dot > 0.0f)
        enemy->setBurning(levelValue(&cNode::dot_time), dot * damage);
    if (Engine::randomFloat(0.0f, 1.0f) < levelValue(&cNode::crit_chance)) {
        damage *= 2.0f;
        startEffectAt(kCriticalEffect, *enemy);
        Engine::trace("crit! damage is %f", static_cast<double>(damage));
    }
    if (Engine::randomFloat(0.0f, 1.0f) < levelValue(&cNode::kill_chance) && !enemy->isBoss()) {
        startEffectAt(kInstantKillEffect, *enemy);
        damage = static_cast<float>(enemy->getHealthPercent()) * enemy->getMaxHealth();
        Engine::trace("instant kill! damage is %f", static_cast<double>(damage));
    }
    enemy->onHit(damage, Engine::cVector2(), kHitOrdinary);
    m_damageDealt += damage;
    if (enemy->isActive() != wasActive)
        onTargetKilled(enemy);
}

void cBulletBase::giveExperience()
{
    const cTowersManager* towers = getTowersManager();
    if (m_owner != nullptr && towers != nullptr && towers->hasTower(m_owner))
        m_owner->addExperience(m_damageDealt);
    m_damageDealt = 0.0f;
}

float cBulletBase::explode(const Engine::cVector2& point, float power, float radius, const cArray<float, 8>& coefficients,
                           float ratio)
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr)
        return 0.0f;
    float total = 0.0f;
    for (cEnemyBase* enemy : cEnemyCopy(*enemies, point, radius, nullptr)) {
        const float c = coefficients[static_cast<unsigned>(enemy->getClassIndex())];
        if (!(c > 0.0f))
            continue;
        const float d = (enemy->getPosition() - point).length();
        float k = 0.0f;
        if (!falloff(d, enemy->getSelfRadius() + radius, ratio, k))
            continue;
        Engine::trace("enemy damaged by explosion with explosion power %f and %f hit coefficient and ratio range coef%f",
                      static_cast<double>(power), static_cast<double>(c), static_cast<double>(k));
        enemy->onHit(k * power * c, Engine::cVector2(), kHitOrdinary);
        total += c * power;
    }
    return total;
}
