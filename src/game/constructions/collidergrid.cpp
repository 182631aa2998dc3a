#include "game/constructions/collidergrid.h"

#include <algorithm>
#include <cmath>

#include "safeguards.h"

cGridPlace::~cGridPlace()
{
    // Its object goes while still registered: the grid must not keep it.
    if (m_grid != nullptr)
        m_grid->release(m_entry);
}

void cGridPlace::refile(const Engine::cVector2& position, float radius)
{
    m_grid->refile(m_entry, position, radius);
}

cColliderGrid::cColliderGrid()
{
    for (std::vector<std::uint32_t>& cells : m_cells)
        cells.assign(static_cast<std::size_t>(kCellsPerSide) * kCellsPerSide, kNone);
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
    const int column = cellIndex((double(position.x) - kLeft) / kCellSize);
    const int row = cellIndex((double(position.y) - kLeft) / kCellSize);
    return row * kCellsPerSide + column;
}

bool cColliderGrid::add(iCollisionObject* object, cGridPlace* place, std::uint64_t order)
{
    if (object == nullptr || m_index.count(object) != 0)
        return false;
    std::uint32_t index = 0;
    if (m_free.empty()) {
        index = static_cast<std::uint32_t>(m_entries.size());
        m_entries.emplace_back();
    } else {
        index = m_free.back();
        m_free.pop_back();
    }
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
    unlink(index);
    sEntry& entry = m_entries[index];
    if (entry.place != nullptr)
        entry.place->m_grid = nullptr;
    m_index.erase(entry.object);
    entry.object = nullptr;
    entry.place = nullptr;
    m_free.push_back(index);
}

void cColliderGrid::clear()
{
    for (const auto& [object, index] : m_index) {
        if (cGridPlace* place = m_entries[index].place)
            place->m_grid = nullptr;
    }
    m_index.clear();
    m_entries.clear();
    m_free.clear();
    for (int layer = 0; layer < 2; ++layer) {
        std::fill(m_cells[layer].begin(), m_cells[layer].end(), kNone);
        m_apart[layer] = kNone;
    }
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
    if (entry.back == back)
        return;
    entry.back = back;
    if (back)
        linkIn(kBacks, it->second);
    else
        unlinkFrom(kBacks, it->second);
}

std::uint32_t& cColliderGrid::head(int layer, std::int32_t cell)
{
    return cell == kApart ? m_apart[layer] : m_cells[layer][static_cast<std::size_t>(cell)];
}

void cColliderGrid::linkIn(int layer, std::uint32_t index)
{
    sEntry& entry = m_entries[index];
    std::uint32_t& first = head(layer, entry.cell);
    entry.previous[layer] = kNone;
    entry.next[layer] = first;
    if (first != kNone)
        m_entries[first].previous[layer] = index;
    first = index;
}

void cColliderGrid::unlinkFrom(int layer, std::uint32_t index)
{
    const sEntry& entry = m_entries[index];
    if (entry.previous[layer] != kNone)
        m_entries[entry.previous[layer]].next[layer] = entry.next[layer];
    else
        head(layer, entry.cell) = entry.next[layer];
    if (entry.next[layer] != kNone)
        m_entries[entry.next[layer]].previous[layer] = entry.previous[layer];
}

void cColliderGrid::link(std::uint32_t index, std::int32_t cell)
{
    m_entries[index].cell = cell;
    linkIn(kEvery, index);
    if (m_entries[index].back)
        linkIn(kBacks, index);
    if (cell != kApart)
        widen(m_entries[index].radius);
}

void cColliderGrid::unlink(std::uint32_t index)
{
    unlinkFrom(kEvery, index);
    if (m_entries[index].back)
        unlinkFrom(kBacks, index);
}

void cColliderGrid::widen(float radius)
{
    m_largestRadius = m_anyRadius ? std::max(m_largestRadius, radius) : radius;
    m_smallestRadius = m_anyRadius ? std::min(m_smallestRadius, radius) : radius;
    m_anyRadius = true;
}

void cColliderGrid::refile(std::uint32_t index, const Engine::cVector2& position, float radius)
{
    sEntry& entry = m_entries[index];
    entry.position = position;
    entry.radius = radius;
    const std::int32_t cell = cellOf(position, radius);
    if (cell != entry.cell) {
        unlink(index);
        link(index, cell);
    } else if (cell != kApart) {
        widen(radius);
    }
}

float cColliderGrid::spanOf(float reach) const
{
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
    return cells <= 16 || cells <= 4 * m_index.size();
}
