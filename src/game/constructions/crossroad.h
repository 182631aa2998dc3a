#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "vector2.h"

class cPath;
class iCollisionObject;

/**
 * A circle where roads cross: ground vehicles coming from one direction may
 * be inside together, a vehicle from another direction waits at the edge
 * until the circle is empty. Ids run 1, 2, 3 ... in the level file's order;
 * a collision object's crossroad id 0 means that none holds it.
 *
 * Only roads with satellite paths take part: the crossroad finds, for each
 * such road that comes near its centre, the samples just outside the circle
 * on either side, and puts roads that enter it at the same place into one
 * direction group.
 */
class cCrossroad {
public:
    /** Where one road passes the circle. */
    struct sEntry {
        cPath* m_path = nullptr;
        /** The sample just outside the circle before it; -1 when the road starts inside. */
        std::int32_t m_first = 0;
        /** The sample just outside the circle after it; the sample count when the road ends inside. */
        std::int32_t m_last = 0;
        std::uint32_t m_group = 0;
    };
    /** Entries by the road's index in the level's list of main paths, so that their order never depends on addresses. */
    using tEntries = std::map<std::int32_t, sEntry>;

    /** The entries of every road of the list (the level's main paths) that passes the circle. */
    cCrossroad(std::int32_t id, float x, float y, float radius, const std::vector<cPath*>& paths);

    /**
     * Whether the object may go on: true for a road this crossroad does not
     * concern, for an object it already holds (which leaves once it no
     * longer overlaps the circle), for one held by another crossroad, and
     * outside the circle. An object overlapping the circle enters it unless
     * objects of another direction are inside; it then waits.
     */
    bool tryPass(iCollisionObject* object);
    /**
     * Whether the two come from different directions of this crossroad and
     * one of them overlaps its circle: such objects must not move as one, or
     * one would wait for the circle to empty while the other stood in it.
     */
    bool separates(const iCollisionObject& a, const iCollisionObject& b) const;
    /** One occupant fewer (never below 0); the object is held by no crossroad. */
    void leave(iCollisionObject* object);
    /** No occupants; the objects' crossroad ids stay as they are. */
    void reset() { m_occupants = 0; }

    std::int32_t getId() const { return m_id; }
    Engine::cVector2 getPosition() const { return Engine::cVector2(m_x, m_y); }
    float getRadius() const { return m_radius; }
    const tEntries& getEntries() const { return m_entries; }
    /** The entry of the road, or null. */
    const sEntry* findEntry(const cPath* path) const;
    std::uint32_t getOccupants() const { return m_occupants; }
    std::uint32_t getCurrentGroup() const { return m_currentGroup; }
    std::uint32_t getGroupCount() const { return m_groupCount; }

    cCrossroad(const cCrossroad&) = delete;
    cCrossroad& operator=(const cCrossroad&) = delete;

private:
    bool overlaps(const iCollisionObject& object) const;
    void addEntry(std::int32_t index, cPath* path);
    std::uint32_t findGroup(const Engine::cVector2& entryPoint);

    tEntries m_entries;
    std::uint32_t m_currentGroup = 0;
    std::uint32_t m_groupCount = 0;
    float m_x;
    float m_y;
    float m_radius;
    std::uint32_t m_occupants = 0;
    std::int32_t m_id;
};
