#pragma once

#include <cstdint>
#include <vector>

class cPanZoom;
class cWaveEntry;
class cWorld;

/**
 * The wave entry markers: the coming wave's unit kinds at the entry points
 * of their paths, whose icons go as the entries finish spawning. An entry
 * that has sent its last unit is reported here; a report that finds no icon
 * to remove yet waits among the pending reports.
 */
class cWaveMarkers {
public:
    /** A spawned-out entry whose icon was not found yet. */
    struct sPendingReport {
        std::int32_t m_pathId = 0;
        std::int32_t m_unitId = 0;
        float m_startTime = 0.0f;
    };

    cWaveMarkers(cWorld* world, cPanZoom* camera);
    virtual ~cWaveMarkers();

    /** Readies the markers of the world's current wave. */
    void prepareWave() {}
    void update(float dt) { (void)dt; }
    void render() {}

    /** An entry of the path has spawned its last unit (its loaded start time given). */
    void onEntrySpawned(std::int32_t pathId, const cWaveEntry& entry, float startTime);

    const std::vector<sPendingReport>& getPendingReports() const { return m_pendingReports; }

    cWaveMarkers(const cWaveMarkers&) = delete;
    cWaveMarkers& operator=(const cWaveMarkers&) = delete;

private:
    [[maybe_unused]] cWorld* m_world;
    [[maybe_unused]] cPanZoom* m_camera;
    std::vector<sPendingReport> m_pendingReports;
};
