#include "game/units/tankbase.h"

#include "game/constructions/constructionsmanager.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/path.h"
#include "xml.h"

#include "safeguards.h"

cTankBase::cTankBase(const Engine::iXML& description, std::int32_t classIndex) : cEnemyBase(description, classIndex)
{
    parseFloat(m_pressure, description.getAttribute(L"pressure"));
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
    const std::int32_t result = cEnemyBase::update(dt);
    // Crossroads and hedgehog pushing decide this with the constructions; until
    // they do, only its own weapons hold a tank.
    const bool mayMove = !m_stopped;
    if (result != kKeep || m_health <= 0.0f)
        return result;
    if (m_moving != mayMove)
        m_moving = mayMove;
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
