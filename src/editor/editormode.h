#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vector2.h"

namespace Engine {
class iXML;
class cXML;
} // namespace Engine

class guiManager;
class guiButton;

/**
 * One editing mode of the level editor. A mode reads its section from the
 * current mission's node, edits it with pointer 0 and writes it back.
 * Positions kept by a mode are editor coordinates: the camera's world
 * coordinates minus the level offset, as the level file stores them.
 */
class cEditorMode {
public:
    cEditorMode() = default;
    virtual ~cEditorMode() = default;

    virtual void update(float dt) { (void)dt; }
    virtual void draw() {}
    virtual std::wstring getStatusText() const;
    virtual void save() {}
    /** Remembers the node; modes read their data from it. */
    virtual void load(Engine::iXML* missionNode) { m_missionNode = missionNode; }
    /** Loads again from the remembered node: the editor's undo. */
    void reload() { load(m_missionNode); }

    Engine::iXML* getMissionNode() const { return m_missionNode; }

    /** "world_size" of the root of "game/worlds.xml"; (0, 0) when absent. */
    static Engine::cVector2 readWorldSize();
    static std::int32_t getWorldWidth();
    static std::int32_t getWorldHeight();

    cEditorMode(const cEditorMode&) = delete;
    cEditorMode& operator=(const cEditorMode&) = delete;

protected:
    /** The offset between the background and the world area, from a "background" node. */
    static Engine::cVector2 computeLevelOffset(const Engine::iXML& background);
    /** The mission node's "background" child, or null. */
    Engine::iXML* getBackground() const;
    /** Pointer 0 down and unconsumed; its position in editor coordinates into p. */
    bool readPointer(Engine::cVector2& p) const;
    /** The screen position of an editor point. */
    Engine::cVector2 toScreen(const Engine::cVector2& p) const;
    /** The camera zoom; 0 without a camera. */
    static float getZoom();

    Engine::iXML* m_missionNode = nullptr;
    Engine::cVector2 m_levelOffset{0.0f, 0.0f};
};

/** The editor's text form of a number: up to six significant digits, whatever the locale. */
std::wstring editorNumber(float value);
/** A point as x, one space, y. */
std::wstring editorPoint(const Engine::cVector2& p);
/** The node as the editable document class, or null. */
Engine::cXML* editableNode(Engine::iXML* node);
/** The named child of an editable node, created when missing. */
Engine::cXML* childOrAdd(Engine::cXML& node, const std::string& name);
/** A button built from "btninternalleditor" of the menu description with a caption and a position. */
guiButton* makeEditorButton(const Engine::iXML& menu, std::int32_t id, const wchar_t* caption, float x, float y);
/** "game/in_game_menu.xml" through the resource manager, or null. */
Engine::iXML* editorMenuDescription();
