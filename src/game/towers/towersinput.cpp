// The player's side of the towers manager: the input step (the towers'
// steps, selection, the panel's buttons, the lessons it starts) and taking
// a tower from the towers bar onto the level, paid or left unpaid until the
// not-enough-money dialog answers.
#include <algorithm>
#include <iterator>

#include "app/gamestate.h"
#include "app/herotowerproperties.h"
#include "gui/pointer.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/gamesounds.h"
#include "game/interceptors/interceptorsmanager.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialtowers.h"
#include "trace.h"
#include "ui/floatedtower.h"
#include "ui/heroslots.h"

#include "safeguards.h"

namespace {

// The kinds a floated tower carries: bought from the bar, a hero tower, a collected hero tower, or
// a tower lifted off the field.
constexpr std::int32_t kBoughtTower = 1;
constexpr std::int32_t kHeroTower = 2;
constexpr std::int32_t kCollectedHeroTower = 3;
constexpr std::int32_t kFieldTower = 4;
// A tower of this type gets an interceptor when it is placed as a paid kind.
constexpr std::int32_t kControlTowerType = 1;
// The repair lesson starts below this health percent.
constexpr std::int32_t kRepairHealthPercent = 50;

bool isHeroSlotMode() { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

cTowersBarV1* towersBar() { return g_game != nullptr ? g_game->m_towersBar : nullptr; }

cTowersManager* runningTowers() { return g_game != nullptr ? g_game->m_towersManager : nullptr; }

std::int32_t money() { return g_gameState != nullptr ? g_gameState->getMoney() : 0; }

/** A price of a button on offer (-1 is none) that the money covers. */
bool isAffordable(std::int32_t price) { return price >= 0 && money() >= price; }

/** The id of the hero slot whose tower is being placed; 0 for none. */
std::int32_t draggedHeroSlot() { return g_gameState != nullptr && g_gameState->m_lastPress < 0 ? -g_gameState->m_lastPress : 0; }

/** The stars that pay for a money price, at least one. */
std::int32_t starsFor(std::int32_t price)
{
    // 0 and 1 are passed to convertCurrency as its first two arguments with the money price; the
    // result is raised to at least one star, so even a free price costs a star.
    const std::int32_t stars = cGame::convertCurrency(0, 1, price);
    return stars < 1 ? 1 : stars;
}

/** The game pauses and the camera goes back while a lesson points at a tower. */
void pauseForLesson()
{
    if (g_game == nullptr)
        return;
    g_game->setPaused(true);
    if (g_game->m_panZoom != nullptr)
        g_game->m_panZoom->reset();
}

} // namespace

void cTowersManager::handleInput(float dt)
{
    // A tower whose payment was refused or cancelled is deleted first, before anything else steps
    // or can select it.
    dropCancelledTower();
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    if (m_camera != nullptr)
        m_camera->screenToWorld(pointer);
    bool overPanel = false;
    // Panel buttons only react while nothing floats and outside hero slot mode.
    if (m_floatedTower->getObject() == nullptr && !isHeroSlotMode())
        onPanelButton(m_towerInfo->update(dt, overPanel));
    cTowerBase* candidate = stepTowers(dt, down, pointer);
    // A fresh press outside the panel selects the nearest tower; with none near, the candidate is
    // null and the panel closes.
    if (!overPanel && down && isPointerPressedOnce(0)) {
        m_towerInfo->setTower(candidate);
        const auto at = std::find_if(m_towers.begin(), m_towers.end(), [candidate](const auto& t) { return t.get() == candidate; });
        // In hero slot mode the selected field tower leaves the list: the unique_ptr gives it up
        // to the floated tower as a field tower before the emptied entry is erased.
        if (isHeroSlotMode() && candidate != nullptr && at != m_towers.end()) {
            m_floatedTower->setObject(at->release(), kFieldTower);
            m_towers.erase(at);
            towersChanged();
        }
    }
    // While a tower floats, buildTower moves it or places it.
    if (m_floatedTower->getObject() != nullptr)
        buildTower(down, pointer, dt);
}

void cTowersManager::dropCancelledTower()
{
    // The flag is set by the payment callbacks; the tower is deleted here, in the input step, not
    // inside the dialog's answer.
    if (!m_cancelUnpaidTower)
        return;
    m_cancelUnpaidTower = false;
    cTowerBase* tower = m_unpaidTower;
    if (tower != nullptr) {
        deleteTower(tower);
    }
    // The panel may show the deleted tower, so it is cleared.
    m_towerInfo->setTower(nullptr);
    m_unpaidTower = nullptr;
}

void cTowersManager::onPanelButton(std::int32_t id)
{
    cTowerBase* tower = m_towerInfo->getTower();
    if (id == 0 || tower == nullptr)
        return;
    switch (id) {
    // The upgrade buttons carry their slot as id. Slots 1 to 3 call performUpgrade with true, and
    // slots 4 and 5 with false.
    case cTowerInfo::kIdUpgradeLeft:
    case cTowerInfo::kIdUpgradeSecond:
    case cTowerInfo::kIdUpgradeSingle:
        performUpgrade(tower, true);
        break;
    case cTowerInfo::kIdUpgradeSecondRight:
    case cTowerInfo::kIdUpgradeRight:
        performUpgrade(tower, false);
        break;
    case cTowerInfo::kIdRepair:
        // Repairing finishes the repair lesson step when there is one, and marks that lesson
        // completed either way.
        if (cTutorialManager* tutorials = getTutorialManager()) {
            if (auto* step = dynamic_cast<cTutorialTowerRepair*>(tutorials->findStep(cTutorialTowerRepair::kKind)))
                step->finish();
            tutorials->markCompleted(cTutorialTowerRepair::kKind);
        }
        repairTower(tower);
        break;
    case cTowerInfo::kIdSell:
        // Selling only asks for confirmation here.
        if (g_game != nullptr)
            g_game->showSellConfirmation();
        break;
    case cTowerInfo::kIdResurrect:
        m_resurrectionCandidate = tower;
        resurrectTower();
        break;
    default:
        break;
    }
}

cTowerBase* cTowersManager::stepTowers(float dt, bool down, const Engine::cVector2& pointer)
{
    // Towers step while the game is paused too; they only hold their fire.
    const bool canFire = g_gameState == nullptr || !g_gameState->m_paused;
    cTowerBase* candidate = nullptr;
    // Only towers nearer than the maximum pick distance can be picked. The strict < keeps the
    // earlier tower on a tie.
    float best = m_maxPickDistanceSquared;
    for (auto it = m_towers.begin(); it != m_towers.end();) {
        // The next iterator is taken first because splice moves the current node into
        // m_destroyedTowers.
        const auto next = std::next(it);
        cTowerBase* tower = it->get();
        if (tower->update(dt, canFire)) {
            // A destroyed tower stays in the panel, which then offers its resurrection.
            m_destroyedTowers.splice(m_destroyedTowers.end(), m_towers, it);
            towersChanged();
            it = next;
            continue;
        }
        if (down) {
            const float distance = tower->distanceSquaredTo(pointer);
            if (distance < best) {
                candidate = tower;
                best = distance;
            }
        }
        // Only towers still standing can start a lesson.
        startTowerTutorials(tower);
        it = next;
    }
    return candidate;
}

void cTowersManager::startTowerTutorials(cTowerBase* tower)
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    // The repair lesson needs the money for the full repair price, not just some money.
    if (tower->getHealthPercent() < kRepairHealthPercent && money() >= tower->getRepairPrice()) {
        // start gives null or another type when the lesson does not start, and then nothing is
        // paused. Both lessons may start for the same tower in one call.
        if (auto* step = dynamic_cast<cTutorialTowerRepair*>(tutorials->start(cTutorialTowerRepair::kKind))) {
            pauseForLesson();
            step->watchTower(tower, m_towerInfo.get());
        }
    }
    // The lesson asks for an upgrade: only one the panel will let the player buy.
    if (tower->canUpgrade() && isAffordable(cTowerInfo::lowestUpgradePrice(*tower))) {
        if (auto* step = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->start(cTutorialTowerUpgrade::kKind))) {
            pauseForLesson();
            step->watchTower(tower, m_towerInfo.get());
        }
    }
}

void cTowersManager::createTowerFromBar(std::int32_t& type, std::int32_t& kind, std::int32_t& worldNumber)
{
    const cTowersHierarchy* table = getTowersHierarchy(worldNumber);
    // A negative type or a missing towers table gives a null node.
    cNode* node = table != nullptr && type >= 0 ? table->getTower(static_cast<unsigned>(type)) : nullptr;
    cTowerBase* tower = nullptr;
    if (!isHeroSlotMode()) {
        tower = createTower(type, node, worldNumber, nullptr, false);
    } else {
        const std::int32_t slot = draggedHeroSlot();
        const cHeroTowerProperties* record = slot != 0 ? g_gameState->getHeroTower(slot) : nullptr;
        if (record == nullptr)
            return;
        // An undecided depth follows the first branch, as the save and the upgrade do.
        for (std::int32_t depth = 0; depth < record->m_depth && node != nullptr; ++depth) {
            // Example: depth 2 with recorded levels 1 and -1 walks root, then child 1, then child
            // 0.
            const int branch = record->getLevel(static_cast<unsigned>(depth));
            node = node->getChild(static_cast<unsigned>(branch < 0 ? 0 : branch));
        }
        if (node == nullptr) {
            Engine::trace("(EE) Hero slot %d names a branch of tower %d that the towers table lacks.", slot, type);
            return;
        }
        tower = createTower(type, node, worldNumber, nullptr, false);
        if (tower != nullptr) {
            // The record is applied first; refreshStats then takes the node and sub-level from it.
            tower->applyProperties(*record);
            tower->refreshStats();
        }
    }
    if (tower == nullptr)
        return;
    m_floatedTower->setObject(tower, kind);
    if (m_world != nullptr)
        m_world->m_placementType = static_cast<std::int32_t>(tower->getPlatformSize());
}

void cTowersManager::buildTower(bool down, const Engine::cVector2& pointer, float dt)
{
    cTowersBarV1* bar = towersBar();
    if (m_floatedTower->getObject() == nullptr || bar == nullptr)
        return;
    const std::int32_t kind = m_floatedTower->getKind();
    if (down) {
        m_floatedTower->moveTo(dt, pointer);
        // While dragged in hero slot mode (except a collected hero tower), the tower is hidden
        // whenever the pointer's screen point shows it over a hero slot.
        if (isHeroSlotMode() && kind != kCollectedHeroTower) {
            Engine::cVector2 screen;
            isPointerDownUnconsumed(0, &screen);
            m_floatedTower->setShown(!bar->getHeroSlots().showDragOverSlot(m_floatedTower->getObject(), screen));
        }
        return;
    }
    m_floatedTower->setShown(true);
    if (m_world != nullptr)
        m_world->m_placementType = 0;
    // Release: the floated tower gives up its tower, and the world stops showing placement.
    cTowerBase* tower = m_floatedTower->release(true, false);
    if (kind == kBoughtTower || kind == kHeroTower || kind == kCollectedHeroTower) {
        placeTower(tower, kind);
    } else if (kind == kFieldTower) {
        Engine::cVector2 screen = m_floatedTower->getLastPosition();
        if (m_camera != nullptr)
            m_camera->worldToScreen(screen);
        // A field tower dropped on no slot goes back to the position stored when it was lifted.
        if (!bar->getHeroSlots().dropTowerOnSlot(tower, screen)) {
            tower->setPosition(m_floatedTower->getStoredPosition());
            addTower(tower);
        }
    } else {
        Engine::trace("(EE) Invalid floating tower type!");
        discardTower(tower);
    }
    // In hero slot mode the slots are refreshed around the game save.
    if (isHeroSlotMode()) {
        bar->refreshSlots();
        g_gameState->saveGame();
        bar->refreshSlots();
    }
}

std::int32_t cTowersManager::getBuildPrice(const cTowerBase& tower, std::int32_t kind) const
{
    if (kind == kBoughtTower)
        return tower.getNode() != nullptr ? tower.getNode()->price[0] : 0;
    if (kind == kHeroTower) {
        const cTowersHierarchy* table = getTowersHierarchy(static_cast<int>(tower.getHeroProperties().m_world));
        return table != nullptr ? table->getHeroTowerPrice(static_cast<unsigned>(tower.getType())) : 0;
    }
    // Collected hero towers and field towers cost nothing.
    return 0;
}

void cTowersManager::takeDraggedHeroSlot(cTowerBase& tower)
{
    const std::int32_t slot = draggedHeroSlot();
    if (slot == 0)
        return;
    // lastPress is cleared first, so draggedHeroSlot reports no slot from now on and the slot is
    // taken once.
    g_gameState->m_lastPress = 0;
    if (const cHeroTowerProperties* record = g_gameState->getHeroTower(slot))
        tower.applyProperties(*record);
    // The slot's record is replaced after being applied to the tower.
    g_gameState->replaceHeroTower(slot, cHeroTowerProperties(-1, 0.0f, 0, 0));
}

void cTowersManager::placeTower(cTowerBase* tower, std::int32_t kind)
{
    Engine::cVector2 place = tower->getPosition();
    const std::uint32_t mask = m_world != nullptr ? m_world->canBuildAt(place) : 0;
    // The cell's build mask must reach the platform size, and the place must be free of every
    // tower (null excludes none); otherwise the tower is discarded.
    if (mask < tower->getPlatformSize() || !canPlaceAt(place, nullptr)) {
        discardTower(tower);
        return;
    }
    const bool paid = kind == kBoughtTower || kind == kHeroTower;
    const std::int32_t price = getBuildPrice(*tower, kind);
    bool unpaid = false;
    if (paid && g_gameState != nullptr) {
        const std::int32_t available = g_gameState->getMoney();
        // Short of money, the tower is still placed but remembered with its price until the dialog
        // answers.
        if (available < price) {
            // The tower stands unpaid until the dialog is answered.
            unpaid = true;
            m_unpaidTower = tower;
            m_unpaidPrice = price;
            m_cancelUnpaidTower = false;
        } else {
            g_gameState->setMoney(available - price);
            // Money paid at once is also added to the money spent.
            g_gameState->m_moneySpent += price;
        }
    }
    m_world->snapToTowerPlace(place);
    tower->setPosition(place);
    // A step of zero time with fire off, run after the tower is moved to the snapped place.
    tower->update(0.0f, false);
    for (const auto& ruin : m_destroyedTowers) {
        const Engine::cVector2 at = ruin->getPosition();
        // A ruin standing at exactly these coordinates is deleted; only the first match is
        // removed.
        if (at.x == place.x && at.y == place.y) {
            deleteTower(ruin.get());
            break;
        }
    }
    // The hero slot is taken now only when the tower is paid for. An unpaid one takes it in
    // onPayWithStars.
    if ((kind == kHeroTower || kind == kCollectedHeroTower) && !unpaid && g_gameState != nullptr)
        takeDraggedHeroSlot(*tower);
    m_towerInfo->setTower(nullptr);
    addTower(tower);
    if (paid) {
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play("build_tower", false);
        // Only paid kinds of the control tower type get an interceptor.
        if (tower->getType() == kControlTowerType && g_game != nullptr && g_game->m_interceptorsManager != nullptr) {
            const bool reload = false;
            g_game->m_interceptorsManager->addInterceptor(tower, reload);
        }
    }
    // Every kind but a bought tower rebuilds the hero slots.
    if (kind != kBoughtTower && towersBar() != nullptr)
        towersBar()->getHeroSlots().rebuildSlots();
    // Asked last: the dialog's answers find the tower standing in the list.
    if (unpaid && g_game != nullptr)
        g_game->showNotEnoughDialog(0, starsFor(price), &cTowersManager::onPayWithStars, &cTowersManager::onPayCancelled);
}

void cTowersManager::onPayWithStars(void*)
{
    // The callback is static and finds the manager through the running game.
    cTowersManager* self = runningTowers();
    if (self == nullptr || towersBar() == nullptr || g_gameState == nullptr)
        return;
    if (self->m_unpaidTower == nullptr) {
        // The tower went before the answer came: nothing to pay for.
        self->m_unpaidPrice = -1;
        return;
    }
    // The money price is converted again the same way as for the dialog. Example: 5 stars against
    // a cost of 3 leaves 2 and keeps the tower; 2 stars give -1 and the tower is dropped in the
    // next input step.
    const std::int32_t rest = g_gameState->getStars() - starsFor(self->m_unpaidPrice);
    if (rest < 0) {
        self->m_cancelUnpaidTower = true;
    } else {
        if (draggedHeroSlot() != 0)
            self->takeDraggedHeroSlot(*self->m_unpaidTower);
        g_gameState->setStars(rest);
        self->m_cancelUnpaidTower = false;
        self->m_unpaidTower = nullptr;
        towersBar()->getHeroSlots().rebuildSlots();
    }
    // Every answer that reaches the manager clears the remembered price.
    self->m_unpaidPrice = -1;
}

void cTowersManager::onPayCancelled(void*)
{
    cTowersManager* self = runningTowers();
    // Only the flag is set; dropCancelledTower deletes the tower in the next input step.
    if (self != nullptr && self->m_unpaidTower != nullptr)
        self->m_cancelUnpaidTower = true;
}

void cTowersManager::cancelFloatingTower()
{
    m_floatedTower->setShown(true);
    cTowerBase* object = m_floatedTower->release(true, true);
    if (object != nullptr) {
        // In hero slot mode the tower goes back to the field; otherwise it is deleted.
        if (isHeroSlotMode())
            addTower(object);
        else
            deleteTower(object);
    }
    // The placement type is reset except while m_shuttingDown is set.
    if (!m_shuttingDown && m_world != nullptr)
        m_world->m_placementType = 0;
}
