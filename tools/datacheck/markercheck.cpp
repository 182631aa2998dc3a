/*
 * Checks the wave entry marker file against the worlds and their loaded missions. The constructor
 * loads the marker document, one list of HUD hint bubbles per entry of kPlayedScreens, and the
 * camera zooms from "game/game.xml". checkWorld checks one world's entry by itself. checkMission
 * finds the entry for the world's selected number, tests each path start against both border
 * insets, then calls checkMarkersSeen once per played screen size. m_hintBubbles is filled only
 * when m_document is loaded, so findWorld returning null keeps checkMarkersSeen from indexing an
 * empty bubble list.
 */
#include "markercheck.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "filemanager.h"
#include "game/entrypointmarker.h"
#include "game/markerborder.h"
#include "game/missionmanager.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "game/typemarker.h"
#include "game/units/path.h"
#include "game/wave.h"
#include "game/wavemarkers.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "textconv.h"

namespace DataCheck {

namespace {

constexpr const char* kFile = cWaveMarkers::kFileName;
// The one screen size used for the border-point test; the problem text in checkMission repeats
// these numbers.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

/** The box of a picture drawn at the point, turned by the angle about its hotspot. */
gfxRect turnedArea(const gfxSprite& image, const Engine::cVector2& at, float angle)
{
    // The corners are measured from the hotspot, so the rotation turns the picture about its
    // hotspot rather than its top-left corner.
    const float w = static_cast<float>(image.getScaledWidth()), h = static_cast<float>(image.getScaledHeight());
    const float hx = static_cast<float>(image.getHotspot().x), hy = static_cast<float>(image.getHotspot().y);
    const float c = std::cos(angle), s = std::sin(angle);
    // The extremes start at the anchor point itself, so the box also covers the anchor when the
    // hotspot lies outside the picture.
    float x0 = at.x, y0 = at.y, x1 = at.x, y1 = at.y;
    // The four corners relative to the hotspot. Example at angle 0: a 20 x 10 picture with hotspot
    // (10, 5) drawn at (100, 100) has corners from (-10, -5) to (10, 5), which gives the box {90,
    // 95, 20, 10}.
    for (const auto& [dx, dy] : {std::pair{-hx, -hy}, std::pair{w - hx, -hy}, std::pair{-hx, h - hy}, std::pair{w - hx, h - hy}}) {
        // A standard 2D rotation of each corner by the angle, then moved to the anchor point.
        const float x = at.x + dx * c - dy * s, y = at.y + dx * s + dy * c;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0, false};
}

} // namespace

cWaveMarkerCheck::cWaveMarkerCheck(std::vector<std::string>& problems) : m_problems(problems)
{
    // With no file manager, m_document stays null, so every later check returns at once.
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    if (files == nullptr)
        return;
    if (!files->isIndexed(kFile)) {
        m_problems.push_back(std::string(kFile) + ": missing: no world shows its wave entry markers");
        return;
    }
    m_document = std::make_unique<Engine::cXML>(kFile);
    // The lists are pushed in kPlayedScreens order, so checkMarkersSeen can use a screen's index
    // in kPlayedScreens to pick its bubbles.
    for (const sScreen& size : kPlayedScreens)
        m_hintBubbles.push_back(hudHintBubbles(*files, size.width, size.height));
    // Without this file, both zooms keep their default of 1.
    if (!files->isIndexed("game/game.xml"))
        return;
    // The camera's zooms, as the game object reads them.
    const Engine::cXML game("game/game.xml");
    Engine::iXML* zoom = nullptr;
    if (game.getChild("zoom", zoom) && zoom != nullptr) {
        parseFloat(m_largestZoom, zoom->getAttribute(L"zoom_in_factor"));
        parseFloat(m_initialZoom, zoom->getAttribute(L"zoom_initial"));
    }
}

// Scans the "worlds" children in order and returns the first whose "world_number" reads and
// matches. A duplicated number is served by its first entry only, and an entry whose number cannot
// be read never matches.
const Engine::iXML* cWaveMarkerCheck::findWorld(int worldNumber) const
{
    Engine::iXML* worlds = nullptr;
    if (!m_document || !m_document->getChild("worlds", worlds) || worlds == nullptr)
        return nullptr;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; worlds->getChildAt(i, entry); ++i) {
        std::int32_t number = -1;
        if (entry != nullptr && gfxReadInt(*entry, L"world_number", number) && number == worldNumber)
            return entry;
    }
    return nullptr;
}

void cWaveMarkerCheck::checkIcon(const Engine::iXML& icon, const std::string& where)
{
    Engine::cVector2 big, small;
    gfxReadVector(icon, L"big_size", big);
    gfxReadVector(icon, L"small_size", small);
    // The negated form also rejects NaN sizes, which would pass a plain "<= 0" test.
    if (!(big.x > 0.0f && big.y > 0.0f && small.x > 0.0f && small.y > 0.0f))
        m_problems.push_back(where + "\"big_size\" and \"small_size\" need both sides above 0");
    else if (big == small)
        m_problems.push_back(where + "\"small_size\" equals \"big_size\": the icon would never shrink");
}

void cWaveMarkerCheck::checkWorld(int worldNumber)
{
    if (!m_document)
        return;
    // Every message for this world starts with this prefix.
    const std::string where = std::string(kFile) + ": world " + std::to_string(worldNumber) + ": ";
    const Engine::iXML* node = findWorld(worldNumber);
    if (node == nullptr) {
        m_problems.push_back(where + "no entry: its missions show no wave entry markers");
        return;
    }
    std::int32_t limit = 0;
    gfxReadInt(*node, L"max_displayed_count", limit);
    // The limit starts at 0, so unless a value of 1 or more is read it is reported.
    if (limit < 1)
        m_problems.push_back(where + "\"max_displayed_count\" must be at least 1");
    // Children in name order: the kinds 0 to 3, then the arrow.
    Engine::iXML* child = nullptr;
    std::string name;
    // Icons are found by position, not by name. The first kUnitKinds children must be icons, and
    // reaching "pointer" early means an icon is missing. The first failure ends the check, so
    // later kinds go unreported.
    for (size_t kind = 0; kind < static_cast<size_t>(cWaveMarkers::kUnitKinds); ++kind) {
        if (!node->getChildAt(kind, child, &name) || child == nullptr || name == "pointer") {
            m_problems.push_back(where + "no icon of unit kind " + std::to_string(kind) + " before \"pointer\"");
            return;
        }
        checkIcon(*child, where + name + ": ");
    }
    // The child right after the icons must be named "pointer".
    if (!node->getChildAt(static_cast<size_t>(cWaveMarkers::kUnitKinds), child, &name) || name != "pointer")
        m_problems.push_back(where + "the fifth child must be \"pointer\", the entry arrow");
}

void cWaveMarkerCheck::checkMission(cWorld& world, const std::string& where)
{
    const Engine::iXML* node = findWorld(world.getWorldNumberSelected());
    if (node == nullptr)
        return;
    cArray<float, 4> borders, pointerBorders;
    borders.fromString(gfxAttribute(*node, L"borders"));
    pointerBorders.fromString(gfxAttribute(*node, L"pointer_borders"));
    const cScreenSize screen(kScreenWidth, kScreenHeight);
    // The camera is reset to the view a mission starts with, so offset and zoom match what the
    // player first sees.
    cPanZoom camera(&world, m_largestZoom, m_initialZoom);
    camera.reset();
    for (const cPath* path : world.getPaths()) {
        Engine::cVector2 start;
        // Parameter 0 is the path's start. Null paths and paths with no point are skipped.
        if (path == nullptr || !path->getPointAt(0.0f, start))
            continue;
        // The start is tested against both insets, "borders" for the icons and "pointer_borders"
        // for the arrow.
        for (const auto& [insets, name] : {std::pair{&borders, "borders"}, std::pair{&pointerBorders, "pointer_borders"}}) {
            sMarkerBorderPoint point;
            // A point the computation had to correct is reported the same way as a failed one.
            if (!computeMarkerBorderPoint(start, camera.getZoom(), camera.getOffset(), static_cast<float>(kScreenWidth),
                                          static_cast<float>(kScreenHeight), *insets, point)
                || point.corrected)
                m_problems.push_back(where + "path " + std::to_string(path->getId()) + " starts inside the markers' \"" + name
                                     + "\" field on a 1024 x 768 screen: its entry markers have no place");
        }
    }
    // Each played size is checked with "borders" only, and i selects the matching bubble list.
    for (std::size_t i = 0; i < std::size(kPlayedScreens); ++i)
        checkMarkersSeen(world, *node, borders, kPlayedScreens[i].width, kPlayedScreens[i].height, i, where);
}

// Every wave's entry markers, placed by the game's own markers, stand whole
// on the window and no hint of the HUD covers them.
void cWaveMarkerCheck::checkMarkersSeen(cWorld& world, const Engine::iXML& node, const cArray<float, 4>& borders, int width,
                                        int height, std::size_t screenIndex, const std::string& where)
{
    const cMissionManager* missions = world.getMissionManager();
    if (missions == nullptr)
        return;
    // Icon nodes are taken by position, as checkWorld expects. The loop stops at the first missing
    // child, so later kinds stay absent from the map.
    cWaveMarkers::tKindNodes kinds;
    Engine::iXML* child = nullptr;
    std::string name;
    for (unsigned kind = 0; kind < static_cast<unsigned>(cWaveMarkers::kUnitKinds) && node.getChildAt(kind, child, &name); ++kind)
        kinds[kind] = child;
    std::int32_t limit = 0;
    gfxReadInt(node, L"max_displayed_count", limit);
    const cScreenSize screen(width, height);
    cPanZoom camera(&world, m_largestZoom, m_initialZoom);
    camera.reset();
    const std::string on = " on a " + std::to_string(width) + " x " + std::to_string(height) + " window";
    // A path shared by many waves would repeat the same line, so each distinct message is reported
    // once.
    std::set<std::string> reported;
    const auto report = [&](const std::string& line) {
        if (reported.insert(line).second)
            m_problems.push_back(line);
    };
    Engine::cVector2 rowSpacing;
    gfxReadVector(node, L"markers_delta", rowSpacing);
    for (std::size_t waveIndex = 0; waveIndex < missions->getWaves().size(); ++waveIndex) {
        const cWave& wave = *missions->getWaves()[waveIndex];
        // The row of the wave's kinds at the top, slid in by half the window.
        std::vector<const Engine::iXML*> row;
        for (const auto& [kind, icon] : kinds)
            if (wave.hasKind(static_cast<std::int32_t>(kind)))
                row.push_back(icon);
        // Centers the row on the window. Example: 3 kinds with spacing x 40 give half = 40. On a
        // window 1024 wide the icons are offset by 472, 512 and 552 from their own x, and each is
        // also moved down by the spacing's y.
        const float half = (static_cast<float>(row.size()) - 1.0f) * rowSpacing.x * 0.5f;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const cTypeMarker icon(*row[i]);
            const Engine::cVector2 at(icon.getPosition().x + static_cast<float>(i) * rowSpacing.x - half + static_cast<float>(width) * 0.5f,
                                      icon.getPosition().y + rowSpacing.y);
            // The preview row is tested only against the bubbles, not the window edges.
            for (const sScreenArea& bubble : m_hintBubbles[screenIndex])
                if (overlaps(turnedArea(icon, at, 0.0f), bubble.box))
                    report(where + "wave " + std::to_string(waveIndex + 1) + ": its preview row lies under the bubble of common/tooltip.xml " +
                           bubble.name + on);
        }
        tWavePathGroups groups;
        wave.collectPathGroups(groups);
        for (const auto& [pathId, items] : groups) {
            // One marker per path group. The limit is clamped to at least 1, so a bad
            // "max_displayed_count" (already reported by checkWorld) still places icons.
            cEntryPointMarkerExt marker(items, kinds, pathId, &world, &camera, borders, static_cast<unsigned>(std::max(limit, 1)), &node);
            // The arrow is placed before the icon and arrow positions are read. Those positions
            // are world coordinates, converted to screen coordinates below.
            marker.placePointer();
            std::vector<sScreenArea> parts;
            for (const auto& icon : marker.getIcons()) {
                Engine::cVector2 at = icon->getPosition();
                camera.worldToScreen(at);
                parts.push_back({"entry marker", turnedArea(*icon, at, 0.0f)});
            }
            if (const gfxSprite* arrow = marker.getArrow()) {
                Engine::cVector2 at = arrow->getPosition();
                camera.worldToScreen(at);
                // Only the arrow's box is turned by its angle. Icons use angle 0.
                parts.push_back({"entry arrow", turnedArea(*arrow, at, marker.getArrowAngle())});
            }
            const std::string path = where + "path " + std::to_string(pathId) + ": its ";
            for (const sScreenArea& part : parts) {
                if (!insideScreen(part.box, width, height))
                    report(path + part.name + " is cut by the window's edge" + on);
                for (const sScreenArea& bubble : m_hintBubbles[screenIndex])
                    if (overlaps(part.box, bubble.box))
                        report(path + part.name + " lies under the bubble of " + std::string("common/tooltip.xml") + " " + bubble.name + on);
            }
        }
    }
}

} // namespace DataCheck
