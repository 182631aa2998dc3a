#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "app/array.h"
#include "game/wave.h"
#include "gui/tweener.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cEntryPointMarkerExt;
class cPanZoom;
class cTypeMarker;
class cWorld;

/**
 * The wave entry markers: before and during every wave, which unit kinds
 * come and where they enter the field. A preview row of kind icons slides
 * onto the screen; at a wave's start a copy of the matching preview icon
 * flies from the row to the border point of every entry of the wave's paths
 * (up to a display limit per path); when the flight ends each path gets an
 * entry-point marker. They only inform: they take no input.
 *
 * The game object creates the owner at a mission load (and at a wave start
 * after a screen-size change deleted it), prepares it at every wave start,
 * updates it while playing and draws it, only at the camera's smallest zoom.
 * The wave reports here every entry that has spawned its last unit; a report
 * that finds no icon to remove yet waits among the pending reports.
 *
 * Layout and art come from "game/main_wave_marker.xml": the entry of the
 * current world, its attributes and its children (in name order the icons
 * of unit kinds 0, 1, ... and the arrow "pointer").
 */
class cWaveMarkers {
public:
    static constexpr const char* kFileName = "game/main_wave_marker.xml";
    /** The unit kinds the preview considers: trooper, tank, aircraft, motorcycle. */
    static constexpr std::int32_t kUnitKinds = 4;

    /** A spawned-out entry whose icon was not found yet. */
    struct sPendingReport {
        std::int32_t m_pathId = 0;
        std::int32_t m_unitId = 0;
        float m_startTime = 0.0f;
    };
    using tKindNodes = std::map<unsigned, const Engine::iXML*>;
    using tIcons = std::vector<std::shared_ptr<cTypeMarker>>;

    /** Reads the marker file; without its entry for the current world the owner never shows anything. */
    cWaveMarkers(cWorld* world, cPanZoom* camera);
    /** Discards every tween still running, then the icons and markers. */
    ~cWaveMarkers();

    /** Finds the current world's entry in the document and reads it. */
    void load(const Engine::iXML& document);
    /** At every wave start, once the wave is the world's current one. */
    void prepareWave();
    /** Every frame while playing, with the play step. */
    void update(float dt);
    /** Every frame; draws only at the camera's smallest zoom. */
    void render();
    /** An entry of the path has spawned its last unit (its loaded start time given). */
    void onEntrySpawned(std::int32_t pathId, const cWaveEntry& entry, float startTime);
    /** Where the flight of item i of a path with count icons ends, in level coordinates; (0, 0) without a border point. */
    Engine::cVector2 getFlightTarget(std::int32_t pathId, std::size_t index, std::size_t count) const;

    const std::vector<sPendingReport>& getPendingReports() const { return m_pendingReports; }
    const tIcons& getPreviewRow() const { return m_previewRow; }
    const std::vector<tIcons>& getFlights() const { return m_flights; }
    const std::vector<std::shared_ptr<cEntryPointMarkerExt>>& getEntryPointMarkers() const { return m_entryPointMarkers; }
    const tKindNodes& getKindNodes() const { return m_kindNodes; }
    const Engine::iXML* getWorldNode() const { return m_worldNode; }
    float getDelay() const { return m_delay; }
    float getPreviewCountdown() const { return m_previewCountdown; }
    float getEntryCountdown() const { return m_entryCountdown; }
    unsigned getDisplayLimit() const { return m_displayLimit; }
    bool isPrepared() const { return m_prepared; }

    cWaveMarkers(const cWaveMarkers&) = delete;
    cWaveMarkers& operator=(const cWaveMarkers&) = delete;

private:
    void buildFirstPreviewRow();
    void buildNextPreviewRow();
    /** The row of the kinds the test names, laid out and sliding in on the tweener. */
    void buildPreviewRow(bool (cWorld::*hasKind)(std::int32_t) const, tween::Tweener& tweener);
    /** Drops the preview icons with the tweens still moving them. */
    void releasePreviewRow();
    void runFlightStep();
    /** One path's flights; false when an item has no preview icon to start from, which ends the whole step. */
    bool flyGroup(std::int32_t pathId, const std::vector<cWaveGroupItem>& items, tIcons& flights);
    void runEntryPointStep();
    /** Offers the report to the path's markers; true when the last one offered removed an icon. */
    bool offerReport(const sPendingReport& report);
    void retryPendingReports();

    float m_delay = 0.0f;
    float m_appearingTime = 0.0f;
    float m_assignmentTime = 0.0f;
    float m_previewCountdown = 0.0f;
    float m_entryCountdown = 0.0f;
    tKindNodes m_kindNodes;
    tIcons m_previewRow;
    tween::Tweener m_firstRowTweener;
    tween::Tweener m_flightTweener;
    tween::Tweener m_rowTweener;
    Engine::cVector2 m_slide;
    Engine::cVector2 m_rowSpacing;
    cWorld* m_world;
    cPanZoom* m_camera;
    cArray<float, 4> m_borders;
    tWavePathGroups m_pathGroups;
    std::vector<tIcons> m_flights;
    Engine::cVector2 m_flightSpacing;
    unsigned m_displayLimit = 0;
    bool m_prepared = false;
    std::vector<std::shared_ptr<cEntryPointMarkerExt>> m_entryPointMarkers;
    const Engine::iXML* m_worldNode = nullptr;
    std::vector<sPendingReport> m_pendingReports;
    /** The marker file, held for the nodes above while the owner lives. */
    bool m_holdsDocument = false;
};
