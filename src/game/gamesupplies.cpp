// Supplies during a mission: their counts in the profile, the handlers of
// the supply buttons, the security strike's circle and the timers of the
// god hand and the freeze.
#include <cstdio>
#include <vector>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/towers/towersmanager.h"
#include "game/units/enemybase.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "trace.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "ui/glowcheckbox.h"
#include "ui/notification.h"
#include "ui/packbutton.h"
#include "ui/suppliescontrol.h"

#include "safeguards.h"

namespace {

/** A supply button without items left is drawn in this tint; a usable one in white. */
constexpr std::uint32_t kGrayed = 0xFF808080u;
constexpr std::uint32_t kNotGrayed = 0xFFFFFFFFu;
/** The tutorial step that points at the supply buttons. */
constexpr std::uint32_t kSupplyTutorial = 8;
/** "ENEMY_WILL_BE_HELD": its progress counts security strikes up to seven. */
constexpr std::int32_t kStrikeAchievement = 11;
constexpr float kStrikesForAchievement = 7.0f;
constexpr float kStrikeDamage = 1000000.0f;

struct sSupplyButton {
    std::int32_t kind;
    std::int32_t item;
    std::int32_t id;
};
constexpr sSupplyButton kSupplyButtons[] = {
    {0, cGame::kItemAutorepair, cGame::kHudAutorepair},
    {2, cGame::kItemSecurityStrike, cGame::kHudSecurityStrike},
    {3, cGame::kItemGodHand, cGame::kHudGodHand},
    {4, cGame::kItemFreeze, cGame::kHudFreeze},
};

bool isItem(std::int32_t item) { return item >= cGame::kItemAutorepair && item <= cGame::kItemLevelUpToMax; }

const sSupplyButton* findButton(std::int32_t id)
{
    for (const sSupplyButton& button : kSupplyButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

void playSound(const char* name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

void saveGameState()
{
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

} // namespace

std::int32_t cGame::getItemCount(const std::int32_t& item)
{
    if (!isItem(item) || g_gameState == nullptr)
        return 0;
    return Engine::cProfile::getInt(getProfileKey(item), 0);
}

void cGame::consumeItem(const std::int32_t& item, const std::int32_t& amount)
{
    if (!isItem(item) || g_gameState == nullptr)
        return;
    cGameState::incrementProfileInt(getProfileKey(item), -amount);
    reportSupplyUse(item);
}

void cGame::useResurrection()
{
    playSound("ras_voskrecshenie");
    consumeItem(kItemResurrection, 1);
    saveGameState();
}

cPackButton* cGame::hudPackButton(std::int32_t id) const
{
    return m_hud ? dynamic_cast<cPackButton*>(m_hud->getObject(id)) : nullptr;
}

void cGame::updateSupplyButtons()
{
    for (const sSupplyButton& button : kSupplyButtons) {
        cPackButton* widget = hudPackButton(button.id);
        if (widget == nullptr)
            continue;
        const bool stored = hasSupplyCount(button.kind);
        widget->setLocked(!stored);
        widget->setColor(stored && getItemCount(button.item) == 0 ? kGrayed : kNotGrayed);
    }
    if (m_hud)
        for (const std::int32_t id : {kHudAutorepair, kHudGodHand, kHudSecurityStrike, kHudFreeze})
            m_hud->setVisible(id, false);
}

void cGame::showSupplyActive(std::int32_t id, float progress)
{
    if (m_hud)
        m_hud->setEnabled(id, false);
    if (cPackButton* widget = hudPackButton(id)) {
        widget->setShowBack(true);
        widget->setProgress(progress);
    }
}

void cGame::onAutorepairExpired()
{
    if (!m_hud)
        return;
    m_hud->setEnabled(kHudAutorepair, true);
    if (cPackButton* widget = hudPackButton(kHudAutorepair)) {
        widget->reset();
        widget->setColor(getItemCount(kItemAutorepair) == 0 ? kGrayed : kNotGrayed);
    }
}

bool cGame::onSupplyButton(std::int32_t id)
{
    const sSupplyButton* button = findButton(id);
    if (button == nullptr || g_gameState == nullptr)
        return false;
    if (cTutorialManager* tutorials = getTutorialManager())
        if (cTutorial* step = tutorials->findStep(kSupplyTutorial))
            step->setProgress(2);
    if (m_enemyManager != nullptr)
        m_enemyManager->stopSounds();
    if (!hasSupplyCount(button->kind) || getSupplyCount(button->kind) == 0) {
        Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), "supplies");
        return true;
    }
    switch (id) {
    case kHudAutorepair:
        if (m_towersManager != nullptr)
            m_towersManager->setAutorepair(true);
        if (m_hud)
            m_hud->setEnabled(kHudAutorepair, false);
        if (m_world != nullptr)
            m_world->resetSupplyCountdown();
        consumeItem(kItemAutorepair, 1);
        saveGameState();
        break;
    case kHudSecurityStrike:
        startBaseStrike();
        break;
    case kHudGodHand:
    case kHudFreeze: {
        const bool godHand = id == kHudGodHand;
        if (m_enemyManager != nullptr) {
            if (godHand)
                m_enemyManager->setGodHandsMode(true);
            else
                m_enemyManager->setFreezeMode(true);
        }
        sSupplyTimer& timer = m_supplyTimers[godHand ? kGodHandTimer : kFreezeTimer];
        timer.remaining = timer.duration;
        consumeItem(button->item, 1);
        saveGameState();
        showSupplyActive(id, 0.0f);
        break;
    }
    default:
        break;
    }
    return false;
}

void cGame::startBaseStrike()
{
    if (g_gameState->m_paused)
        return;
    if (m_world != nullptr)
        if (cExplodingManager* effects = getExplodingManager()) {
            const Engine::cVector2& at = m_world->getBoxExplodingPos();
            const float point[2] = {at.x, at.y};
            effects->createEffect("base_wave", point, false);
        }
    playSound("ras_zaschitny_udar");
    m_baseStrike.speedUpWasOn = g_gameState->m_speedUp;
    if (m_baseStrike.speedUpWasOn)
        setSpeedUp(false);
    m_baseStrike.active = true;
    m_baseStrike.radius = 0.0f;
    consumeItem(kItemSecurityStrike, 1);
    const char* usedKey = getProfileKey(kKeySecurityStrikeUsedCount);
    cGameState::incrementProfileInt(usedKey, 1);
    if (cNotification* notifications = getNotifications()) {
        const auto used = static_cast<float>(Engine::cProfile::getInt(usedKey, 0));
        notifications->setAchievementProgress(kStrikeAchievement, used * 100.0f / kStrikesForAchievement);
    }
    saveGameState();
    if (m_hud) {
        if (cPackButton* widget = hudPackButton(kHudSecurityStrike))
            widget->setColor(getItemCount(kItemSecurityStrike) == 0 ? kGrayed : kNotGrayed);
        m_hud->setEnabled(kHudSecurityStrike, false);
    }
}

void cGame::updateBaseStrike(float dt)
{
    if (!m_baseStrike.active || g_gameState == nullptr || g_gameState->m_paused)
        return;
    m_baseStrike.radius += m_baseStrike.growth * dt;
    // Reaching the limit ends the strike: a circle that cannot grow past it would never end.
    if (m_baseStrike.radius >= m_baseStrike.maxRadius) {
        m_baseStrike.active = false;
        m_baseStrike.radius = 0.0f;
        if (m_baseStrike.speedUpWasOn)
            setSpeedUp(true);
        return;
    }
    if (m_baseStrike.radius > m_baseStrike.maxRadius * 0.5f && m_hud)
        m_hud->setEnabled(kHudSecurityStrike, true);
    strikeEnemies();
}

void cGame::strikeEnemies()
{
    const cTowersHierarchy* table = getCurrentTowersHierarchy();
    const cNode* node = table != nullptr ? table->getTower(0) : nullptr;
    if (m_enemyManager == nullptr || m_world == nullptr || node == nullptr)
        return;
    const Engine::cVector2 centre = m_world->getBoxExplodingPos();
    const float minRange = 0.0f;
    const std::int32_t level = 0;
    std::vector<cEnemyBase*> struck;
    while (cEnemyBase* enemy = m_enemyManager->findTarget(centre, m_baseStrike.radius, minRange, node, level, struck))
        struck.push_back(enemy);
    const Engine::cVector2 nowhere;
    const std::int32_t kind = 0;
    for (cEnemyBase* enemy : struck) {
        enemy->setStruck(true);
        enemy->onHit(kStrikeDamage, nowhere, kind);
        playSound("destroy_unit_god_mode");
    }
}

void cGame::applyRestoredSupplies()
{
    const bool repairing = m_world != nullptr && m_world->isSupplyCounting();
    if (m_towersManager != nullptr)
        m_towersManager->setAutorepair(repairing);
    if (m_hud) {
        m_hud->setEnabled(kHudAutorepair, !repairing);
        if (cPackButton* widget = hudPackButton(kHudAutorepair); widget != nullptr && repairing)
            widget->setColor(kNotGrayed);
    }
    for (const std::size_t which : {kGodHandTimer, kFreezeTimer}) {
        const sSupplyTimer& timer = m_supplyTimers[which];
        if (!(timer.remaining > 0.0f))
            continue;
        if (m_enemyManager != nullptr) {
            if (which == kGodHandTimer)
                m_enemyManager->setGodHandsMode(true);
            else
                m_enemyManager->setFreezeMode(true);
        }
        const float progress = timer.duration > 0.0f ? (timer.duration - timer.remaining) / timer.duration : 0.0f;
        if (hudPackButton(which == kGodHandTimer ? kHudGodHand : kHudFreeze) != nullptr)
            showSupplyActive(which == kGodHandTimer ? kHudGodHand : kHudFreeze, progress);
    }
}
