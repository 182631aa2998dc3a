/*
 * Builds and runs the panel of buttons next to the selected tower. The constructor reads the
 * layout file: the screen margins, the range circle and the buttons, which all go hidden into one
 * widget manager. setTower picks the layout for a live or a destroyed tower and works out the
 * choice mask. Each draw then refreshes the prices, the enabled flags and the visible upgrade
 * buttons, and clamps the panel inside the margins. update reports the clicked id. The choice
 * bits, kUpgradeOffers and offeredChild are shared with the static lowestUpgradePrice, so a price
 * asked for outside the panel matches a button the panel shows.
 */
#include "game/towers/towerinfo.h"

#include <algorithm>
#include <string>

#include "app/gamestate.h"
#include "app/perks.h"
#include "gui/pointer.h"
#include "app/profilekeys.h"
#include "app/towershierarchy.h"
#include "game/panzoom.h"
#include "game/parse.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/units/combatmanagers.h"
#include "game/world.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gui/manager.h"
#include "menus/tutorialmanager.h"
#include "menus/tutorialtowers.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/pricebutton.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** The profile key index of the resurrections the player owns. */
constexpr std::int32_t kResurrectionsKey = 29;

// getChild fills its out parameter; a null node or a missing child both give null.
Engine::iXML* childOf(const Engine::iXML* node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node != nullptr && node->getChild(name, child) ? child : nullptr;
}

/** Up to four comma-separated floats; the missing ones stay. */
void parseMargins(cArray<float, 4>& margins, const std::wstring& text)
{
    std::size_t start = 0;
    // The start <= size test lets an empty part after a trailing comma still take an index. For
    // "4,8": part "4" goes to index 0, start moves to 2, then part "8" goes to index 1 and the
    // loop breaks, so indices 2 and 3 keep their values.
    for (unsigned i = 0; i < 4 && start <= text.size(); ++i) {
        const std::size_t comma = text.find(L',', start);
        const std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        float value = 0.0f;
        // A part that parseFloat rejects still uses up its index and leaves that margin as it was.
        if (parseFloat(value, part))
            margins[i] = value;
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
}

// Without a game state there is no hero slot mode.
bool isHeroSlotMode() { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

// Without a game state the money is 0, so every positive price is out of reach.
std::int32_t money() { return g_gameState != nullptr ? g_gameState->getMoney() : 0; }

/** A branch the player may buy: it exists and has an opened level. */
bool isAvailable(const cNode* child) { return child != nullptr && child->m_maxSubLevel >= 1; }

// The layout of the ten upgrade buttons: slot, variant, element.
struct sUpgradeLayout {
    int slot;
    int variant;
    const char* element;
};
// Every slot 1 to 5 appears once with variant 0 and once with variant 1, so createButtons fills
// all ten cells of m_upgradeButtons.
constexpr sUpgradeLayout kUpgradeLayout[] = {
    {1, 0, "btnupgrade_l"},    {2, 0, "btnupgrade_c"},    {3, 0, "btnupgrade_c"},  {4, 0, "btnupgrade_c"},
    {5, 0, "btnupgrade_r"},    {1, 1, "btnupgrade_l_st"}, {2, 1, "btnupgrade_c_st"}, {3, 1, "btnupgrade_up"},
    {4, 1, "btnupgrade_c_st"}, {5, 1, "btnupgrade_r_st"},
};

// The first-variant upgrade buttons in the order they are shown: the choice
// bit that offers one, its slot, and the branch it prices (-1: the single way on).
struct sUpgradeOffer {
    std::int32_t choice;
    int slot;
    std::int32_t child;
};
// Both pairs of slots 1/2 and 4/5 price branch 0 and branch 1. Left and Right are set together
// when both branches are open; OnlyFirst and OnlySecond are used when just one is open.
constexpr sUpgradeOffer kUpgradeOffers[] = {
    {cTowerInfo::kChoiceLeft, 1, 0},  {cTowerInfo::kChoiceOnlyFirst, 2, 0},  {cTowerInfo::kChoiceSingle, 3, -1},
    {cTowerInfo::kChoiceRight, 5, 1}, {cTowerInfo::kChoiceOnlySecond, 4, 1},
};

/** The child an offered button prices: its branch, or for the single way on the recorded branch (-1: within the node). */
std::int32_t offeredChild(const cTowerBase& tower, const sUpgradeOffer& offer)
{
    if (offer.child >= 0)
        return offer.child;
    // Slot 3 upgrades within the node below its last sub-level, else into the recorded branch.
    const cNode* node = tower.getNode();
    // Example: with m_lastSubLevel 2, a tower at level 1 gets -1 (it stays in the node), while one
    // at level 2 gets the branch recorded at the node's depth. std::max keeps a negative last
    // sub-level from counting as 0.
    if (node != nullptr && tower.getLevel() >= std::max(node->m_lastSubLevel, 0))
        return tower.getHeroProperties().getLevel(static_cast<unsigned>(node->m_depth));
    return -1;
}

/** What the panel asks for the upgrade toward a child (-1: within the node). */
std::int32_t buttonPrice(const cTowerBase& tower, std::int32_t child)
{
    bool inStars = false;
    // Within the node (-1) is asked as child 0. The inStars flag starts false and its result is
    // not read here.
    return tower.getUpgradePrice(std::max(child, 0), inStars);
}

} // namespace

cTowerInfo::cTowerInfo(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    // The widget manager is made before the early return, so getWidgets has an object to return
    // even when the file is missing.
    m_widgets = std::make_unique<guiManager>();
    if (document == nullptr) {
        Engine::trace("(EE) File '%s' not found: the tower panel has no buttons.", kFileName);
        return;
    }
    parseMargins(m_borderDelta, document->getAttribute(L"border_delta"));
    if (const Engine::iXML* range = childOf(document, "range"))
        readRange(*range);
    else
        Engine::trace("(EE) '%s' has no \"range\": no range circle is drawn.", kFileName);
    if (const Engine::iXML* gui = childOf(document, "gui"))
        createButtons(*gui);
    else
        Engine::trace("(EE) '%s' has no \"gui\": the tower panel has no buttons.", kFileName);
}

cTowerInfo::~cTowerInfo()
{
    // A lesson that points at this panel must not outlive it with the pointer.
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    // For each of the two lesson kinds, a step that watches this panel is told to watch nothing.
    // The dynamic_cast gives null when no step of that kind is found.
    for (const std::uint32_t kind : {cTutorialTowerUpgrade::kKind, cTutorialTowerRepair::kKind})
        if (auto* step = dynamic_cast<cTutorialTowerStep*>(tutorials->findStep(kind)); step != nullptr && step->getPanel() == this)
            step->watchTower(nullptr, nullptr);
}

void cTowerInfo::readRange(const Engine::iXML& range)
{
    m_rangeSprite = std::make_unique<gfxSprite>(range);
    // The !(x > 0) form also rejects zero, negative and NaN diameters.
    if (!parseFloat(m_diameter, range.getAttribute(L"diameter")) || !(m_diameter > 0.0f)) {
        // Without a usable diameter the circle is taken to fill the sprite.
        m_diameter = static_cast<float>(m_rangeSprite->getWidth());
        Engine::trace("(WW) '%s': \"range\" has no \"diameter\"; the sprite's width %g is used.", kFileName,
                      static_cast<double>(m_diameter));
    }
    std::uint32_t color = 0xFFFFFFFFu;
    parseColor(color, range.getAttribute(L"color_good"));
    m_goodColor = color;
    parseColor(color, range.getAttribute(L"color_wrong"));
    m_wrongColor = color;
}

void cTowerInfo::createButtons(const Engine::iXML& gui)
{
    // Each button is stored by slot - 1 and variant, and is also handed to the widget manager,
    // which draws and updates it.
    for (const sUpgradeLayout& layout : kUpgradeLayout) {
        auto* button = new cUpgradeButton(layout.slot, &gui, layout.element);
        m_upgradeButtons[static_cast<std::size_t>(layout.slot - 1)][static_cast<std::size_t>(layout.variant)] = button;
        m_widgets->addObject(button);
    }
    m_repairButton = new cPriceButton(kIdRepair, &gui, "btnrepair");
    m_widgets->addObject(m_repairButton);
    m_sellButton = new cPriceButton(kIdSell, &gui, "btnsell");
    m_widgets->addObject(m_sellButton);
    m_resurrectButton = new cSupplyButtonWithCounter(kIdResurrect, &gui, "btnresp");
    m_widgets->addObject(m_resurrectButton);
    m_levelUpButton = new cSupplyButtonWithCounter(kIdLevelUp, &gui, "btn_level_up_max");
    m_widgets->addObject(m_levelUpButton);
    // Everything starts hidden; setTower and draw decide what shows.
    for (guiObject* object : m_widgets->getObjects())
        object->setVisibleFlag(false);
}

cUpgradeButton* cTowerInfo::getUpgradeButton(int slot, int variant) const
{
    // Slots outside 1 to 5 or variants other than 0 or 1 give null instead of reading past the
    // array.
    if (slot < 1 || slot > kSlots || variant < 0 || variant > 1)
        return nullptr;
    return m_upgradeButtons[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(variant)];
}

void cTowerInfo::show(guiObject* button, bool visible)
{
    if (button != nullptr)
        button->setVisibleFlag(visible);
}

void cTowerInfo::hideUpgradeButtons()
{
    for (const auto& pair : m_upgradeButtons)
        for (cUpgradeButton* button : pair)
            show(button, false);
}

void cTowerInfo::setTower(cTowerBase* tower)
{
    m_tower = tower;
    // The mask is cleared first, so a null tower leaves it at 0.
    m_choiceMask = 0;
    if (tower == nullptr)
        return;
    // The press that selected the tower is taken here, so it reaches no other handler.
    consumePointer(0);
    hideUpgradeButtons();
    show(m_levelUpButton, false);
    // A destroyed tower shows only the resurrect button.
    if (tower->getHealthPercent() <= 0) {
        show(m_repairButton, false);
        show(m_sellButton, false);
        show(m_resurrectButton, true);
        return;
    }
    // The upgrade buttons stay hidden here; draw shows them once the tower can upgrade.
    m_choiceMask = choiceMaskFor(*tower);
    show(m_repairButton, true);
    show(m_sellButton, true);
    show(m_resurrectButton, false);
}

std::int32_t cTowerInfo::choiceMaskFor(const cTowerBase& tower)
{
    const cNode* node = tower.getNode();
    if (node == nullptr)
        return 0;
    // Below the node's last sub-level, the single way on upgrades within the node. It is offered
    // when the node has an opened level.
    if (tower.getLevel() < std::max(node->m_lastSubLevel, 0))
        return node->m_maxSubLevel >= 1 ? kChoiceSingle : 0;
    const int recorded = tower.getHeroProperties().getLevel(static_cast<unsigned>(node->m_depth));
    // A recorded branch offers only the single button, and only when that child exists with an
    // opened level. A recorded value below -1 offers nothing.
    if (recorded != -1)
        return recorded >= 0 && isAvailable(node->getChild(static_cast<unsigned>(recorded))) ? kChoiceSingle : 0;
    // With no recorded branch, each child is checked: both open give Left|Right, one open gives
    // OnlyFirst or OnlySecond, none open gives 0.
    const bool first = isAvailable(node->getChild(0));
    const bool second = isAvailable(node->getChild(1));
    if (first && second)
        return kChoiceLeft | kChoiceRight;
    if (first)
        return kChoiceOnlyFirst;
    return second ? kChoiceOnlySecond : 0;
}

std::int32_t cTowerInfo::lowestUpgradePrice(const cTowerBase& tower)
{
    const std::int32_t mask = choiceMaskFor(tower);
    // -1 marks that no offer has been priced yet. Example: mask Left|Right with prices 300 and 250
    // returns 250.
    std::int32_t lowest = -1;
    for (const sUpgradeOffer& offer : kUpgradeOffers) {
        if ((mask & offer.choice) == 0)
            continue;
        const std::int32_t price = buttonPrice(tower, offeredChild(tower, offer));
        if (lowest < 0 || price < lowest)
            lowest = price;
    }
    return lowest;
}

std::int32_t cTowerInfo::update(float dt, bool& overPanel)
{
    overPanel = false;
    if (m_tower == nullptr)
        return 0;
    const std::int32_t id = m_widgets->update(dt, &overPanel);
    // The tower died while the panel showed its live layout (sell still visible), so setTower runs
    // again to switch to the resurrect layout.
    if (m_tower->getHealthPercent() <= 0 && m_sellButton != nullptr && m_sellButton->isVisible())
        setTower(m_tower);
    // A clicked button takes the press, as setTower does, so the click reaches nothing else.
    if (id != 0)
        consumePointer(0);
    return id;
}

void cTowerInfo::refreshUpgradeButton(std::int32_t child, int slot, int variant)
{
    cUpgradeButton* button = getUpgradeButton(slot, variant);
    if (m_tower == nullptr || button == nullptr)
        return;
    const cNode* own = m_tower->getNode();
    // -1 or a missing own node refers to the tower's own node. Otherwise the branch is looked up,
    // and it may be null.
    const cNode* node = child < 0 || own == nullptr ? own : own->getChild(static_cast<unsigned>(child));
    // Only first-variant buttons with a node get a perk icon, taken from the node's icon name and
    // the hero record's world.
    if (variant == 0 && node != nullptr && g_perks != nullptr)
        button->setPerkIcon(g_perks->getGameIcon(node->icon_name.c_str(), m_tower->getHeroProperties().m_world));
    const std::int32_t price = buttonPrice(*m_tower, child);
    button->setPrice(price);
    // The button is shown even when the money falls short; it is only disabled.
    button->setEnabledFlag(money() >= price);
    button->setVisibleFlag(true);
}

void cTowerInfo::showUpgradeButtons()
{
    // Buttons whose bit is not in the mask keep the visibility set before this call.
    for (const sUpgradeOffer& offer : kUpgradeOffers)
        if ((m_choiceMask & offer.choice) != 0)
            refreshUpgradeButton(offeredChild(*m_tower, offer), offer.slot, 0);
}

void cTowerInfo::draw()
{
    if (m_tower == nullptr || isHeroSlotMode())
        return;
    const bool live = m_tower->getHealthPercent() > 0;
    if (live && m_tower->hasNextLevel()) {
        const bool ready = m_tower->canUpgrade();
        // The second variants never show here; the first only once the tower is ready.
        for (const auto& pair : m_upgradeButtons)
            show(pair[ready ? 1 : 0], false);
        if (ready)
            showUpgradeButtons();
        else
            hideUpgradeButtons();
    } else if (live) {
        // A live tower with no next level shows no upgrade buttons. For a destroyed tower they are
        // left as setTower set them, which is hidden.
        hideUpgradeButtons();
    }
    if (m_repairButton != nullptr) {
        const std::int32_t price = m_tower->getRepairPrice();
        m_repairButton->setPrice(price);
        // The button needs only some money and a nonzero price, not the full price: repair spends
        // at most the price, in proportion to what is paid.
        m_repairButton->setEnabledFlag(money() > 0 && price > 0);
    }
    if (m_sellButton != nullptr)
        m_sellButton->setPrice(m_tower->getSellPrice());
    if (m_resurrectButton != nullptr)
        m_resurrectButton->refreshCounter(kResurrectionsKey);
    Engine::cVector2 at = m_tower->getPosition();
    if (m_camera != nullptr)
        m_camera->worldToScreen(at);
    // Example: screen width 800, right margin 100, tower at screen x 760 gives min(max(760, left),
    // 700) = 700. If the left margin passes width minus right margin, min wins.
    const float x = std::min(std::max(at.x, m_borderDelta[0]), static_cast<float>(g_screenWidth) - m_borderDelta[1]);
    const float y = std::min(std::max(at.y, m_borderDelta[2]), static_cast<float>(g_screenHeight) - m_borderDelta[3]);
    m_widgets->setOffset(x, y);
    m_widgets->render();
}

void cTowerInfo::drawRange()
{
    if (m_tower == nullptr || m_rangeSprite == nullptr || !(m_diameter > 0.0f))
        return;
    const Engine::cVector2 at = m_tower->getPosition();
    const cNode* node = m_tower->getNode();
    // The radius comes from the node's attack radius at the tower's sub-level. Without a node it
    // is 0, which draws the circle at scale 0.
    const float radius = node != nullptr ? node->attack_radius[static_cast<unsigned>(m_tower->getLevel())] : 0.0f;
    // Example: attack radius 150 and a sprite diameter of 256 give a scale of 300 / 256, about
    // 1.17.
    const float scale = radius * 2.0f / m_diameter;
    bool good = true;
    if (!isHeroSlotMode()) {
        const cTowersManager* towers = getTowersManager();
        const std::uint32_t mask = m_world != nullptr ? m_world->canBuildAt(at) : 0;
        // The place is good when the cell's build mask reaches the platform size and the towers
        // manager accepts the point with this tower itself passed along. In hero slot mode the
        // circle always shows the good colour.
        good = m_tower->getPlatformSize() <= mask && (towers == nullptr || towers->canPlaceAt(at, m_tower));
    }
    m_rangeSprite->setColor(good ? m_goodColor : m_wrongColor);
    m_rangeSprite->draw(at.x, at.y, 0.0f, scale, 0.0f);
}

void cTowerInfo::setGlow(bool on)
{
    if (m_repairButton != nullptr)
        m_repairButton->setGlowActive(on);
}

void cTowerInfo::setButtonsGlow(bool on)
{
    // Only the first variant of each slot glows.
    for (const auto& pair : m_upgradeButtons)
        if (pair[0] != nullptr)
            pair[0]->setGlowActive(on);
}
