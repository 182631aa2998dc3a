/*
 * A crossroad is a circle over the level's paths: each path that has satellites and reaches it
 * gets an entry with the indices just outside its inside stretch and a direction group. Paths
 * whose points before the stretch lie within 20 units of each other share a group. tryPass admits
 * objects into the circle only while every occupant comes from one group, counting occupants and
 * stamping the object with the id; leave and a later tryPass outside the circle undo that.
 */
#include "game/constructions/crossroad.h"

#include "game/units/collisionobject.h"
#include "game/units/path.h"

#include "safeguards.h"

using Engine::cVector2;

namespace {

/** Roads that enter within this distance of each other come from one direction. */
constexpr float kSameEntrySquared = 400.0f;

float squaredDistance(const cVector2& a, float x, float y)
{
    const float dx = a.x - x;
    const float dy = a.y - y;
    return dx * dx + dy * dy;
}

} // namespace

cCrossroad::cCrossroad(std::int32_t id, float x, float y, float radius, const std::vector<cPath*>& paths)
    : m_x(x), m_y(y), m_radius(radius), m_id(id)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] != nullptr)
            addEntry(static_cast<std::int32_t>(i), paths[i]);
    }
}

void cCrossroad::addEntry(std::int32_t index, cPath* path)
{
    // A road without alternatives is no part of a crossroad: its vehicles never wait.
    if (path->getSatellites().empty())
        return;
    const float r2 = m_radius * m_radius;
    const unsigned nearest = path->findNearestPoint(m_x, m_y);
    cVector2 sample;
    // The path's nearest point must lie within the radius; exactly on it still counts.
    if (!path->getPoint(nearest, sample) || squaredDistance(sample, m_x, m_y) > r2)
        return;
    const auto count = static_cast<std::int32_t>(path->getPointCount());
    auto inside = [&](std::int32_t i) { return path->getPoint(static_cast<unsigned>(i), sample) && squaredDistance(sample, m_x, m_y) < r2; };
    auto last = static_cast<std::int32_t>(nearest);
    // Both scans step over points strictly inside: with nearest 5 and points 3 to 7 inside, last
    // ends at 8 and first at 2, or at count and -1 when the stretch reaches a path end.
    while (last < count && inside(last))
        ++last;
    auto first = static_cast<std::int32_t>(nearest);
    while (first >= 0 && inside(first))
        --first;
    cVector2 entryPoint;
    // The entry point is the point before the stretch, or point 0 when the stretch starts the
    // path.
    path->getPoint(first >= 0 ? static_cast<unsigned>(first) : 0u, entryPoint);
    // A repeated index keeps its first entry.
    if (m_entries.contains(index))
        return;
    sEntry entry;
    entry.m_path = path;
    entry.m_first = first;
    entry.m_last = last;
    entry.m_group = findGroup(entryPoint);
    m_entries.emplace(index, entry);
}

std::uint32_t cCrossroad::findGroup(const cVector2& entryPoint)
{
    // The first entry in index order whose own point before its stretch lies within 20 units gives
    // its group; otherwise groups are numbered 0, 1, 2 in order of creation.
    for (const auto& [index, entry] : m_entries) {
        cVector2 other;
        if (entry.m_first >= 0)
            entry.m_path->getPoint(static_cast<unsigned>(entry.m_first), other);
        if (squaredDistance(other, entryPoint.x, entryPoint.y) < kSameEntrySquared)
            return entry.m_group;
    }
    return m_groupCount++;
}

const cCrossroad::sEntry* cCrossroad::findEntry(const cPath* path) const
{
    if (path == nullptr)
        return nullptr;
    // The first entry, in index order, on the same path; a null path has none.
    for (const auto& [index, entry] : m_entries) {
        if (entry.m_path == path)
            return &entry;
    }
    return nullptr;
}

bool cCrossroad::overlaps(const iCollisionObject& object) const
{
    const cVector2 at = object.getPosition();
    const float reach = object.getSelfRadius() + m_radius;
    return reach * reach > squaredDistance(at, m_x, m_y);
}

bool cCrossroad::separates(const iCollisionObject& a, const iCollisionObject& b) const
{
    const sEntry* first = findEntry(a.getPath());
    const sEntry* second = findEntry(b.getPath());
    // Both paths need entries in different groups, and at least one of the two must be inside the
    // circle.
    return first != nullptr && second != nullptr && first->m_group != second->m_group && (overlaps(a) || overlaps(b));
}

bool cCrossroad::tryPass(iCollisionObject* object)
{
    const sEntry* entry = findEntry(object->getPath());
    if (entry == nullptr)
        return true;
    const bool inside = overlaps(*object);
    const std::int32_t held = object->getCrossroadId();
    // An occupant stays while inside and leaves once it is out, passing either way.
    if (held == m_id) {
        if (!inside)
            leave(object);
        return true;
    }
    if (held != 0 || !inside)
        return true;
    // e.g. two occupants from group 0 refuse an object from group 1 until both have left.
    if (m_occupants > 0 && m_currentGroup != entry->m_group)
        return false;
    ++m_occupants;
    m_currentGroup = entry->m_group;
    object->setCrossroadId(m_id);
    return true;
}

void cCrossroad::leave(iCollisionObject* object)
{
    // The count never drops below zero; the id is cleared either way.
    if (m_occupants > 0)
        --m_occupants;
    object->setCrossroadId(0);
}
