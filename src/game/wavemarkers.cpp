/*
 * Animates the icons that announce each wave's unit kinds. prepareWave starts a cycle from the
 * world's per-path entry groups: a preview row with one icon per kind slides in, then per path a
 * copy of each group's icon flies to a border point found for that path, and entry-point markers
 * take over and drop icons as the wave reports finished entries. update spends an initial delay,
 * then counts down the appearing and assignment times that move the cycle from row to flights to
 * markers, and retries spawn reports that arrived before a marker of their path existed. Three
 * tweeners move the icons.
 */
#include "game/wavemarkers.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "filemanager.h"
#include "game/entrypointmarker.h"
#include "game/markerborder.h"
#include "game/markertweens.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/world.h"
#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The window's width, as the engine's graphics report it. */
float windowWidth()
{
    const gfxGraphicsSource* graphics = gfxGetGraphicsSource();
    // Falls back to the global screen width without a graphics source.
    return static_cast<float>(graphics != nullptr ? graphics->getWidth() : g_screenWidth);
}

} // namespace

cWaveMarkers::cWaveMarkers(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // Without the index no document is requested, so the destructor releases nothing.
    if (resources == nullptr || files == nullptr || !files->isIndexed(kFileName))
        return;
    const Engine::iXML* document = resources->getXML(kFileName);
    // Set even when getXML returns null, so the destructor releases the request either way.
    m_holdsDocument = true;
    if (document != nullptr)
        load(*document);
}

cWaveMarkers::~cWaveMarkers()
{
    // The tweeners do not own their records; the icons they move go below.
    discardTweens(m_firstRowTweener);
    discardTweens(m_flightTweener);
    discardTweens(m_rowTweener);
    // Released only when the constructor requested the document.
    if (m_holdsDocument)
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(kFileName);
}

void cWaveMarkers::load(const Engine::iXML& document)
{
    // Preview icons slide right by half the window from the spot they are laid out at.
    m_slide = Engine::cVector2(windowWidth() * 0.5f, 0.0f);
    m_worldNode = getCurrentWorldInfo(&document);
    // Without a node for the current world every timing and spacing keeps its default.
    if (m_worldNode == nullptr)
        return;
    const Engine::iXML& node = *m_worldNode;
    gfxReadFloat(node, L"delay_time", m_delay);
    gfxReadFloat(node, L"appearing_time", m_appearingTime);
    gfxReadFloat(node, L"assignment_time", m_assignmentTime);
    gfxReadVector(node, L"markers_delta", m_rowSpacing);
    gfxReadVector(node, L"flying_markers_delta", m_flightSpacing);
    m_borders.fromString(gfxAttribute(node, L"borders"));
    std::int32_t limit = 0;
    if (gfxReadInt(node, L"max_displayed_count", limit))
        m_displayLimit = static_cast<unsigned>(limit);
    // Children are keyed by their position, which buildPreviewRow and flyGroup take as the unit
    // kind: the first child describes kind 0.
    for (std::size_t i = 0; i < node.getChildCount(); ++i) {
        Engine::iXML* child = nullptr;
        if (node.getChildAt(i, child) && child != nullptr)
            m_kindNodes[static_cast<unsigned>(i)] = child;
    }
}

// ---------------------------------------------------------------- preview rows

void cWaveMarkers::prepareWave()
{
    if (m_world == nullptr)
        return;
    m_pathGroups.clear();
    m_world->collectWavePathGroups(m_pathGroups);
    // The first call only builds the row and leaves the flights to update's countdown; each later
    // call flies the row already shown, built as the next wave's, at once and builds a new one.
    if (m_prepared) {
        runFlightStep();
        buildNextPreviewRow();
        return;
    }
    buildFirstPreviewRow();
    m_prepared = true;
}

void cWaveMarkers::buildFirstPreviewRow()
{
    buildPreviewRow(&cWorld::isKindInCurrentWave, m_firstRowTweener);
    // When this runs out, update starts the flights.
    m_previewCountdown = m_appearingTime;
}

void cWaveMarkers::buildNextPreviewRow()
{
    releasePreviewRow();
    buildPreviewRow(&cWorld::isKindInNextWave, m_rowTweener);
}

void cWaveMarkers::buildPreviewRow(bool (cWorld::*hasKind)(std::int32_t) const, tween::Tweener& tweener)
{
    if (m_world == nullptr)
        return;
    for (std::int32_t kind = 0; kind < kUnitKinds; ++kind) {
        const auto node = m_kindNodes.find(static_cast<unsigned>(kind));
        // A kind joins the row only when the wave has it and the document gave a node for it.
        if ((m_world->*hasKind)(kind) && node != m_kindNodes.end())
            m_previewRow.push_back(std::make_shared<cTypeMarker>(*node->second));
    }
    // With three icons and spacing.x 40, half is 40, so the icons sit at -40, 0 and +40 from their
    // node's position, shifted by spacing.y.
    const float half = (static_cast<float>(m_previewRow.size()) - 1.0f) * m_rowSpacing.x * 0.5f;
    for (std::size_t i = 0; i < m_previewRow.size(); ++i) {
        cTypeMarker* icon = m_previewRow[i].get();
        const Engine::cVector2 from(icon->getPosition().x + static_cast<float>(i) * m_rowSpacing.x - half,
                                    icon->getPosition().y + m_rowSpacing.y);
        icon->setPosition(from);
        // Each icon eases out over the appearing time from its laid-out spot by m_slide.
        auto* slide = new TweenPosition(icon, from, from + m_slide, m_appearingTime, 5, tween::kEaseOut, 0.0f, true);
        slide->startOn(tweener);
    }
}

void cWaveMarkers::releasePreviewRow()
{
    for (const std::shared_ptr<cTypeMarker>& icon : m_previewRow) {
        // Both row tweeners drop this icon's tweens before the icon goes, so no tween is left
        // moving it.
        discardTweensOf(m_firstRowTweener, icon.get());
        discardTweensOf(m_rowTweener, icon.get());
    }
    m_previewRow.clear();
}

// ---------------------------------------------------------------- flights

void cWaveMarkers::runFlightStep()
{
    // Groups go in ascending path id, the map's order.
    for (const auto& [pathId, items] : m_pathGroups) {
        tIcons flights;
        const bool complete = flyGroup(pathId, items, flights);
        // A group's icons are kept even when it stops partway.
        m_flights.push_back(std::move(flights));
        // An icon without its preview icon ends every flight of the wave: it gets no entry-point markers.
        if (!complete)
            return;
    }
    // The assignment countdown starts only when every group flew completely.
    m_entryCountdown = m_assignmentTime;
}

bool cWaveMarkers::flyGroup(std::int32_t pathId, const std::vector<cWaveGroupItem>& items, tIcons& flights)
{
    // Only this many icons fly; the count also centres their targets.
    const std::size_t count = std::min<std::size_t>(items.size(), m_displayLimit);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int32_t kind = items[i].m_unitKind;
        // An unknown kind, a kind beyond the nodes read or no world stops this group, and
        // runFlightStep then ends the whole step.
        if (kind < 0 || static_cast<std::size_t>(kind) >= m_kindNodes.size() || m_world == nullptr)
            return false;
        std::size_t slot = 0;
        // The slot is the number of lower kinds in the current wave: with kinds 0 and 3 present,
        // kind 3 takes slot 1.
        for (std::int32_t below = 0; below < kind; ++below)
            slot += m_world->isKindInCurrentWave(below) ? 1 : 0;
        if (slot >= m_previewRow.size())
            return false;
        auto icon = std::make_shared<cTypeMarker>(*m_kindNodes.at(static_cast<unsigned>(kind)));
        icon->setPosition(m_previewRow[slot]->getPosition());
        Engine::cVector2 target = getFlightTarget(pathId, i, count);
        if (m_camera != nullptr)
            m_camera->worldToScreen(target);
        auto* flight = new TweenPosition(icon.get(), icon->getPosition(), target, m_assignmentTime, 5, tween::kEaseInOut, 0.0f, true);
        flight->startOn(m_flightTweener);
        flights.push_back(std::move(icon));
        // Stops once m_displayLimit icons have flown, matching count.
        if (i + 1 == m_displayLimit)
            break;
    }
    return true;
}

Engine::cVector2 cWaveMarkers::getFlightTarget(std::int32_t pathId, std::size_t index, std::size_t count) const
{
    sMarkerBorderPoint border;
    // Without a border point the target is the origin.
    if (m_world == nullptr || m_camera == nullptr || !findMarkerBorderPoint(*m_world, *m_camera, pathId, m_borders, border))
        return {};
    const bool horizontal = border.isHorizontal();
    const float spacing = horizontal ? m_flightSpacing.x : m_flightSpacing.y;
    // Centred on the border point: three icons with spacing 30 get offsets -30, 0 and +30.
    const float along = static_cast<float>(index) * spacing - (static_cast<float>(count) - 1.0f) * spacing * 0.5f;
    // A horizontal border spreads the icons along x, any other along y.
    return horizontal ? Engine::cVector2(border.point.x + along, border.point.y)
                      : Engine::cVector2(border.point.x, border.point.y + along);
}

// ---------------------------------------------------------------- entry points

void cWaveMarkers::runEntryPointStep()
{
    // Flights end here: their tweens go before the icons are cleared.
    discardTweens(m_flightTweener);
    m_flights.clear();
    for (const auto& [pathId, items] : m_pathGroups) {
        auto marker = std::make_shared<cEntryPointMarkerExt>(items, m_kindNodes, pathId, m_world, m_camera, m_borders, m_displayLimit,
                                                             m_worldNode);
        // Each path's marker is built from the same group items the flights used and placed at
        // once.
        marker->placePointer();
        m_entryPointMarkers.push_back(std::move(marker));
    }
}

bool cWaveMarkers::offerReport(const sPendingReport& report)
{
    bool offered = false;
    bool removed = false;
    for (const std::shared_ptr<cEntryPointMarkerExt>& marker : m_entryPointMarkers) {
        if (marker->getPathId() != report.m_pathId)
            continue;
        offered = true;
        // removed holds the result of the last marker of that path that was offered the report.
        removed = marker->removeIcon(report.m_unitId, report.m_startTime);
    }
    return offered && removed;
}

void cWaveMarkers::onEntrySpawned(std::int32_t pathId, const cWaveEntry& entry, float startTime)
{
    const sPendingReport report{pathId, entry.m_unitId, startTime};
    // A report no marker takes yet, such as one arriving before runEntryPointStep built the
    // markers, waits for retryPendingReports.
    if (!offerReport(report))
        m_pendingReports.push_back(report);
}

void cWaveMarkers::retryPendingReports()
{
    for (const std::shared_ptr<cEntryPointMarkerExt>& marker : m_entryPointMarkers)
        std::erase_if(m_pendingReports, [&](const sPendingReport& report) {
            // A report leaves the queue only once a marker of its path removes the icon; the rest
            // stay queued.
            return report.m_pathId == marker->getPathId() && marker->removeIcon(report.m_unitId, report.m_startTime);
        });
}

// ---------------------------------------------------------------- frame

void cWaveMarkers::update(float dt)
{
    // Markers keep animating during the initial delay.
    for (const std::shared_ptr<cEntryPointMarkerExt>& marker : m_entryPointMarkers)
        marker->update(dt);
    // The initial delay holds back every tween and countdown until it is spent.
    if (m_delay > 0.0f) {
        m_delay -= dt;
        return;
    }
    m_firstRowTweener.step(dt);
    m_flightTweener.step(dt);
    m_rowTweener.step(dt);
    if (m_previewCountdown > 0.0f) {
        m_previewCountdown -= dt;
        if (m_previewCountdown <= 0.0f) {
            // The row's time is up: its icons fly and the next row is built, and the assignment
            // countdown waits until the next frame.
            runFlightStep();
            buildNextPreviewRow();
            return;
        }
    }
    if (m_entryCountdown > 0.0f) {
        m_entryCountdown -= dt;
        if (m_entryCountdown <= 0.0f)
            runEntryPointStep();
    }
    // Pending reports are retried only while the assignment countdown is not running.
    if (m_entryCountdown <= 0.0f)
        retryPendingReports();
}

void cWaveMarkers::render()
{
    // Markers show only at the camera's smallest zoom.
    if (m_camera == nullptr || m_camera->getZoom() != m_camera->getSmallestZoom())
        return;
    for (const std::shared_ptr<cTypeMarker>& icon : m_previewRow)
        icon->drawAt(icon->getPosition());
    for (const tIcons& path : m_flights)
        for (const std::shared_ptr<cTypeMarker>& icon : path)
            icon->drawAt(icon->getPosition());
    for (const std::shared_ptr<cEntryPointMarkerExt>& marker : m_entryPointMarkers)
        marker->render();
}
