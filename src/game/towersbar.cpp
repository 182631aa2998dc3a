// The towers bar's construction, layout, panel buttons and drawing; its
// per-step update is in towersbarupdate.cpp.
#include "game/towersbar.h"

#include <algorithm>

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "app/towershierarchy.h"
#include "filemanager.h"
#include "game/game.h"
#include "gfx/object.h"
#include "gfx/renderer.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/draganddropbase.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/heroslots.h"
#include "ui/tooltipback.h"
#include "ui/towerslot.h"
#include "xml.h"

#include "safeguards.h"

namespace {

/** A point measured in an anchor's frame, as widgets of that anchor take their offsets. */
Engine::cVector2 convertByAnchor(std::int32_t anchor, Engine::cVector2 point)
{
    // point is a copy, converted in place by gfxAnchorPoint against the current screen size.
    gfxAnchorPoint(anchor, g_screenWidth, g_screenHeight, point.x, point.y);
    return point;
}

// Action name under which each panel button's listener is added, removed and, through ownerOf,
// found again.
constexpr const char* kRelease = "release";

} // namespace

// Builds the bar from its layout file: the two panel buttons and backs, the hero slots, the tips
// and the tower slots, then opens whichever panel rebuild picks. Each sliding panel gets this bar
// as the owner passed to its change callbacks.
cTowersBarV1::cTowersBarV1()
    : m_rightManager(std::make_unique<guiManager>()),
      m_rightPanel(std::make_unique<cSlidingPanel>(&onRightBeforeChange, &onRightAfterChange, this)),
      m_leftPanel(std::make_unique<cSlidingPanel>(&onLeftBeforeChange, &onLeftAfterChange, this)),
      m_leftManager(std::make_unique<guiManager>())
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a file it cannot find.
    const bool found = resources != nullptr && files != nullptr && files->isIndexed(kFileName);
    // A missing layout still builds every widget from a null node; only readLayout and the release
    // are skipped.
    const Engine::iXML* root = found ? resources->getXML(kFileName) : nullptr;
    if (root == nullptr)
        Engine::trace("(EE) cTowersBarV1: the layout %s is missing.", kFileName);
    // Without its settings the classifier still exists: every gesture then
    // counts as a sideways drag as soon as the pointer moves.
    m_classifier = std::make_unique<cVerticalHorizontalDragAdnDropBase>(Engine::xmlChild(root, "vertical_horizontal_drag_and_drop_base"));
    m_leftButton = new guiButtonEx(kLeftButtonId, root, "left_button");
    m_leftBack = new guiImage(kLeftBackId, root, "left_btns_back");
    m_rightButton = new guiButtonEx(kRightButtonId, root, "right_button");
    m_rightBack = new guiImage(kRightBackId, root, "right_btns_back");
    // Left and right controls go into separate managers so that each panel can be shifted and
    // rendered on its own.
    m_leftManager->addObject(m_leftButton);
    m_leftManager->addObject(m_leftBack);
    m_rightManager->addObject(m_rightButton);
    m_rightManager->addObject(m_rightBack);
    m_heroSlots = std::make_unique<cHeroSlots>(root);
    if (root != nullptr) {
        readLayout(*root);
        // Released only when it was taken.
        resources->releaseResource(kFileName);
    }
    // Initial states are set without animation; rebuild then picks the final ones from the hero
    // slots.
    m_leftPanel->enterState(cSlidingPanel::kClosed, false);
    m_rightPanel->enterState(cSlidingPanel::kOpen, false);
    rebuild();
}

cTowersBarV1::~cTowersBarV1() = default;

// Reads the sizes, the done button, both panels' motions, the tips and the tower slots. The anchor
// starts are read last because they come from the motions just loaded.
void cTowersBarV1::readLayout(const Engine::iXML& root)
{
    gfxReadFloat(root, L"hide_delta", m_hideDelta);
    gfxReadVector(root, L"left_btns_back_size", m_leftBackSize);
    gfxReadVector(root, L"right_btns_back_size", m_rightBackSize);
    // Hidden until setHeroMode(true) shows it.
    m_leftManager->addObject(new guiButtonEx(kDoneId, &root, "btndone"));
    m_leftManager->setVisible(kDoneId, false);
    if (const Engine::iXML* motion = Engine::xmlChild(&root, "left_slots_moving"))
        m_leftPanel->load(*motion);
    if (const Engine::iXML* motion = Engine::xmlChild(&root, "right_slots_moving"))
        m_rightPanel->load(*motion);
    readTips(root);
    readTowerSlots(root);
    m_leftAnchorStart = m_leftPanel->getStart();
    m_rightAnchorStart = m_rightPanel->getStart();
}

void cTowersBarV1::readTips(const Engine::iXML& root)
{
    if (const Engine::iXML* tips = Engine::xmlChild(&root, "tips")) {
        Engine::iXML* tip = nullptr;
        // Keeps at most kMaxTips texts; a null child still uses up an index but adds no text.
        for (std::size_t i = 0; m_tips.size() < kMaxTips && tips->getChildAt(i, tip); ++i)
            if (tip != nullptr)
                m_tips.push_back(gfxAttribute(*tip, L"text"));
    }
    const Engine::iXML* tip = Engine::xmlChild(&root, "tip");
    if (tip == nullptr)
        return;
    gfxReadVector(*tip, L"left_tip_delta", m_leftTipDelta);
    gfxReadVector(*tip, L"delta", m_tipDelta);
    gfxReadFloat(*tip, L"width", m_tipWidth);
    gfxReadFloat(*tip, L"hide_length", m_pullDistance);
    // The tooltip exists only when the layout has a tip node.
    m_tip = new cToolTipBack(kTipId, tip);
    m_leftManager->addObject(m_tip);
    m_leftManager->setVisible(kTipId, false);
}

// A world without an entry, or a tower type its table lacks, gets no slot.
void cTowersBarV1::readTowerSlots(const Engine::iXML& root)
{
    const Engine::iXML* slots = Engine::xmlChild(getCurrentWorldInfo(&root), "slots");
    if (slots == nullptr) {
        Engine::trace("(WW) cTowersBarV1: no tower slots for the current world.");
        return;
    }
    const cTowersHierarchy* table = getCurrentTowersHierarchy();
    Engine::iXML* node = nullptr;
    // Slot i is made for tower type i with id i + 1, which getSlotControl and positionRight rely
    // on; a skipped slot leaves a gap in the ids.
    for (std::int32_t i = 0; i < kTowerSlots && slots->getChildAt(static_cast<std::size_t>(i), node); ++i) {
        const cNode* tower = table != nullptr ? table->getTower(static_cast<unsigned>(i)) : nullptr;
        if (node == nullptr || tower == nullptr) {
            Engine::trace("(WW) cTowersBarV1: no tower %d in the current world's towers table.", i);
            continue;
        }
        auto* slot = new cTowerSlot(i + 1, *node);
        // The slot shows the node's price for level 0.
        slot->setPrice(tower->getPrice(0));
        m_rightManager->addObject(slot);
    }
}

// Only the hero slots are part of this save, and load reads them back the same way.
void cTowersBarV1::save(Engine::iFile* stream) const
{
    if (stream != nullptr)
        m_heroSlots->save(stream);
}

void cTowersBarV1::load(Engine::iFile* stream)
{
    if (stream != nullptr)
        m_heroSlots->load(stream);
}

// ---- geometry --------------------------------------------------------------

bool cTowersBarV1::isHudBlocked() const { return g_gameState != nullptr && g_gameState->m_hudBlocked; }

// While the HUD is blocked every hero slot counts, filled or not, so computeLeftTarget makes room
// for all of them.
std::int32_t cTowersBarV1::heroCount() const
{
    return isHudBlocked() ? m_heroSlots->m_slotsTotal : m_heroSlots->getFilledSlotsCount();
}

// A single hero tower shows while its panel is closed.
Engine::cVector2 cTowersBarV1::computeLeftStart() const
{
    // With one hero this is the same point that computeLeftTarget gives: the start plus one icon
    // step, minus the visible offset.
    if (heroCount() == 1 && m_leftPanel->getState() == cSlidingPanel::kClosed)
        return m_leftAnchorStart + m_heroSlots->m_iconsDelta - m_heroSlots->getVisibleOffset();
    return m_leftAnchorStart;
}

// Measured from the anchored start, so that with a single hero tower the
// open and the closed panel stand at one place.
Engine::cVector2 cTowersBarV1::computeLeftTarget() const
{
    // With 3 heroes the panel opens three icon steps past the anchored start, less the visible
    // offset. With none it stops at the start less the offset.
    return m_leftAnchorStart + m_heroSlots->m_iconsDelta * static_cast<float>(heroCount()) - m_heroSlots->getVisibleOffset();
}

Engine::cVector2 cTowersBarV1::computeRightStart() const
{
    // Past seven filled hero slots, the right panel's start moves one icon step along.
    if (m_heroSlots->getFilledSlotsCount() > 7)
        return m_rightAnchorStart + m_heroSlots->m_iconsDelta;
    return m_rightAnchorStart;
}

// The hero slots take the position in their anchor's frame, while the left button and its back
// take it unchanged.
void cTowersBarV1::positionLeft(const Engine::cVector2& position)
{
    m_heroSlots->setOffset(convertByAnchor(m_heroSlots->m_anchor, position));
    m_leftButton->setOffset(position.x, position.y);
    m_leftBack->setOffset(position.x, position.y);
}

void cTowersBarV1::positionRight(const Engine::cVector2& position)
{
    // The first tower slot has id 1, and its anchor converts the offset for the whole right
    // manager; anchor 0 is used when that slot is absent.
    const guiObject* first = m_rightManager->getObject(1);
    const Engine::cVector2 slots = convertByAnchor(first != nullptr ? first->getAnchor() : 0, position);
    m_rightManager->setOffset(slots.x, slots.y);
    m_rightButton->setOffset(position.x, position.y);
    m_rightBack->setOffset(position.x, position.y);
}

void cTowersBarV1::positionPanels()
{
    positionLeft(m_leftPanel->getPosition());
    positionRight(m_rightPanel->getPosition());
}

void cTowersBarV1::hideTip() { m_leftManager->setVisible(kTipId, false); }

// ---- layout operations -----------------------------------------------------

void cTowersBarV1::rebuild()
{
    // The before-change callbacks detach each button's current listener ahead of the state changes
    // below.
    m_leftPanel->callBeforeChange();
    m_rightPanel->callBeforeChange();
    m_leftStart = computeLeftStart();
    m_leftPanel->setStart(m_leftStart);
    m_leftPanel->setTarget(computeLeftTarget());
    m_rightStart = computeRightStart();
    m_rightPanel->setStart(m_rightStart);
    const bool heroes = m_heroSlots->getFilledSlotsCount() > 0;
    // With heroes the left panel opens and the right closes; without them it is the reverse, so
    // exactly one panel is open.
    m_leftPanel->enterState(heroes ? cSlidingPanel::kOpen : cSlidingPanel::kClosed, false);
    m_rightPanel->enterState(heroes ? cSlidingPanel::kClosed : cSlidingPanel::kOpen, false);
    positionPanels();
}

void cTowersBarV1::refreshSlots() { m_heroSlots->loadSlotsFromGameState(); }

void cTowersBarV1::storeHeroSlots(bool rebuild)
{
    // Without rebuild only the write-back happens and nothing is repositioned.
    m_heroSlots->saveSlotsToGameState(rebuild);
    if (!rebuild)
        return;
    // Written back when the mission is over, the deck gets no more updates to
    // place its panel: it takes its place now, its heroes whole on the screen.
    updateHeroPanelGeometry();
    positionPanels();
}

// Enters or leaves the mode in which the HUD is blocked and all hero slots show. Entering opens
// the left panel and disables its button; leaving restores the panels as rebuild would, but
// animated.
void cTowersBarV1::setHeroMode(bool on)
{
    if (g_gameState != nullptr)
        g_gameState->m_hudBlocked = on;
    m_heroMode = on;
    m_heroSlots->rebuildSlots();
    // The target moves because heroCount changes with the HUD block.
    m_leftPanel->setTarget(computeLeftTarget());
    if (on) {
        m_leftPanel->enterState(cSlidingPanel::kOpen, true);
        m_idle = true;
        // The right panel is left as it was; draw does not render it in hero mode.
        m_leftButton->setEnabledFlag(false);
    } else {
        m_leftButton->setEnabledFlag(true);
        const bool heroes = m_heroSlots->getFilledSlotsCount() > 0;
        m_leftPanel->enterState(heroes ? cSlidingPanel::kOpen : cSlidingPanel::kClosed, true);
        m_rightPanel->enterState(heroes ? cSlidingPanel::kClosed : cSlidingPanel::kOpen, true);
        positionPanels();
    }
    stopPress();
    hideTip();
    // The done button shows only in hero mode.
    m_leftManager->setVisible(kDoneId, on);
}

bool cTowersBarV1::isIdle() const
{
    // Idle needs the bar shown, m_idle set and every hero-slot dialog hidden.
    return m_barState == kShown && m_idle && m_heroSlots->areDialogsHidden();
}

void cTowersBarV1::getSlotControl(std::int32_t index, Engine::cVector2& point) const
{
    // index counts from 0 while slot ids start at 1; point is left unchanged when there is no such
    // slot.
    if (const auto* slot = dynamic_cast<const cTowerSlot*>(m_rightManager->getObject(index + 1)))
        slot->getTopCenter(point);
}

// ---- panel buttons ---------------------------------------------------------

cTowersBarV1* cTowersBarV1::ownerOf(guiObject* button, void (*listener)(guiObject*))
{
    // Recovers the bar stored as the listener's data: the pointer cast to an integer when
    // onLeftAfterChange or onRightAfterChange added the listener.
    return button != nullptr ? reinterpret_cast<cTowersBarV1*>(button->getData(kRelease, listener)) : nullptr;
}

// With a single hero tower its slot already shows on the closed panel.
bool cTowersBarV1::leftButtonInert() const { return !isHudBlocked() && m_heroSlots->getFilledSlotsCount() == 1; }

void cTowersBarV1::openLeft(guiObject* button)
{
    // Opening the left panel also closes the right one.
    cTowersBarV1* bar = ownerOf(button, &openLeft);
    if (bar == nullptr || bar->leftButtonInert())
        return;
    bar->m_leftPanel->requestOpen();
    bar->m_rightPanel->requestClose();
}

void cTowersBarV1::closeLeft(guiObject* button)
{
    cTowersBarV1* bar = ownerOf(button, &closeLeft);
    if (bar == nullptr || bar->leftButtonInert())
        return;
    bar->m_leftPanel->requestClose();
}

void cTowersBarV1::openRight(guiObject* button)
{
    // Likewise, opening the right panel closes the left one.
    if (cTowersBarV1* bar = ownerOf(button, &openRight)) {
        bar->m_leftPanel->requestClose();
        bar->m_rightPanel->requestOpen();
    }
}

void cTowersBarV1::closeRight(guiObject* button)
{
    if (cTowersBarV1* bar = ownerOf(button, &closeRight))
        bar->m_rightPanel->requestClose();
}

void cTowersBarV1::onLeftBeforeChange(void* owner)
{
    auto* bar = static_cast<cTowersBarV1*>(owner);
    // Removes the listener added for the current direction: closeLeft while the panel is opening,
    // openLeft otherwise. It must name the same function onLeftAfterChange added, or that listener
    // stays attached.
    bar->m_leftButton->removeActionListener(kRelease, bar->m_leftPanel->isOpening() ? &closeLeft : &openLeft);
}

void cTowersBarV1::onLeftAfterChange(void* owner)
{
    auto* bar = static_cast<cTowersBarV1*>(owner);
    // An opening panel's button gets closeLeft and a closing one gets openLeft, so the same button
    // toggles the panel.
    bar->m_leftButton->addActionListener(kRelease, bar->m_leftPanel->isOpening() ? &closeLeft : &openLeft,
                                         reinterpret_cast<std::intptr_t>(bar));
}

void cTowersBarV1::onRightBeforeChange(void* owner)
{
    auto* bar = static_cast<cTowersBarV1*>(owner);
    bar->m_rightButton->removeActionListener(kRelease, bar->m_rightPanel->isOpening() ? &closeRight : &openRight);
}

void cTowersBarV1::onRightAfterChange(void* owner)
{
    auto* bar = static_cast<cTowersBarV1*>(owner);
    // Same toggling for the right button, with the bar stored as listener data for ownerOf.
    bar->m_rightButton->addActionListener(kRelease, bar->m_rightPanel->isOpening() ? &closeRight : &openRight,
                                          reinterpret_cast<std::intptr_t>(bar));
}

// ---- drawing ---------------------------------------------------------------

void cTowersBarV1::layoutAfterResize()
{
    // Run from draw after a screen resize: anchors are reapplied and starts and targets are
    // computed again. The left panel ends open only while the HUD is blocked, and the right panel
    // always ends closed.
    m_leftPanel->applyAnchor();
    m_rightPanel->applyAnchor();
    m_leftAnchorStart = m_leftPanel->getStart();
    m_rightAnchorStart = m_rightPanel->getStart();
    m_leftPanel->setTarget(computeLeftTarget());
    const std::int32_t leftState = isHudBlocked() ? cSlidingPanel::kOpen : cSlidingPanel::kClosed;
    // The start depends on the state the panel is about to take.
    m_leftPanel->enterState(leftState, true);
    m_leftStart = computeLeftStart();
    m_leftPanel->setStart(m_leftStart);
    m_rightStart = computeRightStart();
    m_rightPanel->setStart(m_rightStart);
    m_rightPanel->enterState(cSlidingPanel::kClosed, true);
    if (leftState == cSlidingPanel::kClosed)
        m_leftPanel->setPosition(m_leftStart);
    positionPanels();
}

void cTowersBarV1::draw()
{
    if (g_screenSizeChanged)
        layoutAfterResize();
    // The left button and its back show when there is a hero, or when hero mode blocks the HUD.
    const bool heroes = m_heroSlots->getFilledSlotsCount() > 0 || isHudBlocked();
    m_leftButton->setVisibleFlag(heroes);
    m_leftBack->setVisibleFlag(heroes);
    m_leftManager->render();
    // The tower slots are not drawn in hero mode.
    if (!m_heroMode)
        m_rightManager->render();
    if (heroes)
        m_heroSlots->render();
}
