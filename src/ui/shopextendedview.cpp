/*
 * Runs the extended shop dialog: the constructor fetches its layout, and loadPending() builds the
 * widgets once the resource loader is done and opens the dialog. The tab control holds column
 * pages made from "shop_column" nodes, and locked-state overlays from the profile are drawn over
 * the active column. update() routes clicks: close and continue reset the locked states and either
 * change mode, open the modal mission goals view, or return to the opening mode. The static flash
 * helpers pulse the star or coin counter of the instance in g_shopExtendedView.
 */
#include "ui/shopextendedview.h"

#include <string>
#include <vector>

#include "app/app.h"
#include "app/gamestate.h"
#include "app/modes.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "game/towersbar.h"
#include "gui/tabbedcontrol.h"
#include "gui/text.h"
#include "gui/button.h"
#include "menus/missiongoals.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "reports.h"
#include "resource/resourcemanager.h"
#include "signals/slot.h"
#include "trace.h"
#include "ui/animatedtext.h"
#include "ui/dialog.h"
#include "ui/explodingmanager.h"
#include "ui/herocollectionpage.h"
#include "ui/shopcolumns.h"
#include "ui/shoppagetowers.h"
#include "xml.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

cShopExtendedView* g_shopExtendedView = nullptr;

namespace {

// The tutorial step whose progress drives the continue button's glow.
constexpr std::uint32_t kContinueLesson = 5;

// Absent profile keys read as 0.
std::int32_t profileInt(std::int32_t key) { return Engine::cProfile::getInt(getProfileKey(key), 0); }

void setProfileInt(std::int32_t key, std::int32_t value) { Engine::cProfile::setInt(getProfileKey(key), value); }

void clearEffects()
{
    if (cExplodingManager* effects = getExplodingManager())
        effects->clear();
}

// The data stored for "release" under this callback is the shop pointer onLoaded() registered,
// read back as the shop.
cShopExtendedView* shopOf(guiObject* widget, guiActionCallback callback)
{
    return widget != nullptr ? reinterpret_cast<cShopExtendedView*>(widget->getData("release", callback)) : nullptr;
}

// The locked-state values against the column each one covers, in the order the overlays are chosen.
struct sLockedColumn {
    std::int32_t key;
    const char* column;
};
// showOverlays() walks this table in order; each entry can make visible the overlay its value
// names.
constexpr sLockedColumn kLockedColumns[] = {{kKeyPageUpgradesLockedState, "towers"},
                                            {kKeyPageSuppliesLockedState, "supplies"},
                                            {kKeyPageBaseUpgradesLockedState, "base_upgrades"},
                                            {kKeyPageCollectionsLockedState, "collections"}};

} // namespace

// With no resource manager m_layout stays null and loadPending() never succeeds.
cShopExtendedView::cShopExtendedView()
{
    readPrecacheSection("shop_extended_view");
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        m_layout = resources->getXML(kLayoutFile);
}

cShopExtendedView::~cShopExtendedView()
{
    // The pulse refers to a counter widget, so it stops before any widgets go.
    m_pulse.stop();
    m_tabControl.reset();
    if (m_layout != nullptr)
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(kLayoutFile);
}

void cShopExtendedView::precache() { collectResources(); }

// False until both the layout and the base loader are ready; then the shop is built, marked as
// having shown its new packs, and opened.
bool cShopExtendedView::loadPending()
{
    if (m_layout == nullptr)
        return false;
    if (!cResourceLoader::loadPending())
        return false;
    clearEffects();
    load(m_layout);
    if (!m_continueAllowed) {
        if (const std::int32_t id = getChildId("continue"); id != 0)
            delete removeChild(id);
    }
    setProfileInt(kKeyNewPacksAlreadyShown, 1);
    if (g_game != nullptr)
        g_game->updateSupplyButtons();
    open();
    return true;
}

void cShopExtendedView::unloadResources()
{
    cResourceLoader::unloadResources();
    // The counter a pulse flashes goes with the widgets.
    m_pulse.stop();
    // After this the shop has no widgets and no tab control until loadPending() builds them again.
    removeAllChildren();
    m_tabControl.reset();
    setActive(false);
    if (g_gameState != nullptr)
        g_gameState->saveGame();
}

void cShopExtendedView::removeAllChildren()
{
    // The ids are copied first, so the walk does not rely on m_tags while children are removed.
    std::vector<std::int32_t> ids;
    for (const auto& [id, tag] : m_tags)
        ids.push_back(id);
    for (const std::int32_t id : ids)
        delete removeChild(id);
}

void cShopExtendedView::load(const Engine::iXML* node)
{
    const Engine::iXML* back = Engine::xmlChild(node, "shop_back");
    if (back == nullptr)
        return;
    // Without "tab_control" the overlays are not loaded either.
    cTemplateDialog::load(back);
    if (const Engine::iXML* tabNode = Engine::xmlChild(back, "tab_control"))
        loadColumns(*tabNode);
    else
        return;
    loadOverlays(*node);
}

void cShopExtendedView::loadColumns(const Engine::iXML& tabNode)
{
    // The old tab control and its pages are destroyed before the new one is built.
    m_tabControl.reset();
    m_tabControl = std::make_unique<cTabbedControlBase>(getNextChildId(), &tabNode);
    m_tabControl->setActive(true);
    // The listener calls onTabChanged() on this shop.
    m_tabControl->setTabChangedListener(
        std::make_unique<cSlot<cShopExtendedView, unsigned int>>(this, &cShopExtendedView::onTabChanged));
    Engine::XmlNodeList columns;
    tabNode.getChildren("shop_column", columns);
    for (Engine::iXML* column : columns) {
        if (column == nullptr)
            continue;
        // The tab control takes ownership of each page; unknown types give null and are skipped.
        if (cShopColumnPage* page = createColumnPage(m_tabControl.get(), *column))
            m_tabControl->addPage(std::unique_ptr<cTabbedControlPageBase>(page));
    }
}

void cShopExtendedView::loadOverlays(const Engine::iXML& root)
{
    const Engine::iXML* states = Engine::xmlChild(&root, "locked_states");
    if (states == nullptr)
        return;
    Engine::iXML* child = nullptr;
    // At most kOverlayCount children are read, in document order; overlay i is the one shown for a
    // locked value of i + 1.
    for (std::size_t i = 0; i < kOverlayCount && states->getChildAt(i, child); ++i) {
        m_overlays[i] = std::make_unique<guiUnion>(getNextChildId());
        m_overlays[i]->load(child);
    }
}

cShopColumnPage* cShopExtendedView::createColumnPage(cTabbedControlBase* control, const Engine::iXML& node)
{
    std::string type;
    gfxReadString(node, L"type", type);
    std::unique_ptr<cShopColumnPage> page;
    // Only towers, base_upgrades and collections build pages; any other type, "supplies" included,
    // is traced and skipped.
    if (type == shopColumnTypeToString(kShopColumnTowers))
        page = std::make_unique<cPageTowers>(getNextChildId(), control, type);
    else if (type == shopColumnTypeToString(kShopColumnBaseUpgrades))
        page = std::make_unique<cShopColumnPage>(getNextChildId(), control, type);
    else if (type == shopColumnTypeToString(kShopColumnCollections))
        page = std::make_unique<cHeroTowersCollectionPage>(getNextChildId(), control, type);
    if (!page) {
        Engine::trace("(WW) Unknown page type of column (type = %s) in 'cShopExtendedView::createColumnPage'.", type.c_str());
        return nullptr;
    }
    page->load(&node);
    // The caller takes ownership of the returned page.
    return page.release();
}

guiObject* cShopExtendedView::createChild(const Engine::iXML* node, const std::string& typeName)
{
    // The base factory goes first; only "info_stars" is added here, starting from the current
    // stars or 0 without a game state.
    if (guiObject* made = guiUnion::createChild(node, typeName))
        return made;
    if (typeName != "info_stars" || node == nullptr)
        return nullptr;
    auto* stars = new cAnimatedText(getNextChildId(), *node);
    stars->setValue(g_gameState != nullptr ? g_gameState->getStars() : 0, true);
    return stars;
}

void cShopExtendedView::onLoaded()
{
    // The shop pointer is stored as the listener data for shopOf() to read back.
    const auto self = reinterpret_cast<std::intptr_t>(this);
    addActionListener("close", "release", &cShopExtendedView::onCloseReleased, self);
    addActionListener("continue", "release", &cShopExtendedView::onContinueReleased, self);
}

void cShopExtendedView::onCloseReleased(guiObject* widget)
{
    clearEffects();
    // Effects are cleared even when no shop is found for the widget.
    if (cShopExtendedView* self = shopOf(widget, &cShopExtendedView::onCloseReleased))
        self->cTemplateDialog::close();
}

void cShopExtendedView::onContinueReleased(guiObject* widget)
{
    (void)widget;
    // The continue logic itself runs in leave() when update() sees the click.
    clearEffects();
}

void cShopExtendedView::open()
{
    cTemplateDialog::open();
    // An empty default is passed on to selectPage() when no page was saved.
    const std::string last = Engine::cProfile::getString(getProfileKey(kKeyShopLastOpenedPage), "");
    if (m_tabControl)
        m_tabControl->selectPage(last);
    // The hero count is the profile's additional heroes plus those the game state has assigned, 0
    // from it without one.
    const std::int32_t heroes = profileInt(kKeyHeroTowersInCollectionAdditional) +
                                (g_gameState != nullptr ? g_gameState->countAssignedHeroTowers() : 0);
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("heroes_count", "count", std::to_string(heroes).c_str(), nullptr);
}

std::string cShopExtendedView::getActivePageName() const
{
    if (!m_tabControl)
        return {};
    const std::int32_t index = m_tabControl->getActivePage();
    // A negative active index means no page, which gives an empty name.
    const cTabbedControlPageBase* page = index >= 0 ? m_tabControl->getPage(static_cast<std::size_t>(index)) : nullptr;
    return page != nullptr ? page->getName() : std::string();
}

void cShopExtendedView::onTabChanged(unsigned int previous)
{
    (void)previous;
    const std::string name = getActivePageName();
    // Only a change to a named active page is reported.
    if (name.empty() || (m_tabControl && m_tabControl->getActivePage() < 0))
        return;
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_shop", "tab", name.c_str(), nullptr);
}

std::int32_t cShopExtendedView::liveChildId(const std::string& tag) const
{
    // 0 for a missing child, which never matches a click since leave() rejects id 0.
    return getChild(tag) != nullptr ? getChildId(tag) : 0;
}

void cShopExtendedView::returnToOpener()
{
    Engine::trace(" --- The shop closes back to mode %d", m_openedFrom);
    unloadMode(4);
    // The screen below was never unloaded: it runs on without a precache.
    g_appMode = m_openedFrom;
}

// Result 1 with a game continues the mission and 2 drops the view; any other result, or 1 without
// a game, keeps it running.
void cShopExtendedView::updateMissionGoals(float dt)
{
    m_missionGoals->update(dt);
    const std::int32_t result = m_missionGoals->m_result;
    if (result == 1 && g_game != nullptr) {
        m_missionGoals.reset();
        continueMission();
    } else if (result == 2) {
        m_missionGoals.reset();
    }
}

void cShopExtendedView::continueMission()
{
    returnToOpener();
    cTemplateDialog::close();
    g_game->updateSupplyButtons();
    if (g_game->m_towersBar != nullptr)
        g_game->m_towersBar->rebuild();
    // Tower bar and supply buttons are refreshed before the view is positioned, so the mission
    // resumes with the current purchases.
    setWhereIs(2, 0);
}

// The continue button glows while the lesson step is at 2; a click on continue or close during
// that moves it to 3.
void cShopExtendedView::updateContinueLesson(std::int32_t id)
{
    cTutorialManager* tutorial = getTutorialManager();
    cTutorial* step = tutorial != nullptr ? tutorial->findStep(kContinueLesson) : nullptr;
    const bool glow = step != nullptr && step->getProgress() == 2;
    if (glow && id != 0 && (id == liveChildId("continue") || id == liveChildId("close")))
        step->setProgress(3);
    if (auto* button = dynamic_cast<guiButton*>(getChild("continue")))
        button->setGlowActive(glow);
}

// True means update() returns result at once. Either button resets all four locked states; close
// with a continue button changes mode, continue opens the mission goals with result 0, and close
// without continue returns to the opener and lets update() go on.
bool cShopExtendedView::leave(std::int32_t id, std::int32_t& result)
{
    const std::int32_t closeId = liveChildId("close");
    const std::int32_t continueId = liveChildId("continue");
    if (id == 0 || (id != closeId && id != continueId))
        return false;
    for (const std::int32_t key : {kKeyPageUpgradesLockedState, kKeyPageSuppliesLockedState,
                                   kKeyPageBaseUpgradesLockedState, kKeyPageCollectionsLockedState})
        setProfileInt(key, 0);
    if (id == closeId && continueId != 0) {
        setMode(2, true);
        result = id;
        return true;
    }
    if (id == continueId) {
        openMissionGoals();
        result = 0;
        return true;
    }
    returnToOpener();
    result = id;
    return false;
}

std::int32_t cShopExtendedView::update(float dt)
{
    // The number widget is reset to "0" and hidden each frame, together with its back.
    m_pulse.update(dt);
    if (auto* number = dynamic_cast<guiText*>(getChild("number"))) {
        number->setText(L"0");
        setChildVisible("number", false);
    }
    setChildVisible("number_back", false);
    if (g_gameState == nullptr)
        return 0;
    // The mission goals view is modal: while it exists the shop itself takes no input.
    if (m_missionGoals) {
        updateMissionGoals(dt);
        return 0;
    }
    if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
        stars->setValue(g_gameState->getStars(), true);
    std::int32_t id = cTemplateDialog::update(dt);
    // Any click ends a running pulse.
    if (id != 0 && m_pulse.isRunning())
        m_pulse.stop();
    updateContinueLesson(id);
    std::int32_t result = id;
    if (leave(id, result))
        return result;
    // The active page name is saved every frame, so the next open() selects the same column.
    if (isEnabled() && m_tabControl) {
        m_tabControl->update(dt);
        const std::string name = getActivePageName();
        if (!name.empty())
            Engine::cProfile::setString(getProfileKey(kKeyShopLastOpenedPage), name);
    }
    return result;
}

void cShopExtendedView::openMissionGoals()
{
    m_missionGoals = std::make_unique<cMissionGoalsView>();
    // A view without its layout (a damaged or shadowed file) could never be
    // accepted or closed, and it is modal: the mission goes on as it would
    // from an accept.
    if (!m_missionGoals->hasChild("accept")) {
        Engine::trace("(EE) cShopExtendedView: the mission start view has no layout; the mission goes on at once.");
        m_missionGoals.reset();
        if (g_game != nullptr)
            continueMission();
        return;
    }
    // Without a game state the goals are set for world 0, mission 0.
    int world = g_gameState != nullptr ? g_gameState->m_currentWorld : 0;
    int mission = g_gameState != nullptr ? g_gameState->m_currentMission : 0;
    m_missionGoals->setMission(world, mission);
    m_missionGoals->show();
}

void cShopExtendedView::showOverlays()
{
    // All overlays are hidden first; then only those named by the active column's locked value
    // show, for example a supplies value of 2 while "supplies" is active shows overlay 1, and a
    // value of 0 or above kOverlayCount shows none.
    for (auto& overlay : m_overlays)
        if (overlay)
            overlay->setVisibleFlag(false);
    const std::string active = getActivePageName();
    for (const sLockedColumn& locked : kLockedColumns) {
        const std::int32_t value = profileInt(locked.key);
        if (value < 1 || value > static_cast<std::int32_t>(kOverlayCount) || active != locked.column)
            continue;
        if (auto& overlay = m_overlays[static_cast<std::size_t>(value - 1)])
            overlay->setVisibleFlag(true);
    }
    for (auto& overlay : m_overlays)
        if (overlay)
            overlay->render();
}

void cShopExtendedView::render()
{
    // After a screen size change the game is drawn first, under the shop.
    if (g_screenSizeChanged != 0 && g_game != nullptr)
        g_game->render();
    cTemplateDialog::render();
    if (m_tabControl)
        m_tabControl->render();
    if (g_gameState != nullptr)
        showOverlays();
    // The close button is drawn again over the tab control and overlays while the dialog is
    // visible.
    if (guiObject* close = getChild("close"); close != nullptr && isVisible())
        close->render();
    // The mission goals view comes last, over everything.
    if (m_missionGoals)
        m_missionGoals->render();
}

// Acts on the registered shop only; nothing happens without one or when the tag is not an animated
// text.
void cShopExtendedView::flash(const char* tag)
{
    if (g_shopExtendedView == nullptr)
        return;
    if (auto* counter = dynamic_cast<cAnimatedText*>(g_shopExtendedView->getChild(tag)))
        g_shopExtendedView->m_pulse.start(kPulseSeconds, counter);
}

void cShopExtendedView::notEnoughStars(bool flash)
{
    if (flash)
        cShopExtendedView::flash("info_stars");
}

void cShopExtendedView::notEnoughCoins(bool flash)
{
    if (flash)
        cShopExtendedView::flash("info_coins");
}
