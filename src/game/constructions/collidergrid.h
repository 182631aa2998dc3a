#pragma once

#include <cassert>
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
 *
 * Besides every object, the cells keep the back members of the push groups
 * apart, for the collision step, which looks for those alone; they are
 * gathered by spot (the objects standing at one place), so that a question
 * passes over a whole stack of objects on one spot at once, as a stack of
 * vehicles held at one place would otherwise cost each of them a visit to
 * every other.
 *
 * An object that tells its moves (a cGridPlace) is filed once and refiled as
 * it moves; its place and radius are read from the grid. Any other object,
 * and one whose place or radius is not finite, is kept apart and offered to
 * every question with its place and radius read afresh. Each object keeps the
 * order in which it was registered, for the callers to rank candidates as a
 * walk of the registry would; a cell lists its objects in that order, so
 * that a question after the first object within reach stops in each cell at
 * the first it finds.
 */
class cColliderGrid {
public:
    static constexpr float kCellSize = 32.0f;
    /** The cells cover this square; an object beyond it is filed in the nearest edge cell. */
    static constexpr float kLeft = -1024.0f;
    static constexpr int kCellsPerSide = 128;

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
        /** Neighbours in the list of every object of the cell (or of those apart), kNone at the ends. */
        std::uint32_t previous = 0;
        std::uint32_t next = 0;
        /** A back member's spot (kNone while apart) and its neighbours there (or among the backs apart). */
        std::uint32_t spot = 0;
        std::uint32_t previousBack = 0;
        std::uint32_t nextBack = 0;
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
     * Calls visit (const sEntry&) for every object filed within `span` of the
     * point (widened a little for the callers' float rounding) and for every
     * one kept apart, the latter with its place and radius read afresh, in no
     * particular order. False, with nothing visited, when the point or span
     * is not finite or the cells are many beside the objects: the caller
     * walks the registry then.
     */
    template <class tVisit>
    bool visitNear(float x, float y, float span, tVisit&& visit) const;

    /**
     * The same for the back members alone, passing over every spot whose
     * place `may` (const Engine::cVector2&) rules out.
     */
    template <class tMay, class tVisit>
    bool visitBacksNear(float x, float y, float span, tMay&& may, tVisit&& visit) const;

    /**
     * The earliest registered of the objects visitNear would visit that
     * `within` (const sEntry&) accepts, in `first` (null when none). False,
     * as visitNear, when the grid does not answer.
     */
    template <class tWithin>
    bool findFirstNear(float x, float y, float span, tWithin&& within, iCollisionObject*& first) const;

private:
    friend class cGridPlace;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::int32_t kApart = -1;

    /** The objects that stand at one place of a cell, back members all. */
    struct sSpot {
        Engine::cVector2 position;
        std::int32_t cell = 0;
        std::uint32_t first = kNone;
        std::uint32_t previous = kNone;
        std::uint32_t next = kNone;
    };

    /** The cell of a place, or kApart for one that is not finite; radius too. */
    static std::int32_t cellOf(const Engine::cVector2& position, float radius);
    static int cellIndex(double offset);
    /** Into (out of) the cell's list of every object, and the backs' while it is a back member. */
    void link(std::uint32_t entry, std::int32_t cell);
    void unlink(std::uint32_t entry);
    void linkBack(std::uint32_t entry);
    /** The spot of the cell at the place, or kNone. */
    std::uint32_t spotAt(std::int32_t cell, const Engine::cVector2& position) const;
    void unlinkBack(std::uint32_t entry);
    void refile(std::uint32_t entry, const Engine::cVector2& position, float radius);
    void release(std::uint32_t entry);
    /** The radius extremes take in a radius filed in a cell. */
    void widen(float radius);
    bool cellRange(float x, float y, float span, int& x0, int& x1, int& y0, int& y1) const;
    /** An apart object as a question sees it: its place and radius read afresh unless it tells its moves. */
    sEntry fresh(std::uint32_t entry) const;
    /**
     * Whether the copies of an object that tells its moves are, to the bit,
     * what it answers now: a move it failed to tell would part the grid's
     * answers from the walks' (debug builds check every visit).
     */
    static bool agrees(const sEntry& entry);

    std::vector<sEntry> m_entries;
    std::vector<std::uint32_t> m_free;
    std::unordered_map<const iCollisionObject*, std::uint32_t> m_index;
    /** The first entry of each cell, kNone when empty. */
    std::vector<std::uint32_t> m_cells;
    std::uint32_t m_apart = kNone;
    /** The first spot of each cell, kNone when none. */
    std::vector<std::uint32_t> m_backCells;
    std::uint32_t m_backsApart = kNone;
    std::vector<sSpot> m_spots;
    std::vector<std::uint32_t> m_freeSpots;
    /** Over every radius filed since the last clear: they only widen. */
    float m_largestRadius = 0.0f;
    float m_smallestRadius = 0.0f;
    bool m_anyRadius = false;
};

template <class tVisit>
bool cColliderGrid::visitNear(float x, float y, float span, tVisit&& visit) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!cellRange(x, y, span, x0, x1, y0, y1))
        return false;
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column)
            for (std::uint32_t i = m_cells[static_cast<std::size_t>(row * kCellsPerSide + column)]; i != kNone;
                 i = m_entries[i].next) {
                assert(agrees(m_entries[i]));
                visit(m_entries[i]);
            }
    for (std::uint32_t i = m_apart; i != kNone; i = m_entries[i].next)
        visit(static_cast<const sEntry&>(fresh(i)));
    return true;
}

template <class tWithin>
bool cColliderGrid::findFirstNear(float x, float y, float span, tWithin&& within, iCollisionObject*& first) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!cellRange(x, y, span, x0, x1, y0, y1))
        return false;
    first = nullptr;
    std::uint64_t firstOrder = 0;
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column)
            for (std::uint32_t i = m_cells[static_cast<std::size_t>(row * kCellsPerSide + column)]; i != kNone;
                 i = m_entries[i].next) {
                const sEntry& entry = m_entries[i];
                // The rest of the cell was registered later.
                if (first != nullptr && entry.order >= firstOrder)
                    break;
                assert(agrees(entry));
                if (within(entry)) {
                    first = entry.object;
                    firstOrder = entry.order;
                    break;
                }
            }
    for (std::uint32_t i = m_apart; i != kNone; i = m_entries[i].next) {
        const sEntry entry = fresh(i);
        if ((first == nullptr || entry.order < firstOrder) && within(entry)) {
            first = entry.object;
            firstOrder = entry.order;
        }
    }
    return true;
}

template <class tMay, class tVisit>
bool cColliderGrid::visitBacksNear(float x, float y, float span, tMay&& may, tVisit&& visit) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!cellRange(x, y, span, x0, x1, y0, y1))
        return false;
    for (int row = y0; row <= y1; ++row)
        for (int column = x0; column <= x1; ++column)
            for (std::uint32_t s = m_backCells[static_cast<std::size_t>(row * kCellsPerSide + column)]; s != kNone;
                 s = m_spots[s].next) {
                if (!may(m_spots[s].position))
                    continue;
                for (std::uint32_t i = m_spots[s].first; i != kNone; i = m_entries[i].nextBack) {
                    assert(agrees(m_entries[i]));
                    visit(m_entries[i]);
                }
            }
    for (std::uint32_t i = m_backsApart; i != kNone; i = m_entries[i].nextBack) {
        const sEntry entry = fresh(i);
        if (may(entry.position))
            visit(entry);
    }
    return true;
}
