/*
 * Runs the control tower's gun as a sweeping lookout. cGun's constructor reads the common keys,
 * and the two sector keys set how far each sweep goes. update only turns the head and returns no
 * experience. setTarget hands whatever findTarget picked among aircraft to the interceptors
 * manager rather than to a bullet.
 */
#include "game/weapons/controltowergun.h"

#include <numbers>

#include "game/interceptors/interceptorsmanager.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "mathutil.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// The enemy kind that findTarget filters by and that setTarget checks before it sends an
// interceptor.
constexpr std::int32_t kAircraft = 2;

} // namespace

cControlTowerGun::cControlTowerGun(cTowerBase* tower, const Engine::iXML& node) : cGun(node, tower), m_controlTower(tower)
{
    parseFloat(m_bigSector, node.getAttribute(L"big_sector"));
    parseFloat(m_smallSector, node.getAttribute(L"small_sector"));
}

cControlTowerGun::~cControlTowerGun() = default;

void cControlTowerGun::setTarget(cEnemyBase* target)
{
    cInterceptorsManager* interceptors = getInterceptorsManager();
    if (interceptors == nullptr)
        return;
    m_target = target;
    if (target == nullptr) {
        stopFireEffects();
        return;
    }
    aimAt(*target);
    // findAttacker is asked first, so an aircraft already chased by one of this tower's
    // interceptors draws no second one.
    if (target->getKind() == kAircraft && interceptors->findAttacker(m_controlTower, target) == nullptr &&
        interceptors->hasFreeInterceptor(m_controlTower)) {
        const bool release = false;
        interceptors->attackTarget(m_controlTower, target, release);
    }
}

cEnemyBase* cControlTowerGun::findTarget(const Engine::cVector2& position, const float& maxRange,
                                         const float& minRange, const cNode* node,
                                         const std::vector<cEnemyBase*>& taken)
{
    const cEnemyManager* enemies = getEnemyManager();
    if (enemies == nullptr)
        return nullptr;
    const auto level = static_cast<std::int32_t>(m_level);
    return enemies->findTargetOfKind(position, maxRange, minRange, node, kAircraft, level, taken);
}

float cControlTowerGun::update(float dt)
{
    // A swept angle of 0 marks the start of a sweep, so each sweep draws its own direction.
    if (m_sweptAngle == 0.0f)
        m_sweepUp = Engine::randomInt(0, 2) == 1;
    // Degrees per second times dt, turned into radians: 15 at dt 0.1 gives 1.5 degrees, so a
    // 30-degree sector ends after about 20 steps.
    const float step = m_rotationSpeed * kRadiansPerDegree * dt;
    m_sweptAngle += step;
    m_rotation += m_sweepUp ? step : -step;
    const float sector = (m_bigSectorPhase ? m_bigSector : m_smallSector) * kRadiansPerDegree;
    // The head is not brought back, so the next sweep starts wherever the last step left it,
    // overshoot included.
    if (m_sweptAngle >= sector) {
        m_bigSectorPhase = !m_bigSectorPhase;
        m_sweptAngle = 0.0f;
    }
    return 0.0f;
}
