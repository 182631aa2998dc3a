/*
 * Runs the tutorial steps' own logic: the base step keeps its clock and reports completion to the
 * manager, and three lessons read the global game state on each update. The anti-tank lesson shows
 * or withdraws a tooltip hint depending on its progress value. The pause and speed-up lessons
 * light a HUD button and then finish on the player's answer; the speed-up lesson starts only after
 * the pause lesson is completed. Each lesson's destructor turns off what the lesson turned on.
 */
#include "menus/tutorial.h"

#include <algorithm>

#include "app/app.h"
#include "app/gamestate.h"
#include "game/game.h"
#include "game/slidingpanel.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "menus/tutorialmanager.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"

#include "safeguards.h"

bool isPlayPausedForLesson()
{
    // All five conditions must hold. A missing global gives false rather than a failure.
    return g_game != nullptr && g_gameState != nullptr && g_gameState->m_paused && g_appMode == kMissionMode &&
           g_game->m_state == cGame::kPlaying && !g_game->isDialogShown();
}

bool isHintPending(std::int32_t hint)
{
    if (g_toolTip == nullptr)
        return false;
    // A tip counts as pending when it is on screen now or still queued. A visible tip with no back
    // is checked only against the queue.
    if (g_toolTip->isVisible() && g_toolTip->getBack() != nullptr && g_toolTip->getBack()->getTipId() == hint)
        return true;
    const auto& queue = g_toolTip->getQueue();
    return std::any_of(queue.begin(), queue.end(), [hint](const cToolTip::sRequest& r) { return r.id == hint; });
}

cTutorial::cTutorial(std::uint32_t kind) : m_kind(kind) {}

cTutorial::~cTutorial() = default;

void cTutorial::update(float dt)
{
    m_time += dt;
}

void cTutorial::setProgress(std::int32_t n)
{
    // Completion comes at the threshold, which can be below the target. Kind 5 (target 3,
    // threshold 2) is completed at progress 2 but keeps running until 3.
    if (n >= m_threshold) {
        if (cTutorialManager* manager = getTutorialManager())
            manager->markCompleted(m_kind);
    }
    m_progress = n;
    // Every progress change restarts getTime, so the clock counts from the latest change.
    m_time = 0.0f;
}

void cTutorial::setTarget(std::int32_t n)
{
    m_target = n;
    // The threshold defaults to 1, so this fills it only after setThreshold(0); makeStep sets the
    // threshold itself right after this call.
    if (m_threshold == 0)
        m_threshold = n;
}

cTutorialAntitank::cTutorialAntitank() : cTutorial(kKind) {}

cTutorialAntitank::~cTutorialAntitank() { dropHint(); }

void cTutorialAntitank::update(float dt)
{
    const bool paused = g_gameState != nullptr && g_gameState->m_paused;
    // Speed-up scales the lesson clock: at factor 3, a 0.1 s frame adds 0.3 s. While paused,
    // nothing is added.
    const std::int32_t factor = g_gameState != nullptr && g_gameState->m_speedUp ? g_gameState->m_speedUpFactor : 1;
    if (!paused)
        m_time += dt * static_cast<float>(factor);
    // The glow pulses with the real frame time, even while the game is paused.
    if (g_game != nullptr && g_game->m_world != nullptr)
        g_game->m_world->updateGlow(dt);
    // Only progress 2 keeps the hint; any other value withdraws it on the next update.
    if (m_progress == 2)
        showHint();
    else
        dropHint();
}

// The lesson stops the game: the player is told why, at the slot that glows,
// once the slots have slid into place. A hint the player sent away comes back
// while the game still stands for the lesson: the pause never stands unexplained.
void cTutorialAntitank::showHint()
{
    // A hint that is already visible or waiting stops here, so it is never queued twice.
    if (g_toolTip == nullptr || g_game == nullptr || g_game->m_towersBar == nullptr || isHintPending(kHint))
        return;
    // m_hintShown stays true after the player dismisses the hint. After the first showing, the
    // hint is asked again only while the lesson's pause stands, and that is what brings it back.
    if (m_hintShown && !isPlayPausedForLesson())
        return;
    const cTowersBarV1& bar = *g_game->m_towersBar;
    // The slot's position is right only once the right panel is fully open; until then this check
    // repeats on each update.
    if (bar.getRightPanel().getState() != cSlidingPanel::kOpen)
        return;
    Engine::cVector2 point;
    bar.getSlotControl(kSlot, point);
    const std::int32_t hint = kHint;
    g_toolTip->showFirst(&hint, &point, false);
    m_hintShown = true;
}

void cTutorialAntitank::dropHint()
{
    if (!m_hintShown)
        return;
    // The flag is cleared before hiding, so a later showHint starts as it did the first time.
    m_hintShown = false;
    if (g_toolTip != nullptr) {
        const std::int32_t hint = kHint;
        g_toolTip->hideTip(&hint);
    }
}

namespace {

// The lessons of the HUD wait for the player's first tower.
bool hasTower()
{
    return g_game != nullptr && g_game->m_towersManager != nullptr && !g_game->m_towersManager->getTowers().empty();
}

} // namespace

cTutorialUnpauseGame::~cTutorialUnpauseGame()
{
    // A step dropped while it shows (a resize, a profile load) takes its glow along.
    if (m_state == kShowing && g_game != nullptr)
        g_game->highlightPauseButton(false);
}

void cTutorialUnpauseGame::update(float)
{
    if (isFinished() || g_game == nullptr || g_gameState == nullptr)
        return;
    if (m_state == kWaiting) {
        if (hasTower() && g_gameState->m_paused) {
            // m_paused records the pause at the moment of showing, which is always true here. Any
            // change from it, that is unpausing, finishes the step in the branch below.
            m_paused = g_gameState->m_paused;
            g_game->highlightPauseButton(true);
            m_state = kShowing;
        }
    } else if (m_state == kShowing && g_gameState->m_paused != m_paused) {
        g_game->highlightPauseButton(false);
        m_state = kFinished;
    }
}

cTutorialSpeedupGame::~cTutorialSpeedupGame()
{
    if (m_state == kShowing && g_game != nullptr)
        g_game->highlightSpeedupButton(false);
}

void cTutorialSpeedupGame::update(float)
{
    if (isFinished() || g_game == nullptr || g_gameState == nullptr)
        return;
    const cTutorialManager* manager = getTutorialManager();
    // Waits for kind 2 to be completed, which the manager marks once the pause step finishes, so
    // the speed-up glow comes after the pause lesson.
    if (manager == nullptr || !manager->isCompleted(cTutorialUnpauseGame::kKind))
        return;
    if (m_state == kWaiting) {
        // Starts only while the game runs, so it never asks the player to speed up a paused game.
        if (hasTower() && !g_gameState->m_paused) {
            g_game->highlightSpeedupButton(true);
            m_state = kShowing;
        }
    } else if (m_state == kShowing && g_gameState->m_speedUp) {
        g_game->highlightSpeedupButton(false);
        m_state = kFinished;
    }
}
