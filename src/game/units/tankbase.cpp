#include "game/units/tankbase.h"

#include <cmath>

#include "game/constructions/constructionsmanager.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemymanager.h"
#include "game/units/path.h"
#include "mathutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cTankBase::cTankBase(const Engine::iXML& description, std::int32_t classIndex) : cEnemyBase(description, classIndex)
{
    // A group pushes hedgehogs at a speed in proportion to its pressures: a
    // tank that pushes with nothing or less would stand its group for ever or
    // drive it back.
    float pressure = m_pressure;
    parseFloat(pressure, description.getAttribute(L"pressure"));
    if (std::isfinite(pressure) && pressure > 0.0f)
        m_pressure = pressure;
    else
        Engine::trace("(WW) Unit \"pressure\" of %f is not above 0: %f is used.", static_cast<double>(pressure),
                      static_cast<double>(m_pressure));
    m_pathDeviation = Engine::cVector2();
}

cTankBase::~cTankBase() = default;

void cTankBase::moveToPath(cPath* path)
{
    if (path == nullptr)
        return;
    const Engine::cVector2 at = getPositionAt(0.0f);
    setPath(path, static_cast<float>(path->findNearestPoint(at.x, at.y)));
}

std::int32_t cTankBase::update(float dt)
{
    cConstructionsManager* constructions = getConstructionsManager();
    const cEnemyManager* enemies = getEnemyManager();
    // A freeze changes its speed: its group is pushed again first.
    if (constructions != nullptr && m_frozen != (enemies != nullptr && enemies->isFreezeMode()))
        constructions->pushGroupOf(this);
    const std::int32_t result = cEnemyBase::update(dt);
    // Every crossroad is asked, whatever its own weapons say.
    const bool mayPass = constructions == nullptr || constructions->canPassCrossroads(this);
    const bool mayMove = mayPass && !m_stopped;
    if (result != kKeep || m_health <= 0.0f)
        return result;
    if (m_moving != mayMove) {
        m_moving = mayMove;
        if (constructions != nullptr)
            constructions->pushGroupOf(this);
    }
    if (constructions != nullptr)
        constructions->checkCollisions(this, m_angle);
    return result;
}

void cTankBase::applyPathDeviation()
{
    m_pathDeviation = Engine::cVector2();
}

std::int32_t cTankBase::onReachBase(float dt)
{
    const std::int32_t result = cEnemyBase::onReachBase(dt);
    if (result != 0) {
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->removeCollider(this);
    }
    return result;
}
