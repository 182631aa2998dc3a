/*
 * Implements a shop column whose supply widgets sit on a slider, and the widgets that sell each
 * supply for coins. The page makes a cSupplyWidget for each child tagged "suppl" and hands it to
 * the slider, which arranges them once the page has loaded. Each frame the slider updates first,
 * and the page updates only when the slider does not claim the frame. The supplies lesson moves
 * through progress 1 (column active), 2 (type 0 visible and available) and 3 (a supply bought),
 * and the tab glows while progress is 1. Purchases change the game state's coins and the supply
 * counts kept in the profile.
 */
#include "ui/suppliescolumn.h"

#include <string>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "game/game.h"
#include "gfx/xmlvalues.h"
#include "gui/button.h"
#include "gui/text.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "profile.h"
#include "reports.h"
#include "ui/dialog.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "ui/pagedslider.h"
#include "ui/shopextendedview.h"
#include "ui/suppliescontrol.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// This is the same tutorial kind that resetSupply enables when a supply is unlocked.
constexpr std::uint32_t kSuppliesLesson = 9;
constexpr std::uint32_t kGlowColour = 0xff00ff00u;
constexpr std::uint32_t kPlainColour = 0xffffffffu;

// Null when there is no tutorial manager or it has no step for the lesson, so every caller checks
// it.
cTutorial* suppliesStep()
{
    cTutorialManager* tutorial = getTutorialManager();
    return tutorial != nullptr ? tutorial->findStep(kSuppliesLesson) : nullptr;
}

// Answers 0 while the global supplies control is null.
std::int32_t supplyPrice(std::int32_t type)
{
    return g_suppliesControl != nullptr ? g_suppliesControl->getPrice(type) : 0;
}

} // namespace

cSuppliesColumnPage::cSuppliesColumnPage(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cShopColumnPage(id, control, std::move(name)), m_slider(std::make_unique<cSlider>())
{
    // Items added through createChild wait for the single compose at the end of load.
    m_slider->setAutoCompose(false);
}

cSuppliesColumnPage::~cSuppliesColumnPage()
{
    // The items are children of the page: the slider forgets them first.
    m_slider.reset();
}

void cSuppliesColumnPage::load(const Engine::iXML* node)
{
    // Without the slider node neither the slider nor the page's own children load, so the page
    // stays empty.
    const Engine::iXML* sliderNode = Engine::xmlChild(node, "supply_slider");
    if (sliderNode == nullptr)
        return;
    m_slider->load(*sliderNode);
    // The base load builds the children through createChild, which fills the slider, so compose
    // has to come after it.
    cShopColumnPage::load(node);
    m_slider->compose();
}

guiObject* cSuppliesColumnPage::createChild(const Engine::iXML* node, const std::string& typeName)
{
    if (guiObject* made = cShopColumnPage::createChild(node, typeName))
        return made;
    // Tags the base page knows never become supply widgets; any other unknown tag, or a null node,
    // yields null.
    if (typeName != "suppl" || node == nullptr)
        return nullptr;
    auto* supply = new cSupplyWidget(getNextChildId(), *node);
    // The slider holds the same pointer that the page adopts as a child, which is why the
    // destructor resets the slider first.
    m_slider->addItem(supply);
    return supply;
}

void cSuppliesColumnPage::updateLayout()
{
    cShopColumnPage::updateLayout();
    // Each layout change puts the slider back at its start.
    if (m_slider)
        m_slider->setScroll(0.0f, 0.0f);
}

std::int32_t cSuppliesColumnPage::update(float dt)
{
    // A positive locked value freezes the column: no slider, no page update, no tutorial progress,
    // and id 0.
    if (g_gameState != nullptr && Engine::cProfile::getInt(getProfileKey(kKeyPageSuppliesLockedState), 0) > 0)
        return 0;
    std::int32_t id = 0;
    // While the slider reports true, the page's own update is skipped, and with it any click on
    // the page's buttons.
    if (!m_slider->update(dt))
        id = cShopColumnPage::update(dt);
    if (cTutorialManager* tutorial = getTutorialManager()) {
        // The lesson is started on every frame until it counts as completed.
        if (!tutorial->isCompleted(kSuppliesLesson))
            tutorial->start(kSuppliesLesson);
        cTutorial* step = tutorial->findStep(kSuppliesLesson);
        // Progress only ever rises to 1 here; a step already further on is left alone.
        if (isActive() && step != nullptr && step->getProgress() < 1)
            step->setProgress(1);
    }
    return id;
}

void cSuppliesColumnPage::render()
{
    cShopColumnPage::render();
    m_slider->render();
    // Unlock effects that widgets start in buy are drawn over the slider.
    if (cExplodingManager* effects = getExplodingManager())
        effects->render();
    cEmitter* glow = getGlow();
    const cTutorial* step = suppliesStep();
    guiObject* tab = getTabButton();
    // The tab glows only at progress exactly 1, before type 0 has been seen available.
    if (glow == nullptr || step == nullptr || step->getProgress() != 1 || tab == nullptr)
        return;
    // The tab's screen position is its offset plus its position.
    const float at[2] = {tab->getOffset().x + tab->getPosition().x, tab->getOffset().y + tab->getPosition().y};
    glow->setPosition(at);
    glow->render(-1);
}

cSupplyWidget::cSupplyWidget(std::int32_t id, const Engine::iXML& node) : guiUnion(id)
{
    load(&node);
    std::string name;
    // An unknown name gives type 10, outside the table, so getSupplyCount answers 0 and
    // hasSupplyCount false for it.
    gfxReadString(node, L"type", name);
    m_type = getSupplyType(name);
    gfxReadString(node, L"on_unlock_explosion", m_unlockEffect);
}

cSupplyWidget::~cSupplyWidget() = default;

std::int32_t cSupplyWidget::update(float dt)
{
    const std::int32_t id = guiUnion::update(dt);
    const bool available = hasSupplyCount(m_type);
    cTutorial* step = suppliesStep();
    // Only supply type 0 drives step 2 and the highlight of its buy button and backdrop.
    if (m_type == 0) {
        if (isVisible() && available && step != nullptr && step->getProgress() < 2)
            step->setProgress(2);
        const bool glow = isVisible() && available && step != nullptr && step->getProgress() == 2;
        if (auto* button = dynamic_cast<guiButton*>(getChild("buy")))
            button->setGlowActive(glow);
        if (guiObject* back = getChild("supply_back"))
            back->setColor(glow ? kGlowColour : kPlainColour);
    }
    // An idle frame returns id 0, so requiring a non-zero id keeps a missing buy child (buyId 0)
    // from counting as a purchase.
    const std::int32_t buyId = getChild("buy") != nullptr ? getChildId("buy") : 0;
    const bool bought = id != 0 && id == buyId;
    if (step != nullptr && bought)
        step->setProgress(3);
    // The state is refreshed before buy, so a purchase made this frame shows on the next one.
    showState(available);
    if (bought)
        buy();
    return id;
}

void cSupplyWidget::showState(bool available)
{
    setChildVisible("supply_icon", available);
    setChildVisible("gray_supply_icon", !available);
    // The price is written only while the supply is available; otherwise the text keeps whatever
    // it last held.
    if (auto* price = dynamic_cast<guiText*>(getChild("price_text")); price != nullptr && available)
        price->setText(std::to_wstring(supplyPrice(m_type)));
    if (auto* number = dynamic_cast<guiText*>(getChild("number_text")))
        number->setText(available ? std::to_wstring(getSupplyCount(m_type)) : std::wstring());
}

void cSupplyWidget::buy()
{
    if (g_gameState == nullptr)
        return;
    const bool available = hasSupplyCount(m_type);
    // A supply that is not yet available costs 0, so the first purchase only unlocks it.
    const std::int32_t price = available ? supplyPrice(m_type) : 0;
    // With too few coins the not-enough-coins view opens and neither coins nor counts change.
    if (g_gameState->getCoins() < price) {
        cShopExtendedView::notEnoughCoins(true);
        return;
    }
    g_gameState->setCoins(g_gameState->getCoins() - price);
    if (!available) {
        // resetSupply stores a count of 0, which makes the supply available, enables the tutorial
        // and saves.
        resetSupply(m_type);
        if (guiObject* button = getChild("buy"); button != nullptr && !m_unlockEffect.empty()) {
            const float at[2] = {button->getOffset().x + button->getPosition().x, button->getOffset().y + button->getPosition().y};
            if (cExplodingManager* effects = getExplodingManager())
                effects->createEffect(m_unlockEffect.c_str(), at, false);
        }
    } else {
        // A later purchase adds one to the count and reports the supply name, the finished-mission
        // count and getWhereIs.
        addSupplyCount(m_type, 1);
        const char* name = getSupplyName(m_type);
        const std::string missions = std::to_string(Engine::cProfile::getInt(getProfileKey(kKeyFinishMissionsCount), 0));
        const std::string whereIs = getWhereIs();
        if (Engine::cReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("buy_supply", "supply", name != nullptr ? name : "", "mission_count", missions.c_str(),
                                        "whereis", whereIs.c_str(), nullptr);
    }
    // The game is saved on both paths, and the game's supply buttons are refreshed to show the new
    // count.
    g_gameState->saveGame();
    if (g_game != nullptr)
        g_game->updateSupplyButtons();
}
