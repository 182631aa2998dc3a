#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/constructions/collidergrid.h"
#include "game/constructions/construction.h"
#include "game/constructions/crossroad.h"
#include "game/constructions/pushgroup.h"
#include "vector2.h"

namespace Engine {
class cSound;
}
class cHealthBar;
class cTowerBase;
class iCollisionObject;

/**
 * What the engineers put on the roads of a mission (barbed wire, hedgehogs)
 * and what is pushed along them: the registry of collision objects
 * (hedgehogs and ground vehicles, not owned), their push groups, the
 * crossroads of the level, the stop point, where a pushed hedgehog comes to
 * rest, and the looped sound of hedgehogs being pushed. One per mission, a
 * member of the game object.
 *
 * Every registered object is in exactly one push group. Constructions come
 * and go while they are walked (a crushed wire, a hedgehog breaking): they
 * are a node-stable list, and the walk survives removals. Groups merge and
 * split only outside walks of the groups; emptied ones go at the end of the
 * update. Every leading vehicle's collision step walks the groups, so they
 * lie side by side.
 */
class cConstructionsManager {
public:
    using tConstructions = std::list<std::unique_ptr<cEngineeringConstruction>>;
    using tPushGroups = std::vector<std::unique_ptr<cPushGroup>>;

    static constexpr const char* kPushingSound = "unit_hedgehog_putting";

    cConstructionsManager();
    /**
     * Stops the pushing sound, deletes the constructions (telling their
     * engineers, as removeAll does: an engineer mid-throw must not launch a
     * freed construction), the groups and the crossroads.
     */
    ~cConstructionsManager();

    // ---- Frame calls of the game object.
    /** Every construction's update, deleting the destroyed ones; empty groups go; the sound stops once nothing is pushed. */
    void update(float dt);
    /** The constructions whose off-bridge state equals the flag, with the bars of worn hedgehogs. */
    void draw(bool offBridge);
    /** The pushing sound follows the game's pause. */
    void updateSound();
    /** Deletes every construction and group, empties the registry and the crossroads; the crossroads stay. */
    void removeAll();

    // ---- Constructions.
    /** Takes the construction; a hedgehog's collision part joins the registry. Returns it. */
    cEngineeringConstruction* addConstruction(std::unique_ptr<cEngineeringConstruction> construction);
    /** Tells its engineer, takes it out of the registry and deletes it; nothing for a stranger. */
    void removeConstruction(cEngineeringConstruction* construction);
    /** The first construction with a bit of include and none of exclude that the circle touches, or null. */
    cEngineeringConstruction* findConstructionAt(float x, float y, float r, std::uint32_t include,
                                                 std::uint32_t exclude) const;
    const tConstructions& getConstructions() const { return m_constructions; }
    /**
     * The tower is being deleted: its constructions stand on, reporting to
     * nobody, so that a tower later built at the same address takes nothing
     * of theirs.
     */
    void forgetEngineer(const cTowerBase* tower);

    // ---- Collision objects.
    /** Registers the object in a push group of its own. */
    void addCollider(iCollisionObject* object);
    /** Keeps the group; its members are looked up in it from now on. */
    void addPushGroup(std::unique_ptr<cPushGroup> group);
    /** Out of the registry, the crossroad that holds it and its push group, whose members behind it fall apart. */
    void removeObject(iCollisionObject* object);
    /** removeObject: for vehicles that die, reach the base or are cleared. */
    void removeCollider(iCollisionObject* object) { removeObject(object); }
    /**
     * The registered objects, in registry order, other than `excluded`, whose
     * own radius plus r reaches strictly beyond their distance to (x, y);
     * only the first with firstOnly set.
     */
    std::vector<iCollisionObject*> findObjectsNear(float x, float y, float r, const iCollisionObject* excluded,
                                                   bool firstOnly) const;
    const std::vector<iCollisionObject*>& getColliders() const { return m_colliders; }
    const tPushGroups& getPushGroups() const { return m_pushGroups; }
    /** The first group holding the object, or null. */
    cPushGroup* findGroupOf(const iCollisionObject* object) const;

    // ---- Pushing and crossroads (pushing.cpp).
    /** The push step of the object's group. */
    void pushGroupOf(iCollisionObject* object);
    /**
     * The collision step of a moving object heading along (dx, dy): when it
     * leads its group, a vehicle crushes plain wire under it, and the group
     * joins the group whose back it touches ahead, unless the two meet at a
     * crossroad from different directions. True on a merge.
     */
    bool checkCollisions(iCollisionObject* object, float dx, float dy);
    /** The same, heading along the angle (radians): (cos, sin) of it. */
    bool checkCollisions(iCollisionObject* object, float heading);
    /** Every crossroad is asked, in order, even after one has said no; true when none did. */
    bool canPassCrossroads(iCollisionObject* object);
    /** Whether some crossroad has the two come from different directions while one of them overlaps it. */
    bool separatedAtCrossroad(const iCollisionObject& a, const iCollisionObject& b) const;
    /** The crossroad that holds the object lets it go. */
    void leaveCrossroads(iCollisionObject* object);
    /** The member right behind the hedgehog in its group, or null. */
    iCollisionObject* getPusherOf(cEngineeringConstruction* construction) const;
    /** Counts the hedgehogs being pushed; the looped sound starts with the first. */
    void setHedgehogPushed(bool pushed);
    std::uint32_t getPushedCount() const { return m_pushedCount; }
    Engine::cSound* getPushingSound() const { return m_pushingSound; }

    // ---- Crossroads, set by the level loader.
    /** Deletes every crossroad. */
    void deleteCrossroads();
    /** Appends a crossroad with the next id (1, 2, 3 ...) over the level's main paths. */
    void addCrossroad(float x, float y, float radius);
    const std::vector<std::unique_ptr<cCrossroad>>& getCrossroads() const { return m_crossroads; }

    /**
     * Whether the questions about a point (findObjectsNear, the collision
     * step) ask the grid of the registered objects (the default) or walk
     * every object. The choice never changes an answer: tests play one
     * battle both ways.
     */
    static void setNeighbourGrid(bool on) { s_neighbourGrid = on; }

    /** The stop point: (0, 0) until the level loader sets it. */
    const Engine::cVector2& getStopPoint() const { return m_stopPoint; }
    void setStopPoint(const Engine::cVector2& point) { m_stopPoint = point; }

    cConstructionsManager(const cConstructionsManager&) = delete;
    cConstructionsManager& operator=(const cConstructionsManager&) = delete;

private:
    /** Where the constructions' update stands: removals during a construction's update keep it valid. */
    struct sWalk {
        bool active = false;
        tConstructions::iterator current;
        /** The current construction was removed; current then names the one after it. */
        bool currentGone = false;
    };

    /** Unlinks and deletes the construction: its engineer is told, a hedgehog leaves the registry. */
    void discard(tConstructions::iterator it);
    /** checkCollisions for the front member of its group. */
    bool collideFront(cPushGroup& group, iCollisionObject* object, float dx, float dy);
    /**
     * The groups ahead whose back the leading object touches, in list order:
     * those of the registered objects in the grid's cells around it, or of
     * every group when the grid cannot say.
     */
    void findGroupsTouched(const cPushGroup& group, const Engine::cVector2& at, float radius, float dx, float dy,
                           std::vector<cPushGroup*>& out);
    /** Whether the grid answers as a walk of the registry and the groups would. */
    bool gridAnswers() const { return s_neighbourGrid && !m_walkOnly; }
    /** Names the object's group in the map and, when it is filed in the grid, in its own copy. */
    void setGroupOf(const iCollisionObject* object, cPushGroup* group, bool filed);
    /** Empties the map; the objects' copies go stale with the old key. */
    void forgetGroups();
    static std::uint64_t nextGroupKey();
    void tellEngineer(cEngineeringConstruction& construction) const;
    void killPushingSound();

    std::unique_ptr<cHealthBar> m_healthBar;
    Engine::cVector2 m_stopPoint;
    std::vector<std::unique_ptr<cCrossroad>> m_crossroads;
    tPushGroups m_pushGroups;
    tConstructions m_constructions;
    std::vector<iCollisionObject*> m_colliders;
    /**
     * The group of each registered object, for findGroupOf: every collision
     * step asks it, and the groups are many on a crowded field. Groups
     * change members only through this manager, which keeps it.
     */
    std::unordered_map<const iCollisionObject*, cPushGroup*> m_groupOf;
    /**
     * The key that marks the objects' own copies of m_groupOf as this
     * manager's: findGroupOf reads an object's copy, not the map, while it
     * carries the key. Each manager draws its own, and a new one when the
     * map is emptied, which leaves every copy stale at once without touching
     * objects that may have gone.
     */
    std::uint64_t m_groupKey = nextGroupKey();
    /**
     * The registry filed by place, for the questions about a point: a
     * leading object's collision step and findObjectsNear visit the objects
     * near it, not every object, so that a step's cost grows with the
     * objects alone.
     */
    cColliderGrid m_grid;
    /** Registrations and groups kept so far: they number the registry's and the group list's orders. */
    std::uint64_t m_registrations = 0;
    std::uint64_t m_groupsKept = 0;
    /**
     * Set while an object is registered twice or a group holds an object
     * outside the registry or another group's member: the grid, which files
     * each registered object once, would answer otherwise than the walks.
     */
    bool m_walkOnly = false;
    /** The collision step's scratch: the groups it touches. */
    std::vector<cPushGroup*> m_touched;
    static inline bool s_neighbourGrid = true;
    std::uint32_t m_pushedCount = 0;
    Engine::cSound* m_pushingSound = nullptr;
    sWalk m_walk;
};
