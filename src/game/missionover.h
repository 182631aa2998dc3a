#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/missionresult.h"
#include "gfx/types.h"
#include "ui/dialog.h"
#include "vector2.h"

class cAnimatedText;
class cEmitter;
class cFlyingEffect;
class cMedalObject;
class guiImage;
class guiObject;

/**
 * The mission-over panel, laid out by "game/mission_over.xml". Once shown it
 * plays the result: a heart burst at the lives counter, the lives poured one
 * by one into the bronze, silver and gold medal backs, each tier's stars
 * flying to the award counter, the medals of full tiers appearing; then the
 * profile's defeat streak is kept and the buttons lead on. A pointer release
 * before the end skips to the final picture.
 */
class cMissionOver : public cDialog {
public:
    static constexpr const char* kFileName = "game/mission_over.xml";
    static constexpr std::int32_t kTitleId = 101;
    static constexpr std::int32_t kLivesId = 102;
    static constexpr std::int32_t kFirstMedalBackId = 103;
    static constexpr std::int32_t kFirstStarsId = 106;
    static constexpr std::int32_t kMissionSelectorId = 109;
    static constexpr std::int32_t kShareFacebookId = 110;
    static constexpr std::int32_t kShareTwitterId = 111;
    static constexpr std::int32_t kAwardId = 112;
    /** The state in which the sequence is over and the buttons lead on. */
    static constexpr std::int32_t kFinalState = 5;

    cMissionOver();
    ~cMissionOver() override;

    void render() override;
    /** One step of the sequence; true when a button closed the dialog. */
    bool update(float dt) override;
    void setMissionSelectorCallback(Callback callback, void* context);
    /** Prepares the panel for the record (it stays hidden) and ends the timed report "play_mission". */
    void showResult(const cMissionResult& result);

    /** Rewards sharing the shown result once per result; false when already done. */
    bool shareFacebook();
    bool shareTwitter();

    const cMissionResult& getMissionResult() const { return m_result; }
    bool isDefeat() const { return m_isDefeat != 0; }
    std::int32_t getState() const { return m_state; }
    std::int32_t getAward() const { return m_award; }
    std::int32_t getLivesLeft() const { return m_livesLeft; }
    const cMedalObject* getMedal(std::int32_t tier) const { return m_medals[static_cast<size_t>(tier)].get(); }
    const cAnimatedText* getLivesText() const { return m_livesText.get(); }
    cAnimatedText* getAwardText() const;
    std::int32_t getTierCapacity(std::int32_t tier) const { return m_tierCapacity[static_cast<size_t>(tier)]; }
    /** The reason "play_mission" ends with: "defeat", or the medals held before: "0" to "3". */
    static std::string resultReason(const cMissionResult& result);
    /** The medal back of the current tier shows the bottom part f of its full rectangle, rising with f⁵. */
    void setMedalFill(float f);

private:
    void buildFlyingEffects(const Engine::iXML& layout);
    void buildWidgets(const Engine::iXML& layout);
    void readTexts(const Engine::iXML& layout);
    void startEffect(const char* name, const Engine::cVector2& at);
    void selectTier(std::int32_t tier);
    void stepWait(float dt);
    void stepPour(float dt);
    /** The star award of the poured tier; whether it ran this step. */
    bool stepAward(float dt);
    void stepSkip();
    void stepBookkeeping();
    bool share(std::int32_t index, const char* event, const char* tapEvent);
    guiImage* medalBack(std::int32_t tier) const;
    cAnimatedText* starsText(std::int32_t tier) const;

    float m_timer = 0.0f;
    float m_awardDelay = 0.0f;
    float m_pourRate = 20.0f;
    float m_timeForMedal = 1.0f;
    std::int32_t m_medalIndex = 0;
    std::int32_t m_livesLeft = 0;
    bool m_stepFlag = false;
    float m_waitingTime = 1.0f;
    bool m_medalEarned = false;
    float m_pourProgress = 0.0f;
    std::int32_t m_pourCount = 0;
    Engine::cVector2 m_medalBackPosition;
    std::array<bool, 3> m_awardDone = {false, false, false};
    std::int32_t m_award = 0;
    bool m_heartBurstDone = false;
    std::array<std::int32_t, 3> m_tierCapacity = {0, 0, 0};
    bool m_pointerWasDown = false;
    std::unique_ptr<cFlyingEffect> m_flyingHeart;
    std::unique_ptr<cFlyingEffect> m_fakeFlyingHeart;
    std::unique_ptr<cFlyingEffect> m_awardIncrement;
    Engine::cVector2 m_medalSpacing;
    std::array<gfxRect, 3> m_medalBackRects{};
    std::array<Engine::cVector2, 3> m_medalBackPositions{};
    gfxRect m_fullRect{};
    std::array<std::wstring, 4> m_shareMessages;
    /** The translated keys of "title"'s "victory" and "defeat". */
    std::wstring m_titles[2];
    Callback m_missionSelectorCallback = nullptr;
    void* m_missionSelectorContext = nullptr;
    /** Drawn by the panel itself, above the dialog's widgets. */
    std::unique_ptr<cAnimatedText> m_livesText;
    cAnimatedText* m_awardText = nullptr;
    std::array<std::unique_ptr<cMedalObject>, 3> m_medals;
    /** Not laid out: the share widgets stay unwired. */
    guiObject* m_shareButtons[2] = {nullptr, nullptr};
    std::array<bool, 2> m_shareDone = {false, false};
    guiImage* m_currentMedalBack = nullptr;
    cAnimatedText* m_currentStarsText = nullptr;
    std::vector<std::unique_ptr<cEmitter>> m_emitters;
    cMissionResult m_result;
    std::int32_t m_state = kFinalState;
    std::int32_t m_isDefeat = 0;
};

/** The panel while one exists. */
extern cMissionOver* g_missionOver;
/** Stars that sharing the shown result grants. */
extern std::int32_t g_shareBonus;
