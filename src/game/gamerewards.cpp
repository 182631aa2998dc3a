// The end of a mission: the victory and the defeat with their result
// records, the stars they grant, the missions and worlds they open and the
// world achievements.

#include <algorithm>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/missionover.h"
#include "game/rateme.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialpointer.h"
#include "narrowstring.h"
#include "profile.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/notification.h"

#include "safeguards.h"

namespace {

// Mission states of the profile.
constexpr std::int32_t kStateLocked = 0;
constexpr std::int32_t kStateOpen = 1;
constexpr std::int32_t kStateGold = 4;
constexpr std::int32_t kStatePlayed = 5;
/** Won with the best score range without a tower added. */
constexpr std::int32_t kAchievementOnlyFirstType = 9;
/** World achievements: completion at the world's number, gold this far above it. */
constexpr std::int32_t kGoldAchievementOffset = 3;

std::int32_t missionState(std::int32_t world, std::int32_t mission)
{
    return Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionState, world, mission), kStateOpen);
}

void openMissionIfLocked(std::int32_t world, std::int32_t mission)
{
    const std::string key = formatProfileKey2(kKeyWorldMissionState, world, mission);
    if (Engine::cProfile::getInt(key, kStateLocked) == kStateLocked)
        Engine::cProfile::setInt(key, kStateOpen);
}

void raiseUnlockedWorlds(std::int32_t worldNumber)
{
    const std::string key = getProfileKey(kKeyUnlockedWorlds);
    Engine::cProfile::setInt(key, std::max(Engine::cProfile::getInt(key, 0), worldNumber + 1));
}

// The anti-tank lesson that began waits for the next tank: its glow on the
// third tower slot must not outlast the battle, whatever its end.
void rewindAntitankLesson()
{
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* antitank = tutorials != nullptr ? tutorials->findStep(1) : nullptr;
    if (antitank != nullptr && antitank->getProgress() != 0)
        antitank->setProgress(0);
}

void finishFirstSteps()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    rewindAntitankLesson();
    if (auto* first = dynamic_cast<cTutorialTowerDeployment*>(tutorials->findStep(cTutorialTowerDeployment::kKind))) {
        first->finish();
        tutorials->markCompleted(cTutorialTowerDeployment::kKind);
    }
}

} // namespace

void cGame::onVictory(float dt)
{
    Engine::trace(" --- Mission won with %d lives", g_gameState->m_lives);
    if (m_statistic)
        m_statistic->update(dt);
    finishFirstSteps();
    // The repair's button comes back as a wave start brings it back.
    if (m_towersManager != nullptr)
        m_towersManager->setAutorepair(false);
    onAutorepairExpired();
    removeSaveFile();
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("mission_completed", false);

    const std::int32_t range = g_gameState->getScoreRangeIndex(g_gameState->m_lives);
    std::int32_t state = range < 2 ? kStatePlayed : range;
    if (range == kStateGold && m_towersManager != nullptr && m_towersManager->isOnlyFirstType() && m_notifications != nullptr)
        m_notifications->completeAchievement({kAchievementOnlyFirstType, nullptr, 0, nullptr, 0});
    if (g_rateMe != nullptr)
        g_rateMe->onMissionResult(state);

    const std::int32_t world = m_world != nullptr ? m_world->getWorldNumberSelected() : 0;
    const std::int32_t mission = g_gameState->m_currentMission;
    const std::int32_t previous = missionState(world, mission);
    m_starsReward = 0;
    m_previousMissionStars = Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionStars, world, mission), 0);
    if ((state > previous || previous == kStatePlayed) && state != kStatePlayed) {
        if (previous == kStateOpen) {
            const std::string key = getProfileKey(kKeyFinishMissionsCount);
            Engine::cProfile::setInt(key, Engine::cProfile::getInt(key, 0) + 1);
        }
        m_starsReward = (m_world != nullptr ? m_world->getFinishReward(range) : 0) - m_previousMissionStars;
    } else {
        m_starsReward = m_world != nullptr ? m_world->getReplayReward() : 0;
        state = previous == kStateOpen ? kStatePlayed : previous;
    }
    const std::int32_t most = m_world != nullptr ? m_world->getMaxFinishReward() : 0;
    // Never below 0: replays can fill a mission's stars up to the most it
    // gives, and a medal won after them, worth less than those stars, would
    // otherwise take stars back from the player.
    m_starsReward = std::max(0, std::min(m_starsReward, most - m_previousMissionStars));
    m_resultMissionState = state;

    cMissionResult result = makeResult(previous, range);
    recordMissionScore(result, world, mission);
    unlockNextMission();
    if (m_missionOver)
        m_missionOver->showResult(result);
    grantMissionRewards();
    reportWorldAchievements();
    endMission(kResultWon);
    g_gameState->saveGame();
}

// A mission scores the lives it was won with, the number its medal goes by;
// its best score counts in the world's score, which the selection shows.
void cGame::recordMissionScore(cMissionResult& result, std::int32_t world, std::int32_t mission)
{
    const unsigned worldNumber = static_cast<unsigned>(std::max(world, 0));
    result.missionScore = result.lives;
    const std::string key = formatProfileKey2(kKeyWorldMissionScore, world, mission);
    const std::int32_t best = Engine::cProfile::getInt(key, 0);
    if (result.missionScore > best) {
        g_gameState->setWorldScore(worldNumber, g_gameState->getWorldScore(worldNumber) + result.missionScore - best);
        Engine::cProfile::setInt(key, result.missionScore);
    }
    result.worldScore = g_gameState->getWorldScore(worldNumber);
}

void cGame::onDefeat()
{
    Engine::trace(" --- Mission lost");
    rewindAntitankLesson();
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("game_over", false);
    m_resultMissionState = kStatePlayed;
    if (g_rateMe != nullptr)
        g_rateMe->onMissionResult(kStatePlayed);
    const std::int32_t world = m_world != nullptr ? m_world->getWorldNumberSelected() : 0;
    const std::int32_t mission = g_gameState->m_currentMission;
    const std::int32_t previous = missionState(world, mission);
    m_previousMissionStars = Engine::cProfile::getInt(formatProfileKey2(kKeyWorldMissionStars, world, mission), 0);
    m_starsReward = m_world != nullptr ? m_world->getDefeatReward() : 0;
    // A medal won before is kept.
    if (previous != kStatePlayed && previous != kStateOpen)
        m_resultMissionState = previous;
    const std::int32_t most = m_world != nullptr ? m_world->getMaxFinishReward() : 0;
    // Never below 0, as for a victory: a defeat takes no stars away.
    m_starsReward = std::max(0, std::min(m_starsReward, most - m_previousMissionStars));
    const cMissionResult result = makeResult(previous, -1);
    setWhereIs(3, m_resultMissionState);
    if (m_missionOver)
        m_missionOver->showResult(result);
    removeSaveFile();
    grantMissionRewards();
    endMission(kResultLost);
}

cMissionResult cGame::makeResult(std::int32_t previousState, std::int32_t scoreRange) const
{
    cMissionResult result;
    result.lives = std::max(g_gameState->m_lives, 0);
    result.starsReward = m_starsReward;
    result.previousState = previousState;
    result.scoreRange = std::max(scoreRange, 0);
    result.missionNumber = g_gameState->m_currentMission + 1;
    if (m_world != nullptr) {
        const std::int32_t notEarned = std::max(0, m_world->getMaxFinishReward() - m_previousMissionStars);
        m_world->splitFinishReward(result.starsLeft, notEarned);
        cWorld::subtractFinishReward(result.starsLeftAfter, result.starsLeft, m_starsReward);
        result.worldTitle = narrowString(m_world->getTitle().c_str());
    }
    return result;
}

void cGame::grantMissionRewards()
{
    // A mission whose level never loaded has nothing to reward.
    if (g_gameState == nullptr || m_world == nullptr || m_world->getWaveCount() == 0)
        return;
    const std::int32_t world = m_world->getWorldNumberSelected();
    const std::int32_t mission = g_gameState->m_currentMission;
    Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionStars, world, mission), m_previousMissionStars + m_starsReward);
    const std::string worldStars = formatProfileKey1(kKeyWorldStars, world);
    Engine::cProfile::setInt(worldStars, Engine::cProfile::getInt(worldStars, 0) + m_starsReward);
    Engine::cProfile::setInt(formatProfileKey2(kKeyWorldMissionState, world, mission), m_resultMissionState);
    g_gameState->setStars(g_gameState->getStars() + m_starsReward);
    g_gameState->saveGame();
}

void cGame::unlockNextMission()
{
    if (g_gameState == nullptr || m_world == nullptr || m_world->getWaveCount() == 0)
        return;
    std::int32_t next = g_gameState->m_currentMission + 1;
    std::int32_t world = m_world->getWorldNumberSelected();
    if (next >= m_world->getAvailableMissionCount()) {
        world = m_world->getNextWorldNumber();
        next = 0;
        raiseUnlockedWorlds(world);
    }
    if (world >= 0 && cWorld::getWorldIndex(world) >= 0)
        openMissionIfLocked(world, next);
}

void cGame::reportWorldAchievements() const
{
    if (m_world == nullptr || m_notifications == nullptr)
        return;
    const std::int32_t index = m_world->getWorldIndexSelected();
    // Holiday worlds stand outside the campaign's achievements.
    if (cWorld::isHolidayWorld(index) != 0)
        return;
    const std::int32_t world = m_world->getWorldNumberSelected();
    const std::int32_t missions = m_world->getMissionCount();
    if (missions <= 0)
        return;
    std::int32_t completed = 0;
    std::int32_t gold = 0;
    for (std::int32_t mission = 0; mission < missions; ++mission) {
        const std::int32_t state = missionState(world, mission);
        completed += state > kStateOpen ? 1 : 0;
        gold += state == kStateGold ? 1 : 0;
    }
    m_notifications->setAchievementProgress(world, static_cast<float>(completed * 100 / missions));
    m_notifications->setAchievementProgress(world + kGoldAchievementOffset, static_cast<float>(gold * 100 / missions));
}
