#include "game/units/unitgrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "game/units/enemybase.h"

#include "safeguards.h"

namespace {

bool isFinite(const Engine::cVector2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/** Equal to the bit, not a number included: what the grid copies is what the searches would read. */
[[maybe_unused]] bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

namespace {

// Floor, clamped to -1 .. kMaxCellsPerSide before the conversion (a point far
// off the grid must not overflow an int); without a call to floor.
int cellIndex(double offset)
{
    if (!(offset >= 0.0))
        return -1;
    if (offset >= double(cUnitGrid::kMaxCellsPerSide))
        return cUnitGrid::kMaxCellsPerSide;
    return static_cast<int>(offset);
}

} // namespace

int cUnitGrid::cellX(double x) const
{
    return cellIndex((x - m_left) * m_inverseCell);
}

int cUnitGrid::cellY(double y) const
{
    return cellIndex((y - m_top) * m_inverseCell);
}

void cUnitGrid::fill(const std::vector<std::unique_ptr<cEnemyBase>>& units)
{
    // Floats compare as the doubles they convert to: the bounds are taken in floats.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool any = false;
    m_largestRadius = 0.0f;
    m_smallestRadius = 0.0f;
    m_positions.resize(units.size());
    m_radii.resize(units.size());
    m_remaining.resize(units.size());
    // Far enough ahead for a miss to arrive while the units between are filed.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (i + kAhead < units.size())
            units[i + kAhead]->prefetchPlace();
        const cEnemyBase& unit = *units[i];
        const float radius = unit.getOwnRadius();
        assert(sameBits(radius, unit.getSelfRadius()));
        // A radius that is not a number counts as the smallest: the grid is then not used.
        if (i == 0 || radius > m_largestRadius)
            m_largestRadius = radius;
        if (i == 0 || !(radius >= m_smallestRadius))
            m_smallestRadius = radius;
        const Engine::cVector2& p = unit.getPlace();
        assert(sameBits(p.x, unit.getPosition().x) && sameBits(p.y, unit.getPosition().y));
        m_positions[i] = p;
        m_radii[i] = radius;
        m_remaining[i] = unit.getRemainingDistance();
        if (!isFinite(p))
            continue;
        if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
            continue;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    m_left = left;
    m_top = top;
    m_cell = std::max({double(kCellSize), (double(right) - left) / (kMaxCellsPerSide - 1),
                       (double(bottom) - top) / (kMaxCellsPerSide - 1)});
    m_inverseCell = 1.0 / m_cell;
    m_columns = any ? std::min(cellX(right) + 1, kMaxCellsPerSide) : 0;
    m_rows = any ? std::min(cellY(bottom) + 1, kMaxCellsPerSide) : 0;

    const auto cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0);
    m_cellOf.resize(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Engine::cVector2& p = m_positions[i];
        std::int32_t cell = -1;
        if (any && isFinite(p)) {
            const int x = std::clamp(cellX(p.x), 0, m_columns - 1);
            const int y = std::clamp(cellY(p.y), 0, m_rows - 1);
            cell = y * m_columns + x;
            ++m_cellStart[static_cast<std::size_t>(cell) + 1];
        }
        m_cellOf[i] = cell;
    }
    for (std::size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_entries.resize(m_cellStart[cells]);
    m_next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t i = 0; i < units.size(); ++i)
        if (m_cellOf[i] >= 0)
            m_entries[m_next[static_cast<std::size_t>(m_cellOf[i])]++] = static_cast<std::uint32_t>(i);
    m_ranked = false;
}

void cUnitGrid::rank() const
{
    // The units are put in the search's order all at once, one stable
    // counting pass per byte of the unsigned remaining distance, lowest
    // first, starting from the list order (which breaks the ties); a stable
    // pass by cell then lays out each cell in that order. Sorting each cell
    // apart grew faster than the units as crowds filled the cells.
    const std::size_t units = m_cellOf.size();
    std::vector<std::uint32_t>& order = m_order;
    std::vector<std::uint32_t>& passed = m_passed;
    order.resize(units);
    passed.resize(units);
    for (std::size_t i = 0; i < units; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const auto digit = [&](std::uint32_t index) {
            return static_cast<std::uint32_t>(m_remaining[index]) >> shift & 0xFFu;
        };
        std::uint32_t start[257] = {};
        for (const std::uint32_t index : order)
            ++start[digit(index) + 1];
        // A byte that every unit shares leaves the order as it is.
        if (units == 0 || start[digit(order[0]) + 1] == units)
            continue;
        for (std::size_t d = 0; d < 256; ++d)
            start[d + 1] += start[d];
        for (const std::uint32_t index : order)
            passed[start[digit(index)]++] = index;
        order.swap(passed);
    }
    std::vector<std::uint32_t>& next = m_passed;
    next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (const std::uint32_t index : order)
        if (m_cellOf[index] >= 0)
            m_entries[next[static_cast<std::size_t>(m_cellOf[index])]++] = index;
    m_ranked = true;
}

bool cUnitGrid::rowSpans(const Engine::cVector2& centre, float reach, sRowSpan* spans, int& rows) const
{
    rows = 0;
    if (!isFinite(centre) || !std::isfinite(reach))
        return false;
    if (m_columns == 0)
        return true;
    // The searches measure in floats: a unit just past the reach by rounding still counts.
    const double wide = std::fabs(double(reach)) * 1.0001 + 1e-3 +
                        4e-6 * (std::fabs(double(centre.x)) + std::fabs(double(centre.y)) + std::fabs(double(reach)));
    const int y0 = std::max(cellY(centre.y - wide), 0), y1 = std::min(cellY(centre.y + wide), m_rows - 1);
    for (int y = y0; y <= y1; ++y) {
        // Each row takes only the columns the circle crosses within its band.
        const double bandTop = m_top + y * m_cell, bandBottom = bandTop + m_cell;
        const double dy = std::max({0.0, bandTop - centre.y, centre.y - bandBottom});
        if (dy > wide)
            continue;
        const double half = std::sqrt(wide * wide - dy * dy);
        const int x0 = std::max(cellX(centre.x - half), 0), x1 = std::min(cellX(centre.x + half), m_columns - 1);
        if (x0 > x1)
            continue;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_columns);
        spans[rows++] = {row + static_cast<std::size_t>(x0), row + static_cast<std::size_t>(x1) + 1};
    }
    return true;
}

bool cUnitGrid::collect(const Engine::cVector2& centre, float reach, bool ascending, std::vector<std::uint32_t>& out) const
{
    sRowSpan spans[kMaxCellsPerSide];
    int rows = 0;
    if (!rowSpans(centre, reach, spans, rows))
        return false;
    std::size_t count = 0;
    for (int i = 0; i < rows; ++i)
        count += m_cellStart[spans[i].end] - m_cellStart[spans[i].begin];
    if (8 * count > 7 * m_entries.size())
        return false;
    const std::size_t first = out.size();
    // The cells of one row lie side by side.
    for (int i = 0; i < rows; ++i)
        out.insert(out.end(), m_entries.begin() + m_cellStart[spans[i].begin], m_entries.begin() + m_cellStart[spans[i].end]);
    if (ascending)
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    return true;
}
