#include "game/constructions/construction.h"

#include "app/array.h"
#include "game/parse.h"
#include "game/towers/engineer.h"
#include "game/units/collisionobject.h"
#include "game/units/enemybase.h"
#include "gfx/sprite.h"
#include "gfx/types.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cEngineeringConstruction::cEngineeringConstruction(const Engine::iXML& description, const Engine::cVector2& position,
                                                   cEngineer* engineer, cPath* /*path*/)
    : m_position(position), m_flightPosition(position), m_engineer(engineer)
{
    if (engineer != nullptr) {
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
    const Engine::cVector2& at = m_flying ? m_flightPosition : m_position;
    m_sprite->draw(at.x, at.y, m_angle, m_scale, m_scale);
}

void cEngineeringConstruction::update(float /*dt*/)
{
    if (!m_flying)
        m_scale = 1.0f;
}

void cEngineeringConstruction::onDestroyed()
{
    m_destroyed = true;
}

void cEngineeringConstruction::damageVehicle(iCollisionObject* vehicle, float fraction)
{
    auto* enemy = dynamic_cast<cEnemyBase*>(vehicle);
    if (enemy == nullptr)
        return;
    const float damage = enemy->getMaxHealth() * fraction;
    enemy->onHit(damage, Engine::cVector2(), kHitOrdinary);
    m_dealtDamage += damage;
    Engine::trace("enemy damaged by construction death. enemy max_health %d, percent %f, result damage %f",
                  static_cast<int>(gfxTruncate(enemy->getMaxHealth())), static_cast<double>(fraction), static_cast<double>(damage));
}

std::int32_t cEngineeringConstruction::getSpriteWidth() const
{
    return m_sprite ? m_sprite->getScaledWidth() : 0;
}

std::int32_t cEngineeringConstruction::getSpriteHeight() const
{
    return m_sprite ? m_sprite->getScaledHeight() : 0;
}

float readLevelValue(const Engine::iXML& description, const wchar_t* key, float fallback, std::uint32_t level)
{
    cArray<float, 3> values;
    values.fill(fallback);
    values.fromString(description.getAttribute(key));
    return values[level];
}
