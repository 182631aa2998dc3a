/*
 * Builds one tower's page and sells that tower's upgrades. The constructor makes a background and
 * one level button per node of the tower's upgrade tree, all owned by one guiManager. Buttons are
 * created in pre-order, so a button's position in that order is both its level index (its id minus
 * kFirstLevelId) and the level part of its profile key for the current world and tower. setActive
 * shows or hides the page and resets the selection to level 0, and update selects a clicked level.
 * buyUpgrade charges stars for the selected level, stores the new sub-level and, once that level
 * is bought out, opens its children. isComplete walks the same pre-order to read the stored
 * values.
 */
#include "ui/shoppagetowersub.h"

#include <algorithm>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/world.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "profile.h"
#include "reports.h"
#include "trace.h"
#include "ui/shopextendedview.h"
#include "ui/towerlevelbutton.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Kept below kFirstLevelId (3), so getLevelButton never returns the background and update never
// treats a click on it as a level.
constexpr std::int32_t kBackgroundId = 1;
// One update this long ends every fade: a page is built in its hidden state.
constexpr float kSettleSeconds = 1000.0f;

// Without a game state the keys of world 0 are used.
std::int32_t currentWorldIndex() { return g_gameState != nullptr ? g_gameState->m_currentWorld : 0; }

// A free function so that the static isComplete, which has no page, can read the same keys as
// levelKey.
std::int32_t storedSublevel(std::int32_t tower, std::int32_t level, std::int32_t fallback)
{
    return Engine::cProfile::getInt(formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, currentWorldIndex(), tower, level),
                                    fallback);
}

} // namespace

cPageTowerSub::cPageTowerSub(std::int32_t towerIndex, const Engine::iXML* page, const Engine::cVector2& offset)
    : m_towerIndex(towerIndex), m_widgets(std::make_unique<guiManager>())
{
    // Also kept in m_backgrounds so that renderBackgrounds can draw it apart from the buttons.
    auto* background = new guiImageBackground(kBackgroundId, page, "background");
    m_backgrounds.push_back(background);
    m_widgets->addObject(background);
    if (const Engine::iXML* towers = Engine::xmlChild(page, "towers")) {
        const cTowersHierarchy* table = getCurrentTowersHierarchy();
        // A negative index, or a missing hierarchy or tower, leaves the page with no level
        // buttons, so the loop below does nothing.
        cNode* root = table != nullptr && towerIndex >= 0 ? table->getTower(static_cast<unsigned>(towerIndex)) : nullptr;
        if (root != nullptr)
            createLevelButtons(root, towers);
        for (std::int32_t level = 0; level < m_levelCount; ++level)
            if (cTowerLevelButton* button = getLevelButton(level))
                button->loadExtras(page);
    }
    setOffset(offset);
    // Starts hidden to match m_active being false, so the first setActive(true) is a real change.
    m_widgets->onHide();
    m_widgets->update(kSettleSeconds);
}

cPageTowerSub::~cPageTowerSub() = default;

std::string cPageTowerSub::levelKey(std::int32_t level) const
{
    return formatProfileKey3(kKeyWorldTowerLevelMaxSublevel, currentWorldIndex(), m_towerIndex, level);
}

void cPageTowerSub::createLevelButtons(cNode* node, const Engine::iXML* towers)
{
    if (g_gameState == nullptr || node == nullptr)
        return;
    // Ids follow pre-order. For example, a root with children A and B, where A has one child C,
    // gets ids 3 (root), 4 (A), 5 (C), 6 (B).
    auto* button = new cTowerLevelButton(m_levelCount + kFirstLevelId, node, towers, node->icon_name, m_levelCount == 0);
    // A missing value reads as -1, which buyUpgrade refuses. Only the root defaults to 1, so it is
    // the one level open from the start.
    std::int32_t value = storedSublevel(m_towerIndex, m_levelCount, -1);
    if (m_levelCount == 0 && value < 0)
        value = 1;
    // A profile is the player's file: a value past the data would index stars and texts it does not have.
    value = std::clamp(value, -1, node->getLastSubLevel() + 1);
    button->setMaxSublevel(value, false);
    m_widgets->addObject(button);
    // Incremented before recursing so that the children are numbered after their parent.
    ++m_levelCount;
    for (unsigned i = 0; i < 2; ++i)
        createLevelButtons(node->getChild(i), towers);
}

cTowerLevelButton* cPageTowerSub::getLevelButton(std::int32_t level) const
{
    // Null for an id with no object, or for an object that is not a level button.
    return dynamic_cast<cTowerLevelButton*>(m_widgets->getObject(level + kFirstLevelId));
}

cTowerLevelButton* cPageTowerSub::getSelectedButton() const { return getLevelButton(m_selectedLevel); }

cNode* cPageTowerSub::getCurrentNode() const
{
    const cTowerLevelButton* button = getSelectedButton();
    return button != nullptr ? button->getNode() : nullptr;
}

std::wstring cPageTowerSub::getTitle() const
{
    const cTowerLevelButton* button = getSelectedButton();
    return button != nullptr ? button->getTitle() : std::wstring();
}

std::wstring cPageTowerSub::getDescription(std::int32_t maxSublevel) const
{
    const cTowerLevelButton* button = getSelectedButton();
    return button != nullptr ? button->getDescription(maxSublevel) : std::wstring();
}

void cPageTowerSub::setOffset(const Engine::cVector2& offset) { m_widgets->setOffset(offset.x, offset.y); }

void cPageTowerSub::selectOnly(std::int32_t level)
{
    m_selectedLevel = level;
    for (std::int32_t i = 0; i < m_levelCount; ++i)
        if (cTowerLevelButton* button = getLevelButton(i))
            button->setSelected(i == level);
}

void cPageTowerSub::setActive(bool active, bool immediately)
{
    // A repeated call neither restarts a transition nor resets the selection.
    if (active == m_active)
        return;
    m_active = active;
    m_selectedLevel = 0;
    auto setNoFade = [this](bool on) {
        for (std::int32_t i = 0; i < m_levelCount; ++i)
            if (cTowerLevelButton* button = getLevelButton(i))
                button->setNoFade(on);
        for (guiImageBackground* background : m_backgrounds)
            background->setNoFade(on);
    };
    // The no-fade flag is set only around onShow/onHide, so only this transition skips its fade.
    if (immediately)
        setNoFade(true);
    if (active)
        m_widgets->onShow();
    else
        m_widgets->onHide();
    if (immediately)
        setNoFade(false);
    for (std::int32_t i = 0; i < m_levelCount; ++i)
        if (cTowerLevelButton* button = getLevelButton(i)) {
            // Buttons are enabled only while the page shows. Level 0 is selected on show, and
            // nothing is selected on hide.
            button->setEnabledFlag(active);
            button->setSelected(active && i == 0);
        }
}

bool cPageTowerSub::update(float dt)
{
    const std::int32_t id = m_widgets->update(dt);
    if (id == 0)
        return false;
    // A nonzero id below kFirstLevelId still returns true but leaves the selection as it is.
    if (id >= kFirstLevelId)
        selectOnly(id - kFirstLevelId);
    return true;
}

void cPageTowerSub::render() { m_widgets->render(); }

void cPageTowerSub::renderBackgrounds() const
{
    for (guiImageBackground* background : m_backgrounds)
        if (background->isVisible())
            background->render();
}

void cPageTowerSub::renderLevels() const
{
    for (std::int32_t i = 0; i < m_levelCount; ++i)
        if (cTowerLevelButton* button = getLevelButton(i); button != nullptr && button->isVisible())
            button->render();
}

bool cPageTowerSub::buyUpgrade(bool /*unused*/)
{
    cTowerLevelButton* button = getSelectedButton();
    cNode* node = button != nullptr ? button->getNode() : nullptr;
    if (g_gameState == nullptr || node == nullptr) {
        Engine::trace("(WW) Tower page %d: no level is selected, nothing to buy", m_towerIndex);
        return false;
    }
    std::int32_t v = node->m_maxSubLevel;
    const std::int32_t last = node->getLastSubLevel();
    // -1 means the level is not yet open, and a value past the last sub-level means it is bought
    // out. Neither can be bought.
    if (v < 0 || v > last)
        return false;
    // The index stays within 0 to 2. For example, v = 4 reads entry 1.
    const std::int32_t price = node->price_shop[static_cast<unsigned>(v) % 3u];
    if (price < 0) {
        // A negative price would pay the player for an upgrade.
        Engine::trace("(EE) Tower page %d: level %d has the negative price %d, refused", m_towerIndex, m_selectedLevel, price);
        return false;
    }
    if (g_gameState->getStars() < price) {
        cShopExtendedView::notEnoughStars(true);
        return false;
    }
    g_gameState->setStars(g_gameState->getStars() - price);
    ++v;
    button->setMaxSublevel(v, true);
    Engine::cProfile::setInt(levelKey(m_selectedLevel), v);

    // The world number is used, not the index. For example, world 2, tower 1, level 3, new
    // sub-level 2 gives "2_1_3_2".
    const int worldNumber = cWorld::getWorldNumber(currentWorldIndex());
    const std::string upgradeId = std::to_string(worldNumber) + "_" + std::to_string(m_towerIndex) + "_" +
                                  std::to_string(m_selectedLevel) + "_" + std::to_string(v);
    Engine::cReportSystem* reports = Engine::getReportSystem();
    if (reports != nullptr)
        reports->logEventWithParams("buy_upgrade", "upgrade_id", upgradeId.c_str(), nullptr);
    const char* countKey = getProfileKey(kKeyUpgradesCount);
    // The counter is raised first and then read back, so the report carries the new total.
    cGameState::incrementProfileInt(countKey, 1);
    const std::string count = std::to_string(Engine::cProfile::getInt(countKey, 0));
    if (reports != nullptr)
        reports->logEventWithParams("upgrade_count", "count", count.c_str(), nullptr);

    // Once the level is bought out, each child that has a button plays its unlock and is stored at
    // 0, which makes it buyable.
    if (v == last + 1) {
        for (unsigned i = 0; i < 2; ++i) {
            const cNode* child = node->getChild(i);
            cTowerLevelButton* childButton = child != nullptr ? getLevelButton(child->m_levelButtonId - kFirstLevelId) : nullptr;
            if (childButton == nullptr)
                continue;
            childButton->playUnlock();
            Engine::cProfile::setInt(levelKey(child->m_levelButtonId - kFirstLevelId), 0);
        }
        // The selection moves to the first child that has a button, and stays on this level if
        // there is none.
        std::int32_t next = m_selectedLevel;
        for (unsigned i = 0; i < 2; ++i)
            if (const cNode* child = node->getChild(i); child != nullptr && getLevelButton(child->m_levelButtonId - kFirstLevelId)) {
                next = child->m_levelButtonId - kFirstLevelId;
                break;
            }
        selectOnly(next);
    }
    return true;
}

// Returns false without a game state. A null child counts as complete, so a leaf only needs its
// own value. level advances in the same pre-order as createLevelButtons so that each node reads
// its own key. Example: root stored 3 with last sub-level 2, child A stored 1 with last 2, gives
// false.
bool cPageTowerSub::isComplete(const cNode* node, std::int32_t towerIndex, std::int32_t& level)
{
    if (g_gameState == nullptr)
        return false;
    if (node == nullptr)
        return true;
    const std::int32_t own = level++;
    if (storedSublevel(towerIndex, own, -1) < node->getLastSubLevel() + 1)
        return false;
    return isComplete(node->getChild(0), towerIndex, level) && isComplete(node->getChild(1), towerIndex, level);
}

bool cPageTowerSub::isComplete(const cNode* node) const
{
    // The numbering only matches the profile keys when the node is the tower's root.
    std::int32_t level = 0;
    return isComplete(node, m_towerIndex, level);
}
