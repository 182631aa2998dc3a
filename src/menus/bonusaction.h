#pragma once

#include <cstdint>
#include <string>

#include "menus/bonusactionbase.h"
#include "gui/countdown.h"

class guiText;

/**
 * The sale: once the player has finished enough missions it runs for a few
 * hours, adding a percentage to bought amounts, then pauses for a random
 * time between two delays and runs again.
 */
class cBonusAction : public cBonusActionBase {
public:
    static constexpr std::int32_t kPopupId = 27;
    static constexpr const char* kEventName = "start_bonus_action";

    cBonusAction() = default;

    bool load(const Engine::iXML& node) override;
    void update(float dt) override;
    void start() override;
    void stop() override;
    void check() override;
    void save() override;
    void restore() override;

    /** The pop-up's text: the time left at the first "%s", then the percent at the first "%d". */
    void formatNotification(guiText* text);

    float getPercent() const { return m_percent; }
    float getTime() const { return m_time; }
    float getMinStartDelay() const { return m_minStartDelay; }
    float getMaxStartDelay() const { return m_maxStartDelay; }
    std::int32_t getFirstStartAfterLevel() const { return m_firstStartAfterLevel; }
    bool isWaitingForFirstStart() const { return m_waitingForFirstStart; }
    const std::wstring& getPercentText() const { return m_percentText; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    cRealTimeCountDown m_countdown;
    float m_minStartDelay = 86400.0f;
    float m_maxStartDelay = 518400.0f;
    float m_time = 10800.0f;
    float m_percent = 0.0f;
    std::int32_t m_firstStartAfterLevel = 5;
    bool m_waitingForFirstStart = true;
    std::wstring m_textTemplate;
    std::wstring m_percentText;
};
