/*
 * Files collision objects in a 128 by 128 grid of 32-unit cells so that queries visit nearby
 * candidates only. Entries live in a pooled vector and are addressed by index, with freed slots
 * reused. Each cell has a doubly linked list sorted by registration order, and back members of
 * push groups are also chained by exact position into spots in a parallel per-cell list. Objects
 * without a cGridPlace, or with a non-finite place or radius, sit on an unsorted apart list.
 * cGridPlace pushes moves through refile, and its destructor releases the entry.
 */
#include "game/constructions/collidergrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "safeguards.h"

namespace {

// A slot of a pool: one given back earlier, else a new one at the end.
template <class tItem>
std::uint32_t takeSlot(std::vector<tItem>& pool, std::vector<std::uint32_t>& freeSlots)
{
    // Freed slots are reused last-in first-out. A new slot is default-constructed, so callers must
    // overwrite it.
    if (freeSlots.empty()) {
        pool.emplace_back();
        return static_cast<std::uint32_t>(pool.size() - 1);
    }
    const std::uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

} // namespace

// Releasing while still filed keeps a dangling object out of the index.
cGridPlace::~cGridPlace()
{
    // Its object goes while still registered: the grid must not keep it.
    if (m_grid != nullptr)
        m_grid->release(m_entry);
}

void cGridPlace::refile(const Engine::cVector2& position, float radius)
{
    // Valid only while the place is filed, because m_grid is used unchecked.
    m_grid->refile(m_entry, position, radius);
}

cColliderGrid::cColliderGrid()
    : m_cells(static_cast<std::size_t>(kCellsPerSide) * kCellsPerSide, kNone),
      m_backCells(static_cast<std::size_t>(kCellsPerSide) * kCellsPerSide, kNone)
{
}

cColliderGrid::~cColliderGrid()
{
    clear();
}

int cColliderGrid::cellIndex(double offset)
{
    // Clamped before the conversion: a place far off the cells must not overflow an int.
    if (!(offset >= 0.0))
        return 0;
    if (offset >= double(kCellsPerSide))
        return kCellsPerSide - 1;
    return static_cast<int>(offset);
}

std::int32_t cColliderGrid::cellOf(const Engine::cVector2& position, float radius)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(radius))
        return kApart;
    // The same kLeft serves both axes, so the grid covers a square.
    const int column = cellIndex((double(position.x) - kLeft) / kCellSize);
    const int row = cellIndex((double(position.y) - kLeft) / kCellSize);
    return row * kCellsPerSide + column;
}

bool cColliderGrid::add(iCollisionObject* object, cGridPlace* place, std::uint64_t order)
{
    // Null or already-filed objects are refused, and nothing changes.
    if (object == nullptr || m_index.count(object) != 0)
        return false;
    const std::uint32_t index = takeSlot(m_entries, m_free);
    m_index.emplace(object, index);
    sEntry& entry = m_entries[index];
    entry = sEntry{};
    entry.object = object;
    entry.order = order;
    // A place already filed in another manager's grid tells that one only.
    if (place != nullptr && place->m_grid == nullptr) {
        entry.place = place;
        place->m_grid = this;
        place->m_entry = index;
    }
    entry.position = object->getPosition();
    entry.radius = object->getSelfRadius();
    // Position and radius are stored before link, because link widens by the radius and linkBack
    // files by the position.
    link(index, entry.place != nullptr ? cellOf(entry.position, entry.radius) : kApart);
    return true;
}

void cColliderGrid::remove(const iCollisionObject* object)
{
    const auto it = m_index.find(object);
    if (it != m_index.end())
        release(it->second);
}

void cColliderGrid::release(std::uint32_t index)
{
    // Unlinking comes first, while the cell, spot and neighbour fields are still valid.
    unlink(index);
    sEntry& entry = m_entries[index];
    if (entry.place != nullptr)
        entry.place->m_grid = nullptr;
    m_index.erase(entry.object);
    entry.object = nullptr;
    entry.place = nullptr;
    // The entry stays in m_entries, cleared, until takeSlot hands it out again.
    m_free.push_back(index);
}

void cColliderGrid::clear()
{
    for (const auto& [object, index] : m_index) {
        // Places are detached before the entries are discarded, so their destructors do not call
        // release on a cleared grid.
        if (cGridPlace* place = m_entries[index].place)
            place->m_grid = nullptr;
    }
    m_index.clear();
    m_entries.clear();
    m_free.clear();
    std::fill(m_cells.begin(), m_cells.end(), kNone);
    std::fill(m_backCells.begin(), m_backCells.end(), kNone);
    m_apart = kNone;
    m_backsApart = kNone;
    m_spots.clear();
    m_freeSpots.clear();
    m_largestRadius = 0.0f;
    m_smallestRadius = 0.0f;
    m_anyRadius = false;
}

void cColliderGrid::setGroup(const iCollisionObject* object, cPushGroup* group, bool back)
{
    const auto it = m_index.find(object);
    if (it == m_index.end())
        return;
    sEntry& entry = m_entries[it->second];
    entry.group = group;
    // The group is always updated; the back lists change only when the flag flips.
    if (entry.back == back)
        return;
    if (back) {
        entry.back = true;
        linkBack(it->second);
    } else {
        unlinkBack(it->second);
        entry.back = false;
    }
}

void cColliderGrid::link(std::uint32_t index, std::int32_t cell)
{
    sEntry& entry = m_entries[index];
    entry.cell = cell;
    // Apart objects skip the sort and go to the front, because queries visit the whole apart list
    // anyway.
    std::uint32_t& first = cell == kApart ? m_apart : m_cells[static_cast<std::size_t>(cell)];
    // A cell lists its objects in their order of registration.
    std::uint32_t previous = kNone;
    std::uint32_t next = first;
    if (cell != kApart)
        while (next != kNone && m_entries[next].order < entry.order) {
            previous = next;
            next = m_entries[next].next;
        }
    entry.previous = previous;
    entry.next = next;
    if (previous != kNone)
        m_entries[previous].next = index;
    else
        first = index;
    if (next != kNone)
        m_entries[next].previous = index;
    // Only filed radii widen the extremes that spanOf relies on.
    if (cell != kApart)
        widen(entry.radius);
    if (entry.back)
        linkBack(index);
}

void cColliderGrid::unlink(std::uint32_t index)
{
    // The back link is read before the main unlink, because unlinkBack needs the spot field.
    if (m_entries[index].back)
        unlinkBack(index);
    const sEntry& entry = m_entries[index];
    if (entry.previous != kNone)
        m_entries[entry.previous].next = entry.next;
    else if (entry.cell == kApart)
        m_apart = entry.next;
    else
        m_cells[static_cast<std::size_t>(entry.cell)] = entry.next;
    if (entry.next != kNone)
        m_entries[entry.next].previous = entry.previous;
}

void cColliderGrid::linkBack(std::uint32_t index)
{
    sEntry& entry = m_entries[index];
    std::uint32_t* first = &m_backsApart;
    entry.spot = kNone;
    if (entry.cell != kApart) {
        std::uint32_t& spots = m_backCells[static_cast<std::size_t>(entry.cell)];
        std::uint32_t spot = spotAt(entry.cell, entry.position);
        // Spots match positions exactly, so two objects share a spot only when they stand at the
        // very same coordinates. A new spot goes to the front of the cell's spot list.
        if (spot == kNone) {
            spot = takeSlot(m_spots, m_freeSpots);
            m_spots[spot] = sSpot{entry.position, entry.cell, kNone, kNone, spots};
            if (spots != kNone)
                m_spots[spots].previous = spot;
            spots = spot;
        }
        entry.spot = spot;
        first = &m_spots[spot].first;
    }
    entry.previousBack = kNone;
    // Members are pushed to the front of their spot, or of the list of apart backs.
    entry.nextBack = *first;
    if (*first != kNone)
        m_entries[*first].previousBack = index;
    *first = index;
}

void cColliderGrid::unlinkBack(std::uint32_t index)
{
    const sEntry& entry = m_entries[index];
    std::uint32_t& first = entry.spot == kNone ? m_backsApart : m_spots[entry.spot].first;
    if (entry.previousBack != kNone)
        m_entries[entry.previousBack].nextBack = entry.nextBack;
    else
        first = entry.nextBack;
    if (entry.nextBack != kNone)
        m_entries[entry.nextBack].previousBack = entry.previousBack;
    // A spot is freed only when it is emptied, and apart backs have no spot to free.
    if (entry.spot == kNone || first != kNone)
        return;
    // The spot's last object left it.
    const sSpot& spot = m_spots[entry.spot];
    if (spot.previous != kNone)
        m_spots[spot.previous].next = spot.next;
    else
        m_backCells[static_cast<std::size_t>(spot.cell)] = spot.next;
    if (spot.next != kNone)
        m_spots[spot.next].previous = spot.previous;
    m_freeSpots.push_back(entry.spot);
}

void cColliderGrid::widen(float radius)
{
    // The first radius sets both extremes, and later ones only widen them; removals never narrow
    // them.
    m_largestRadius = m_anyRadius ? std::max(m_largestRadius, radius) : radius;
    m_smallestRadius = m_anyRadius ? std::min(m_smallestRadius, radius) : radius;
    m_anyRadius = true;
}

void cColliderGrid::refile(std::uint32_t index, const Engine::cVector2& position, float radius)
{
    sEntry& entry = m_entries[index];
    const std::int32_t cell = cellOf(position, radius);
    // Most moves stay in the cell with the radius the object had.
    if (cell == entry.cell && !entry.back && radius == entry.radius) {
        entry.position = position;
        return;
    }
    // Position and radius are updated between unlink and link, so the new cell's sort, spot lookup
    // and widen all see the new values.
    if (cell != entry.cell) {
        unlink(index);
        entry.position = position;
        entry.radius = radius;
        link(index, cell);
        return;
    }
    // A back member that left its spot joins (or opens) the one of its new
    // place; alone on its spot, with no other at the new place, it takes its
    // spot along.
    const bool moved = !(entry.position == position);
    if (moved && entry.back) {
        // The entry is alone on its spot when it is the first member and has no next member.
        if (entry.spot != kNone && m_spots[entry.spot].first == index && entry.nextBack == kNone &&
            spotAt(cell, position) == kNone)
            m_spots[entry.spot].position = position;
        else {
            unlinkBack(index);
            entry.position = position;
            linkBack(index);
        }
    }
    entry.position = position;
    entry.radius = radius;
    if (cell != kApart)
        widen(radius);
}

std::uint32_t cColliderGrid::spotAt(std::int32_t cell, const Engine::cVector2& position) const
{
    std::uint32_t spot = m_backCells[static_cast<std::size_t>(cell)];
    // The search is linear over the cell's spots, with exact equality of positions.
    while (spot != kNone && !(m_spots[spot].position == position))
        spot = m_spots[spot].next;
    return spot;
}

cColliderGrid::sEntry cColliderGrid::fresh(std::uint32_t index) const
{
    sEntry entry = m_entries[index];
    // An apart object that has a place, one filed with a non-finite value, keeps its stored
    // values.
    if (entry.place == nullptr) {
        entry.position = entry.object->getPosition();
        entry.radius = entry.object->getSelfRadius();
    }
    return entry;
}

bool cColliderGrid::agrees(const sEntry& entry)
{
    if (entry.place == nullptr)
        return true;
    // Bitwise comparison treats -0.0 and 0.0 as different and a NaN as equal to the same NaN.
    const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    const Engine::cVector2 at = entry.object->getPosition();
    return same(at.x, entry.position.x) && same(at.y, entry.position.y) && same(entry.object->getSelfRadius(), entry.radius);
}

float cColliderGrid::spanOf(float reach) const
{
    // With no radius filed since the last clear, no cell holds an object, so 0 is returned.
    if (!m_anyRadius)
        return 0.0f;
    // Sums rounded as the callers round them: the float sum grows with the radius.
    return std::max(std::fabs(reach + m_largestRadius), std::fabs(reach + m_smallestRadius));
}

bool cColliderGrid::cellRange(float x, float y, float span, int& x0, int& x1, int& y0, int& y1) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(span))
        return false;
    // The callers measure in floats: an object just past the span by their rounding still counts.
    const double wide = double(span) * 1.0001 + 1e-3 + 4e-6 * (std::fabs(double(x)) + std::fabs(double(y)) + double(span));
    x0 = cellIndex((double(x) - wide - kLeft) / kCellSize);
    x1 = cellIndex((double(x) + wide - kLeft) / kCellSize);
    y0 = cellIndex((double(y) - wide - kLeft) / kCellSize);
    y1 = cellIndex((double(y) + wide - kLeft) / kCellSize);
    // Visiting a cell costs little beside asking an object where it stands.
    const std::size_t cells = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    // Those 49 cells are accepted only when 13 or more objects are filed; otherwise false tells
    // the caller to walk the registry.
    return cells <= 16 || cells <= 4 * m_index.size();
}
