/*
 * Edits the mission's enemy paths: main paths and satellite paths tied to an owner. The
 * constructor builds a menu of five command buttons. Each update reads the pointer, turns a menu
 * click into a pending command, and carries it out on the next press; with no command it picks the
 * base point under the pointer and drags it, resampling the path after every change. load clears
 * everything, then reads "pathes" before "satellite_pathes" from the background so satellites can
 * find their owners by id. save writes both sections back. m_paths owns its paths, and
 * m_selectedPath is either null or one of them.
 */
#include "editor/patheditormode.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "gui/pointer.h"
#include "game/parse.h"
#include "game/units/path.h"
#include "gfx/developermode.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

// Button ids handed to makeEditorButton. The menu's update returns the clicked id, or 0 for no
// click, and update stores it as the pending command.
enum : std::int32_t {
    kAddPath = 1,
    kAddSatellite = 2,
    kDeletePath = 3,
    kAddPoint = 4,
    kDeletePoint = 5,
};

constexpr unsigned kNewPathRoom = 10;

// A path with any link counts as a satellite. The colours differ for: the selected main path, a
// selected satellite, an unselected main path, satellites of the selected path, and all other
// satellites.
std::uint32_t pathColor(const cPath& path, const cPath* selected)
{
    const bool satellite = path.getLinkCount() > 0;
    if (&path == selected)
        return satellite ? 0xFFFA0000u : 0xFF00FF00u;
    if (!satellite)
        return 0xFF9600FFu;
    return selected != nullptr && selected->hasSatellite(&path) ? 0xFFBE0000u : 0xFF140000u;
}

// The base points of a path entry from its children's "point" attributes.
void readBasePoints(const Engine::iXML& entry, cPath& path)
{
    // Every child adds exactly one point, even a null one, which adds (0,0). The base point count
    // therefore always equals the child count.
    Engine::iXML* child = nullptr;
    for (size_t i = 0; entry.getChildAt(i, child); ++i) {
        Engine::cVector2 point{0.0f, 0.0f};
        if (child != nullptr)
            parseVector(point, child->getAttribute(L"point"));
        path.addBasePoint(point);
    }
}

} // namespace

cPathEditorMode::cPathEditorMode() { buildMenu(); }

cPathEditorMode::~cPathEditorMode() { clearPaths(); }

// m_menu is created even when there is no description. In that case it is simply empty, so update
// and draw still have a menu. The x value puts the buttons 240 units from the right edge, and each
// button gets its own offset below the screen height.
void cPathEditorMode::buildMenu()
{
    m_menu = std::make_unique<guiManager>();
    const Engine::iXML* description = editorMenuDescription();
    if (description == nullptr)
        return;
    const float x = static_cast<float>(g_screenWidth) - 240.0f;
    const auto h = static_cast<float>(g_screenHeight);
    m_menu->addObject(makeEditorButton(*description, kAddPath, L"add path", x, h));
    m_menu->addObject(makeEditorButton(*description, kAddPoint, L"add point to path", x, h - 50.0f));
    m_menu->addObject(makeEditorButton(*description, kDeletePath, L"delete selected path", x, h - 220.0f));
    m_menu->addObject(makeEditorButton(*description, kDeletePoint, L"delete point", x, h - 170.0f));
    m_menu->addObject(makeEditorButton(*description, kAddSatellite, L"add alternative path to selected", x, h - 100.0f));
}

std::wstring cPathEditorMode::getStatusText() const
{
    char buffer[100];
    if (m_selectedPath != nullptr)
        std::snprintf(buffer, sizeof buffer, "Path editor. %d is selected", m_selectedPath->getId());
    else
        std::snprintf(buffer, sizeof buffer, "Path editor mode. No selected path");
    return charsToWString(buffer);
}

// The selection is reset as well, because it would otherwise point at deleted paths.
void cPathEditorMode::clearPaths()
{
    // Satellites first: a main path's destructor lowers its satellites' link counts.
    for (cPath* path : m_paths)
        for (cPath* other : m_paths)
            if (other != path)
                other->removeSatellite(path);
    for (cPath* path : m_paths)
        delete path;
    m_paths.clear();
    m_selectedPath = nullptr;
    m_selectedPoint = -1;
}

// A pointer that m_paths does not own is ignored and not deleted. A path with links is first
// removed from every owner's satellite list. The selection is left as it is, so a caller deleting
// the selected path must clear m_selectedPath itself.
void cPathEditorMode::deletePath(cPath* path)
{
    const auto it = std::find(m_paths.begin(), m_paths.end(), path);
    if (it == m_paths.end())
        return;
    if (path->getLinkCount() > 0)
        for (cPath* other : m_paths)
            other->removeSatellite(path);
    m_paths.erase(it);
    delete path;
}

// Returns the smallest non-negative id no path uses. For example, ids {0, 1, 3} give 2.
std::int32_t cPathEditorMode::nextFreePathId() const
{
    std::set<std::int32_t> used;
    for (const cPath* path : m_paths)
        used.insert(path->getId());
    std::int32_t id = 0;
    while (used.count(id) != 0)
        ++id;
    return id;
}

// The pick radius is 10 screen units turned into world units: at zoom 2 it is 5. The selected path
// is searched first, so its points win where paths overlap. A miss clears only the point and keeps
// the path selected. A zoom that is not positive picks nothing.
bool cPathEditorMode::pickPoint(const Engine::cVector2& p)
{
    const float zoom = getZoom();
    if (!(zoom > 0.0f)) {
        m_selectedPoint = -1;
        return false;
    }
    const float radius = 10.0f / zoom;
    const auto within = [&](const Engine::cVector2& point) { return (point - p).length() < radius; };
    if (m_selectedPath != nullptr) {
        const auto& points = m_selectedPath->getBasePoints();
        for (size_t i = 0; i < points.size(); ++i)
            if (within(points[i])) {
                m_selectedPoint = static_cast<std::int32_t>(i);
                return true;
            }
    }
    for (cPath* path : m_paths) {
        const auto& points = path->getBasePoints();
        for (size_t i = 0; i < points.size(); ++i)
            if (within(points[i])) {
                m_selectedPoint = static_cast<std::int32_t>(i);
                m_selectedPath = path;
                return true;
            }
    }
    m_selectedPoint = -1;
    return false;
}

cPath* cPathEditorMode::startPath(const Engine::cVector2& p)
{
    auto* path = new cPath(kNewPathRoom);
    path->setId(nextFreePathId());
    path->addBasePoint(p);
    m_paths.push_back(path);
    m_selectedPath = path;
    return path;
}

// Expects a selected path and a valid selected point, which update checks. If the path had no
// sampled points before the removal, the whole path is deleted instead of resampled. Clearing the
// pending command makes one arming delete only one point.
void cPathEditorMode::deletePointAt()
{
    const bool hadSamples = m_selectedPath->getPointCount() != 0;
    m_selectedPath->removeBasePoint(static_cast<unsigned>(m_selectedPoint));
    if (!hadSamples) {
        deletePath(m_selectedPath);
        m_selectedPath = nullptr;
    } else {
        m_selectedPath->rebuild();
    }
    m_selectedPoint = -1;
    m_pendingCommand = 0;
}

// Order matters here. A release ends a drag. A fresh menu click replaces the armed command. The
// add commands wait for a press and are used up by it even when they do nothing.
void cPathEditorMode::update(float dt)
{
    Engine::cVector2 p;
    const bool down = readPointer(p);
    // Only the first frame of a held pointer counts as a press.
    const bool press = down && isPointerPressedOnce(0);
    if (!down)
        m_selectedPoint = -1;
    if (const std::int32_t id = m_menu ? m_menu->update(dt) : 0; id != 0)
        m_pendingCommand = id;

    if (m_pendingCommand == kAddPath && press) {
        startPath(p);
        m_pendingCommand = 0;
        return;
    }
    if (m_pendingCommand == kAddSatellite && press) {
        // A satellite is made only for a selected path that is not itself a satellite, so
        // satellites never nest. startPath then selects the new satellite.
        if (cPath* owner = m_selectedPath; owner != nullptr && owner->getLinkCount() == 0) {
            cPath* satellite = startPath(p);
            owner->addSatellite(satellite);
        }
        m_pendingCommand = 0;
        return;
    }
    if (m_pendingCommand == kAddPoint && press) {
        if (m_selectedPath != nullptr) {
            // The inserted point becomes the selected one, so holding the pointer drags it at
            // once.
            m_selectedPoint = static_cast<std::int32_t>(m_selectedPath->insertBasePoint(p));
            m_selectedPath->rebuild();
        }
        m_pendingCommand = 0;
        return;
    }
    // Deleting a path needs no press; it acts on the frame the button is clicked.
    if (m_pendingCommand == kDeletePath) {
        if (m_selectedPath != nullptr) {
            deletePath(m_selectedPath);
            m_selectedPath = nullptr;
        }
        m_pendingCommand = 0;
        m_selectedPoint = -1;
        return;
    }
    // While a point is held it stays selected, so the drag goes on even when the pointer moves
    // past the pick radius.
    if (m_selectedPoint < 0)
        pickPoint(p);
    if (m_pendingCommand == kDeletePoint && m_selectedPoint >= 0 && m_selectedPath != nullptr) {
        deletePointAt();
        return;
    }
    if (down && m_selectedPoint >= 0 && m_selectedPath != nullptr) {
        m_selectedPath->setBasePoint(static_cast<unsigned>(m_selectedPoint), p.x, p.y);
        m_selectedPath->rebuild();
    }
}

// The menu is drawn even without the developer overlay.
void cPathEditorMode::draw()
{
    if (m_menu)
        m_menu->render();
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    if (overlay == nullptr)
        return;
    for (const cPath* path : m_paths) {
        const std::uint32_t color = pathColor(*path, m_selectedPath);
        const bool selected = path == m_selectedPath;
        const auto& samples = path->getPoints();
        // The samples are joined as a polyline through every 20th sample. For example, with 65
        // samples the lines run 0-20, 20-40 and 40-60, and the tail is left out. A path of 20 or
        // fewer samples shows no line.
        for (size_t i = 20; samples.size() > 20 && i < samples.size(); i += 20)
            overlay->drawLine(toScreen(samples[i - 20]), toScreen(samples[i]), color, selected ? 3.0f : 1.0f);
        const auto& points = path->getBasePoints();
        for (size_t i = 0; i < points.size(); ++i) {
            const Engine::cVector2 at = toScreen(points[i]);
            // The last base point gets its own colour. The selected path also shows lines between
            // consecutive base points.
            if (i + 1 == points.size()) {
                overlay->drawRect(at, 10.0f, 10.0f, 0xFAFF0000u);
                break;
            }
            if (selected)
                overlay->drawLine(at, toScreen(points[i + 1]), 0xB40000FFu, 2.0f);
            overlay->drawRect(at, 10.0f, 10.0f, color);
        }
    }
    if (gfxRenderer* renderer = gfxRenderer::getInstance())
        renderer->flush();
}

// Each path is sized from its entry's child count. A missing or unparsable id takes the next free
// id, while a parsed id is kept even if it repeats another.
void cPathEditorMode::readPaths(const Engine::iXML& section, bool satellites)
{
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; section.getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        auto path = std::make_unique<cPath>(static_cast<unsigned>(entry->getChildCount()));
        std::int32_t id = -1;
        if (!parseInt(id, entry->getAttribute(L"id")))
            id = nextFreePathId();
        path->setId(id);
        if (satellites) {
            std::int32_t ownerId = 0;
            cPath* owner = nullptr;
            if (parseInt(ownerId, entry->getAttribute(L"satellite_of"))) {
                // Owners are found only among paths already in m_paths, which is why load reads
                // the main section first.
                const auto it = std::find_if(m_paths.begin(), m_paths.end(), [&](const cPath* p) { return p->getId() == ownerId; });
                owner = it != m_paths.end() ? *it : nullptr;
            }
            if (owner == nullptr) {
                Engine::trace("(WW) Editor: satellite path %d has no owner; dropped.", id);
                // Leaving the loop here lets the unique_ptr free the dropped path. Ownership
                // passes to m_paths only on success.
                continue;
            }
            owner->addSatellite(path.get());
        }
        readBasePoints(*entry, *path);
        path->rebuild();
        m_paths.push_back(path.release());
    }
}

void cPathEditorMode::load(Engine::iXML* missionNode)
{
    // Clearing first keeps a reload from adding paths to those already there. Clearing the pending
    // command drops any armed command.
    clearPaths();
    m_pendingCommand = 0;
    cEditorMode::load(missionNode);
    const Engine::iXML* background = getBackground();
    if (background == nullptr)
        return;
    m_levelOffset = computeLevelOffset(*background);
    Engine::iXML* section = nullptr;
    if (background->getChild("pathes", section) && section != nullptr)
        readPaths(*section, false);
    if (background->getChild("satellite_pathes", section) && section != nullptr)
        readPaths(*section, true);
}

void cPathEditorMode::save()
{
    Engine::cXML* background = editableNode(getBackground());
    if (background == nullptr)
        return;
    // Both sections are cleared and rebuilt entirely from m_paths.
    Engine::cXML* mains = childOrAdd(*background, "pathes");
    Engine::cXML* satellites = childOrAdd(*background, "satellite_pathes");
    mains->clear();
    satellites->clear();
    for (const cPath* path : m_paths) {
        const bool satellite = path->getLinkCount() > 0;
        Engine::cXML* entry = (satellite ? satellites : mains)->addChild("path");
        entry->setAttribute(L"id", intToWString(path->getId()));
        if (satellite) {
            // satellite_of takes the id of the first path that lists this one as a satellite. If
            // no owner is found, the attribute is left out, and load would then drop the path.
            const auto owner = std::find_if(m_paths.begin(), m_paths.end(), [&](const cPath* p) { return p->hasSatellite(path); });
            if (owner != m_paths.end())
                entry->setAttribute(L"satellite_of", intToWString((*owner)->getId()));
        }
        for (const Engine::cVector2& point : path->getBasePoints())
            entry->addChild("point")->setAttribute(L"point", editorPoint(point));
    }
}
