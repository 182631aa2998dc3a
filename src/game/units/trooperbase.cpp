#include "game/units/trooperbase.h"

#include "mathutil.h"

#include "safeguards.h"

namespace {

constexpr float kRoutePeriod = 0.8f;
constexpr float kWirePeriod = 0.1f;

} // namespace

cTrooperBase::cTrooperBase(const Engine::iXML& description, std::int32_t classIndex)
    : cEnemyBase(description, classIndex), m_routeTimer(Engine::randomFloat(0.0f, kRoutePeriod)),
      m_wireTimer(Engine::randomFloat(0.0f, kWirePeriod))
{
}

cTrooperBase::~cTrooperBase() = default;

void cTrooperBase::setPath(cPath* path, float distance)
{
    cEnemyBase::setPath(path, distance);
    m_mainPath = path;
}

std::int32_t cTrooperBase::update(float dt)
{
    const std::int32_t result = cEnemyBase::update(dt);
    m_routeTimer += dt;
    m_wireTimer += dt;
    m_wireSlowTimeLeft -= dt;
    if (m_wireSlowTimeLeft < 0.0f)
        m_wireSlowFactor = 1.0f;
    // Wire and route checks come with the constructions they look for.
    if (m_wireTimer > kWirePeriod)
        m_wireTimer = 0.0f;
    if (m_routeTimer > kRoutePeriod)
        m_routeTimer = 0.0f;
    return result;
}

std::int32_t cTrooperBase::onReachBase(float dt)
{
    const float freezeFactor = m_freezeFactor;
    m_freezeFactor *= m_wireSlowFactor;
    const std::int32_t result = cEnemyBase::onReachBase(dt);
    m_freezeFactor = freezeFactor;
    return result;
}
