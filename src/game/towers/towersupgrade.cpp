// The operations behind the tower panel's buttons: upgrades (paid in money,
// or in stars through the not-enough-money dialog), repair, sale,
// resurrection, and the exchange with a hero slot during the collection.
#include <algorithm>
#include <string>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/parse.h"
#include "game/towers/controltower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/weapons/gun.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialtowers.h"
#include "profile.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/floatedtower.h"
#include "ui/notification.h"
#include "ui/shopcolumns.h"
#include "ui/suppliescontrol.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// The only tower type whose guns checkWideAngleAchievement inspects.
constexpr std::int32_t kRocketTowerType = 3;
constexpr std::int32_t kWideAngleAchievement = 8;
constexpr float kWideAngle = 180.0f;
constexpr const char* kBulletsFile = "game/bullets.xml";
constexpr std::int32_t kResurrectionSupply = 1;
constexpr std::int32_t kResurrectionItem = 29;
constexpr std::int32_t kShopPageKey = 9;
constexpr std::int32_t kSuppliesColumn = 1;

// Plays nothing when there is no sound manager.
void playSound(const char* name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

/** Takes the price in the currency; false when it is short. */
bool pay(std::int32_t price, bool inStars)
{
    // Without a game state nothing can be paid, so the upgrade counts as unaffordable.
    if (g_gameState == nullptr)
        return false;
    // Stars are taken without touching m_moneySpent; only money payments add to it.
    if (inStars) {
        if (g_gameState->getStars() < price)
            return false;
        g_gameState->setStars(g_gameState->getStars() - price);
        return true;
    }
    if (g_gameState->getMoney() < price)
        return false;
    g_gameState->setMoney(g_gameState->getMoney() - price);
    g_gameState->m_moneySpent += price;
    return true;
}

// Undoes pay for the same price and currency, including the m_moneySpent entry of a money payment.
void refund(std::int32_t price, bool inStars)
{
    if (g_gameState == nullptr)
        return;
    if (inStars) {
        g_gameState->setStars(g_gameState->getStars() + price);
    } else {
        g_gameState->setMoney(g_gameState->getMoney() + price);
        g_gameState->m_moneySpent -= price;
    }
}

} // namespace

// Charges the branch's price, then either raises the tower's sub-level inside its node or replaces
// the tower with the tower of the next node. On a money shortfall it remembers the request and
// opens the not-enough dialog with the star price, which upgradeIfAffordable can later pay.
void cTowersManager::performUpgrade(cTowerBase* tower, bool firstBranch)
{
    // The pointer may be stale, so it is checked against the live list before use; destroyed
    // towers cannot be upgraded.
    if (tower == nullptr || std::none_of(m_towers.begin(), m_towers.end(), [tower](const auto& t) { return t.get() == tower; })) {
        Engine::trace("(WW) Only a live tower of the level can be upgraded.");
        return;
    }
    const std::int32_t branch = firstBranch ? 0 : 1;
    // The currency charged, and refunded on failure, is whatever inStars holds after the price
    // query.
    bool inStars = m_upgradeWithStars;
    const std::int32_t price = tower->getUpgradePrice(branch, inStars);
    const bool paid = pay(price, inStars);
    Engine::trace("Upgrade price : %d %s %s ", price, inStars ? "stars" : "$", paid ? "CASH" : "fail");
    if (!paid) {
        // A star shortfall ends here with nothing remembered; only a money shortfall leaves a
        // pending upgrade.
        if (!inStars) {
            m_pendingUpgradeTower = tower;
            m_pendingUpgradeBranch = firstBranch;
            // The stars quoted are those of the branch the player chose: the ones it will be charged.
            bool quoteInStars = true;
            const std::int32_t amount = tower->getUpgradePrice(branch, quoteInStars);
            if (g_game != nullptr)
                g_game->showNotEnoughDialog(0, amount, nullptr, nullptr);
        }
        return;
    }
    // Paid: any remembered request is dropped.
    m_pendingUpgradeTower = nullptr;
    if (cTutorialManager* tutorials = getTutorialManager()) {
        if (auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->findStep(cTutorialTowerUpgrade::kKind)))
            step->finish();
        tutorials->markCompleted(cTutorialTowerUpgrade::kKind);
    }
    cTowerBase* upgraded = tower;
    const cNode* node = tower->getNode();
    // Sub-levels rise inside the node up to m_lastSubLevel, and beyond that the upgrade moves into
    // a branch. With m_lastSubLevel 2, levels 0 and 1 step up to 2, and the next upgrade branches.
    // A negative value acts as 0, so every upgrade then branches.
    if (node != nullptr && tower->getLevel() < std::max(node->m_lastSubLevel, 0)) {
        tower->setLevel(tower->getLevel() + 1);
    } else {
        upgraded = upgradeIntoBranch(tower, firstBranch);
        if (upgraded == nullptr) {
            // Same price and currency as paid, so a failed branch costs the player nothing.
            refund(price, inStars);
            return;
        }
    }
    checkWideAngleAchievement(*upgraded);
    // The panel keeps the tower only while it can still be upgraded.
    m_towerInfo->setTower(upgraded->canUpgrade() ? upgraded : nullptr);
    playSound("upgrade_tower");
}

// Returns the replacing tower, or nullptr with the old tower and its record unchanged.
cTowerBase* cTowersManager::upgradeIntoBranch(cTowerBase* tower, bool firstBranch)
{
    cNode* node = tower->getNode();
    cHeroTowerProperties& record = tower->getHeroProperties();
    // Copy kept to roll the record back if no tower can be built.
    const cHeroTowerProperties before = record;
    const auto depth = static_cast<unsigned>(node != nullptr ? node->m_depth : 0);
    // A choice already recorded at this depth wins over the button pressed; only an unset choice,
    // -1, takes firstBranch.
    int choice = record.getLevel(depth);
    if (choice == -1) {
        choice = firstBranch ? 0 : 1;
        record.setLevel(depth, static_cast<unsigned char>(choice));
    }
    cNode* child = node != nullptr ? node->getChild(static_cast<unsigned>(choice)) : nullptr;
    const Engine::cVector2 at = tower->getPosition();
    cTowerBase* next = child != nullptr
                           ? createTower(tower->getType(), child, static_cast<std::int32_t>(record.m_world), &at, false)
                           : nullptr;
    if (next == nullptr) {
        // The tower keeps its level and its record; the caller gives the price back.
        record = before;
        Engine::trace("(EE) Tower '%s' has no tower for branch %d: the upgrade is refunded.",
                      node != nullptr ? node->tower_name.c_str() : "", choice);
        return nullptr;
    }
    next->applyProperties(record);
    // setup reads the old tower, so it must run before deleteTower.
    next->setup(tower);
    const auto entry = std::find_if(m_towers.begin(), m_towers.end(), [tower](const auto& t) { return t.get() == tower; });
    // Inserted just before the old entry, so the replacement keeps the old tower's place in the
    // list; performUpgrade has already checked that the entry exists.
    m_towers.emplace(entry, next);
    towersChanged();
    deleteTower(tower);
    // The new node starts its sub-levels from 0.
    next->setLevel(0);
    return next;
}

void cTowersManager::checkWideAngleAchievement(const cTowerBase& tower) const
{
    cNotification* notifications = getNotifications();
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // Nothing is checked for other tower types, or once the achievement is done.
    if (tower.getType() != kRocketTowerType || notifications == nullptr || resources == nullptr
        || notifications->isAchievementDone(kWideAngleAchievement))
        return;
    const Engine::iXML* bullets = resources->getXML(kBulletsFile);
    if (bullets == nullptr)
        return;
    for (const auto& gun : tower.getGuns()) {
        Engine::iXML* bullet = nullptr;
        float angle = 0.0f;
        // Guns with no bullet name, or with a bullet missing from the bullets file, are skipped.
        if (gun->getBulletName().empty() || !bullets->getChild(gun->getBulletName(), bullet))
            continue;
        // If the attribute does not parse, angle stays 0 and this gun does not qualify.
        parseFloat(angle, bullet->getAttribute(L"shoot_angle"));
        if (angle >= kWideAngle) {
            cNotificationRequest request;
            request.id = kWideAngleAchievement;
            notifications->completeAchievement(request);
            break;
        }
    }
    // Reached after the loop ends or breaks, so the file taken by getXML is released on every path
    // that took it.
    resources->releaseResource(kBulletsFile);
}

// Retries the remembered upgrade, paying in stars. When the stars fall short it does nothing and
// leaves the request in place.
void cTowersManager::upgradeIfAffordable()
{
    cTowerBase* tower = m_pendingUpgradeTower;
    if (tower == nullptr) {
        Engine::trace("ASSERT: upgrade tower null!");
        return;
    }
    if (std::none_of(m_towers.begin(), m_towers.end(), [tower](const auto& t) { return t.get() == tower; })) {
        Engine::trace("(WW) The tower to upgrade was destroyed meanwhile: no upgrade.");
        return;
    }
    bool inStars = true;
    // Same branch mapping as performUpgrade: the first branch is 0 and the second is 1.
    const std::int32_t price = tower->getUpgradePrice(m_pendingUpgradeBranch ? 0 : 1, inStars);
    if (g_gameState == nullptr || price > g_gameState->getStars())
        return;
    // Raised only for this call so that performUpgrade charges stars, then lowered so that later
    // upgrades are paid in money.
    m_upgradeWithStars = true;
    performUpgrade(tower, m_pendingUpgradeBranch);
    m_upgradeWithStars = false;
}

void cTowersManager::repairTower(cTowerBase* tower)
{
    if (tower == nullptr || g_gameState == nullptr)
        return;
    const std::int32_t money = g_gameState->getMoney();
    // Spends what the player has, up to the full price and never below zero. With 30 money and a
    // price of 50, the tower gets a repair worth 30 and money drops to 0.
    const std::int32_t cost = std::max(std::min(money, tower->getRepairPrice()), 0);
    tower->repair(cost);
    g_gameState->setMoney(money - cost);
    g_gameState->m_moneySpent += cost;
    playSound("repair_tower");
    // The panel closes after a repair of the tower it was showing.
    if (m_towerInfo->getTower() == tower)
        m_towerInfo->setTower(nullptr);
}

void cTowersManager::sellTower()
{
    // Sells whichever live tower the panel shows; the price goes back into money and m_moneySpent
    // is left as it is.
    cTowerBase* tower = m_towerInfo->getTower();
    if (tower == nullptr || g_gameState == nullptr
        || std::none_of(m_towers.begin(), m_towers.end(), [tower](const auto& t) { return t.get() == tower; }))
        return;
    g_gameState->setMoney(g_gameState->getMoney() + tower->getSellPrice());
    playSound("sell_tower");
    deleteTower(tower);
}

void cTowersManager::resurrectTower()
{
    if (g_game == nullptr)
        return;
    // Needs the candidate in the destroyed list plus a resurrection supply and item. If any of
    // them is lacking, the shop opens at its supplies column instead.
    cTowerBase* tower = m_resurrectionCandidate;
    const auto ruin = std::find_if(m_destroyedTowers.begin(), m_destroyedTowers.end(),
                                   [tower](const auto& t) { return tower != nullptr && t.get() == tower; });
    if (ruin != m_destroyedTowers.end() && hasSupplyCount(kResurrectionSupply)
        && cGame::getItemCount(kResurrectionItem) != 0) {
        tower->restoreHealth();
        // splice moves the list node itself, so the tower object and pointers to it stay valid.
        m_towers.splice(m_towers.end(), m_destroyedTowers, ruin);
        towersChanged();
        // Its interceptors fell with it and none replaced them while it lay
        // in ruins: a control tower brought back gets its squadron again.
        // Those still falling are counted and replaced as they crash.
        if (auto* control = dynamic_cast<cControlTower*>(tower))
            control->topUpInterceptors();
        m_towerInfo->setTower(tower);
        g_game->useResurrection();
        // Cleared only on success; after the shop opens, the candidate stays for a later try.
        m_resurrectionCandidate = nullptr;
        return;
    }
    Engine::cProfile::setString(getProfileKey(kShopPageKey), shopColumnTypeToString(kSuppliesColumn));
    g_openShopRequested = true;
}

// Removes a tower and, unless the record's id is -1, builds the record's tower in its place at the
// floated tower's stored position.
void cTowersManager::replaceTower(cTowerBase* tower, const cHeroTowerProperties* record)
{
    if (tower == nullptr || record == nullptr)
        return;
    // Set even when the record is empty and only the removal happens.
    m_collectionSettled = true;
    // Read before deleteTower, since the tower is gone afterwards; the new tower takes this world,
    // while its node comes from the record's world table.
    const auto world = static_cast<std::int32_t>(tower->getHeroProperties().m_world);
    deleteTower(tower);
    if (record->m_id == -1)
        return;
    const cTowersHierarchy* table = getTowersHierarchy(static_cast<int>(record->m_world));
    cNode* node = table != nullptr && record->m_id >= 0 ? table->getTower(static_cast<unsigned>(record->m_id)) : nullptr;
    // Walks m_depth branches from the type's root as loadTower does, with negative choices
    // counting as 0; the walk stops early if a child is missing, leaving node null.
    for (std::int32_t depth = 0; depth < record->m_depth && node != nullptr; ++depth)
        node = node->getChild(static_cast<unsigned>(std::max(record->getLevel(static_cast<unsigned>(depth)), 0)));
    const Engine::cVector2 at = m_floatedTower->getStoredPosition();
    cTowerBase* next = createTower(record->m_id, node, world, &at, false);
    if (next == nullptr)
        return;
    next->applyProperties(*record);
    // Stats are refreshed after the record's properties have been applied.
    next->refreshStats();
    m_towerInfo->setTower(next);
    addTower(next);
}
