#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/units/splinepath.h"

/**
 * A ground route of a level: a spline path with an id, alternative routes
 * (satellites) that start from it, and the stretches of its samples that lie
 * on bridges.
 *
 * A path refers to its satellites and does not own them; the level owns
 * both. Destroying a path only lowers its satellites' link counts, so the
 * owner destroys its main paths before their satellites.
 */
class cPath : public cSplinePath {
public:
    /** A stretch of samples on a bridge: first <= last, both ends included. */
    using tBridge = std::pair<int32_t, int32_t>;

    cPath() = default;
    /** Room for n base points. */
    explicit cPath(unsigned n) : cSplinePath(n) {}
    ~cPath() override;

    cPath(const cPath&) = delete;
    cPath& operator=(const cPath&) = delete;

    /** The level file's "id"; -1 until the loader sets it. */
    int32_t getId() const { return m_id; }
    void setId(int32_t id) { m_id = id; }
    /** How many paths hold this one among their satellites. */
    int32_t getLinkCount() const { return m_linkCount; }

    void addSatellite(cPath* path);
    bool hasSatellite(const cPath* path) const;
    /** Removes the first occurrence; nothing when the path is not listed. */
    void removeSatellite(cPath* path);
    const std::vector<cPath*>& getSatellites() const { return m_satellites; }
    /**
     * A satellite drawn from the shared generator, with outIndex set to its
     * sample nearest to this path's sample i (a local search from i). Null,
     * outIndex untouched, without satellites or when i is past the end.
     */
    cPath* getRandomSatellite(unsigned i, unsigned& outIndex) const;

    /**
     * Records a bridge on every satellite (first) and on this path: the
     * stretch between the samples nearest to the enter and exit points, unless
     * either of those samples is more than 50 units from its point.
     */
    void addBridge(float enterX, float enterY, float exitX, float exitY);
    const std::vector<tBridge>& getBridges() const { return m_bridges; }
    /** Whether t lies on a bridge stretch, both ends included. */
    bool isOnBridge(float t) const;
    /** Whether the position at t ((0, 0) past the end) is closer than 50 units to a bridge's first or last sample. */
    bool isNearBridgeEnd(float t) const;

private:
    int32_t m_id = -1;
    int32_t m_linkCount = 0;
    std::vector<cPath*> m_satellites;
    std::vector<tBridge> m_bridges;
};
