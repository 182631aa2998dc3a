/*
 * Gives the editing modes their shared services: cached documents from the resource manager,
 * conversion between screen and editor coordinates, and a fixed text format for numbers and points
 * in the level file. readPointer goes from screen to world through the camera, then to editor
 * coordinates by subtracting the level offset. toScreen reverses both steps.
 */
#include "editor/editormode.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "gui/pointer.h"
#include "desktop.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "gfx/helpers.h"
#include "gfx/sprite.h"
#include "gui/button.h"
#include "gui/text.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace {

const char* const kWorldsFile = "game/worlds.xml";
const char* const kMenuFile = "game/in_game_menu.xml";

cPanZoom* camera() { return g_game != nullptr ? g_game->m_panZoom : nullptr; }

Engine::iXML* cachedDocument(const char* name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    if (resources == nullptr)
        return nullptr;
    try {
        Engine::iXML* document = resources->getXML(name);
        // The cache holds the document; the editor never keeps its own reference to it.
        resources->releaseResource(name);
        const auto* parsed = dynamic_cast<const Engine::cXML*>(document);
        // A document that parsed with an error or has no children counts as unavailable, so
        // callers get null instead of an empty tree.
        if (parsed != nullptr && (!parsed->lastError().empty() || parsed->getChildCount() == 0))
            return nullptr;
        return document;
    } catch (...) {
        Engine::trace("(EE) Editor: %s cannot be had.", name);
    }
    return nullptr;
}

} // namespace

std::wstring cEditorMode::getStatusText() const
{
    char buffer[30];
    std::snprintf(buffer, sizeof buffer, "Editor mode.");
    return charsToWString(buffer);
}

Engine::cVector2 cEditorMode::readWorldSize()
{
    Engine::cVector2 size{0.0f, 0.0f};
    // Without the file or the attribute the size stays (0, 0), and the width and height below come
    // out as 0.
    if (const Engine::iXML* worlds = cachedDocument(kWorldsFile))
        parseVector(size, worlds->getAttribute(L"world_size"));
    return size;
}

std::int32_t cEditorMode::getWorldWidth() { return Engine::truncateToInt(readWorldSize().x); }
std::int32_t cEditorMode::getWorldHeight() { return Engine::truncateToInt(readWorldSize().y); }

Engine::cVector2 cEditorMode::computeLevelOffset(const Engine::iXML& background)
{
    // The picture is the "background" child of the section, as the mission reads it.
    const gfxSprite sprite(&background, "background");
    const Engine::cVector2 world = readWorldSize();
    // The difference is truncated before halving: an odd one ends in .5.
    const auto dx = Engine::truncateToInt(static_cast<float>(sprite.getScaledWidth()) - world.x);
    const auto dy = Engine::truncateToInt(static_cast<float>(sprite.getScaledHeight()) - world.y);
    return {static_cast<float>(dx) * 0.5f, static_cast<float>(dy) * 0.5f};
}

Engine::iXML* cEditorMode::getBackground() const
{
    Engine::iXML* background = nullptr;
    // A missing mission node and a missing "background" child both give null, and a mode then
    // loads nothing.
    if (m_missionNode == nullptr || !m_missionNode->getChild("background", background))
        return nullptr;
    return background;
}

bool cEditorMode::readPointer(Engine::cVector2& p) const
{
    Engine::cVector2 screen{0.0f, 0.0f};
    const bool down = isPointerDownUnconsumed(0, &screen);
    if (!down) {
        // The input reports no position while the button is up: pointing
        // without pressing is read from the cursor over the window.
        std::int32_t x = 0;
        std::int32_t y = 0;
        Engine::getCursorClientPosition(x, y);
        screen = {static_cast<float>(x), static_cast<float>(y)};
    }
    // The position is filled whether or not the pointer is down; only the return value tells a
    // press.
    p = screen;
    if (const cPanZoom* pan = camera())
        pan->screenToWorld(p);
    // Subtracting the offset after the camera step makes this the inverse of toScreen.
    p.x -= m_levelOffset.x;
    p.y -= m_levelOffset.y;
    return down;
}

Engine::cVector2 cEditorMode::toScreen(const Engine::cVector2& p) const
{
    Engine::cVector2 screen{p.x + m_levelOffset.x, p.y + m_levelOffset.y};
    if (const cPanZoom* pan = camera())
        pan->worldToScreen(screen);
    return screen;
}

float cEditorMode::getZoom()
{
    const cPanZoom* pan = camera();
    // Drawing scales sizes by this value, so without a camera they come out at size 0.
    return pan != nullptr ? pan->getZoom() : 0.0f;
}

std::wstring editorNumber(float value)
{
    // The classic locale: a decimal comma from the environment would not read back.
    std::wostringstream out;
    out.imbue(std::locale::classic());
    // With the stream's default precision, 1234.5678 is written as "1234.57".
    out << value;
    return out.str();
}

// (12.5, 3) becomes "12.5 3".
std::wstring editorPoint(const Engine::cVector2& p) { return editorNumber(p.x) + L" " + editorNumber(p.y); }

Engine::cXML* editableNode(Engine::iXML* node) { return dynamic_cast<Engine::cXML*>(node); }

Engine::cXML* childOrAdd(Engine::cXML& node, const std::string& name)
{
    Engine::iXML* child = nullptr;
    // An existing child that is not of the editable class gives null rather than a new child.
    if (node.getChild(name, child) && child != nullptr)
        return editableNode(child);
    return node.addChild(name);
}

Engine::iXML* editorMenuDescription() { return cachedDocument(kMenuFile); }

guiButton* makeEditorButton(const Engine::iXML& menu, std::int32_t id, const wchar_t* caption, float x, float y)
{
    auto* button = new guiButton(id, &menu, "btninternalleditor");
    // The caption is the button's first text; when the button has none, the description's look is
    // kept.
    if (guiText* text = button->getCaption(0))
        text->setText(caption);
    button->setPosition(x, y);
    return button;
}
