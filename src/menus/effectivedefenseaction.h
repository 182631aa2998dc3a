#pragma once

#include <cstdint>
#include <string>

#include "menus/bonusactionbase.h"
#include "gui/countdown.h"

class guiText;

/**
 * The effective-defence bonus: after the player has lost the same mission a
 * given number of times in a row it multiplies mission money for exactly one
 * check, then waits a full period before it can start again.
 */
class cEffectiveDefenseAction : public cBonusActionBase {
public:
    static constexpr std::int32_t kPopupId = 26;
    static constexpr const char* kEventName = "start_effective_defense_action";

    cEffectiveDefenseAction() = default;

    bool load(const Engine::iXML& node) override;
    void update(float dt) override { (void)dt; }
    void start() override;
    void stop() override;
    void check() override;
    void save() override;
    void restore() override;

    /** The pop-up's text with the multiplier at its first "%d". */
    void formatNotification(guiText* text);
    /** The money multiplier as the texts show it (1.5 as "1.5"). */
    std::wstring formatMultiplier() const;

    std::int32_t getRepeatMissionCount() const { return m_repeatMissionCount; }
    float getPeriod() const { return m_period; }
    float getBonusMoneyMultiplier() const { return m_bonusMoneyMultiplier; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    std::int32_t m_repeatMissionCount = 0;
    float m_period = 0.0f;
    float m_bonusMoneyMultiplier = 1.0f;
    cRealTimeCountDown m_countdown;
};
