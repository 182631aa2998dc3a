// The fall of a shot-down aircraft, its crash and its drawing.
#include <cmath>

#include "game/bullets/bulletbase.h"
#include "game/gamesounds.h"
#include "game/interceptors/serializabletween.h"
#include "game/units/aircraftbase.h"
#include "game/units/aircraftshadow.h"
#include "game/units/animparts.h"
#include "game/units/smoke.h"
#include "game/units/troopcarrier.h"
#include "game/weapons/cannon.h"
#include "gfx/animation2.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/matrix.h"

#include "safeguards.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEstimateStep = 0.005f;

void effectAt(const char* name, const Engine::cVector2& at) { playEffectAt(name, at.x, at.y); }

} // namespace

void cAircraftBase::updateFall(float dt)
{
    steerFall(dt);
    carryMountsInFall(dt);
}

// The guns and parts stay on the falling aircraft, their mounts drawn in with
// its shrinking scale: left where it was hit, they would hang in the air.
// The guns are only carried; they no longer aim or fire.
void cAircraftBase::carryMountsInFall(float dt)
{
    cMatrix mount = *m_matrix;
    mount.setRotation(m_angle);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            mount.m_m[row][column] *= m_fallScale;
    for (const auto& cannon : m_cannons) {
        // Turned with the aircraft, keeping the aim they had against its heading.
        cannon->setRotation(cannon->getRotation() + (m_angle - cannon->getBaseAngle()));
        cannon->setTransform(m_position, m_angle, mount);
    }
    for (const auto& part : m_animParts) {
        part->setTransform(m_position, m_angle, mount);
        part->update(dt);
    }
    for (const auto& smoke : m_effects)
        smoke->place(m_position, mount);
}

void cAircraftBase::steerFall(float dt)
{
    m_fallTime += dt;
    // A fall that circles its point for ever (no speed, or the point inside
    // the turning circle) would hold the wave open: it ends where it is.
    if (m_fallTime > kFallTimeBound) {
        Engine::trace("(WW) Aircraft (type %d) did not reach its crash point; it crashes in place.", m_classIndex);
        m_crashStrike.m_point = m_position;
    }
    if (airmath::distanceSquared(m_position, m_crashStrike.m_point) <= kCrashReachSquared)
        return;
    const float reach = m_approachRadius.length();
    aimAt(m_crashStrike.m_point);
    stepFallScale(dt);
    if (m_remainingTurn != 0.0f)
        turn(dt, reach);
    else
        flyTowards(dt, m_crashStrike.m_point, m_approachRadius);
}

void cAircraftBase::crash()
{
    const cCrashStrike& strike = m_crashStrike;
    if (strike.m_explode) {
        cBulletBase::explode(strike.m_point, strike.m_damage, 2.0f * m_selfRadius, strike.m_coefficients, 0.1f);
        if (!strike.m_hedgehog)
            effectAt(kHitGroundEffect, strike.m_point);
    }
    if (strike.m_hedgehog && strike.m_path != nullptr &&
        cBulletBase::createHedgehogFromDeadUnit(strike.m_point, strike.m_path) != nullptr)
        effectAt(kHedgehogEffect, strike.m_point);
    playGameSoundOnce(m_explosionSound);
}

void cAircraftBase::startCrash()
{
    m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
    playGameSoundOnce(m_fallingSound);
}

float cAircraftBase::estimateFallTime() const
{
    cLinearTween ramp = m_speedRamp ? cLinearTween(*m_speedRamp) : cLinearTween(0.0f, 0.0f, 0.0f);
    const float reach = m_approachRadius.length();
    const Engine::cVector2 target = m_crashStrike.m_point;
    Engine::cVector2 position = m_position;
    float heading = m_angle;
    float time = 0.0f;
    while (airmath::distanceSquared(position, target) > kCrashReachSquared) {
        if (time >= kFallTimeBound) {
            Engine::trace("(WW) Aircraft fall estimate stopped at %g s without reaching the crash point.",
                          static_cast<double>(kFallTimeBound));
            return kFallTimeBound;
        }
        time += kEstimateStep;
        const float w = ramp.step(kEstimateStep);
        const float beta = airmath::angleOf(target - position);
        const float a = beta + kPi;
        const float b = heading + kPi;
        float d = a - b;
        if (a >= b && d > kPi)
            d -= 2.0f * kPi;
        else if (a < b && d <= -kPi)
            d += 2.0f * kPi;
        if (d == 0.0f) {
            heading = beta;
            position += Engine::cVector2(std::cos(heading), std::sin(heading)) * (w * reach * kEstimateStep);
        } else {
            const float step = d > 0.0f ? -w * kEstimateStep : w * kEstimateStep;
            position += Engine::cVector2(std::cos(heading), std::sin(heading)) * (w * reach * kEstimateStep);
            heading -= step;
        }
    }
    return time;
}

void cAircraftBase::stepFallScale(float dt)
{
    // Without a shrinking started the aircraft keeps the scale it has.
    if (m_scaleTween)
        m_fallScale = m_scaleTween->step(dt);
}

void cAircraftBase::draw()
{
    const bool destroyed = m_troopCarrier && m_troopCarrier->isDestroyed();
    if (m_state == kStateFall) {
        if (destroyed)
            m_troopCarrier->draw(m_position, m_angle);
        else
            drawUnit();
        // The falling aircraft again over it, shrunk (the emitters have no scale).
        drawUnitAt(m_fallScale);
        return;
    }
    if (!destroyed) {
        m_shadow->draw(m_position.x, m_position.y, m_angle, 1.0f);
        drawUnit();
    } else {
        m_troopCarrier->draw(m_position, m_angle);
    }
    const float at[2] = {m_position.x, m_position.y};
    for (cEmitter* emitter : {m_lockOnEffect.get(), m_aimEffect.get()}) {
        if (emitter != nullptr) {
            emitter->setPosition(at);
            emitter->render(-1);
        }
    }
}
