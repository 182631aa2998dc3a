#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/missionresult.h"
#include "ui/dialog.h"

class cAnimatedText;
class cEmitter;

/**
 * A mission-complete dialog, laid out by "game/next_mission.xml": it counts
 * up the mission number, the scores and the stars, shows the medal won and
 * then, one line after the other, the mission's killed, built, spent and
 * saved counts. Its buttons lead to the main menu (101) and the mission
 * selection (102) once the counting is over. No screen opens it yet.
 */
class cNextMission : public cDialog {
public:
    static constexpr const char* kFileName = "game/next_mission.xml";
    static constexpr std::int32_t kMainMenuId = 101;
    static constexpr std::int32_t kMissionSelectorId = 102;
    static constexpr std::int32_t kMissionNumberId = 105;
    static constexpr std::int32_t kBronzeId = 106;
    static constexpr std::int32_t kSilverId = 107;
    static constexpr std::int32_t kGoldId = 108;
    static constexpr std::int32_t kMissionScoreId = 109;
    static constexpr std::int32_t kWorldScoreId = 110;
    static constexpr std::int32_t kStarsId = 111;
    /** Statistic lines: a caption at an even id, its counter at the next odd one. */
    static constexpr std::int32_t kFirstStatisticId = 112;
    static constexpr std::int32_t kLastStatisticId = 119;
    /** The step in which the buttons act. */
    static constexpr std::int32_t kFinalStep = 4;

    cNextMission();
    ~cNextMission() override;

    void render() override;
    bool update(float dt) override;

    void setMainMenuCallback(Callback callback, void* context);
    void setMissionSelectorCallback(Callback callback, void* context);
    /** Every counter at 0 at once, the statistic hidden, the effects gone. */
    void reset();
    /** Fills the dialog with the record; the award of the medal state shows. */
    void showResult(std::int32_t medalState, const cMissionResult& result);

    std::int32_t getStep() const { return m_step; }

private:
    /**
     * Shows the statistic line and starts its count the first time it is
     * asked for; whether that counter has finished.
     */
    bool countStep(std::int32_t id, cAnimatedText* counter, std::int32_t value);
    cAnimatedText* counter(std::int32_t id) const;

    Callback m_mainMenu = nullptr;
    void* m_mainMenuContext = nullptr;
    Callback m_missionSelector = nullptr;
    void* m_missionSelectorContext = nullptr;
    std::vector<std::unique_ptr<cEmitter>> m_emitters;
    cMissionResult m_result;
    std::int32_t m_step = 0;
};
