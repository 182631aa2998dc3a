#include "game/wavemarkers.h"

#include "game/wave.h"

#include "safeguards.h"

cWaveMarkers::cWaveMarkers(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera) {}

cWaveMarkers::~cWaveMarkers() = default;

// No entry-point marker holds an icon to take off yet: every report waits.
void cWaveMarkers::onEntrySpawned(std::int32_t pathId, const cWaveEntry& entry, float startTime)
{
    m_pendingReports.push_back({pathId, entry.m_unitId, startTime});
}
