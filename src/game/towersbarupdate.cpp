// The towers bar's step: the gesture classifier decides between a press on
// a slot (no gesture yet), a pull out of the bar and a sideways drag of a
// panel; the bar slides down while a taken tower is held.
#include "app/gamestate.h"
#include "gui/pointer.h"
#include "game/game.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "gfx/object.h"
#include "gfx/renderer.h"
#include "gui/buttonex.h"
#include "gui/draganddropbase.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "ui/heroslots.h"
#include "ui/towerslot.h"

#include "safeguards.h"

namespace {

// The tutorial step that is looked up each frame, and the progress value at which the anti-tank
// slot glows. Any other progress, or no such step, turns the glow off.
constexpr std::uint32_t kAntitankTutorial = 1;
constexpr std::int32_t kAntitankGlowProgress = 2;
/** The slot the anti-tank lesson points at: the third one, id 3. */
constexpr std::int32_t kAntitankSlotId = 3;

// True for a panel that is shut or on its way shut. updateButtonStates gives a button its closed
// look (state 1) as soon as closing starts, not only when it ends.
bool closedOrClosing(const cSlidingPanel& panel)
{
    return panel.getState() == cSlidingPanel::kClosed || panel.getState() == cSlidingPanel::kClosing;
}

// The panel that gives way to a drag of the other still runs.
bool closingOrOpen(const cSlidingPanel& panel)
{
    // Closed and opening panels are left out, so dragLeft and dragRight step only a panel that is
    // open or still closing.
    return panel.getState() == cSlidingPanel::kClosing || panel.getState() == cSlidingPanel::kOpen;
}

} // namespace

// The pointer's position here becomes m_pressPosition, the origin that updatePull measures the
// pull from. m_idle stays false until updateIdle sees the pointer released or updatePull ends the
// press.
void cTowersBarV1::startPress(std::int32_t index)
{
    if (index < 0)
        return;
    // Pointer 0's position goes into m_pointer. Whether the pointer is down is not checked here.
    isPointerDown(0, &m_pointer);
    m_pressTracked = true;
    m_pressPosition = m_pointer;
    m_pressedIndex = index;
    m_idle = false;
}

void cTowersBarV1::stopPress() { m_pressTracked = false; }

// Each panel button shows state 1 while its panel is closed or closing, and 0 while it is open or
// opening.
void cTowersBarV1::updateButtonStates()
{
    m_leftButton->setState(closedOrClosing(*m_leftPanel) ? 1 : 0);
    m_rightButton->setState(closedOrClosing(*m_rightPanel) ? 1 : 0);
}

// Runs every frame. It sets the tutorial glow, refreshes the button looks and the pointer, steps
// the gesture classifier, and lets the classifier's state pick the handler. A pull inside the
// sector goes to updatePull and a sideways move outside it to updateSideways; any other state,
// such as no gesture yet, goes to updateIdle. Only updatePull ever returns a slot index; the
// others return -1.
std::int32_t cTowersBarV1::update(float dt, bool* isHero)
{
    // The glow is set only when widget id 3 exists and is a cTowerSlot. A missing tutorial manager
    // or a missing step both leave the glow off.
    if (auto* slot = dynamic_cast<cTowerSlot*>(m_rightManager->getObject(kAntitankSlotId))) {
        const cTutorialManager* tutorials = getTutorialManager();
        const cTutorial* step = tutorials != nullptr ? tutorials->findStep(kAntitankTutorial) : nullptr;
        slot->setGlowActive(step != nullptr && step->getProgress() == kAntitankGlowProgress);
    }
    updateButtonStates();
    // The down flag is read before the classifier steps, so updateSideways acts only while the
    // pointer is held. m_pointer is also the point that isOnBack and updatePull measure against.
    const bool down = isPointerDown(0, &m_pointer);
    m_classifier->update(dt);
    switch (m_classifier->getState()) {
    case cVerticalHorizontalDragAdnDropBase::kInsideSector:
        return updatePull(dt, isHero);
    case cVerticalHorizontalDragAdnDropBase::kOutsideSector:
        return updateSideways(dt, down);
    default:
        return updateIdle(dt);
    }
}

std::int32_t cTowersBarV1::updateIdle(float dt)
{
    // No sideways drag is running now. Clearing both flags lets the next drag pick its panel
    // afresh from where the pointer is.
    m_draggingLeft = m_draggingRight = false;
    m_leftPanel->update(dt);
    positionLeft(m_leftPanel->getPosition());
    m_rightPanel->update(dt);
    positionRight(m_rightPanel->getPosition());
    updateHeroPanelGeometry();
    m_heroSlots->m_acceptsInput = true;
    // Releasing the pointer ends a tracked press that never became a pull, and frees the bar for
    // new presses.
    if (!getPointerState()) {
        stopPress();
        hideTip();
        m_idle = true;
    }
    // While the bar slides down or back up, only the slide moves. No manager is updated, so no
    // slot can be pressed until the bar is fully shown again.
    if (m_barState != kShown) {
        updateHideShow(dt);
        return -1;
    }
    // The left manager reports the id of the activated widget. kDoneId (1) removes the save file
    // and leaves hero mode.
    if (m_leftManager->update(dt) == kDoneId) {
        // The arrangement after a won mission is final: no resume into it.
        if (g_gameState != nullptr)
            g_gameState->m_restoring = true;
        cGame::removeSaveFile();
        setHeroMode(false);
        return -1;
    }
    // updatePull sets this when a tower is taken: the panel the tower came from opens again and
    // the other closes. The value is cleared whether or not it was set, so each request acts once.
    if (m_reopenRequest == 1) {
        m_leftPanel->requestOpen();
        m_rightPanel->requestClose();
    } else if (m_reopenRequest == 2) {
        m_leftPanel->requestClose();
        m_rightPanel->requestOpen();
    }
    m_reopenRequest = 0;
    // Both managers are updated every idle frame, and when both report a press the tower slot
    // wins. Tower slot ids 1 to 4 map to indices 0 to 3; for example, id 3 starts a press on index
    // 2. A blocked HUD ignores tower slots but not hero slots.
    const std::int32_t slotId = m_rightManager->update(dt);
    const std::int32_t heroId = m_heroSlots->update(dt);
    if (slotId >= 1 && slotId <= kTowerSlots && !isHudBlocked()) {
        m_buildValue = g_gameState != nullptr ? cWorld::getWorldNumber(g_gameState->m_currentWorld) : 0;
        if (g_gameState != nullptr)
            g_gameState->m_lastPress = 0;
        m_pressedIsHero = false;
        startPress(slotId - 1);
    } else if (heroId != -1) {
        m_buildValue = m_heroSlots->getHintSlot();
        m_pressedIsHero = true;
        startPress(heroId);
    }
    return -1;
}

// Returns the pressed index once the pointer is further than m_pullDistance from where the press
// began. With the default 5, a pull of 6 units returns the index, while 4 units with the pointer
// still down waits. A release within the distance also sets kHiding, and updateHideShow turns that
// into kShowing at once because the pointer is up.
std::int32_t cTowersBarV1::updatePull(float dt, bool* isHero)
{
    // An open hero-slot dialog takes the whole gesture; only the hero slots step.
    if (!m_heroSlots->areDialogsHidden()) {
        m_heroSlots->update(dt);
        return -1;
    }
    // Only a closed towers panel is stepped here. One that is open or moving stays where it is
    // during the pull.
    if (m_rightPanel->getState() == cSlidingPanel::kClosed) {
        m_rightPanel->update(dt);
        positionRight(m_rightPanel->getPosition());
    }
    updateHeroPanelGeometry();
    if (m_barState != kShown) {
        updateHideShow(dt);
        return -1;
    }
    // Without a press on a slot, the pull has nothing to take.
    if (!m_pressTracked)
        return -1;
    const float pulled = (m_pointer - m_pressPosition).length();
    if (getPointerState() && pulled <= m_pullDistance)
        return -1;
    stopPress();
    hideTip();
    // The bar starts sliding down whether or not the pull was long enough. updateHideShow brings
    // it back once the pointer is up.
    m_barState = kHiding;
    m_idle = true;
    if (pulled <= m_pullDistance)
        return -1;
    if (isHero != nullptr)
        *isHero = m_pressedIsHero;
    m_reopenRequest = m_pressedIsHero ? 1 : 2;
    return m_pressedIndex;
}

// Only a drag that began on a panel's back image moves a panel. A blocked HUD or a released
// pointer ignores the sideways gesture.
std::int32_t cTowersBarV1::updateSideways(float dt, bool down)
{
    if (isHudBlocked() || !down)
        return -1;
    const bool onLeft = isOnBack(m_leftBack, m_leftBackSize);
    const bool onRight = isOnBack(m_rightBack, m_rightBackSize);
    // Once a drag has begun, it goes on even after the pointer leaves the back image.
    if (!m_draggingLeft && !m_draggingRight && !onLeft && !onRight)
        return -1;
    // Hero slots stop taking input and any tracked press is dropped, so the drag cannot also take
    // a tower.
    m_heroSlots->m_acceptsInput = false;
    stopPress();
    hideTip();
    const float dx = m_classifier->getMovement().x;
    // A drag in progress keeps its panel. Otherwise the left back wins when both backs are under
    // the pointer.
    if (m_draggingLeft || (!m_draggingRight && onLeft))
        dragLeft(dt, dx);
    else
        dragRight(dt, dx);
    return -1;
}

// Moves the hero panel by dx, strictly between its start x (closed) and target x (open). A step
// that would reach or pass either end is dropped. For example, with start 0, target 100 and
// position 95, dx 10 gives 105, which is not below 100, so the panel stays. Moving right requests
// open and closes the towers panel; moving left requests close.
void cTowersBarV1::dragLeft(float dt, float dx)
{
    // The towers panel keeps animating while it gives way, so it finishes closing during the drag.
    if (closingOrOpen(*m_rightPanel)) {
        m_rightPanel->update(dt);
        positionRight(m_rightPanel->getPosition());
    }
    m_draggingLeft = true;
    if (dx < 0.0f) {
        m_leftPanel->requestClose();
    } else if (dx > 0.0f) {
        m_leftPanel->requestOpen();
        m_rightPanel->requestClose();
    }
    Engine::cVector2 position = m_leftPanel->getPosition();
    const float x = position.x + dx;
    if (m_leftPanel->getStart().x < x && x < m_leftPanel->getTarget().x) {
        position.x = x;
        m_leftPanel->setPosition(position);
        positionLeft(position);
    }
}

// Mirrors dragLeft for the towers panel, whose target x lies below its start x. Moving left (dx <
// 0) therefore opens it.
void cTowersBarV1::dragRight(float dt, float dx)
{
    if (closingOrOpen(*m_leftPanel)) {
        m_leftPanel->update(dt);
        positionLeft(m_leftPanel->getPosition());
    }
    m_draggingRight = true;
    if (dx < 0.0f) {
        m_rightPanel->requestOpen();
        m_leftPanel->requestClose();
    } else if (dx > 0.0f) {
        m_rightPanel->requestClose();
    }
    Engine::cVector2 position = m_rightPanel->getPosition();
    const float x = position.x + dx;
    if (m_rightPanel->getTarget().x < x && x < m_rightPanel->getStart().x) {
        position.x = x;
        m_rightPanel->setPosition(position);
        positionRight(position);
    }
}

// The hit rectangle is the image's size around its anchored position, moved
// back by half the configured back size.
bool cTowersBarV1::isOnBack(const guiImage* back, const Engine::cVector2& size) const
{
    // A missing image or sprite is never hit.
    if (back == nullptr || back->getSprite() == nullptr)
        return false;
    Engine::cVector2 p = back->getPosition() + back->getOffset();
    gfxAnchorPoint(back->getAnchor(), g_screenWidth, g_screenHeight, p.x, p.y);
    // The extent uses the image's own width and height from the corner. For example, p (100,50),
    // size (40,20) and a 40x20 image give x in [80,120) and y in [40,60).
    const Engine::cVector2 corner = p - size * 0.5f;
    return corner.x <= m_pointer.x && m_pointer.x < corner.x + static_cast<float>(back->getWidth()) &&
           corner.y <= m_pointer.y && m_pointer.y < corner.y + static_cast<float>(back->getHeight());
}

// Re-derives the hero panel's start, and its target when open, from the current hero count each
// step, so a change in the hero slots resizes it. The panel then re-enters its current state with
// the new ends. A moving panel is left alone, and the towers panel's start is recomputed only
// together with the hero panel's.
void cTowersBarV1::updateHeroPanelGeometry()
{
    const std::int32_t state = m_leftPanel->getState();
    if (state == cSlidingPanel::kClosed) {
        m_leftStart = computeLeftStart();
        m_leftPanel->setStart(m_leftStart);
        m_leftPanel->enterState(cSlidingPanel::kClosed, true);
    } else if (state == cSlidingPanel::kOpen) {
        m_leftStart = computeLeftStart();
        m_leftPanel->setStart(m_leftStart);
        m_leftPanel->setTarget(computeLeftTarget());
        m_leftPanel->enterState(cSlidingPanel::kOpen, true);
    } else {
        return;
    }
    m_rightStart = computeRightStart();
    m_rightPanel->setStart(m_rightStart);
}

// Hidden waits for a release before showing. Showing rises at 300 units/s to offset 0. Hiding
// sinks while the pointer is held, and a release turns it back at once. For example, with hide
// delta 90 and dt 0.1 the offset goes 30, 60, 90, then 120 is clamped to 90 and kHidden is set on
// the fourth step.
void cTowersBarV1::updateHideShow(float dt)
{
    const bool held = getPointerState();
    switch (m_barState) {
    case kHidden:
        if (!held) {
            m_barState = kShowing;
            // The hero panel's target is recomputed on the way back up.
            m_leftPanel->setTarget(computeLeftTarget());
        }
        break;
    case kShowing:
        m_verticalOffset -= kHideSpeed * dt;
        if (m_verticalOffset <= 0.0f) {
            m_verticalOffset = 0.0f;
            m_barState = kShown;
        }
        break;
    case kHiding:
        if (!held) {
            m_barState = kShowing;
            break;
        }
        m_verticalOffset += kHideSpeed * dt;
        if (m_verticalOffset > m_hideDelta) {
            m_verticalOffset = m_hideDelta;
            m_barState = kHidden;
        }
        break;
    default:
        break;
    }
    // The offset moves only the widgets; the panels' own positions stay at bar height.
    const Engine::cVector2 down(0.0f, m_verticalOffset);
    positionLeft(m_leftPanel->getPosition() + down);
    positionRight(m_rightPanel->getPosition() + down);
}
