/*
 * Counts up a finished mission's figures and then its statistic lines, one per update, before its
 * buttons respond. The constructor builds the widgets from the layout. showResult resets the
 * dialog and fills it from a cMissionResult. Each update advances m_step through the four
 * statistic counters via countStep, which reveals a line, starts its count and spawns an effect
 * the first time that line is asked for. Once m_step reaches kFinalStep, a click on the main menu
 * or mission selector button runs its callback.
 */
#include "game/nextmission.h"

#include "app/gamestate.h"
#include "game/gamesounds.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "ui/animatedtext.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr const char* kCountEffect = "next_mission_count_effect";
/** The statistic line last counted, shared by every dialog of this kind. */
std::int32_t g_lastCountedId = 0;

} // namespace

cNextMission::cNextMission()
{
    const Engine::iXML* layout = openLayout(kFileName);
    // Without the layout the dialog has no widgets; every lookup later yields null and is skipped.
    if (layout == nullptr)
        return;
    load(*layout);
    addObject(new guiButtonEx(kMainMenuId, layout, "btnmainmenu"));
    addObject(new guiButtonEx(kMissionSelectorId, layout, "btnmissionselector"));
    addObject(new guiImage(kBronzeId, layout, "award_bronse"));
    addObject(new guiImage(kSilverId, layout, "award_silver"));
    addObject(new guiImage(kGoldId, layout, "award_gold"));
    addObject(new cAnimatedText(kMissionNumberId, layout, "mission_number"));
    addObject(new cAnimatedText(kMissionScoreId, layout, "score_mission"));
    addObject(new cAnimatedText(kWorldScoreId, layout, "score_world"));
    addObject(new cAnimatedText(kStarsId, layout, "stars_mission"));
    Engine::iXML* statistic = nullptr;
    if (layout->getChild("statistic", statistic)) {
        const char* const lines[4] = {"killed", "builded", "spended", "saved"};
        // Line i gets its caption at 112 + 2i and its counter at 113 + 2i, so i = 3 ("saved")
        // takes 118 and 119.
        for (std::int32_t i = 0; i < 4; ++i) {
            const std::string name = lines[i];
            addObject(new guiText(kFirstStatisticId + 2 * i, statistic, name));
            addObject(new cAnimatedText(kFirstStatisticId + 2 * i + 1, statistic, name + "_count"));
        }
    }
    closeLayout(kFileName);
}

cNextMission::~cNextMission() = default;

void cNextMission::setMainMenuCallback(Callback callback, void* context)
{
    m_mainMenu = callback;
    m_mainMenuContext = context;
}

void cNextMission::setMissionSelectorCallback(Callback callback, void* context)
{
    m_missionSelector = callback;
    m_missionSelectorContext = context;
}

// Null when the id is absent or the widget is not an animated text, so callers test before use.
cAnimatedText* cNextMission::counter(std::int32_t id) const { return dynamic_cast<cAnimatedText*>(getObject(id)); }

void cNextMission::reset()
{
    for (std::int32_t id = kFirstStatisticId; id <= kLastStatisticId; ++id)
        if (guiObject* line = getObject(id))
            line->setVisibleFlag(false);
    // Only the odd statistic ids are counters; the even ones are captions and have no value.
    for (std::int32_t id : {kFirstStatisticId + 1, kFirstStatisticId + 3, kFirstStatisticId + 5, kFirstStatisticId + 7,
                            kMissionNumberId, kMissionScoreId, kWorldScoreId, kStarsId})
        if (cAnimatedText* text = counter(id))
            text->setValue(0, true);
    m_emitters.clear();
    m_step = 0;
}

void cNextMission::showResult(std::int32_t medalState, const cMissionResult& result)
{
    reset();
    m_result = result;
    // The mission number is set at once, while the scores and stars count up from the 0 that reset
    // left.
    if (cAnimatedText* number = counter(kMissionNumberId))
        number->setValue(result.missionNumber, true);
    if (cAnimatedText* score = counter(kMissionScoreId))
        score->setValue(result.missionScore, false);
    if (cAnimatedText* score = counter(kWorldScoreId))
        score->setValue(result.worldScore, false);
    if (cAnimatedText* stars = counter(kStarsId))
        stars->setValue(result.reserved, false);
    const std::int32_t awards[3] = {kBronzeId, kSilverId, kGoldId};
    for (std::int32_t i = 0; i < 3; ++i)
        if (guiObject* award = getObject(awards[i]))
            award->setVisibleFlag(medalState == i + 2);
}

bool cNextMission::countStep(std::int32_t id, cAnimatedText* text, std::int32_t value)
{
    // A missing counter counts as finished, so the step still advances.
    if (text == nullptr)
        return true;
    // Only the first call for an id shows the line and starts its count; later calls just poll it.
    if (id != g_lastCountedId) {
        g_lastCountedId = id;
        // The caption sits one id below its counter.
        if (guiObject* caption = getObject(id - 1))
            caption->setVisibleFlag(true);
        text->setVisibleFlag(true);
        text->setValue(value, false);
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play(kCountEffect, false);
        if (cExplodingManager* effects = getExplodingManager()) {
            Engine::cVector2 at;
            text->copyPosition(at);
            const float point[2] = {at.x, at.y};
            if (cEmitter* effect = effects->createEffectIfVisible(kCountEffect, point, false))
                m_emitters.emplace_back(effect);
        }
    }
    return text->isAnimationDone();
}

void cNextMission::render()
{
    cDialog::render();
    if (!isShown())
        return;
    for (const auto& emitter : m_emitters)
        emitter->render(-1);
}

bool cNextMission::update(float dt)
{
    if (!isShown())
        return false;
    if (m_step < kFinalStep && g_gameState != nullptr) {
        // The "builded" line always counts to 0.
        const std::int32_t values[kFinalStep] = {g_gameState->m_enemiesKilled, 0, g_gameState->m_moneySpent, m_result.lives};
        // Step 0 polls id 113 and step 3 polls id 119.
        const std::int32_t id = kFirstStatisticId + 2 * m_step + 1;
        if (countStep(id, counter(id), values[m_step]))
            ++m_step;
    }
    cDialog::update(dt);
    const std::int32_t clicked = getResult();
    if (clicked == 0)
        return false;
    // Before counting ends, a click runs no callback, though the dialog still closes below.
    if (m_step >= kFinalStep) {
        if (clicked == kMainMenuId && m_mainMenu != nullptr)
            m_mainMenu(m_mainMenuContext);
        else if (clicked == kMissionSelectorId && m_missionSelector != nullptr)
            m_missionSelector(m_missionSelectorContext);
    }
    // Clicks with ids 103 and 104 leave the dialog shown.
    if (clicked != 103 && clicked != 104)
        show(false);
    return true;
}
