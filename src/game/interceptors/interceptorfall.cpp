// An interceptor's hits, its fall towards its crash point and the crash.
#include <cmath>

#include "game/bullets/bulletbase.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptor.h"
#include "game/interceptors/serializabletween.h"
#include "game/units/aircraftbase.h"
#include "mathutil.h"
#include "trace.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"

#include "safeguards.h"

namespace {

constexpr float kDegrees = 0.0174533f;
// Compared with squared distances, so the crash comes once the flyer is within 5 units of its
// strike point.
constexpr float kCrashReachSquared = 25.0f;
// Smoke starts once health is at or below this share of the level's maximum: with a maximum of
// 100, at 70 or less.
constexpr float kSmokeEdge = 0.7f;

void effectAt(const char* name, const Engine::cVector2& at) { playEffectAt(name, at.x, at.y); }

// Hands the emitter to the caller, or null when there is no exploding manager or
// createEffectIfVisible gives none.
cEmitter* ownedEffectAt(const char* name, const Engine::cVector2& at)
{
    const float point[2] = {at.x, at.y};
    cExplodingManager* effects = getExplodingManager();
    return effects != nullptr ? effects->createEffectIfVisible(name, point, false) : nullptr;
}

} // namespace

void cInterceptor::onHit(const float& damage, const Engine::cVector2&, const std::int32_t&)
{
    float& health = m_health[level()];
    // A flyer already at zero, or with a health that is not a number, ignores further hits.
    if (!(health > 0.0f))
        return;
    const float r1 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
    const float r2 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
    // With both draws between 0 and 10, the hit effect lands up to 5 units either side of the
    // flyer on each axis.
    effectAt(kHitEffect, Engine::cVector2(m_position.x + 5.0f - r1, m_position.y + 5.0f - r2));
    health -= damage;
    // Checked on every hit, so if no smoke emitter was made, the next hit tries again.
    if (health <= kSmokeEdge * m_maxHealth[level()] && !m_smoke)
        m_smoke.reset(ownedEffectAt(kSmokeEffect, m_position));
    if (health <= 0.0f) {
        health = 0.0f;
        // The fall is only requested here; the state changes through the pending state.
        m_pendingState = kStateFall;
    }
}

void cInterceptor::getExplosionCoefficients(unsigned levelIndex, cArray<float, 8>& out) const
{
    // The level picks one of three rows of 8: level 4 gives row 1, entries 8 to 15.
    for (unsigned c = 0; c < 8; ++c)
        out[c] = m_explosionCoefficients[(levelIndex % 3) * 8 + c];
}

void cInterceptor::prepareFall()
{
    const unsigned l = level();
    // Both chances are drawn before the early return, so a second call still uses up two random
    // numbers.
    const bool explode = m_explodeChance[l] > Engine::randomFloat(0.0f, 1.0f, 0.0f);
    const bool hedgehog = m_antitankChance[l] > Engine::randomFloat(0.0f, 1.0f, 0.0f);
    // A non-zero strike point means the fall was prepared already, so the first strike stands.
    if (m_strike.m_point != Engine::cVector2())
        return;
    // The crash explosion hurts each class by the level's own coefficient.
    cArray<float, 8> coefficients;
    getExplosionCoefficients(l, coefficients);
    m_strike = makeCrashStrike(m_position.x, m_position.y, m_strikeDistance[l], hedgehog, explode, coefficients);
    if (m_strike.m_damage == 0.0f)
        m_strike.m_damage = m_maxHealth[l];
    m_strike.m_damage *= m_explodeDamage[l];
    // A strike at the flyer's own position is pushed ahead along its heading: with angle 0 and a
    // glide distance of 30, it lands 30 units further along x.
    if (m_strike.m_point == m_position) {
        m_strike.m_point.x += std::cos(m_angle) * m_glideDistances[l];
        m_strike.m_point.y += std::sin(m_angle) * m_glideDistances[l];
    }
    if (m_strike.m_point != m_position)
        playGameSoundOnce(m_fallingSound);
    rampTo(m_fallingSpeed[l] * kDegrees, m_fallingAcceleration[l] * kDegrees);
}

float cInterceptor::estimateFallTime() const
{
    bool gaveUp = false;
    return airmath::fallTime(m_speedTween.get(), m_approachVector.length(), m_position, m_angle, m_strike.m_point,
                             kCrashReachSquared, kFallTimeBound, gaveUp);
}

void cInterceptor::updateScale(float dt)
{
    if (m_scaleTween)
        m_drawScale = m_scaleTween->step(dt);
}

void cInterceptor::updateFall(float dt)
{
    m_fallTime += dt;
    // Past the bound the strike point becomes the current position, so the distance test below
    // fails and the crash happens in this step.
    if (m_fallTime > kFallTimeBound) {
        Engine::trace("(WW) An interceptor did not reach its crash point; it crashes in place.");
        m_strike.m_point = m_position;
    }
    if (airmath::distanceSquared(m_position, m_strike.m_point) > kCrashReachSquared) {
        aimAt(m_strike.m_point);
        updateScale(dt);
        if (m_remainingTurn == 0.0f)
            flyTowards(dt, m_strike.m_point, m_approachVector);
        else
            turn(dt, m_approachVector.length());
        return;
    }
    crash();
}

void cInterceptor::crash()
{
    // The strike lands before the flyer is marked finished; the wreck emitter is kept in m_effects
    // so the flyer owns it.
    m_strike.land(2.0f * m_selfRadius);
    m_finished = true;
    effectAt(kPartsEffect, m_position);
    if (cEmitter* wreck = ownedEffectAt(kExplodingEffect, m_position))
        m_effects.emplace_back(wreck);
    playGameSoundOnce(m_explosionSound);
}
