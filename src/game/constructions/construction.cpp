/*
 * Runs a construction's life: an optional thrown flight from the engineer to the landing place,
 * drawing, destruction effects, and the damage it has dealt. When an engineer is given, the
 * construction stays hidden until launch. update then moves it at kFlightSpeed and grows its scale
 * to 2 at mid-flight before shrinking back. Landing and destruction play the named sounds and
 * effects at the landing position. Dealt damage builds up in m_dealtDamage until
 * transferExperience credits it to the engineer.
 */
#include "game/constructions/construction.h"

#include "app/array.h"
#include "game/parse.h"
#include "game/gamesounds.h"
#include "game/towers/engineer.h"
#include "game/towers/towersmanager.h"
#include "game/units/combatmanagers.h"
#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"
#include "gfx/sprite.h"
#include "gfx/types.h"
#include "mathutil.h"
#include "trace.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

cEngineeringConstruction::cEngineeringConstruction(const Engine::iXML& description, const Engine::cVector2& position,
                                                   cEngineer* engineer, cPath* /*path*/)
    : m_position(position), m_flightPosition(position), m_engineer(engineer)
{
    if (engineer != nullptr) {
        // The flight starts at the engineer, so the construction is hidden until launch.
        m_flightPosition = engineer->getPosition();
        m_visible = false;
    }
    Engine::iXML* sprite = nullptr;
    if (description.getChild("sprite", sprite) && sprite != nullptr)
        m_sprite = std::make_unique<gfxSprite>(*sprite);
    // A throw from the landing point itself has an infinite rate: it lands at once.
    m_scaleRate = 1.0f / (0.5f * (m_position - m_flightPosition).length());
    parseWord(m_dustName, description.getAttribute(L"dust_name"));
    parseWord(m_deploymentSound, description.getAttribute(L"deployment_sound"));
    parseWord(m_destructionEffect, description.getAttribute(L"destruction_effect"));
    parseWord(m_destructionSound, description.getAttribute(L"destruction_sound"));
}

cEngineeringConstruction::~cEngineeringConstruction() = default;

void cEngineeringConstruction::draw()
{
    if (!m_visible || !m_sprite)
        return;
    // The flight position is drawn while flying; the landing position is drawn after.
    const Engine::cVector2& at = m_flying ? m_flightPosition : m_position;
    m_sprite->draw(at.x, at.y, m_angle, m_scale, m_scale);
}

void cEngineeringConstruction::update(float dt)
{
    if (!m_flying) {
        // Once landed, the scale snaps back to 1 on the next update.
        m_scale = 1.0f;
        return;
    }
    const Engine::cVector2 toLanding = m_position - m_flightPosition;
    const float remaining = toLanding.length();
    float step = dt * kFlightSpeed;
    // Landing is decided before any scale step: a throw of no length has an
    // infinite rate, which must never reach the scale.
    if (step > remaining) {
        m_flying = false;
        playSound(m_deploymentSound);
        startEffect(m_dustName);
        step = remaining;
    }
    // A zero step also skips setLength on a zero vector.
    if (step == 0.0f)
        return;
    Engine::cVector2 move = toLanding;
    move.setLength(step);
    m_flightPosition += move;
    m_scale += m_scaleRate * step;
    if (m_scale > 2.0f) {
        m_scale = 2.0f;
        // Flipping the rate makes the second half of the flight shrink back toward 1.
        m_scaleRate = -m_scaleRate;
    } else if (m_scale < 1.0f) {
        m_scale = 1.0f;
    }
}

void cEngineeringConstruction::launch()
{
    m_visible = true;
    m_flying = true;
}

void cEngineeringConstruction::onDestroyed()
{
    // Any later call does nothing, so sounds, effects and experience happen once.
    if (m_destroyed)
        return;
    playSound(m_destructionSound);
    m_destroyed = true;
    startEffect(m_destructionEffect);
    transferExperience();
}

void cEngineeringConstruction::transferExperience()
{
    // The engineer may have been sold or destroyed while its construction stood.
    const cTowersManager* towers = getTowersManager();
    // When the engineer is gone, the damage stays in m_dealtDamage and is not reset.
    if (m_engineer == nullptr || towers == nullptr || !towers->hasTower(m_engineer))
        return;
    m_engineer->addExperience(m_dealtDamage);
    m_dealtDamage = 0.0f;
}

void cEngineeringConstruction::playSound(const std::string& name)
{
    if (g_gameSoundManager != nullptr && !name.empty())
        g_gameSoundManager->play(name.c_str(), false);
}

void cEngineeringConstruction::startEffect(const std::string& name) const
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr || name.empty())
        return;
    const float at[2] = {m_position.x, m_position.y};
    effects->createEffect(name.c_str(), at, false);
}

void cEngineeringConstruction::damageVehicle(iCollisionObject* vehicle, float fraction)
{
    auto* enemy = dynamic_cast<cEnemyBase*>(vehicle);
    if (enemy == nullptr)
        return;
    // Example: max health 500 and fraction 0.2 give 100 damage, which also counts toward the
    // engineer's experience.
    const float damage = enemy->getMaxHealth() * fraction;
    enemy->onHit(damage, Engine::cVector2(), kHitOrdinary);
    m_dealtDamage += damage;
    Engine::trace("enemy damaged by construction death. enemy max_health %d, percent %f, result damage %f",
                  static_cast<int>(Engine::truncateToInt(enemy->getMaxHealth())), static_cast<double>(fraction), static_cast<double>(damage));
}

std::int32_t cEngineeringConstruction::getSpriteWidth() const
{
    // A missing sprite gives 0, so rectangleRadius returns 0 and the overlap test falls back to
    // the circle's own radius.
    return m_sprite ? m_sprite->getScaledWidth() : 0;
}

std::int32_t cEngineeringConstruction::getSpriteHeight() const
{
    return m_sprite ? m_sprite->getScaledHeight() : 0;
}

float readLevelValue(const Engine::iXML& description, const wchar_t* key, float fallback, std::uint32_t level)
{
    cArray<float, 3> values;
    // Every level keeps the fallback unless the attribute's text supplies a value for it.
    values.fill(fallback);
    values.fromString(description.getAttribute(key));
    return values[level];
}
