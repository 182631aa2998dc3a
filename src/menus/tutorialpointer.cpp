/*
 * Drives the pointer demonstrations: a hand animation carries a ghost tower from a source to a
 * target, lets go, waits and returns. The shared base reads the speed, the timeout and the pointer
 * animation from the lesson's node in the tutorial document. runPhases steps a five-phase cycle
 * (close, move, open, pause, return) with onArrive and onReturn hooks. The first-tower lesson
 * moves the ghost from the towers bar's first slot to a point on the level's path; the hero lesson
 * drags the most experienced tower into the first hero slot. Both update only while no mission
 * dialog shows, and both finish on the player's own action.
 */
#include "menus/tutorialpointer.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/gamestate.h"
#include "gui/pointer.h"
#include "app/towershierarchy.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar.h"
#include "game/world.h"
#include "gfx/animation2.h"
#include "gfx/xmlvalues.h"
#include "gui/countdown.h"
#include "ui/heroslots.h"
#include "game/slidingpanel.h"
#include "ui/tooltip.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// The order of the phases matters: the draw code compares phases with <= and >=.
constexpr std::int32_t kClosing = 0;
constexpr std::int32_t kMoving = 1;
constexpr std::int32_t kOpening = 2;
constexpr std::int32_t kPausing = 3;
constexpr std::int32_t kReturning = 4;
/** Animation modes: once forward (the hand closes), once backwards (it opens). */
constexpr std::uint32_t kModeClose = 1;
constexpr std::uint32_t kModeOpen = 3;
/** The layer that draws every part of a tower at once. */
constexpr std::int32_t kAllLayers = 5;

const Engine::iXML* findNode(const Engine::iXML* document, const char* name)
{
    Engine::iXML* node = nullptr;
    if (document == nullptr || !document->getChild(name, node))
        return nullptr;
    return node;
}

// Without pan-zoom the point passes through unchanged.
Engine::cVector2 toScreen(Engine::cVector2 point)
{
    if (g_game != nullptr && g_game->m_panZoom != nullptr)
        g_game->m_panZoom->worldToScreen(point);
    return point;
}

float cameraZoom() { return g_game != nullptr && g_game->m_panZoom != nullptr ? g_game->m_panZoom->getZoom() : 1.0f; }

std::int32_t currentWorldNumber() { return cWorld::getWorldNumber(g_gameState != nullptr ? g_gameState->m_currentWorld : 0); }

cTowersManager* towers() { return g_game != nullptr ? g_game->m_towersManager : nullptr; }

} // namespace

// ---- The shared demonstration -----------------------------------------------------

cTutorialPointerStep::cTutorialPointerStep(std::uint32_t kind, const Engine::iXML* document, const char* node)
    : cTutorial(kind), m_node(findNode(document, node)), m_pause(std::make_unique<cCountDown>(0.0f))
{
    if (m_node == nullptr)
        return;
    // A speed that is no positive number would never bring the hand to its target.
    float speed = kDefaultSpeed;
    // m_speed is a distance per update call; runPhases does not scale it by dt.
    if (gfxReadFloat(*m_node, L"speed", speed) && std::isfinite(speed) && speed > 0.0f)
        m_speed = speed;
    float timeout = 0.0f;
    gfxReadFloat(*m_node, L"timeout", timeout);
    // Negative timeouts and non-finite ones become 0.
    m_pause->setDuration(std::isfinite(timeout) ? std::max(timeout, 0.0f) : 0.0f);
    // Without a pointer node, m_pointer stays null; both lessons' update and draw then return
    // early, and the step stays waiting.
    if (findNode(m_node, "pointer") != nullptr)
        m_pointer = std::make_unique<gfxAnimation2>(m_node, "pointer");
}

cTutorialPointerStep::~cTutorialPointerStep() = default;

bool cTutorialPointerStep::missionShown() { return g_game != nullptr && !g_game->isDialogShown(); }

void cTutorialPointerStep::runPhases(float dt, const Engine::cVector2& target, const Engine::cVector2& home)
{
    switch (m_phase) {
    case kClosing:
        if (!m_pointer->isPlaying())
            m_phase = kMoving;
        break;
    case kMoving: {
        const Engine::cVector2 d = target - m_pointerPosition;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // The hand snaps to the target when one step would reach it. At distance 25 and speed 10
        // it moves 10, then 10, then lands on the third call.
        if (m_speed >= distance) {
            m_pointerPosition = target;
            m_pointer->setMode(kModeOpen);
            m_pointer->setPlaying(true);
            m_phase = kOpening;
            onArrive();
        } else {
            const float angle = std::atan2(d.y, d.x);
            m_pointerPosition += Engine::cVector2(std::cos(angle) * m_speed, std::sin(angle) * m_speed);
        }
        break;
    }
    case kOpening:
        if (!m_pointer->isPlaying()) {
            m_pause->restart();
            m_phase = kPausing;
        }
        break;
    case kPausing:
        if (m_pause->update(dt))
            m_phase = kReturning;
        break;
    case kReturning:
        // The hand jumps back home without animation. m_visible returns here after a drag has
        // hidden the demonstration.
        m_pointerPosition = home;
        m_pointer->setMode(kModeClose);
        m_pointer->setPlaying(true);
        m_visible = true;
        m_phase = kClosing;
        onReturn();
        break;
    default:
        break;
    }
}

void cTutorialPointerStep::followPointer(float dt)
{
    m_pointer->update(dt);
    if (m_ghost) {
        m_ghost->setPosition(m_pointerPosition);
        m_ghost->update(dt, false);
    }
    // The player is dragging: the demonstration stands aside until the pause after the release.
    if (getPointerState()) {
        m_visible = false;
        // The pause restarts on every frame of dragging, so it counts down only after the release.
        m_pause->restart();
        m_phase = kPausing;
    }
}

void cTutorialPointerStep::drawGhost() const
{
    if (!m_ghost)
        return;
    const float zoom = cameraZoom();
    m_ghost->draw(zoom);
    m_ghost->drawLayer(kAllLayers, zoom);
}

void cTutorialPointerStep::drawPointer() const { m_pointer->drawAt(m_pointerPosition.x, m_pointerPosition.y); }

// ---- Kind 0: the first tower ------------------------------------------------------

cTutorialTowerDeployment::cTutorialTowerDeployment(const Engine::iXML* document)
    : cTutorialPointerStep(kKind, document, "tower_deployment")
{
    if (m_node == nullptr)
        return;
    gfxReadVector(*m_node, L"source_delta", m_sourceDelta);
    gfxReadVector(*m_node, L"default_target", m_defaultTarget);
    gfxReadInt(*m_node, L"slot", m_slot);
}

cTutorialTowerDeployment::~cTutorialTowerDeployment() = default;

Engine::cVector2 cTutorialTowerDeployment::levelTarget(const std::vector<Engine::cVector2>& pathPoints) const
{
    // A slot before the first point or past the path (or no path) keeps the default.
    if (m_slot >= 1 && static_cast<std::size_t>(m_slot) < pathPoints.size())
        return pathPoints[static_cast<std::size_t>(m_slot - 1)];
    // Slot 2 with three path points gives point index 1; slot 3 with three points falls through to
    // this default.
    return m_defaultTarget;
}

void cTutorialTowerDeployment::begin()
{
    cTowersManager* manager = towers();
    // The hand starts on the towers bar's first slot.
    if (g_game->m_towersBar != nullptr)
        g_game->m_towersBar->getSlotControl(0, m_source);
    m_pointerPosition = m_source;
    const std::int32_t worldNumber = currentWorldNumber();
    const cTowersHierarchy* table = getTowersHierarchy(worldNumber);
    cNode* node = table != nullptr ? table->getTower(0) : nullptr;
    // The ghost is tower 0 of the current world's hierarchy, created with the address of
    // m_pointerPosition.
    if (manager != nullptr && node != nullptr)
        m_ghost.reset(manager->createTower(0, node, worldNumber, &m_pointerPosition, false));
    m_pointer->setPlaying(true);
    m_state = kShowing;
}

void cTutorialTowerDeployment::update(float dt)
{
    // From any later mission on, the step ends at once, in line with start's rule for kind 0.
    if (g_gameState != nullptr && g_gameState->m_currentMission > 0) {
        m_state = kFinished;
        return;
    }
    if (m_state == kFinished || !m_pointer || !missionShown())
        return;
    const cTowersManager* manager = towers();
    const std::size_t count = manager != nullptr ? manager->getTowers().size() : 0;
    if (m_state == kWaiting) {
        // While any tower stands, the step keeps waiting.
        if (count == 0)
            begin();
        return;
    }
    if (g_game->m_world != nullptr)
        g_game->m_world->getPathPoints(kLessonPath, m_pathPoints);
    // Without the bar, slot is derived from the current source, so m_source stays unchanged. With
    // the bar, the source follows the slot as the bar moves, offset by source_delta.
    Engine::cVector2 slot = m_source - m_sourceDelta;
    if (g_game->m_towersBar != nullptr)
        g_game->m_towersBar->getSlotControl(0, slot);
    m_source = slot + m_sourceDelta;
    // The target is a world point converted to the screen on every update, so it follows pan and
    // zoom.
    runPhases(dt, toScreen(levelTarget(m_pathPoints)), m_source);
    followPointer(dt);
    // The first placed tower ends the lesson, after this update's movement.
    if (count != 0)
        m_state = kFinished;
}

void cTutorialTowerDeployment::draw()
{
    if (m_state != kShowing || !m_pointer || !missionShown() || !m_visible || g_appMode != kMissionMode)
        return;
    // The ghost shows from the moving phase on, and the hand until the pause ends. In the
    // returning phase only the ghost draws; in the closing phase only the hand draws.
    if (m_phase >= kMoving)
        drawGhost();
    if (m_phase <= kPausing)
        drawPointer();
}

// ---- Kind 3: a tower into a hero slot ---------------------------------------------

cTutorialTowersManagement::cTutorialTowersManagement(const Engine::iXML* document)
    : cTutorialPointerStep(kKind, document, "towers_management")
{
    if (m_node == nullptr)
        return;
    gfxReadVector(*m_node, L"target_delta", m_targetDelta);
}

cTutorialTowersManagement::~cTutorialTowersManagement()
{
    // The slot that shows the ghost as dragged over it forgets it.
    if (g_game != nullptr && g_game->m_towersBar != nullptr && m_ghost)
        g_game->m_towersBar->getHeroSlots().showDragOverSlot(m_ghost.get(), Engine::cVector2(-100.0f, -100.0f));
}

Engine::cVector2 cTutorialTowersManagement::sourceOnScreen() const { return toScreen(m_source); }

void cTutorialTowersManagement::begin()
{
    cTowersManager* manager = towers();
    // This needs hero mode and a placed tower; otherwise the step stays waiting and update retries
    // begin next time.
    if (manager == nullptr || g_game->m_towersBar == nullptr || !g_game->m_towersBar->isHeroMode())
        return;
    const cTowerBase* chosen = nullptr;
    // The >= lets a later tower win a tie: of two towers with equal experience, the last one in
    // the list is chosen.
    for (const auto& tower : manager->getTowers())
        if (chosen == nullptr || tower->getExperience() >= chosen->getExperience())
            chosen = tower.get();
    if (chosen == nullptr)
        return;
    // m_source is in world coordinates and is converted to the screen each time it is read, so the
    // starting point follows the camera.
    m_source = chosen->getPosition();
    m_pointerPosition = sourceOnScreen();
    m_ghost.reset(manager->createTower(chosen->getType(), chosen->getNode(), currentWorldNumber(), &m_pointerPosition, false));
    g_game->m_towersBar->getHeroSlots().getFirstSlotPosition(m_target);
    m_target += m_targetDelta;
    m_pointer->setPlaying(true);
    m_state = kShowing;
}

void cTutorialTowersManagement::onArrive()
{
    // Shows the ghost hovering over the hero slot where the hand let go.
    g_game->m_towersBar->getHeroSlots().showDragOverSlot(m_ghost.get(), m_pointerPosition);
}

void cTutorialTowersManagement::onReturn()
{
    // Shows the ghost back at the tower, away from the slot.
    m_pointerPosition = sourceOnScreen();
    g_game->m_towersBar->getHeroSlots().showDragOverSlot(m_ghost.get(), m_pointerPosition);
}

void cTutorialTowersManagement::update(float dt)
{
    if (m_state == kFinished || !m_pointer || !missionShown())
        return;
    if (m_state == kWaiting) {
        begin();
        return;
    }
    cTowersBarV1* bar = g_game->m_towersBar;
    if (bar == nullptr)
        return;
    // These requests run on every update, so the hero slots stay on screen and the right panel
    // stays out of the way while the lesson shows.
    bar->getLeftPanel().requestOpen();
    bar->getRightPanel().requestClose();
    // The target is recomputed on every update, because the slot moves with the panel.
    bar->getHeroSlots().getFirstSlotPosition(m_target);
    m_target += m_targetDelta;
    // The hint asks for a drag, so it must not hold the screen: a modal hint
    // would take the player's first drag for its own dismissal, and the hero
    // would not land. Asked once: sent away, it stays away.
    if (!m_hintShown && bar->getLeftPanel().getState() == cSlidingPanel::kOpen && g_toolTip != nullptr) {
        const std::int32_t hint = kHint;
        g_toolTip->show(&hint, &m_target, false, true);
        m_hintShown = true;
    }
    runPhases(dt, m_target, sourceOnScreen());
    followPointer(dt);
    // The step finishes only when the hero slots report a drop; the demonstration itself only
    // shows the hover.
    if (bar->getHeroSlots().wasTowerDropped())
        m_state = kFinished;
}

void cTutorialTowersManagement::draw()
{
    if (m_state != kShowing || !m_pointer || !missionShown() || !m_visible || m_phase == kReturning)
        return;
    // The ghost shows while closing and moving, and the hand shows in every drawn phase; the
    // returning phase draws nothing.
    if (m_phase <= kMoving)
        drawGhost();
    drawPointer();
}
