#pragma once

#include <cstdint>
#include <string>

#include "game/missionresult.h"
#include "ui/dialog.h"

/**
 * The mission-over panel, laid out by "game/mission_over.xml": the result's
 * title (victory or defeat) over the restart (left) and next-mission
 * (right) buttons and, after a defeat, the mission selector. This form
 * shows the result as it stands; the game object sets the three callbacks
 * and shows the panel once the end banners are over.
 */
class cMissionOver : public cDialog {
public:
    static constexpr const char* kFileName = "game/mission_over.xml";
    static constexpr std::int32_t kTitleId = 101;
    static constexpr std::int32_t kMissionSelectorId = 109;

    cMissionOver();
    ~cMissionOver() override;

    /** The button's callback runs only once the result stands. */
    bool update(float dt) override;
    void setMissionSelectorCallback(Callback callback, void* context);
    /**
     * Prepares the panel for the record (it stays hidden): the title, the
     * mission selector after a defeat only, and the end of the timed report
     * "play_mission" with the result as its reason.
     */
    void showResult(const cMissionResult& result);

    const cMissionResult& getMissionResult() const { return m_result; }
    bool isDefeat() const { return m_isDefeat != 0; }
    /** The reason "play_mission" ends with: "defeat", or the medals held before: "0" to "3". */
    static std::string resultReason(const cMissionResult& result);

private:
    /** The translated keys of "title"'s "victory" and "defeat". */
    std::wstring m_titles[2];
    Callback m_missionSelectorCallback = nullptr;
    void* m_missionSelectorContext = nullptr;
    cMissionResult m_result;
    std::int32_t m_isDefeat = 0;
};

/** The panel while one exists. */
extern cMissionOver* g_missionOver;
