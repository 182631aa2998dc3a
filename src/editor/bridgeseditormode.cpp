/*
 * An editor mode for placing bridges and their enter and exit points. load reads each element of
 * the background's bridges section into an animation, a position and default points. In move mode
 * update drags the selected bridge; otherwise clicks place the enter point and then the exit
 * point. draw renders the bridges and, with the developer overlay, circles at the points, and save
 * writes the values back to the same elements. A menu button toggles between the two modes.
 */
#include "editor/bridgeseditormode.h"

#include "gui/pointer.h"
#include "game/parse.h"
#include "gfx/animation2.h"
#include "gfx/developermode.h"
#include "gfx/renderer.h"
#include "gui/button.h"
#include "gui/manager.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {
// The id the toggle button returns from the menu's update.
constexpr std::int32_t kToggle = 1;
// The default enter and exit points sit 20 units left and right of the bridge.
constexpr float kPointSpread = 20.0f;
constexpr float kPointRadius = 50.0f;
} // namespace

cBridgesEditorMode::cBridgesEditorMode() : m_menu(std::make_unique<guiManager>())
{
    if (const Engine::iXML* description = editorMenuDescription())
        m_menu->addObject(makeEditorButton(*description, kToggle, L"move bridges/points",
                                           static_cast<float>(g_screenWidth) - 240.0f, static_cast<float>(g_screenHeight)));
}

cBridgesEditorMode::~cBridgesEditorMode() = default;

bool cBridgesEditorMode::pickBridge(const Engine::cVector2& p)
{
    // With nothing selected, the first bridge whose animation is hit wins. With a selection, only
    // that bridge is tested, so a drag keeps it even over another bridge.
    if (m_selectedBridge < 0) {
        for (const tBridge& bridge : m_bridges)
            if (bridge.animation->hitTestScaled(p, 1.0f, 1.0f)) {
                m_selectedBridge = bridge.index;
                return true;
            }
    } else if (static_cast<size_t>(m_selectedBridge) < m_bridges.size()
               && m_bridges[static_cast<size_t>(m_selectedBridge)].animation->hitTestScaled(p, 1.0f, 1.0f)) {
        return true;
    }
    // A miss, or an index past the end, clears the selection.
    m_selectedBridge = -1;
    return false;
}

void cBridgesEditorMode::update(float dt)
{
    Engine::cVector2 p;
    const bool down = readPointer(p);
    const bool press = down && isPointerPressedOnce(0);
    // The toggle click is consumed: in that frame it neither drags a bridge nor places a point.
    if (m_menu && m_menu->update(dt) == kToggle) {
        m_moveMode = !m_moveMode;
        return;
    }
    if (!m_moveMode) {
        updatePoints(p, press);
        return;
    }
    // Releasing the pointer drops the selection, so each drag picks a bridge anew.
    if (!down) {
        m_selectedBridge = -1;
        return;
    }
    if (m_selectedBridge < 0)
        pickBridge(p);
    if (m_selectedBridge >= 0) {
        tBridge& bridge = m_bridges[static_cast<size_t>(m_selectedBridge)];
        bridge.position = p;
        bridge.animation->setPosition(p);
    }
}

void cBridgesEditorMode::updatePoints(const Engine::cVector2& p, bool press)
{
    const std::int32_t before = m_selectedBridge;
    // A press on a bridge only selects it, and a press elsewhere with nothing selected before only
    // clears the selection.
    if (!press || pickBridge(p) || before < 0)
        return;
    // A click away from the selected bridge places its next point.
    m_selectedBridge = before;
    tBridge& bridge = m_bridges[static_cast<size_t>(before)];
    // Two clicks per bridge: the first sets enter, the second sets exit and deselects the bridge.
    if (m_settingExit) {
        bridge.exit = p;
        m_selectedBridge = -1;
        m_settingExit = false;
    } else {
        bridge.enter = p;
        m_settingExit = true;
    }
}

void cBridgesEditorMode::draw()
{
    if (m_menu)
        m_menu->render();
    const float zoom = getZoom();
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    for (const tBridge& bridge : m_bridges) {
        const Engine::cVector2 at = toScreen(bridge.position);
        bridge.animation->draw(at.x, at.y, 0.0f, zoom, 0.0f);
        if (overlay == nullptr)
            continue;
        const std::uint32_t color = bridge.index == m_selectedBridge ? 0xFF00FF00u : 0xFF0000FFu;
        overlay->drawCircle(toScreen(bridge.enter), kPointRadius * zoom, color);
        overlay->drawCircle(toScreen(bridge.exit), kPointRadius * zoom, color);
    }
}

void cBridgesEditorMode::load(Engine::iXML* missionNode)
{
    // Reset before the base load, so a mission without bridges leaves none.
    m_bridges.clear();
    m_selectedBridge = -1;
    cEditorMode::load(missionNode);
    const Engine::iXML* background = getBackground();
    if (background == nullptr)
        return;
    m_levelOffset = computeLevelOffset(*background);
    Engine::iXML* section = nullptr;
    if (!background->getChild("bridges", section) || section == nullptr)
        return;
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; section->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        tBridge bridge;
        // index equals the position in m_bridges, which pickBridge and update use to index the
        // vector.
        bridge.index = static_cast<std::int32_t>(m_bridges.size());
        bridge.animation = std::make_unique<gfxAnimation2>(*entry);
        bridge.position = bridge.animation->getPosition();
        bridge.entry = entry;
        // These are the defaults that the enter_pos and exit_pos attributes may override.
        bridge.enter = {bridge.position.x - kPointSpread, bridge.position.y};
        bridge.exit = {bridge.position.x + kPointSpread, bridge.position.y};
        parseVector(bridge.enter, entry->getAttribute(L"enter_pos"));
        parseVector(bridge.exit, entry->getAttribute(L"exit_pos"));
        m_bridges.push_back(std::move(bridge));
    }
}

void cBridgesEditorMode::save()
{
    for (const tBridge& bridge : m_bridges) {
        // Bridges whose element cannot be edited are skipped.
        Engine::cXML* entry = editableNode(bridge.entry);
        if (entry == nullptr)
            continue;
        entry->setAttribute(L"exit_pos", editorPoint(bridge.exit));
        entry->setAttribute(L"enter_pos", editorPoint(bridge.enter));
        entry->setAttribute(L"position", editorPoint(bridge.position));
    }
}
