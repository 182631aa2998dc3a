/*
 * Runs the mission-over panel. After showResult loads a result, update drives a state machine that
 * goes tier by tier: it pours the remaining lives into the three medal backs, flies a heart, turns
 * stars into the award and shows earned medals, and at the end records the defeat streak in the
 * profile. State 0 picks the next tier or the bookkeeping, 1 waits and then starts a pour, 2 pours
 * and awards, 3 is reached on a pointer release and jumps to the end result, and 4 writes the
 * profile and moves to kFinalState, where the mission selector acts. Widgets live in the dialog's
 * manager and are found again by id, while the medals, the lives text and the flying effects are
 * owned here and drawn by render.
 */
#include "game/missionover.h"

#include <algorithm>
#include <cmath>

#include "app/gamestate.h"
#include "gui/pointer.h"
#include "game/flyingeffect.h"
#include "game/gamesounds.h"
#include "game/medalobject.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "profile.h"
#include "reports.h"
#include "ui/animatedtext.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

#include "safeguards.h"

// Set by each constructor and cleared only by the destructor of the panel it points to.
cMissionOver* g_missionOver = nullptr;
// Reset by every showResult to a tenth of the result's star reward, never below 1, and added once
// per share.
std::int32_t g_shareBonus = 1;

namespace {

// Child names per tier 0 to 2; the matching widget ids are the first id plus the tier.
constexpr const char* kMedalBacks[3] = {"first_medal_back", "second_medal_back", "third_medal_back"};
constexpr const char* kStars[3] = {"first_stars", "second_stars", "third_stars"};
constexpr const char* kMedals[3] = {"first_medal", "second_medal", "third_medal"};

bool hasChild(const Engine::iXML& node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node.getChild(name, child) && child != nullptr;
}

} // namespace

cMissionOver::cMissionOver()
{
    g_missionOver = this;
    if (g_gameState != nullptr) {
        int sizes[3] = {0, 0, 0};
        g_gameState->getScoreRangeSizes(sizes);
        // The score range sizes become the number of lives each medal back holds. Without a game
        // state they keep their initial values.
        std::copy(sizes, sizes + 3, m_tierCapacity.begin());
    }
    const Engine::iXML* layout = openLayout(kFileName);
    if (layout == nullptr)
        return;
    // load runs before the children are read, because they are read from the same open layout that
    // is closed at the end.
    load(*layout);
    Engine::iXML* timing = nullptr;
    if (layout->getChild("animation_effect", timing) && timing != nullptr) {
        gfxReadFloat(*timing, L"time_for_medal", m_timeForMedal);
        gfxReadFloat(*timing, L"waiting_time", m_waitingTime);
    }
    buildFlyingEffects(*layout);
    buildWidgets(*layout);
    readTexts(*layout);
    closeLayout(kFileName);
}

cMissionOver::~cMissionOver()
{
    // A newer panel may have replaced the global; that one is left alone.
    if (g_missionOver == this)
        g_missionOver = nullptr;
}

void cMissionOver::buildFlyingEffects(const Engine::iXML& layout)
{
    m_flyingHeart = std::make_unique<cFlyingEffect>(&layout, "flying_heart_effect");
    m_fakeFlyingHeart = std::make_unique<cFlyingEffect>(&layout, "fake_flying_heart_effect");
    m_awardIncrement = std::make_unique<cFlyingEffect>(&layout, "award_increment_effect");
}

void cMissionOver::buildWidgets(const Engine::iXML& layout)
{
    // Each widget exists only when the layout has its child, so lookups by id can return null and
    // every user checks for it.
    if (hasChild(layout, "btnmissionselector"))
        addObject(new guiButtonEx(kMissionSelectorId, &layout, "btnmissionselector"));
    if (hasChild(layout, "aware")) {
        m_awardText = new cAnimatedText(kAwardId, &layout, "aware");
        addObject(m_awardText);
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        if (!hasChild(layout, kMedalBacks[i]))
            continue;
        auto* back = new guiImage(kFirstMedalBackId + i, &layout, kMedalBacks[i]);
        addObject(back);
        // The unfilled position and rectangle are kept so that showResult and selectTier can
        // restore a back after its fill has cut and moved it.
        m_medalBackPositions[static_cast<size_t>(i)] = back->getPosition();
        if (const gfxSprite* sprite = back->getSprite())
            sprite->getRect(m_medalBackRects[static_cast<size_t>(i)]);
    }
    // The step from the first back to the second, used to send the effects to tier n: backs at
    // (100,200) and (180,200) give (80,0), so tier 2's heart ends 160 to the right.
    m_medalSpacing = m_medalBackPositions[1] - m_medalBackPositions[0];
    for (std::int32_t i = 0; i < 3; ++i)
        if (hasChild(layout, kStars[i]))
            addObject(new cAnimatedText(kFirstStarsId + i, &layout, kStars[i]));
    for (std::int32_t i = 0; i < 3; ++i)
        if (hasChild(layout, kMedals[i]))
            m_medals[static_cast<size_t>(i)] = std::make_unique<cMedalObject>(&layout, kMedals[i]);
    if (hasChild(layout, "lives")) {
        m_livesText = std::make_unique<cAnimatedText>(kLivesId, &layout, "lives");
        m_livesText->setOffset(m_position.x, m_position.y);
    }
}

void cMissionOver::readTexts(const Engine::iXML& layout)
{
    Engine::iXML* messages = nullptr;
    if (layout.getChild("social_messages", messages) && messages != nullptr) {
        const char* const names[4] = {"without_medal", "first_medal", "second_medal", "third_medal"};
        // Share messages are indexed 0 for no medal, then 1 to 3 for the first to third medal.
        for (size_t i = 0; i < 4; ++i)
            if (Engine::iXML* node = nullptr; messages->getChild(names[i], node) && node != nullptr)
                m_shareMessages[i] = gfxAttribute(*node, L"string");
    }
    Engine::iXML* title = nullptr;
    if (layout.getChild("title", title) && title != nullptr) {
        // Titles are indexed 0 for victory and 1 for defeat, matching m_isDefeat.
        for (int i = 0; i < 2; ++i)
            if (Engine::iXML* node = nullptr; title->getChild(i == 0 ? "victory" : "defeat", node) && node != nullptr)
                m_titles[i] = gfxAttribute(*node, L"string");
        addObject(new guiText(kTitleId, *title));
    }
}

void cMissionOver::setMissionSelectorCallback(Callback callback, void* context)
{
    m_missionSelectorCallback = callback;
    m_missionSelectorContext = context;
}

guiImage* cMissionOver::medalBack(std::int32_t tier) const { return dynamic_cast<guiImage*>(getObject(kFirstMedalBackId + tier)); }

cAnimatedText* cMissionOver::starsText(std::int32_t tier) const { return dynamic_cast<cAnimatedText*>(getObject(kFirstStarsId + tier)); }

cAnimatedText* cMissionOver::getAwardText() const { return m_awardText; }

std::string cMissionOver::resultReason(const cMissionResult& result)
{
    // Only exactly zero lives reads as "defeat" here. Otherwise earlier states 2, 3 and 4 give
    // "1", "2" and "3", and any other state gives "0".
    if (result.lives == 0)
        return "defeat";
    switch (result.previousState) {
    case 2:
        return "1";
    case 3:
        return "2";
    case 4:
        return "3";
    default:
        return "0";
    }
}

void cMissionOver::showResult(const cMissionResult& result)
{
    // Both share slots become usable again for each result.
    m_shareDone = {false, false};
    if (Engine::cReportSystem* reports = Engine::getReportSystem()) {
        const std::string id = getWorldMissionId();
        const std::string reason = resultReason(result);
        // Ends the "play_mission" timed event with the mission id and the reason.
        reports->endTimedEventWithParams("play_mission", "world_mission_id", id.c_str(), "reason", reason.c_str(), nullptr);
    }
    // Emitters from the last showing are dropped, and the heart burst is armed again.
    m_emitters.clear();
    m_heartBurstDone = false;
    m_result = result;
    // m_livesLeft counts down during the pours, while m_result keeps the original count.
    m_livesLeft = result.lives;
    m_award = 0;
    m_medalIndex = 0;
    m_state = 0;
    m_stepFlag = false;
    if (m_livesText)
        m_livesText->setValue(result.lives, true);
    if (m_awardText)
        m_awardText->setValue(0, true);
    for (std::int32_t i = 0; i < 3; ++i) {
        const auto tier = static_cast<size_t>(i);
        if (guiImage* back = medalBack(i)) {
            back->setVisibleFlag(false);
            if (gfxSprite* sprite = back->getSprite())
                sprite->setRect(m_medalBackRects[tier]);
            back->setPosition(m_medalBackPositions[tier].x, m_medalBackPositions[tier].y);
        }
        m_awardDone[tier] = false;
        if (cAnimatedText* stars = starsText(i)) {
            stars->setValue(result.starsLeft[tier], true);
            stars->setVisibleFlag(result.starsLeft[tier] != 0);
        }
        // Medals won in earlier runs stand from the start.
        const bool earlier = result.previousState >= i + 2 && result.previousState <= 4;
        if (m_medals[tier])
            m_medals[tier]->m_visible = earlier;
    }
    // Zero or fewer lives count as a defeat.
    m_isDefeat = result.lives <= 0 ? 1 : 0;
    if (auto* title = dynamic_cast<guiText*>(getObject(kTitleId)))
        title->setText(m_titles[m_isDefeat]);
    // Example values: a reward of 35 gives a bonus of 3, and a reward of 5 gives 0.5, which
    // truncates to 0 and is raised to 1.
    g_shareBonus = std::max(1, static_cast<std::int32_t>(0.1 * result.starsReward));
    for (guiObject* button : m_shareButtons)
        if (button != nullptr) {
            // Share buttons show only after a victory, and the mission selector only after a
            // defeat.
            button->setVisibleFlag(m_isDefeat == 0);
            button->setEnabledFlag(true);
        }
    if (m_manager)
        m_manager->setVisible(kMissionSelectorId, m_isDefeat != 0);
}

void cMissionOver::setMedalFill(float f)
{
    if (m_currentMedalBack == nullptr)
        return;
    gfxSprite* sprite = m_currentMedalBack->getSprite();
    if (sprite == nullptr)
        return;
    // The fill follows f to the fifth power, clamped at 1. For a back 64 high, f 0.5 gives k
    // 0.03125: 2 rows show, and the back moves down by 62 times the sprite's y scale.
    const float k = std::pow(std::min(f, 1.0f), 5.0f);
    gfxRect r = m_fullRect;
    const float h = r.height;
    m_currentMedalBack->setPosition(m_medalBackPosition.x, m_medalBackPosition.y + h * sprite->getScale().y * (1.0f - k));
    // The rectangle is cut from the top, so the texture's bottom rows stay visible and the back
    // appears to fill upward.
    r.y += h - h * k;
    r.height = h * k;
    sprite->setRect(r);
}

void cMissionOver::startEffect(const char* name, const Engine::cVector2& at)
{
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr)
        return;
    const float point[2] = {at.x, at.y};
    if (cEmitter* emitter = effects->createEffectIfVisible(name, point, false))
        m_emitters.emplace_back(emitter);
}

void cMissionOver::selectTier(std::int32_t tier)
{
    const auto index = static_cast<size_t>(tier);
    m_currentMedalBack = medalBack(tier);
    m_currentStarsText = starsText(tier);
    // The tier's own rectangle and place: a skip mid-pour must not start from a partly filled back.
    m_fullRect = m_medalBackRects[index];
    m_medalBackPosition = m_medalBackPositions[index];
    // Without a back, the full rectangle and the position are still taken from the tier.
    if (m_currentMedalBack == nullptr)
        return;
    m_currentMedalBack->setVisibleFlag(true);
    m_currentMedalBack->setPosition(m_medalBackPosition.x, m_medalBackPosition.y);
}

void cMissionOver::stepWait(float dt)
{
    // The first call only arms the waiting timer; later calls count it down.
    if (!m_stepFlag) {
        m_timer = m_waitingTime;
        m_stepFlag = true;
        return;
    }
    if (m_timer >= 0.0f)
        m_timer -= dt;
    if (m_timer >= 0.0f)
        return;
    const auto tier = static_cast<size_t>(m_medalIndex);
    // The lives this tier can take, spread over m_timeForMedal. A capacity of 5 over 2 seconds
    // pours 2.5 lives per second, one every 0.4 seconds; a time of 0 pours everything in one
    // second.
    const std::int32_t capacity = std::min(m_tierCapacity[tier], m_livesLeft);
    m_pourRate = m_timeForMedal > 0.0f ? static_cast<float>(capacity) / m_timeForMedal : static_cast<float>(capacity);
    if (capacity > 0) {
        // The real heart flies to this tier's back only while the tier still has stars; otherwise
        // the fake heart plays.
        if (m_result.starsLeft[tier] > 0) {
            m_flyingHeart->m_finishOffset = m_medalSpacing * static_cast<float>(m_medalIndex);
            m_flyingHeart->start();
        } else {
            m_fakeFlyingHeart->start();
        }
    }
    m_state = 2;
    selectTier(m_medalIndex);
    m_stepFlag = false;
    m_timer = 0.0f;
    m_pourProgress = 0.0f;
    m_pourCount = 0;
    // A medal is earned only when the remaining lives fill the whole tier.
    m_medalEarned = m_tierCapacity[tier] <= m_livesLeft;
    setMedalFill(0.0f);
}

void cMissionOver::stepPour(float dt)
{
    const auto tier = static_cast<size_t>(m_medalIndex);
    const std::int32_t capacity = m_tierCapacity[tier];
    // The fill that one life adds: a capacity of 4 gives 0.25 per life.
    const float fullness = capacity > 0 ? 1.0f / static_cast<float>(capacity) : 1.0f;
    // Between lives the progress grows with time, so the back fills smoothly toward the next whole
    // life.
    if (m_timer > 0.0f) {
        m_timer -= dt;
        m_pourProgress += m_pourRate * dt;
        setMedalFill(m_pourProgress * fullness);
        return;
    }
    // One life moves in, and the progress snaps to the whole count of lives poured.
    if (m_livesLeft > 0 && !m_awardDone[tier] && m_pourCount < capacity) {
        ++m_pourCount;
        --m_livesLeft;
        m_pourProgress = static_cast<float>(m_pourCount);
        setMedalFill(m_pourProgress * fullness);
        if (m_livesText)
            m_livesText->setValue(m_livesLeft, true);
        // The next life is timed at 1/rate. When the tier is full, the lives run out or the rate
        // is 0, control falls through to the award instead.
        if (m_livesLeft > 0 && m_pourCount != capacity && m_pourRate > 0.0f) {
            m_timer = 1.0f / m_pourRate;
            return;
        }
    }
    // While stepAward handles the award, the rest of the tier waits.
    if (stepAward(dt))
        return;
    cAnimatedText* stars = m_currentStarsText;
    const bool counted = stars == nullptr || stars->isAnimationDone();
    // A tier is finished once its stars have finished counting and its award is handled; an earned
    // medal then appears with an effect and replaces its stars.
    if (counted && m_awardDone[tier]) {
        if (m_medalEarned) {
            if (m_currentMedalBack != nullptr)
                startEffect("medal_appearing", m_currentMedalBack->getPosition() + m_currentMedalBack->getOffset());
            if (m_medals[tier])
                m_medals[tier]->m_visible = true;
            if (stars != nullptr)
                stars->setVisibleFlag(false);
        }
        ++m_medalIndex;
        m_state = 0;
    } else if (stars == nullptr || !stars->isVisible()) {
        ++m_medalIndex;
        m_state = 0;
    }
}

bool cMissionOver::stepAward(float dt)
{
    const auto tier = static_cast<size_t>(m_medalIndex);
    cAnimatedText* stars = m_currentStarsText;
    // The award waits for visible stars that have finished counting. A tier already awarded is
    // passed over unless its delayed count is still pending.
    if (stars == nullptr || !stars->isVisible() || !stars->isAnimationDone() || (m_awardDone[tier] && !m_stepFlag))
        return false;
    const std::int32_t before = m_result.starsLeft[tier];
    const std::int32_t after = m_result.starsLeftAfter[tier];
    // m_stepFlag is shared with stepWait, which clears it when it starts a pour. Here it marks a
    // pending award count, and the tier counts as awarded even when nothing changes.
    if (!m_stepFlag) {
        if (before != after) {
            m_awardIncrement->m_startOffset = m_medalSpacing * static_cast<float>(m_medalIndex);
            m_awardIncrement->start();
            m_awardDelay = 0.5f;
            m_stepFlag = true;
        }
        m_awardDone[tier] = true;
    } else if (m_awardDelay > 0.0f) {
        m_awardDelay -= dt;
        if (m_awardDelay <= 0.0f) {
            // After the 0.5 second delay the stars show their new value and the award gains the
            // difference: 12 stars down to 9 adds 3.
            stars->setValue(after, false);
            m_award += before - after;
            if (m_awardText)
                m_awardText->setValue(m_award, false);
            m_stepFlag = false;
        }
    }
    return true;
}

void cMissionOver::stepSkip()
{
    // The original lives are dealt to the tiers in order. With capacities 3, 5 and 8 and 6 lives,
    // tier 0 fills, tier 1 fills to 3/5 with its stars set to the new value, and tier 2 stays
    // empty.
    std::int32_t lives = m_result.lives;
    for (std::int32_t i = 0; i < 3; ++i) {
        const auto tier = static_cast<size_t>(i);
        selectTier(i);
        if (lives < m_tierCapacity[tier]) {
            if (m_currentStarsText)
                m_currentStarsText->setValue(m_result.starsLeftAfter[tier], true);
            setMedalFill(m_tierCapacity[tier] > 0 ? static_cast<float>(lives) / static_cast<float>(m_tierCapacity[tier]) : 1.0f);
            lives = 0;
        } else {
            setMedalFill(1.0f);
            if (m_currentStarsText)
                m_currentStarsText->setVisibleFlag(false);
            if (m_medals[tier])
                m_medals[tier]->m_visible = true;
            lives -= m_tierCapacity[tier];
        }
    }
    // The award jumps straight to the full reward, and no lives are left.
    m_award = m_result.starsReward;
    if (m_awardText)
        m_awardText->setValue(m_award, true);
    m_livesLeft = 0;
    if (m_livesText)
        m_livesText->setValue(0, true);
    m_state = 4;
}

void cMissionOver::stepBookkeeping()
{
    const std::int32_t previousMission = Engine::cProfile::getInt("prev_mission", -1);
    const std::int32_t previousWorld = Engine::cProfile::getInt("prev_world", -1);
    const std::int32_t world = g_gameState != nullptr ? cWorld::getWorldNumber(g_gameState->m_currentWorld) : 0;
    // The streak counts defeats in a row on the same mission and world. A victory writes 0, and a
    // defeat elsewhere writes 1.
    std::int32_t streak = m_isDefeat != 0 ? 1 : 0;
    if (m_isDefeat != 0 && previousMission == m_result.missionNumber && previousWorld == world)
        streak = Engine::cProfile::getInt("continuos_defeat_count", 0) + 1;
    Engine::cProfile::setInt("prev_mission", m_result.missionNumber);
    Engine::cProfile::setInt("continuos_defeat_count", streak);
    Engine::cProfile::setInt("prev_world", world);
    // Reached once per result, so the sound plays a single time.
    m_state = kFinalState;
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("next_mission_final_effect", false);
}

bool cMissionOver::update(float dt)
{
    // A hidden panel does nothing and reports no click.
    if (!isShown())
        return false;
    if (m_livesText)
        m_livesText->update(dt);
    for (cFlyingEffect* effect : {m_flyingHeart.get(), m_fakeFlyingHeart.get(), m_awardIncrement.get()})
        if (effect != nullptr)
            effect->update(dt);
    // The heart burst plays once per result, from the lives text's anchored position.
    if (!m_heartBurstDone) {
        m_heartBurstDone = true;
        if (m_livesText) {
            Engine::cVector2 at = m_livesText->getPosition() + m_livesText->getOffset();
            if (const gfxFont* font = m_livesText->getFont())
                font->applyAnchorToPoint(at);
            startEffect("heart-exlp", at);
        }
    }
    const bool down = isPointerDown(0);
    // A release, down on the last call and up now, skips to the end result, but only before the
    // bookkeeping state.
    if (m_pointerWasDown && !down && m_state < 4)
        m_state = 3;
    m_pointerWasDown = down;
    // The effects manager steps the panel's emitters; stepping them here too would double their pace.
    switch (m_state) {
    case 0:
        // Tiers 0 to 2 are run in turn, then the bookkeeping.
        m_state = m_medalIndex < 3 ? 1 : 4;
        break;
    case 1:
        stepWait(dt);
        break;
    case 2:
        stepPour(dt);
        break;
    case 3:
        stepSkip();
        break;
    case 4:
        stepBookkeeping();
        break;
    default:
        break;
    }
    cDialog::update(dt);
    // The click is read after the dialog's own update.
    const std::int32_t clicked = getResult();
    if (clicked == kMissionSelectorId) {
        // Before the result stands the selector neither acts nor closes the panel.
        if (m_state != kFinalState)
            return false;
        if (m_missionSelectorCallback != nullptr)
            m_missionSelectorCallback(m_missionSelectorContext);
    }
    // Any other click closes the panel, while the share buttons keep it open. Any click at all
    // returns true.
    if (clicked != 0 && clicked != kShareFacebookId && clicked != kShareTwitterId)
        show(false);
    return clicked != 0;
}

void cMissionOver::render()
{
    cDialog::render();
    if (!isShown() || !m_active)
        return;
    if (m_awardText)
        m_awardText->render();
    if (m_livesText) {
        // The offset is applied again every frame so the text follows the dialog's position.
        m_livesText->setOffset(m_position.x, m_position.y);
        m_livesText->render();
    }
    for (cFlyingEffect* effect : {m_flyingHeart.get(), m_fakeFlyingHeart.get(), m_awardIncrement.get()})
        if (effect != nullptr)
            effect->render();
    for (const auto& emitter : m_emitters)
        emitter->render(-1);
    // The medals live outside the widget manager: they follow the dialog's origin here.
    for (const auto& medal : m_medals)
        if (medal) {
            medal->getImage()->setOffset(m_position.x, m_position.y);
            medal->render();
        }
}

bool cMissionOver::share(std::int32_t index, const char* event, const char* tapEvent)
{
    const auto slot = static_cast<size_t>(index);
    // Each slot (0 for Facebook, 1 for Twitter) pays out once per result.
    if (m_shareDone[slot])
        return false;
    m_shareDone[slot] = true;
    Engine::cReportSystem* reports = Engine::getReportSystem();
    if (reports != nullptr)
        reports->logEvent(event);
    // The bonus goes into the saved star count and also into the shown award.
    if (g_gameState != nullptr)
        g_gameState->setStars(g_gameState->getStars() + g_shareBonus);
    if (reports != nullptr) {
        const std::string reason = resultReason(m_result);
        reports->logEventWithParams(tapEvent, "result_mission", reason.c_str(), nullptr);
    }
    m_award += g_shareBonus;
    if (m_awardText)
        m_awardText->setValue(m_award, false);
    // The button is disabled so the share cannot be taken twice.
    if (m_shareButtons[slot] != nullptr)
        m_shareButtons[slot]->setEnabledFlag(false);
    return true;
}

bool cMissionOver::shareFacebook() { return share(0, "post_facebook", "tap_post_facebook_result_mission"); }

bool cMissionOver::shareTwitter() { return share(1, "post_twitter", "tap_post_twitter_result_mission"); }
