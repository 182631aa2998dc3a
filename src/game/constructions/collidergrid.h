#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/constructions/gridplace.h"
#include "game/units/collisionobject.h"
#include "vector2.h"

class cPushGroup;

/**
 * The registered collision objects filed by where they stand, in square
 * cells, so that a question about a point visits the objects of the cells
 * around it instead of every object: the grid answers with candidates, a
 * superset of those within reach, and the caller measures each as before.
 * Besides every object, the cells keep the back members of the push groups
 * apart, for the collision step, which looks for those alone.
 *
 * An object that tells its moves (a cGridPlace) is filed once and refiled as
 * it moves; its place and radius are read from the grid. Any other object,
 * and one whose place or radius is not finite, is kept apart and offered to
 * every question with its place and radius read afresh. Each object keeps the
 * order in which it was registered, for the callers to rank candidates as a
 * walk of the registry would.
 */
class cColliderGrid {
public:
    static constexpr float kCellSize = 64.0f;
    /** The cells cover this square; an object beyond it is filed in the nearest edge cell. */
    static constexpr float kLeft = -2048.0f;
    static constexpr int kCellsPerSide = 160;

    /** What a question visits: every object, or the back members of their groups. */
    enum eLayer : int { kEvery = 0, kBacks = 1 };

    struct sEntry {
        iCollisionObject* object = nullptr;
        /** Null for an object that does not tell its moves. */
        cGridPlace* place = nullptr;
        /** The order of registration: a walk of the registry meets the objects in this order. */
        std::uint64_t order = 0;
        Engine::cVector2 position;
        float radius = 0.0f;
        /** Its push group, as the manager last named it, and whether it is that group's back member. */
        cPushGroup* group = nullptr;
        bool back = false;
        /** The cell, or kApart. */
        std::int32_t cell = 0;
        /** Neighbours in each layer's list of the cell (or of those apart), kNone at the ends. */
        std::uint32_t previous[2] = {0, 0};
        std::uint32_t next[2] = {0, 0};
    };

    cColliderGrid();
    /** Lets every place go. */
    ~cColliderGrid();

    /** Files the object, registered as the order-th; place null: it does not tell its moves. False when it is filed already. */
    bool add(iCollisionObject* object, cGridPlace* place, std::uint64_t order);
    void remove(const iCollisionObject* object);
    /** Forgets every object and lets their places go. */
    void clear();
    bool contains(const iCollisionObject* object) const { return m_index.count(object) != 0; }
    std::size_t size() const { return m_index.size(); }
    /** Names a filed object's group, and whether it is the group's back member; nothing for another object. */
    void setGroup(const iCollisionObject* object, cPushGroup* group, bool back);

    /**
     * The largest |reach + radius| over the filed radii: a question with that
     * reach added to each object's own radius needs the cells within it.
     * Infinite when nothing bounds it.
     */
    float spanOf(float reach) const;

    /**
     * Calls visit (const sEntry&) for every object of the layer filed within
     * `span` of the point (widened a little for the callers' float rounding)
     * and for every one kept apart, the latter with its place and radius read
     * afresh, in no particular order. False, with nothing visited, when the
     * point or span is not finite or the cells are many beside the objects:
     * the caller walks the registry then.
     */
    template <class tVisit>
    bool visitNear(eLayer layer, float x, float y, float span, tVisit&& visit) const;

private:
    friend class cGridPlace;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::int32_t kApart = -1;

    /** The cell of a place, or kApart for one that is not finite; radius too. */
    static std::int32_t cellOf(const Engine::cVector2& position, float radius);
    static int cellIndex(double offset);
    std::uint32_t& head(int layer, std::int32_t cell);
    /** Into (out of) the cell's lists: the layer of every object, and the backs' while it is a back member. */
    void link(std::uint32_t entry, std::int32_t cell);
    void unlink(std::uint32_t entry);
    void linkIn(int layer, std::uint32_t entry);
    void unlinkFrom(int layer, std::uint32_t entry);
    void refile(std::uint32_t entry, const Engine::cVector2& position, float radius);
    void release(std::uint32_t entry);
    /** The radius extremes take in a radius filed in a cell. */
    void widen(float radius);
    bool cellRange(float x, float y, float span, int& x0, int& x1, int& y0, int& y1) const;

    std::vector<sEntry> m_entries;
    std::vector<std::uint32_t> m_free;
    std::unordered_map<const iCollisionObject*, std::uint32_t> m_index;
    /** Per layer, the first entry of each cell, kNone when empty. */
    std::vector<std::uint32_t> m_cells[2];
    std::uint32_t m_apart[2] = {kNone, kNone};
    /** Over every radius filed since the last clear: they only widen. */
    float m_largestRadius = 0.0f;
    float m_smallestRadius = 0.0f;
    bool m_anyRadius = false;
};

template <class tVisit>
bool cColliderGrid::visitNear(eLayer layer, float x, float y, float span, tVisit&& visit) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!cellRange(x, y, span, x0, x1, y0, y1))
        return false;
    const std::vector<std::uint32_t>& cells = m_cells[layer];
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column)
            for (std::uint32_t i = cells[static_cast<std::size_t>(row * kCellsPerSide + column)]; i != kNone;
                 i = m_entries[i].next[layer])
                visit(m_entries[i]);
    for (std::uint32_t i = m_apart[layer]; i != kNone; i = m_entries[i].next[layer]) {
        if (m_entries[i].place != nullptr) {
            visit(m_entries[i]);
            continue;
        }
        sEntry fresh = m_entries[i];
        fresh.position = fresh.object->getPosition();
        fresh.radius = fresh.object->getSelfRadius();
        visit(static_cast<const sEntry&>(fresh));
    }
    return true;
}
