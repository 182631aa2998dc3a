#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

/**
 * The pause menu of a running mission, laid out by "game/in_game_menu.xml":
 * the world's title and the mission number over its buttons. The left
 * button leaves for the main menu (the game object asks first), the right
 * one (or the back key) continues; restart and the mission selection end the
 * timed report "play_mission" before their callback asks; the shop and the
 * options leave the menu shown, so that it is there again when the player
 * comes back; "btnexit", where the layout has one, quits the program.
 */
class cInGameMenu : public cDialog {
public:
    static constexpr const char* kFileName = "game/in_game_menu.xml";
    static constexpr std::int32_t kWorldNameId = 100;
    static constexpr std::int32_t kMissionNumberId = 101;
    static constexpr std::int32_t kRestartId = 102;
    static constexpr std::int32_t kMissionId = 103;
    static constexpr std::int32_t kShopId = 104;
    static constexpr std::int32_t kOptionsId = 105;
    static constexpr std::int32_t kExitId = 107;

    cInGameMenu();
    ~cInGameMenu() override;

    /** The buttons; true when a widget was clicked. */
    bool update(float dt) override;
    /** The title in widget 100, mission index + 1 in widget 101. */
    void setMissionInfo(const std::wstring& worldTitle, std::int32_t missionIndex);

    void setRestartCallback(Callback callback, void* context) { m_restart = {callback, context}; }
    void setMissionCallback(Callback callback, void* context) { m_mission = {callback, context}; }
    void setShopCallback(Callback callback, void* context) { m_shop = {callback, context}; }
    void setOptionsCallback(Callback callback, void* context) { m_options = {callback, context}; }
    /** Kept for a share button; no widget of the menu calls it. */
    void setShareCallback(Callback callback, void* context) { m_share = {callback, context}; }

private:
    struct sCallback {
        Callback function = nullptr;
        void* context = nullptr;
        bool isSet() const { return function != nullptr; }
        void operator()() const { function(context); }
    };

    /** Ends "play_mission" with the reason, then runs the callback; nothing without one. */
    static void endPlayThen(const sCallback& callback, const char* reason);

    sCallback m_restart;
    sCallback m_mission;
    sCallback m_shop;
    sCallback m_options;
    sCallback m_share;
};
