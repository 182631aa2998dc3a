/*
 * Runs the level editor. The constructor builds five modes, reads the current world's level
 * document through the resource manager, hands every mode the current mission's node and builds
 * the button menu. Each frame, update maps the pressed button's id to a command and then runs the
 * selected mode; draw renders the menu and then that mode. Saving has every mode write into the
 * shared document, writes the file and rereads it from disk. Zoom steps the editor takes are
 * counted so that switching it off can undo them.
 */
#include "editor/editor.h"

#include "app/gamestate.h"
#include "editor/bridgeseditormode.h"
#include "editor/crossroadseditormode.h"
#include "editor/objectseditormode.h"
#include "editor/patheditormode.h"
#include "editor/towereditormode.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/world.h"
#include "gfx/helpers.h"
#include "gfx/renderer.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/animatedtext.h"
#include "xml.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

// Null when no game is running; the zoom commands then do nothing.
cPanZoom* camera() { return g_game != nullptr ? g_game->m_panZoom : nullptr; }

constexpr float kZoomFactor = 0.65f;

// factor^n by repeated squaring, in single precision.
float power(float factor, std::int32_t n)
{
    float result = 1.0f;
    while (n > 0) {
        if ((n & 1) != 0)
            result *= factor;
        factor *= factor;
        n >>= 1;
    }
    return result;
}

} // namespace

cEditor::cEditor()
{
    // The modes must exist before the level is read, since loadModes calls load on every slot.
    m_modes[0] = std::make_unique<cTowerEditorMode>();
    m_modes[1] = std::make_unique<cPathEditorMode>();
    m_modes[2] = std::make_unique<cObjectsEditorMode>();
    m_modes[3] = std::make_unique<cCrossroadsEditorMode>();
    m_modes[4] = std::make_unique<cBridgesEditorMode>();
    if (const cPanZoom* pan = camera())
        m_referenceZoom = pan->getZoom();
    loadWorldLevel(true);
    buildMenu();
    setMode(0);
}

cEditor::~cEditor()
{
    // The modes go first because they keep nodes of the level document whose reference is given
    // back next.
    for (auto& mode : m_modes)
        mode.reset();
    dropLevelDocument();
}

cEditorMode* cEditor::getMode(std::int32_t index) const
{
    return index >= 0 && index < kModeCount ? m_modes[static_cast<size_t>(index)].get() : nullptr;
}

void cEditor::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    if (!on)
        resetZoom();
}

void cEditor::update(float dt)
{
    if (!m_active)
        return;
    if (cPanZoom* pan = camera(); pan != nullptr && pan->getZoom() != m_referenceZoom) {
        // Zoomed from elsewhere: the editor's own steps no longer apply.
        m_zoomSteps = 0;
        m_referenceZoom = pan->getZoom();
    }
    // The ids are those buildMenu gives its buttons; any id without a case leaves the frame to the
    // mode alone.
    const std::int32_t id = m_menu ? m_menu->update(dt) : 0;
    switch (id) {
    case 1: nextMode(); break;
    case 2: saveAll(); break;
    case 3: undo(); break;
    case 4: zoomBy(1); break;
    case 5: zoomBy(-1); break;
    default: break;
    }
    cEditorMode* mode = getMode(m_modeIndex);
    if (m_active && mode != nullptr) {
        mode->update(dt);
        if (m_statusText != nullptr)
            m_statusText->setText(mode->getStatusText());
    }
}

void cEditor::draw()
{
    if (!m_active)
        return;
    if (m_menu)
        m_menu->render();
    if (cEditorMode* mode = getMode(m_modeIndex))
        mode->draw();
}

void cEditor::zoomBy(std::int32_t steps)
{
    cPanZoom* pan = camera();
    // A zero or negative camera zoom is left untouched, which keeps the divisions defined.
    if (steps == 0 || pan == nullptr || !(pan->getZoom() > 0.0f))
        return;
    m_zoomSteps += steps;
    // Positive steps zoom in by dividing by 0.65 per step: from zoom 1, two steps give 1 / 0.4225,
    // about 2.37, and m_zoomSteps becomes 2.
    if (steps > 0)
        pan->setZoom(pan->getZoom() / power(kZoomFactor, steps));
    else
        pan->setZoom(power(kZoomFactor, -steps) * pan->getZoom());
    // Recording the result keeps update from mistaking the editor's own zoom for an outside
    // change.
    m_referenceZoom = pan->getZoom();
}

// Applies the opposite of the counted steps and brings m_zoomSteps back to 0: after two steps in,
// it zooms out two.
void cEditor::resetZoom() { zoomBy(-m_zoomSteps); }

void cEditor::setMode(std::int32_t index) { m_modeIndex = index; }

void cEditor::nextMode() { m_modeIndex = m_modeIndex + 1 < kModeCount ? m_modeIndex + 1 : 0; }

void cEditor::undo()
{
    // Rereads the mode from its remembered mission node, dropping any edits not yet saved into the
    // document.
    if (cEditorMode* mode = getMode(m_modeIndex))
        mode->reload();
}

std::string cEditor::findLevelPath()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr || g_gameState == nullptr)
        return {};
    // Any exception while reading "game/worlds.xml" or finding the world yields an empty path,
    // which callers treat as no level.
    try {
        const Engine::iXML* worlds = resources->getXML("game/worlds.xml");
        resources->releaseResource("game/worlds.xml");
        return getWorldFilePath(cWorld::findWorldNode(worlds, g_gameState->m_currentWorld));
    } catch (...) {
        Engine::trace("(EE) Editor: game/worlds.xml cannot be had.");
    }
    return {};
}

void cEditor::dropLevelDocument()
{
    if (m_levelDocument != nullptr && !m_levelPath.empty())
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(m_levelPath);
    m_levelDocument = nullptr;
    m_levelPath.clear();
}

void cEditor::loadWorldLevel(bool keepCached)
{
    // The path is found before the old document is dropped. An empty path or a missing resource
    // manager leaves no document and skips reloading the modes.
    const std::string path = findLevelPath();
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    dropLevelDocument();
    if (path.empty() || resources == nullptr) {
        Engine::trace("(EE) Editor: no level file for the current world.");
        return;
    }
    try {
        // Without keepCached the cached copy is forgotten, so getXML below reads the file again;
        // saveAll relies on this to pick up what it just wrote.
        if (!keepCached) {
            resources->forgetResource(path);
            // Give back only a reference the read really took.
            if (Engine::iResource* held = resources->getResource(path))
                resources->releaseResource(held->getName());
        }
        m_levelDocument = resources->getXML(path);
        m_levelPath = path;
    } catch (...) {
        Engine::trace("(EE) Editor: the level %s cannot be read.", path.c_str());
        m_levelDocument = nullptr;
    }
    loadModes();
}

void cEditor::loadModes()
{
    if (m_levelDocument == nullptr || g_gameState == nullptr)
        return;
    const std::int32_t mission = g_gameState->m_currentMission;
    Engine::iXML* node = nullptr;
    // The current mission is the child at that index of the document root; a negative or
    // out-of-range index leaves the modes as they were.
    if (mission < 0 || !m_levelDocument->getChildAt(static_cast<size_t>(mission), node) || node == nullptr)
        return;
    for (auto& mode : m_modes)
        mode->load(node);
}

void cEditor::saveAll()
{
    // Only the editable document class can be written; otherwise nothing is saved, but the level
    // is still reread.
    if (auto* document = dynamic_cast<Engine::cXML*>(m_levelDocument)) {
        for (auto& mode : m_modes)
            mode->save();
        const std::string path = findLevelPath();
        bool saved = false;
        try {
            saved = !path.empty() && document->saveXml(path);
        } catch (...) {
            // A refused name or an unwritable folder: the old file stays.
        }
        if (!saved)
            Engine::trace("(EE) Editor: the level %s was not saved.", path.c_str());
    }
    // Rereading from disk replaces every mode's data, so the editor shows what the file now holds,
    // or the old file after a failed save.
    loadWorldLevel(false);
}

void cEditor::buildMenu()
{
    // The new manager owns the widgets added below; m_statusText only points at one of them.
    m_menu = std::make_unique<guiManager>();
    m_statusText = nullptr;
    const Engine::iXML* description = editorMenuDescription();
    if (description == nullptr)
        return;
    // The status line's own look, sized to sit under the mission's top bar;
    // a description without one lends the world name's.
    const char* look = Engine::xmlChild(description, "editor_status") != nullptr ? "editor_status" : "info_world_name";
    auto* status = new cAnimatedText(0, description, look);
    status->setPosition(static_cast<float>(g_screenWidth) * 0.5f, 40.0f);
    if (cEditorMode* mode = getMode(m_modeIndex))
        status->setText(mode->getStatusText());
    m_menu->addObject(status);
    m_statusText = status;
    m_menu->addObject(makeEditorButton(*description, 3, L"undo", 0.0f, 50.0f));
    m_menu->addObject(makeEditorButton(*description, 1, L"next mode", 0.0f, 120.0f));
    m_menu->addObject(makeEditorButton(*description, 2, L"save all", 0.0f, 290.0f));
    m_menu->addObject(makeEditorButton(*description, 4, L"zoom in", 0.0f, 220.0f));
    m_menu->addObject(makeEditorButton(*description, 5, L"zoom out", 0.0f, 170.0f));
}
