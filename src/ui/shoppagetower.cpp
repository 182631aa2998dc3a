/*
 * Builds and runs the shop's tower page. cPageTower reads its panel from a world entry into a
 * guiManager of widgets, plus one cPageTowerSub per tower and one effective-target sprite per unit
 * kind. Each update first ticks the sub-pages and refreshes the panel when one reports a change,
 * then runs the widget manager. The returned id drives the upgrade lesson and, for the buy button,
 * the purchase; a successful purchase reports achievement progress, refreshes and saves.
 * cTowerStars draws a row of frames of a tower's big rank icon, which the buy button's listeners
 * shift while it is pressed.
 */
#include "ui/shoppagetower.h"

#include <algorithm>

#include "app/gamestate.h"
#include "app/perks.h"
#include "app/towershierarchy.h"
#include "game/units/enemymanager.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "trace.h"
#include "ui/notification.h"
#include "ui/pricebutton.h"
#include "ui/shoppagetowersub.h"
#include "ui/tooltip.h"
#include "ui/towerlevelbutton.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// Progress 1 of this lesson means the player has stars and the buy button glows; progress 2 means
// buy was pressed.
constexpr std::uint32_t kUpgradeLesson = 5;
constexpr std::int32_t kBuyTooltip = 4;
constexpr unsigned kBigRank = 2;
// World n uses achievement 15 + n, so world 3 gives 18.
constexpr std::int32_t kFirstTowerAchievement = 15;
// Higher ids are the pop-up kinds, not achievements.
constexpr std::int32_t kLastAchievement = 25;
// Each type maps to one of kUnitKinds kinds through getUnitKind, so several types can light the
// same icon.
constexpr unsigned kUnitTypes = 8;

// Without a game state, world 0 is used for the star icon and the achievement id.
std::uint32_t currentWorldNumber()
{
    return g_gameState != nullptr ? static_cast<std::uint32_t>(cWorld::getWorldNumber(g_gameState->m_currentWorld)) : 0u;
}

} // namespace

// ---- star icons ---------------------------------------------------------------

cTowerStars::cTowerStars(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiObject(id)
{
    // A missing child keeps the defaults, align 1 and delta 0, so every frame would be drawn at
    // one point.
    const Engine::iXML* node = Engine::xmlChild(parent, child);
    if (node == nullptr)
        return;
    gfxReadFloat(*node, L"deep", m_deep);
    gfxReadFloat(*node, L"delta", m_delta);
    gfxReadVector(*node, L"position", m_position);
    gfxReadUInt(*node, L"align", m_align);
}

cTowerStars::~cTowerStars() = default;

// m_endFrame is exclusive, so a count of 0 gives an empty row. Without perks or a node the
// drawable is null and render draws nothing.
void cTowerStars::setRange(const cNode* node, std::int32_t first, std::int32_t count)
{
    m_firstFrame = first;
    m_endFrame = first + count;
    m_drawable = g_perks != nullptr && node != nullptr ? g_perks->getRankIcon(node->icon_name.c_str(), currentWorldNumber(), kBigRank)
                                                       : nullptr;
}

void cTowerStars::render()
{
    if (m_drawable == nullptr)
        return;
    float x = m_position.x + m_offset.x;
    const float y = m_position.y + m_offset.y;
    // With 3 frames, delta 20 and x 100: centred draws at 70, 90, 110; right to left starts at 160
    // and draws 160, 140, 120; align 1 draws 100, 120, 140.
    const float n = static_cast<float>(m_endFrame - m_firstFrame);
    if (m_align == kAlignCentre)
        x -= n * m_delta * 0.5f;
    else if (m_align == kAlignRightToLeft)
        x += n * m_delta;
    m_drawable->setAlpha(1.0f);
    for (std::int32_t f = m_firstFrame; f < m_endFrame; ++f) {
        m_drawable->setFrame(f);
        m_drawable->drawAt(x, y);
        x += m_align == kAlignRightToLeft ? -m_delta : m_delta;
    }
}

// ---- tower page -----------------------------------------------------------------

cPageTower::cPageTower(const Engine::iXML* worldEntry, const Engine::cVector2& offset)
    : m_widgets(std::make_unique<guiManager>())
{
    // Without "page_towers" there are no panel widgets or sub-pages, so refresh returns early and
    // no buy id can arrive.
    if (const Engine::iXML* panel = Engine::xmlChild(worldEntry, "page_towers"))
        loadPanel(*panel, offset);
    // The stored offset is used when the icons are drawn; later moves must go through setOffset so
    // the sub-pages follow.
    m_offset = offset;
    m_widgets->setOffset(offset.x, offset.y);
}

cPageTower::~cPageTower() = default;

void cPageTower::loadPanel(const Engine::iXML& panel, const Engine::cVector2& offset)
{
    m_infoTitle = new guiText(0, &panel, "info_title");
    m_infoDescription = new guiText(0, &panel, "info_description");
    m_infoUnavailable = new guiText(0, &panel, "info_unavailable");
    for (guiText* text : {m_infoTitle, m_infoDescription, m_infoUnavailable})
        m_widgets->addObject(text);
    m_buyButton = new cPriceButton(kBuyButtonId, &panel, "btn_buy_tower");
    // The static handlers cast this value back to the page, so the page must outlive the button
    // that m_widgets holds.
    const auto data = reinterpret_cast<std::intptr_t>(this);
    m_buyButton->addActionListener("press", &cPageTower::onBuyPressed, data);
    m_buyButton->addActionListener("release", &cPageTower::onBuyReleased, data);
    // Unhover also restores the stars, so moving off a pressed button does not leave them shifted.
    m_buyButton->addActionListener("unhover", &cPageTower::onBuyReleased, data);
    m_widgets->addObject(m_buyButton);
    m_infoStars = new cTowerStars(0, &panel, "info_stars");
    // The position from the layout is the one that release and unhover restore.
    m_starsRest = m_infoStars->getPosition();
    m_widgets->addObject(m_infoStars);
    if (const Engine::iXML* pages = Engine::xmlChild(&panel, "pages")) {
        Engine::iXML* page = nullptr;
        // A child's position under "pages" becomes its sub-page's index, which is the index that
        // show takes.
        for (std::size_t i = 0; pages->getChildAt(i, page); ++i)
            m_pages.push_back(std::make_unique<cPageTowerSub>(static_cast<std::int32_t>(i), page, offset));
    }
    if (const Engine::iXML* icons = Engine::xmlChild(&panel, "effective_target_icons"))
        loadIcons(*icons);
}

void cPageTower::loadIcons(const Engine::iXML& icons)
{
    // enemy_id strings map to unit ids and then to kinds. Unknown ids are traced and skipped, and
    // kinds out of range are skipped silently; a later icon of the same kind replaces an earlier
    // one.
    const auto& ids = cEnemyManager::getUnitIds();
    Engine::iXML* child = nullptr;
    for (std::size_t i = 0; icons.getChildAt(i, child); ++i) {
        std::string enemy;
        if (child == nullptr || !gfxReadString(*child, L"enemy_id", enemy))
            continue;
        const auto it = ids.find(enemy);
        if (it == ids.end()) {
            Engine::trace("(WW) Tower page: unknown enemy id '%s' of an effective-target icon", enemy.c_str());
            continue;
        }
        const std::int32_t kind = cEnemyManager::getUnitKind(it->second);
        if (kind < 0 || kind >= static_cast<std::int32_t>(kUnitKinds))
            continue;
        sIcon& icon = m_icons[static_cast<std::size_t>(kind)];
        icon.icon = std::make_unique<gfxSprite>(*child);
        icon.shown = false;
        // This layout position becomes slot number kind; showEffectiveIcons hands the slots out in
        // order, so the slots, not the kinds, decide where shown icons sit.
        m_iconSlots[static_cast<std::size_t>(kind)] = icon.icon->getPosition();
    }
}

void cPageTower::onBuyPressed(guiObject* button)
{
    auto* self = reinterpret_cast<cPageTower*>(button->getData("press", &cPageTower::onBuyPressed));
    auto* buy = dynamic_cast<cPriceButton*>(button);
    if (self == nullptr || buy == nullptr || self->m_infoStars == nullptr)
        return;
    // Release resets to m_starsRest instead of subtracting the offset, so repeated presses do not
    // make the stars drift.
    const Engine::cVector2 at = self->m_infoStars->getPosition() + buy->getPressedOffset();
    self->m_infoStars->setPosition(at.x, at.y);
}

void cPageTower::onBuyReleased(guiObject* button)
{
    auto* self = reinterpret_cast<cPageTower*>(button->getData("release", &cPageTower::onBuyReleased));
    if (self == nullptr || self->m_infoStars == nullptr)
        return;
    self->m_infoStars->setPosition(self->m_starsRest.x, self->m_starsRest.y);
}

void cPageTower::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    m_widgets->setOffset(offset.x, offset.y);
    for (const auto& page : m_pages)
        page->setOffset(offset);
}

void cPageTower::show(std::uint32_t index, bool immediately)
{
    // An index past the last page deactivates every sub-page; getCurrentPage then returns null and
    // refresh leaves the panel as it was.
    m_currentTower = index;
    for (std::size_t j = 0; j < m_pages.size(); ++j)
        m_pages[j]->setActive(j == index, immediately);
    refresh();
    // The zero-length update lets the sub-pages and widgets take the new state at once.
    update(0.0f);
}

void cPageTower::refresh()
{
    const cPageTowerSub* page = getCurrentPage();
    const cTowerLevelButton* button = page != nullptr ? page->getSelectedButton() : nullptr;
    const cNode* node = button != nullptr ? button->getNode() : nullptr;
    if (node == nullptr)
        return;
    // Level -1 means locked; levels past last mean every sub-level is bought.
    const std::int32_t level = node->m_maxSubLevel;
    const std::int32_t last = node->getLastSubLevel();
    if (m_infoTitle != nullptr) {
        m_infoTitle->setVisibleFlag(true);
        m_infoTitle->setText(button->getTitle());
    }
    if (m_infoDescription != nullptr) {
        m_infoDescription->setVisibleFlag(true);
        m_infoDescription->setText(button->getDescription(level));
    }
    if (m_buyButton != nullptr) {
        // A locked level (-1) shows the first price: the index wraps as an unsigned number.
        m_buyButton->setPrice(node->price_shop[static_cast<std::uint32_t>(level) % 3u]);
        // A locked level shows a disabled buy button; past the last level the button is hidden.
        m_buyButton->setEnabledFlag(level > -1);
        m_buyButton->setVisibleFlag(level <= last);
    }
    if (m_infoUnavailable != nullptr)
        m_infoUnavailable->setVisibleFlag(level == -1);
    showEffectiveIcons(node, level);
    if (m_infoStars != nullptr) {
        // Level 2 with last 4 draws frame 2 alone; level 5 with last 4 draws nothing; locked -1
        // draws frame 0.
        const std::int32_t first = std::max(level, 0);
        m_infoStars->setRange(node, first, level <= last ? 1 : 0);
    }
}

void cPageTower::showEffectiveIcons(const cNode* node, std::int32_t level)
{
    for (sIcon& icon : m_icons)
        icon.shown = false;
    if (node == nullptr)
        return;
    // A locked level -1 is read with the coefficients of level 0.
    const std::int32_t lv = std::clamp(level, 0, std::max(node->getLastSubLevel(), 0));
    for (unsigned type = 0; type < kUnitTypes; ++type) {
        if (node->getHitCoefficient(lv, type) <= 0.0f)
            continue;
        const std::int32_t kind = cEnemyManager::getUnitKind(static_cast<std::int32_t>(type));
        if (kind >= 0 && kind < static_cast<std::int32_t>(kUnitKinds))
            m_icons[static_cast<std::size_t>(kind)].shown = true;
    }
    // Shown icons take slots 0, 1, ... in kind order: with kinds 1 and 3 shown, they go to slots 0
    // and 1.
    std::size_t slot = 0;
    for (sIcon& icon : m_icons) {
        if (!icon.shown || !icon.icon)
            continue;
        icon.icon->setPosition(m_iconSlots[slot++]);
    }
}

void cPageTower::updateLesson(std::int32_t id)
{
    cTutorialManager* tutorial = getTutorialManager();
    if (tutorial == nullptr)
        return;
    // The lesson is started on every call until it counts as completed.
    if (!tutorial->isCompleted(kUpgradeLesson))
        tutorial->start(kUpgradeLesson);
    cTutorial* step = tutorial->findStep(kUpgradeLesson);
    // Progress reaches 1 only once, when the player has at least one star; the glow and tooltip
    // appear at that moment.
    if (step != nullptr && step->getProgress() < 1 && g_gameState != nullptr && g_gameState->getStars() > 0) {
        step->setProgress(1);
        if (m_buyButton != nullptr) {
            m_buyButton->setGlowActive(true);
            if (g_toolTip != nullptr) {
                Engine::cVector2 tip;
                m_buyButton->getTopCenter(tip);
                g_toolTip->show(&kBuyTooltip, &tip, false, false);
            }
        }
    }
    // Any progress other than exactly 1, including 2 after a press, switches the glow off.
    if ((step == nullptr || step->getProgress() != 1) && m_buyButton != nullptr)
        m_buyButton->setGlowActive(false);
    // This runs before buy in update, so the press counts toward the lesson even when the purchase
    // fails.
    if (step != nullptr && step->getProgress() == 1 && id == kBuyButtonId)
        step->setProgress(2);
}

bool cPageTower::buy()
{
    cPageTowerSub* page = getCurrentPage();
    if (page == nullptr || page->getSelectedButton() == nullptr) {
        Engine::trace("(WW) Tower page: the buy button was pressed with no level shown");
        return false;
    }
    // A failed upgrade sets m_purchaseFailed and returns true, which update passes on; success
    // returns false.
    if (!page->buyUpgrade(true)) {
        m_purchaseFailed = 1;
        return true;
    }
    // World 11 would give 26, past kLastAchievement, so no progress is reported.
    const std::int32_t achievement = static_cast<std::int32_t>(currentWorldNumber()) + kFirstTowerAchievement;
    if (achievement <= kLastAchievement)
        if (cNotification* notifications = getNotifications())
            notifications->setAchievementProgress(achievement, static_cast<float>(completePercent()));
    // The refresh shows the next level's price, button state and star.
    refresh();
    if (g_gameState != nullptr)
        g_gameState->saveGame();
    return false;
}

bool cPageTower::update(float dt)
{
    // A page returns true when its selection changes; the panel may then refresh once for each
    // page that reports.
    for (const auto& page : m_pages)
        if (page->update(dt))
            refresh();
    // The widgets update after the sub-pages, so the panel already shows the new selection when
    // the buy id is handled.
    const std::int32_t id = m_widgets->update(dt);
    updateLesson(id);
    if (id == kBuyButtonId)
        return buy();
    return false;
}

void cPageTower::render()
{
    m_widgets->render();
    // The towers' own levels stay drawn on every page: all the pictures go
    // first, so that a later page's picture does not cover an earlier tower.
    for (const auto& page : m_pages)
        page->renderBackgrounds();
    for (const auto& page : m_pages)
        page->renderLevels();
    for (const sIcon& icon : m_icons)
        if (icon.shown && icon.icon) {
            const Engine::cVector2& at = icon.icon->getPosition();
            icon.icon->drawAt(at.x + m_offset.x, at.y + m_offset.y);
        }
}

// With 5 pages of which 2 are complete the result is 40; integer division rounds down, so 2 of 3
// gives 66. Without a hierarchy, isComplete receives null for every page.
std::int32_t cPageTower::completePercent() const
{
    if (m_pages.empty())
        return 0;
    const cTowersHierarchy* table = getCurrentTowersHierarchy();
    std::int32_t complete = 0;
    for (const auto& page : m_pages) {
        const cNode* root = table != nullptr ? table->getTower(static_cast<unsigned>(page->getTowerIndex())) : nullptr;
        if (page->isComplete(root))
            ++complete;
    }
    return complete * 100 / static_cast<std::int32_t>(m_pages.size());
}
