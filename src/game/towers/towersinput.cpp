// The player's side of the towers manager: the towers' steps within the
// input step, and taking a tower from the towers bar onto the level.
#include <iterator>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "app/pointer.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "trace.h"
#include "ui/floatedtower.h"

#include "safeguards.h"

namespace {

constexpr std::int32_t kBoughtTower = 1;
constexpr std::int32_t kHeroTower = 2;

bool isHeroSlotMode() { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

cTowersBarV1* towersBar() { return g_game != nullptr ? g_game->m_towersBar : nullptr; }

} // namespace

void cTowersManager::handleInput(float dt)
{
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    if (m_camera != nullptr)
        m_camera->screenToWorld(pointer);
    bool overPanel = false;
    if (m_floatedTower->getObject() == nullptr && !isHeroSlotMode())
        m_towerInfo->update(dt, overPanel);
    // Towers step while the game is paused too; they only hold their fire.
    const bool canFire = g_gameState == nullptr || !g_gameState->m_paused;
    for (auto it = m_towers.begin(); it != m_towers.end();) {
        const auto next = std::next(it);
        if ((*it)->update(dt, canFire))
            m_destroyedTowers.splice(m_destroyedTowers.end(), m_towers, it);
        it = next;
    }
    if (m_floatedTower->getObject() != nullptr)
        buildTower(down, pointer, dt);
}

void cTowersManager::createTowerFromBar(std::int32_t& type, std::int32_t& kind, std::int32_t& worldNumber)
{
    // Hero towers taken onto the field after a won mission come with the hero collection.
    if (isHeroSlotMode())
        return;
    const cTowersHierarchy* table = getTowersHierarchy(worldNumber);
    cNode* node = table != nullptr && type >= 0 ? table->getTower(static_cast<unsigned>(type)) : nullptr;
    cTowerBase* tower = createTower(type, node, worldNumber, nullptr, false);
    if (tower == nullptr)
        return;
    m_floatedTower->setObject(tower, kind);
    if (m_world != nullptr)
        m_world->m_placementType = static_cast<std::int32_t>(tower->getPlatformSize());
}

void cTowersManager::buildTower(bool down, const Engine::cVector2& pointer, float dt)
{
    if (m_floatedTower->getObject() == nullptr || towersBar() == nullptr)
        return;
    const std::int32_t kind = m_floatedTower->getKind();
    if (down) {
        m_floatedTower->moveTo(dt, pointer);
        return;
    }
    m_floatedTower->setShown(true);
    if (m_world != nullptr)
        m_world->m_placementType = 0;
    cTowerBase* tower = m_floatedTower->release(true, false);
    if (kind == kBoughtTower || kind == kHeroTower) {
        placeTower(tower, kind);
    } else {
        Engine::trace("(EE) Invalid floating tower type!");
        discardTower(tower);
    }
    if (isHeroSlotMode()) {
        towersBar()->refreshSlots();
        g_gameState->saveGame();
        towersBar()->refreshSlots();
    }
}

bool cTowersManager::payForTower(const cTowerBase& tower, std::int32_t kind)
{
    if (g_gameState == nullptr)
        return false;
    std::int32_t price = 0;
    if (kind == kBoughtTower) {
        price = tower.getNode() != nullptr ? tower.getNode()->price[0] : 0;
    } else {
        const cTowersHierarchy* table = getTowersHierarchy(static_cast<int>(tower.getHeroProperties().m_world));
        price = table != nullptr ? table->getHeroTowerPrice(static_cast<unsigned>(tower.getType())) : 0;
    }
    const std::int32_t money = g_gameState->getMoney();
    if (money < price)
        return false;
    g_gameState->setMoney(money - price);
    g_gameState->m_moneySpent += price;
    return true;
}

void cTowersManager::placeTower(cTowerBase* tower, std::int32_t kind)
{
    Engine::cVector2 place = tower->getPosition();
    const std::uint32_t mask = m_world != nullptr ? m_world->canBuildAt(place) : 0;
    if (mask < tower->getPlatformSize() || !canPlaceAt(place, nullptr)) {
        discardTower(tower);
        return;
    }
    // Until the player can pay in stars, a tower the money does not cover is not built.
    if (!payForTower(*tower, kind)) {
        Engine::trace("(WW) Not enough money for the tower.");
        discardTower(tower);
        return;
    }
    m_world->snapToTowerPlace(place);
    tower->setPosition(place);
    tower->update(0.0f, false);
    for (const auto& ruin : m_destroyedTowers) {
        const Engine::cVector2 at = ruin->getPosition();
        if (at.x == place.x && at.y == place.y) {
            deleteTower(ruin.get());
            break;
        }
    }
    if (kind == kHeroTower && g_gameState->m_lastPress < 0) {
        const std::int32_t slot = -g_gameState->m_lastPress;
        g_gameState->m_lastPress = 0;
        tower->applyProperties(*g_gameState->getHeroTower(slot));
        g_gameState->replaceHeroTower(slot, cHeroTowerProperties(-1, 0.0f, 0, 0));
    }
    m_towerInfo->setTower(nullptr);
    addTower(tower);
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("build_tower", false);
}

void cTowersManager::cancelFloatingTower()
{
    m_floatedTower->setShown(true);
    cTowerBase* object = m_floatedTower->release(true, true);
    if (object != nullptr) {
        if (isHeroSlotMode())
            addTower(object);
        else
            deleteTower(object);
    }
    if (!m_shuttingDown && m_world != nullptr)
        m_world->m_placementType = 0;
}
