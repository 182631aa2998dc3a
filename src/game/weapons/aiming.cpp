/*
 * Three aiming strategies that a cannon asks each step whether it is aimed, and a factory that
 * builds one from its wide-string name.
 */
#include "game/weapons/aiming.h"

#include <cmath>
#include <numbers>

#include "game/units/target.h"
#include "game/weapons/cannon.h"
#include "gfx/geometry.h"
#include "textconv.h"

#include "safeguards.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

} // namespace

bool cRadiusAiming::select(const float& dt)
{
    if (m_cannon == nullptr)
        return false;
    float rotation = m_cannon->getRotation();
    // The one-degree tolerance and the cannon's rotation speed are both given in degrees and
    // converted to radians; the turned angle is written back whatever the result.
    const bool aimed = rotateTowards(dt, m_cannon->getAimAngle(), kRadiansPerDegree,
                                     m_cannon->getRotationSpeed() * kRadiansPerDegree, rotation);
    m_cannon->setRotation(rotation);
    return aimed;
}

bool cSectorAiming::select(const float& /*dt*/)
{
    if (m_cannon == nullptr)
        return false;
    // The turret snaps to its carrier's facing every step before the test; a half sector of 30
    // degrees accepts bearings within about 0.524 radians of it.
    m_cannon->setRotation(m_cannon->getBaseAngle());
    const iTarget* target = m_cannon->getTarget();
    if (target == nullptr)
        return false;
    const Engine::cVector2 d = target->getPosition() - m_cannon->getWorldPosition();
    const float bearing = d.angle(nullptr);
    return m_cannon->getHalfAttackSector() * kRadiansPerDegree > std::fabs(bearing - m_cannon->getRotation()) &&
           m_cannon->getAttackRadius() > d.length();
}

bool cSauAiming::select(const float& /*dt*/)
{
    if (m_cannon != nullptr)
        m_cannon->setRotation(m_cannon->getBaseAngle());
    return true;
}

cAimingBase* createAiming(const std::string& type, cCannon* cannon)
{
    const std::wstring name = toWString(type);
    if (name == cRadiusAiming::kName)
        return new cRadiusAiming(cannon);
    if (name == cSectorAiming::kName)
        return new cSectorAiming(cannon);
    if (name == cSauAiming::kName)
        return new cSauAiming(cannon);
    return nullptr;
}
