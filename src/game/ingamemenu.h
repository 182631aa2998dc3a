#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

/**
 * The pause menu of a running mission, laid out by "game/in_game_menu.xml":
 * the world's title and the mission number over its buttons. The right
 * button (or the back key) continues the mission; the game object sets the
 * callbacks.
 */
class cInGameMenu : public cDialog {
public:
    static constexpr const char* kFileName = "game/in_game_menu.xml";
    static constexpr std::int32_t kWorldNameId = 100;
    static constexpr std::int32_t kMissionNumberId = 101;

    cInGameMenu();
    ~cInGameMenu() override;

    /** The buttons; true when a widget was clicked, and the menu then hides. */
    bool update(float dt) override;
    /** The title in widget 100, mission index + 1 in widget 101. */
    void setMissionInfo(const std::wstring& worldTitle, std::int32_t missionIndex);
};
