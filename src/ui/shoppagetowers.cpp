#include "ui/shoppagetowers.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gui/buttonex.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "ui/explodingmanager.h"
#include "ui/shopextendedview.h"
#include "ui/shoppagetower.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kUpgradeLesson = 5;
constexpr const char* kSelectorNames[cPageTowers::kSelectorCount] = {"btntower_a", "btntower_b", "btntower_c", "btntower_d",
                                                                      "btnpacks"};

const char* lastOpenedKey() { return getProfileKey(kKeyShopLastOpenedTowerUpgrade); }

} // namespace

cPageTowers::cPageTowers(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cShopColumnPage(id, control, std::move(name))
{
}

cPageTowers::~cPageTowers() = default;

void cPageTowers::load(const Engine::iXML* node)
{
    const Engine::iXML* entry = getCurrentWorldInfo(node);
    if (entry == nullptr)
        return;
    cShopColumnPage::load(entry);
    m_page = std::make_unique<cPageTower>(entry, getOrigin());
    // A selector the layout leaves out (no packs to sell) is not made: a button of nothing only warns.
    for (std::int32_t i = 0; i < kSelectorCount; ++i)
        if (Engine::xmlChild(entry, kSelectorNames[i]) != nullptr)
            addChild(new guiButtonEx(kFirstSelectorId + i, entry, kSelectorNames[i]), kSelectorNames[i]);
    // Every page is shown once at load, the stored one last, so that all of
    // them start settled. The stored index is the player's file: it only
    // chooses among the pages there are.
    const std::int32_t last = Engine::cProfile::getInt(lastOpenedKey(), 0);
    const auto pages = static_cast<std::int32_t>(m_page->getPageCount());
    for (std::int32_t i = std::min(last, pages - 1); i >= 0; --i) {
        Engine::cProfile::setInt(lastOpenedKey(), i);
        m_page->show(static_cast<std::uint32_t>(i), true);
    }
    Engine::cProfile::setInt(lastOpenedKey(), last);
    m_page->show(static_cast<std::uint32_t>(last), true);
}

void cPageTowers::syncOffset()
{
    // The layout places the panel and the trees from the column's top-left,
    // as the selectors are, so that they stay together at any screen size.
    if (m_page)
        m_page->setOffset(getOrigin());
}

void cPageTowers::selectTower(std::uint32_t index, bool immediately)
{
    Engine::cProfile::setInt(lastOpenedKey(), static_cast<std::int32_t>(index));
    if (m_page)
        m_page->show(index, immediately);
}

std::int32_t cPageTowers::update(float dt)
{
    // Locked, nothing of the column runs, its tab included; the shop draws
    // the overlay over it when it opens on it.
    if (g_gameState != nullptr && Engine::cProfile::getInt(getProfileKey(kKeyPageUpgradesLockedState), 0) > 0)
        return 0;
    syncOffset();
    if (m_page && m_page->update(dt) && m_page->getPurchaseFailed() == 1)
        cShopExtendedView::notEnoughStars(true);
    const std::int32_t id = cTabbedControlPageBase::update(dt);
    if (id >= kFirstSelectorId && id < kFirstSelectorId + kSelectorCount)
        selectTower(static_cast<std::uint32_t>(id - kFirstSelectorId), false);
    return id;
}

void cPageTowers::render()
{
    cTabbedControlPageBase::render();
    if (isActive()) {
        syncOffset();
        if (m_page)
            m_page->render();
        if (cExplodingManager* effects = getExplodingManager())
            effects->render();
        return;
    }
    if (cTutorialManager* tutorial = getTutorialManager())
        if (cTutorial* step = tutorial->findStep(kUpgradeLesson); step != nullptr && step->getProgress() == 1)
            step->setProgress(0);
}
