#pragma once

#include <cstdint>

#include "ui/dialog.h"

/**
 * The prompt that asks the player to rate the game after enough good
 * results: two gold medals in a row, five silver or gold in a row, or every
 * fifteenth counted result. Its answers yes (1), later (2) and never (4)
 * each settle a free-money event "rateme"; after "never" nothing is counted
 * again. The total count lives in the profile, the streaks only in the
 * prompt. The game object reports every result to g_rateMe when one exists.
 */
class cRateMe : public cDialog {
public:
    static constexpr const char* kFileName = "game/rateme.xml";
    static constexpr const char* kEventName = "rateme";
    static constexpr std::int32_t kNeverId = 4;
    static constexpr std::int32_t kGoldStreakToAsk = 2;
    static constexpr std::int32_t kMedalStreakToAsk = 5;
    static constexpr std::int32_t kResultsToAsk = 15;

    /** The count of results from the profile; the streaks start at 0. */
    cRateMe();
    /** The count of results goes back to the profile. */
    ~cRateMe() override;

    /** The answers; true when one was given and the prompt hid. */
    bool update(float dt) override;
    /** Showing loads the layout and is reported; hiding drops the widgets; nothing while a "rateme" event exists. */
    void show(bool on) override;
    /** Counts a mission state (5 after a defeat), and shows the prompt when a rule is met. */
    void onMissionResult(std::int32_t state);

    std::int32_t getGoldStreak() const { return m_goldStreak; }
    std::int32_t getMedalStreak() const { return m_medalStreak; }
    std::int32_t getResultCount() const { return m_resultCount; }

private:
    static bool hasRateEvent();
    void answer(std::int32_t clicked);

    std::int32_t m_goldStreak = 0;
    std::int32_t m_medalStreak = 0;
    std::int32_t m_resultCount = 0;
};

/** The rate-me prompt when one exists; nothing creates one yet. */
extern cRateMe* g_rateMe;
