#include "game/units/enemybase.h"

#include <cmath>

#include "game/units/path.h"
#include "gfx/xmlvalues.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kKinds = 4;

} // namespace

cEnemyBase* createEnemy(const Engine::iXML& description, std::int32_t classIndex)
{
    std::int32_t kind = -1;
    gfxReadInt(description, L"kind", kind);
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    return new cEnemyBase(description, classIndex);
}

cEnemyBase::cEnemyBase(const Engine::iXML& description, std::int32_t classIndex)
    : m_description(description), m_classIndex(classIndex)
{
    gfxReadInt(description, L"kind", m_kind);
}

cEnemyBase::~cEnemyBase() = default;

std::int32_t cEnemyBase::getHealthPercent() const
{
    return m_maxHealth > 0.0f ? static_cast<std::int32_t>(std::ceil(m_health * 100.0f / m_maxHealth)) : 0;
}

void cEnemyBase::onHit(const float& damage, const Engine::cVector2&, const std::int32_t&)
{
    m_health -= damage;
    if (m_health <= 0.0f)
        m_active = false;
}

void cEnemyBase::load(std::uint32_t color)
{
    m_color = color;
}

void cEnemyBase::setPath(cPath* path, float distance)
{
    m_path = path;
    m_distance = distance;
    if (m_path != nullptr)
        m_path->getPointAt(distance, m_position);
}

void cEnemyBase::applyModifiers(const cEnemyModifiers& modifiers)
{
    m_modifiers = modifiers;
    m_boss = modifiers.m_boss;
}
