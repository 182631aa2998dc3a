#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/editormode.h"

class gfxAnimation2;
class guiManager;

/**
 * Moves the level's bridges and places, per bridge, the points where
 * enemies get on and off it. One button toggles between dragging bridges
 * and clicking points: in point mode a click selects a bridge, the next
 * click elsewhere places its enter point and the one after its exit point.
 */
class cBridgesEditorMode final : public cEditorMode {
public:
    struct tBridge {
        std::int32_t index = 0;
        Engine::cVector2 position{0.0f, 0.0f};
        Engine::iXML* entry = nullptr; // in the level document
        Engine::cVector2 enter{0.0f, 0.0f};
        Engine::cVector2 exit{0.0f, 0.0f};
        std::unique_ptr<gfxAnimation2> animation;
    };

    cBridgesEditorMode();
    ~cBridgesEditorMode() override;

    void update(float dt) override;
    void draw() override;
    std::wstring getStatusText() const override { return L"bridges editor mode"; }
    void save() override;
    void load(Engine::iXML* missionNode) override;

    bool pickBridge(const Engine::cVector2& p);

    const std::vector<tBridge>& getBridges() const { return m_bridges; }
    std::int32_t getSelectedBridge() const { return m_selectedBridge; }
    bool isMoveMode() const { return m_moveMode; }
    bool isSettingExit() const { return m_settingExit; }
    guiManager* getMenu() const { return m_menu.get(); }

private:
    void updatePoints(const Engine::cVector2& p, bool press);

    std::vector<tBridge> m_bridges;
    std::unique_ptr<guiManager> m_menu;
    std::int32_t m_selectedBridge = -1;
    bool m_moveMode = true;
    bool m_settingExit = false;
};
