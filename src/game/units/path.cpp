/*
 * Keeps the links between a level path and its satellite routes as per-satellite link counts,
 * picks a random satellite together with the sample where a unit joins it, and records and queries
 * the sample stretches that lie on bridges. A bridge is recorded on the satellites first and then
 * on this path, each checked against its own samples.
 */
#include "game/units/path.h"

#include <algorithm>

#include "mathutil.h"

#include "safeguards.h"

using Engine::cVector2;

namespace {

constexpr float kBridgeReach = 50.0f;

} // namespace

cPath::~cPath()
{
    // Satellites are not owned, so only their link counts drop; each satellite must still be alive
    // when this destructor runs.
    for (cPath* satellite : m_satellites)
        --satellite->m_linkCount;
}

void cPath::addSatellite(cPath* path)
{
    m_satellites.push_back(path);
    // Duplicates are not checked: adding the same path twice lists it twice and counts two links,
    // and each removeSatellite undoes one.
    ++path->m_linkCount;
}

bool cPath::hasSatellite(const cPath* path) const
{
    return std::find(m_satellites.begin(), m_satellites.end(), path) != m_satellites.end();
}

void cPath::removeSatellite(cPath* path)
{
    const auto it = std::find(m_satellites.begin(), m_satellites.end(), path);
    if (it == m_satellites.end())
        return;
    m_satellites.erase(it);
    --path->m_linkCount;
}

cPath* cPath::getRandomSatellite(unsigned i, unsigned& outIndex) const
{
    cVector2 from;
    if (m_satellites.empty() || !getPoint(i, from))
        return nullptr;
    cPath* satellite = m_satellites[static_cast<size_t>(Engine::randomInt(0, static_cast<int32_t>(m_satellites.size())))];
    // The search starts at the satellite's own sample i and follows falling distances, so it finds
    // the nearest sample around that index rather than across the whole satellite.
    outIndex = satellite->findNearestPointFrom(from.x, from.y, i);
    return satellite;
}

void cPath::addBridge(float enterX, float enterY, float exitX, float exitY)
{
    // Each satellite tests the points against its own samples, so a satellite can record the
    // bridge even when this path rejects it.
    for (cPath* satellite : m_satellites)
        satellite->addBridge(enterX, enterY, exitX, exitY);
    const unsigned enter = findNearestPoint(enterX, enterY);
    const unsigned exit = findNearestPoint(exitX, exitY);
    cVector2 enterSample;
    cVector2 exitSample;
    if (!getPoint(enter, enterSample) || !getPoint(exit, exitSample))
        return;
    // For example, if the sample nearest the enter point lies 60 units away, this path records no
    // bridge.
    if ((enterSample - cVector2(enterX, enterY)).length() > kBridgeReach
        || (exitSample - cVector2(exitX, exitY)).length() > kBridgeReach)
        return;
    // Stored low end first, so isOnBridge holds whichever way the enter and exit points run along
    // the path.
    m_bridges.emplace_back(static_cast<int32_t>(std::min(enter, exit)), static_cast<int32_t>(std::max(enter, exit)));
}

bool cPath::isOnBridge(float t) const
{
    return std::any_of(m_bridges.begin(), m_bridges.end(), [t](const tBridge& bridge) {
        return static_cast<float>(bridge.first) <= t && t <= static_cast<float>(bridge.second);
    });
}

bool cPath::isNearBridgeEnd(float t) const
{
    cVector2 position;
    // When t is past the end, getPointAt leaves position as constructed, which is the (0, 0) noted
    // in the header.
    getPointAt(t, position);
    constexpr float reach2 = kBridgeReach * kBridgeReach;
    for (const tBridge& bridge : m_bridges) {
        for (const int32_t end : {bridge.first, bridge.second}) {
            cVector2 sample;
            if (getPoint(static_cast<unsigned>(end), sample) && Engine::square(sample.x - position.x) + Engine::square(sample.y - position.y) < reach2)
                return true;
        }
    }
    return false;
}
