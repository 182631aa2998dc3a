#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vector2.h"

class cEnemyBase;

/**
 * A coarse grid over where the units stand, so that a search near a point
 * visits the units of the cells around it instead of every unit on the
 * field. It files the units by their positions in the enemy manager's list
 * and keeps the positions of the time it was filed, so the manager files it
 * anew once any unit has moved.
 */
class cUnitGrid {
public:
    /** A gun's reach spans a few cells of this size; a wider field gets wider cells. */
    static constexpr float kCellSize = 96.0f;
    static constexpr int kMaxCellsPerSide = 128;

    /** Files the units by where they stand now. */
    void fill(const std::vector<std::unique_ptr<cEnemyBase>>& units);

    /**
     * Appends the list positions (ascending when asked) of the units filed
     * in the cells that the circle of radius `reach` (widened a little for
     * rounding) around the point meets: every unit standing within `reach`
     * of the point is among them. False, with nothing appended, when the
     * point or the reach is not finite or the cells hold so many of the
     * units that walking the whole list costs no more.
     */
    bool collect(const Engine::cVector2& centre, float reach, bool ascending, std::vector<std::uint32_t>& out) const;

    /**
     * The unit of the cells that the circle meets (as collect) that passes
     * the test and ranks first: the fewest samples left, taken as unsigned as
     * the target search takes them (so none that has the largest unsigned
     * count), the earliest in the list among equals. kNone when none passes;
     * false, with no test made, when the point or the reach is not finite.
     */
    template <class tPasses>
    bool findFirstRanked(const Engine::cVector2& centre, float reach, tPasses&& passes, std::uint32_t& found) const;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    /** Where the unit at that list position stood when the grid was filed. */
    const Engine::cVector2& getPosition(std::uint32_t index) const { return m_positions[index]; }
    /** Its own radius then (written only as the unit is loaded, before it is on the field). */
    float getRadius(std::uint32_t index) const { return m_radii[index]; }
    /**
     * Its remaining distance then: the target searches rank by it, and
     * reading it here spares them a visit to every unit that cannot win.
     */
    std::int32_t getRemainingDistance(std::uint32_t index) const { return m_remaining[index]; }
    /** The largest and the smallest own radius among the units filed (0 for none). */
    float getLargestRadius() const { return m_largestRadius; }
    float getSmallestRadius() const { return m_smallestRadius; }

private:
    /** The cells of one row of the grid that a circle meets: [begin, end) of the cell numbers. */
    struct sRowSpan {
        std::size_t begin, end;
    };

    int cellX(double x) const;
    int cellY(double y) const;
    /** The cells, row by row, that the circle meets (widened a little for the searches' rounding). */
    bool rowSpans(const Engine::cVector2& centre, float reach, sRowSpan* spans, int& rows) const;
    /** Puts each cell's units in the target search's order, once per filing, when a search first needs it. */
    void rank() const;

    double m_left = 0.0;
    double m_top = 0.0;
    double m_cell = kCellSize;
    double m_inverseCell = 1.0 / kCellSize;
    int m_columns = 0;
    int m_rows = 0;
    float m_largestRadius = 0.0f;
    float m_smallestRadius = 0.0f;
    std::vector<Engine::cVector2> m_positions;
    std::vector<float> m_radii;
    std::vector<std::int32_t> m_remaining;
    /** Where each cell's entries begin in m_entries; one more than the cells. */
    std::vector<std::uint32_t> m_cellStart;
    /**
     * List positions, cell by cell, each cell in the target search's order
     * (unsigned remaining distance, then list position) once m_ranked; only
     * the ranked search cares for the order within a cell.
     */
    mutable std::vector<std::uint32_t> m_entries;
    mutable bool m_ranked = false;
    /** The cell of each unit, or -1 off the grid (filing and ranking). */
    std::vector<std::int32_t> m_cellOf;
    std::vector<std::uint32_t> m_next;
    /** Ranking only: the units in the search's order, and the passes' other buffer. */
    mutable std::vector<std::uint32_t> m_order;
    mutable std::vector<std::uint32_t> m_passed;
};

template <class tPasses>
bool cUnitGrid::findFirstRanked(const Engine::cVector2& centre, float reach, tPasses&& passes, std::uint32_t& found) const
{
    found = kNone;
    sRowSpan spans[kMaxCellsPerSide];
    int rows = 0;
    if (!rowSpans(centre, reach, spans, rows))
        return false;
    if (!m_ranked)
        rank();
    // None ranks behind the largest count: the search starts from it and wants fewer.
    std::uint32_t bestRemaining = 0xFFFFFFFFu;
    for (int i = 0; i < rows; ++i)
        for (std::size_t cell = spans[i].begin; cell < spans[i].end; ++cell)
            for (std::uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                const std::uint32_t index = m_entries[k];
                const auto remaining = static_cast<std::uint32_t>(m_remaining[index]);
                // The rest of the cell ranks behind this one.
                if (!(remaining < bestRemaining || (found != kNone && remaining == bestRemaining && index < found)))
                    break;
                if (passes(index)) {
                    found = index;
                    bestRemaining = remaining;
                    break;
                }
            }
    return true;
}

