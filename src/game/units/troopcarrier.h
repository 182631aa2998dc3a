#pragma once

#include <cstdint>
#include <memory>

#include "game/enemymodifiers.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation;

/**
 * What lets a destroyed unit release troops: after the carrying unit is
 * destroyed, it stays on its path as a wreck and, at fixed intervals, new
 * units of another type come out of it and carry on along the same path.
 * Every enemy owns one, built from its description ("troop_carrier") whether
 * or not it carries troops; it also holds the unit's destroyed flag.
 */
class cTroopCarrier {
public:
    /**
     * Reads "count", "contain_id" (a unit name of the units table), "delta_time"
     * and the wreck's animation "base_destroyed" of the "troop_carrier" child.
     */
    cTroopCarrier(const Engine::iXML& description, std::uint32_t color);
    virtual ~cTroopCarrier();

    /** The carrying unit died at that place of that path (struck: by the protective strike). */
    void onDeath(std::int32_t pathId, float distance, bool struck);
    /** Releases the next troop when its time has come and runs the wreck, while a game state exists and the unit is destroyed. */
    void update(float dt);
    /** The wreck, while destroyed and troops remain. */
    void draw(const Engine::cVector2& position, float angle) const;
    /** The wave modifiers the released troops receive. */
    void setModifiers(const cEnemyModifiers& modifiers) { m_modifiers = modifiers; }

    bool isDestroyed() const { return m_destroyed; }
    /** No troop left to release; also when the troops name no unit type, which could never come out. */
    bool isEmpty() const { return m_count <= 0 || m_unitId < 0; }
    std::int32_t getCount() const { return m_count; }
    std::int32_t getUnitId() const { return m_unitId; }
    float getInterval() const { return m_interval; }
    gfxAnimation* getWreck() const { return m_wreck.get(); }
    const cEnemyModifiers& getModifiers() const { return m_modifiers; }

    cTroopCarrier(const cTroopCarrier&) = delete;
    cTroopCarrier& operator=(const cTroopCarrier&) = delete;

private:
    /** One troop out of the wreck, with the carrier's modifiers or, when it was struck, its death. */
    void release();

    bool m_destroyed = false;
    std::uint32_t m_color;
    std::int32_t m_pathId = -1;
    float m_distance = 0.0f;
    bool m_struck = false;
    std::int32_t m_unitId = -1;
    std::int32_t m_count = 0;
    float m_interval = 0.0f;
    float m_timer = 0.0f;
    std::unique_ptr<gfxAnimation> m_wreck;
    cEnemyModifiers m_modifiers;
};
