#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/editormode.h"

class guiManager;
class cAnimatedText;

namespace Engine {
class iXML;
}

/**
 * The level editor over a loaded mission: a menu of five commands and the
 * five editing modes (tower cells, paths, object places, crossroads,
 * bridges), one of which takes pointer 0 at a time. Nothing in the game
 * creates it; a host switches it on and calls update and draw per frame.
 */
class cEditor {
public:
    static constexpr std::int32_t kModeCount = 5;

    cEditor();
    ~cEditor();

    void setActive(bool on);
    bool isActive() const { return m_active; }
    void update(float dt);
    void draw();
    /** Writes every mode and the level file, then reads it all back. */
    void saveAll();
    void loadWorldLevel(bool keepCached);
    void loadModes();
    void zoomBy(std::int32_t steps);
    void resetZoom();
    void setMode(std::int32_t index);
    void nextMode();
    void undo();

    std::int32_t getModeIndex() const { return m_modeIndex; }
    cEditorMode* getMode(std::int32_t index) const;
    std::int32_t getZoomSteps() const { return m_zoomSteps; }
    Engine::iXML* getLevelDocument() const { return m_levelDocument; }
    guiManager* getMenu() const { return m_menu.get(); }
    /** The level file of the current world ("path" of its node in "game/worlds.xml"). */
    static std::string findLevelPath();

    cEditor(const cEditor&) = delete;
    cEditor& operator=(const cEditor&) = delete;

private:
    void buildMenu();
    void dropLevelDocument();

    std::unique_ptr<guiManager> m_menu;
    cAnimatedText* m_statusText = nullptr; // held by the menu
    std::array<std::unique_ptr<cEditorMode>, kModeCount> m_modes;
    std::int32_t m_modeIndex = 0;
    Engine::iXML* m_levelDocument = nullptr;
    std::string m_levelPath; // the name the document reference is held under
    std::int32_t m_zoomSteps = 0;
    float m_referenceZoom = 0.0f;
    bool m_active = false;
};
