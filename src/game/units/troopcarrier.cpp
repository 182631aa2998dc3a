/*
 * Reads a unit's troop-carrier description, records where the unit died, then spawns one troop per
 * interval at that place of the same path and draws the wreck meanwhile. Nothing happens until
 * onDeath sets the destroyed flag, and update and draw both stop once no troop is left.
 */
#include "game/units/troopcarrier.h"

#include "app/gamestate.h"
#include "game/parse.h"
#include "game/units/combatmanagers.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "gfx/animation.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cTroopCarrier::cTroopCarrier(const Engine::iXML& description, std::uint32_t color) : m_color(color)
{
    Engine::iXML* node = nullptr;
    if (!description.getChild("troop_carrier", node) || node == nullptr)
        return;
    parseInt(m_count, node->getAttribute(L"count"));
    // A missing or non-positive count leaves the carrier empty, with the other fields at their
    // defaults.
    if (m_count <= 0) {
        m_count = 0;
        return;
    }
    std::string name;
    parseWord(name, node->getAttribute(L"contain_id"));
    const auto& ids = cEnemyManager::getUnitIds();
    if (const auto it = ids.find(name); it != ids.end())
        m_unitId = it->second;
    // An unknown unit name keeps the id at -1, which isEmpty reports as empty.
    if (m_unitId < 0)
        return;
    parseFloat(m_interval, node->getAttribute(L"delta_time"));
    Engine::iXML* wreck = nullptr;
    // Without the wreck animation troops are still released; draw just shows nothing.
    if (!node->getChild("base_destroyed", wreck) || wreck == nullptr) {
        Engine::trace("Can't load '%s' animation", "base_destroyed");
        return;
    }
    m_wreck = std::make_unique<gfxAnimation>(*wreck);
    m_wreck->setPlaying(true);
}

cTroopCarrier::~cTroopCarrier() = default;

void cTroopCarrier::onDeath(std::int32_t pathId, float distance, bool struck)
{
    m_destroyed = true;
    m_pathId = pathId;
    m_distance = distance;
    m_struck = struck;
}

void cTroopCarrier::update(float dt)
{
    if (g_gameState == nullptr || !m_destroyed || isEmpty())
        return;
    // The timer starts at 0, so the first troop comes out on the first update after onDeath, then
    // one every m_interval seconds.
    m_timer -= dt;
    if (m_timer <= 0.0f)
        release();
    if (m_wreck)
        m_wreck->update(dt);
}

void cTroopCarrier::release()
{
    m_timer = m_interval;
    // The count drops before the spawn, so a troop the manager fails to spawn is still used up.
    --m_count;
    cEnemyManager* enemies = getEnemyManager();
    cEnemyBase* troop = enemies != nullptr ? enemies->spawnEnemy(m_unitId, m_color, m_pathId, m_distance) : nullptr;
    if (troop == nullptr)
        return;
    // A struck carrier's troops are killed at once by a hit of 1000000, unless the game is paused.
    if (m_struck && !g_gameState->m_paused)
        troop->onHit(1000000.0f, Engine::cVector2(), kHitOrdinary);
    else
        troop->applyModifiers(m_modifiers);
}

void cTroopCarrier::draw(const Engine::cVector2& position, float angle) const
{
    if (m_destroyed && !isEmpty() && m_wreck)
        m_wreck->draw(position.x, position.y, angle, 1.0f, 1.0f);
}
