#pragma once

#include <cstdint>
#include <memory>

#include "ui/dialog.h"

class cBackground;

/**
 * A defeat dialog, laid out by "game/game_over.xml": the mission number over
 * particle effects, with buttons to the main menu (101) and the mission
 * selection (102). No screen opens it yet.
 */
class cGameOver : public cDialog {
public:
    static constexpr const char* kFileName = "game/game_over.xml";
    static constexpr std::int32_t kMissionNumberId = 100;
    static constexpr std::int32_t kMainMenuId = 101;
    static constexpr std::int32_t kMissionSelectorId = 102;

    cGameOver();
    ~cGameOver() override;

    /** The particles first, then the dialog. */
    void render() override;
    /** A click other than the right button runs its callback and hides the dialog. */
    bool update(float dt) override;
    /** Only the shown flag; shown, the number of the current mission. */
    void show(bool on) override;

    void setMainMenuCallback(Callback callback, void* context);
    void setMissionSelectorCallback(Callback callback, void* context);

private:
    Callback m_mainMenu = nullptr;
    void* m_mainMenuContext = nullptr;
    Callback m_missionSelector = nullptr;
    void* m_missionSelectorContext = nullptr;
    std::unique_ptr<cBackground> m_particles;
};
