#pragma once

#include <cstdint>

#include "game/enemymodifiers.h"
#include "game/units/target.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cPath;

/**
 * The common base of every enemy unit: its description, its place on a path
 * of the level, the tint it was spawned with, and what the wave entry that
 * spawned it gave it (its order and its modifier record). The enemy manager
 * creates units through createEnemy and owns them.
 */
class cEnemyBase : public iTarget {
public:
    /** A unit of the units table's class index, described by its unit element (not owned). */
    cEnemyBase(const Engine::iXML& description, std::int32_t classIndex);
    virtual ~cEnemyBase();

    std::int32_t getHealthPercent() const override;
    float getSelfRadius() const override { return m_selfRadius; }
    Engine::cVector2 getPosition() const override { return m_position; }
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t getTargetType() const override { return kTargetGroundEnemy; }

    /** Takes the spawn's tint. */
    virtual void load(std::uint32_t color);
    /** Puts the unit on the path (null: none) at a fractional sample index. */
    virtual void setPath(cPath* path, float distance);
    virtual void setPosition(const Engine::cVector2& position) { m_position = position; }
    virtual cPath* getPath() const { return m_path; }
    /** Keeps the wave entry's record and takes its boss flag. */
    virtual void applyModifiers(const cEnemyModifiers& modifiers);
    /** 0 trooper, 1 tank, 2 aircraft, 3 motorcycle: the "kind" of the unit's description. */
    virtual std::int32_t getKind() const { return m_kind; }

    bool isActive() const { return m_active; }
    std::int32_t getClassIndex() const { return m_classIndex; }
    std::uint32_t getColor() const { return m_color; }
    float getDistance() const { return m_distance; }
    bool isBoss() const { return m_boss; }
    const cEnemyModifiers& getModifiers() const { return m_modifiers; }
    const Engine::iXML& getDescription() const { return m_description; }

    /** The "order" of the wave entry that spawned the unit; nothing depends on it. */
    std::int32_t m_order = 0;

    cEnemyBase(const cEnemyBase&) = delete;
    cEnemyBase& operator=(const cEnemyBase&) = delete;

private:
    const Engine::iXML& m_description;
    std::int32_t m_classIndex;
    std::int32_t m_kind = 0;
    cPath* m_path = nullptr;
    float m_distance = 0.0f;
    std::uint32_t m_color = 0xFFFFFFFFu;
    Engine::cVector2 m_position;
    float m_selfRadius = 1.0f;
    float m_health = 1.0f;
    float m_maxHealth = 1.0f;
    bool m_active = true;
    bool m_boss = false;
    cEnemyModifiers m_modifiers;
};

/** The unit of a units-table entry: null for a kind that no enemy class plays. */
cEnemyBase* createEnemy(const Engine::iXML& description, std::int32_t classIndex);
