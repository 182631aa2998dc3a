// The fall of a shot-down aircraft, its crash and its drawing.
#include <cmath>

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
#include "ui/matrix.h"

#include "safeguards.h"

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
    cMatrix mount = m_matrix;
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
    m_crashStrike.land(2.0f * m_selfRadius);
    playGameSoundOnce(m_explosionSound);
}

void cAircraftBase::startCrash()
{
    m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
    playGameSoundOnce(m_fallingSound);
}

float cAircraftBase::estimateFallTime() const
{
    bool gaveUp = false;
    const float time = airmath::fallTime(m_speedRamp.get(), m_approachRadius.length(), m_position, m_angle,
                                         m_crashStrike.m_point, kCrashReachSquared, kFallTimeBound, gaveUp);
    if (gaveUp)
        Engine::trace("(WW) Aircraft fall estimate stopped at %g s without reaching the crash point.",
                      static_cast<double>(kFallTimeBound));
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
    // Fire and smoke shrink with a falling aircraft where they are, in both
    // of its draws; the kit's draw scale would pull them towards the origin.
    const float effectsSize = m_state == kStateFall ? m_fallScale : 1.0f;
    for (cEmitter* emitter : {m_fireEmitter.get(), m_smokeEmitter.get()}) {
        if (emitter != nullptr && emitter->getParticleEmitter() != nullptr)
            emitter->getParticleEmitter()->SetSizeFactor(effectsSize);
    }
    if (m_state == kStateFall) {
        if (destroyed)
            m_troopCarrier->draw(m_position, m_angle);
        else
            drawUnit();
        // The falling aircraft again over it, shrunk.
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
