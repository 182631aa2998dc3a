#pragma once

#include <memory>
#include <vector>

#include "game/constructions/crossroad.h"
#include "vector2.h"

class iCollisionObject;

/**
 * What the engineers put on the roads of a mission, and what is pushed
 * along them: the registry of collision objects (hedgehogs and ground
 * vehicles, not owned), the crossroads of the level and the stop point,
 * where a pushed hedgehog comes to rest. One per mission, a member of the
 * game object.
 */
class cConstructionsManager {
public:
    cConstructionsManager();
    ~cConstructionsManager();

    // The game's frame calls. Nothing is built on the roads yet: only the
    // registry and the crossroads change.
    void update(float dt);
    /** The constructions off bridges (true) or on them (false). */
    void draw(bool offBridge);
    /** Pauses or resumes the pushing sound with the game. */
    void updateSound();
    /** At a mission's (re)load and end, after the enemies went: the registry emptied, the crossroads kept. */
    void removeAll();

    // Crossroads, set by the level loader.
    /** Deletes every crossroad. */
    void deleteCrossroads();
    /** Appends a crossroad with the next id (1, 2, 3 ...). */
    void addCrossroad(float x, float y, float radius);
    const std::vector<std::unique_ptr<cCrossroad>>& getCrossroads() const { return m_crossroads; }

    /** The stop point: (0, 0) until the level loader sets it. */
    const Engine::cVector2& getStopPoint() const { return m_stopPoint; }
    void setStopPoint(const Engine::cVector2& point) { m_stopPoint = point; }

    // Collision objects.
    void addCollider(iCollisionObject* object);
    /** Removes every entry of the object; nothing when it is not registered. */
    void removeCollider(iCollisionObject* object);
    /**
     * The registered objects, in registry order, other than `excluded`, whose
     * own radius plus r reaches strictly beyond their distance to (x, y);
     * only the first with firstOnly set.
     */
    std::vector<iCollisionObject*> findObjectsNear(float x, float y, float r, const iCollisionObject* excluded,
                                                   bool firstOnly) const;
    const std::vector<iCollisionObject*>& getColliders() const { return m_colliders; }

    cConstructionsManager(const cConstructionsManager&) = delete;
    cConstructionsManager& operator=(const cConstructionsManager&) = delete;

private:
    Engine::cVector2 m_stopPoint;
    std::vector<std::unique_ptr<cCrossroad>> m_crossroads;
    std::vector<iCollisionObject*> m_colliders;
};
