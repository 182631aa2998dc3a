/*
 * Creates, runs and deletes tutorial steps, and tracks three bit masks of kinds: enabled,
 * completed and running. start checks the masks, makeStep builds the matching step and add places
 * it in the list; update, draw, clearSteps and forgetTower walk that list. A step may call back
 * into the manager during a walk, so drop only empties the step's place, and endWalk deletes the
 * step when the outermost walk ends. load and save move the completed and enabled masks to and
 * from the profile.
 */
#include "menus/tutorialmanager.h"

#include <algorithm>

#include "app/gamestate.h"
#include "app/profilekeys.h"
#include "gfx/renderer.h"
#include "menus/tutorial.h"
#include "menus/tutorialpointer.h"
#include "menus/tutorialtowers.h"
#include "profile.h"
#include "resource/resourcemanager.h"

#include "safeguards.h"

namespace {

constexpr std::uint32_t kFirstTowerKind = 0;
constexpr std::uint32_t kPackOfferKind = 8;

// Target and threshold of the kinds whose step is a plain progress counter
// (and of the anti-tank lesson, which the mission moves on by its time).
struct sCounterKind {
    std::uint32_t kind;
    std::int32_t target;
    std::int32_t threshold;
};
// Entries are {kind, target, threshold}. Kind 5 must reach progress 3 to finish but is completed
// at 2; kind 8 is completed from progress 1.
constexpr sCounterKind kCounterKinds[] = {{1, 3, 3},  {4, 2, 2},  {5, 3, 2}, {8, 2, 1},
                                          {9, 3, 3},  {10, 3, 2}, {12, 3, 3}};

} // namespace

cTutorialManager::cTutorialManager()
{
    // Without a resource manager the document stays null, and the pointer steps find no nodes.
    if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
        m_document = resources->getXML(kFileName);
}

cTutorialManager::~cTutorialManager()
{
    // The steps may still reach the manager while they go.
    clearSteps();
    // clearSteps defers deletion through a walk; this clear takes away the emptied places it
    // leaves.
    m_steps.clear();
    // The document is released only when it was acquired, so each getXML is paired with one
    // release.
    if (m_document != nullptr)
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(kFileName);
}

// Kinds from 13 up give flag 0 and change nothing.
void cTutorialManager::markCompleted(std::uint32_t kind) { m_completed |= flag(kind); }

void cTutorialManager::setEnabled(std::uint32_t kind, bool on)
{
    if (on)
        m_enabled |= flag(kind);
    else
        m_enabled &= ~flag(kind);
}

std::unique_ptr<cTutorial> cTutorialManager::makeStep(std::uint32_t kind) const
{
    // Kinds with their own class come first; the table below covers the plain counters and kind 1.
    switch (kind) {
    case cTutorialTowerDeployment::kKind:
        return std::make_unique<cTutorialTowerDeployment>(m_document);
    case cTutorialUnpauseGame::kKind:
        return std::make_unique<cTutorialUnpauseGame>();
    case cTutorialTowersManagement::kKind:
        return std::make_unique<cTutorialTowersManagement>(m_document);
    case cTutorialTowerUpgrade::kKind:
        return std::make_unique<cTutorialTowerUpgrade>();
    case cTutorialTowerRepair::kKind:
        return std::make_unique<cTutorialTowerRepair>();
    case cTutorialSpeedupGame::kKind:
        return std::make_unique<cTutorialSpeedupGame>();
    default:
        break;
    }
    for (const sCounterKind& counter : kCounterKinds) {
        if (counter.kind != kind)
            continue;
        std::unique_ptr<cTutorial> step;
        // Kind 1 is the only table kind with its own class, yet it still takes the table's target
        // 3 and threshold 3.
        if (kind == 1)
            step = std::make_unique<cTutorialAntitank>();
        else
            step = std::make_unique<cTutorial>(kind);
        step->setTarget(counter.target);
        step->setThreshold(counter.threshold);
        return step;
    }
    // A kind found in neither place gives no step; start then adds nothing, returns null and
    // leaves the kind unmarked.
    return nullptr;
}

cTutorial* cTutorialManager::start(std::uint32_t kind)
{
    // Kinds outside 0 to 12 are refused before any mask is read. Running kinds are refused too, so
    // start creates at most one step per kind.
    if (kind >= kKinds || !isEnabled(kind) || isCompleted(kind) || isActive(kind))
        return nullptr;
    // Mission numbers count from 0 here. In any later mission, kind 0 is completed without a step,
    // so it never comes back.
    if (kind == kFirstTowerKind && g_gameState != nullptr && g_gameState->m_currentMission > 0) {
        markCompleted(kind);
        return nullptr;
    }
    std::unique_ptr<cTutorial> step = makeStep(kind);
    cTutorial* started = step.get();
    add(std::move(step));
    return started;
}

void cTutorialManager::add(std::unique_ptr<cTutorial> step)
{
    if (!step)
        return;
    const std::uint32_t kind = step->getKind();
    auto at = m_steps.end();
    // The pack offer goes before the first kind-0 step, so it updates and draws ahead of it. When
    // there is no such step, it goes at the end like every other kind.
    if (kind == kPackOfferKind)
        at = std::find_if(m_steps.begin(), m_steps.end(),
                          [](const auto& s) { return s && s->getKind() == kFirstTowerKind; });
    m_steps.insert(at, std::move(step));
    m_active |= flag(kind);
}

cTutorial* cTutorialManager::findStep(std::uint32_t kind) const
{
    for (const auto& step : m_steps)
        if (step && step->getKind() == kind)
            return step.get();
    return nullptr;
}

std::size_t cTutorialManager::getStepCount() const
{
    // Places emptied during a walk hold null until endWalk and are not counted.
    return static_cast<std::size_t>(std::count_if(m_steps.begin(), m_steps.end(), [](const auto& s) { return s != nullptr; }));
}

void cTutorialManager::drop(std::list<std::unique_ptr<cTutorial>>::iterator it)
{
    std::unique_ptr<cTutorial> step = std::move(*it);
    if (m_walks > 0) {
        // The walk holds an iterator here: the place stays, empty, until it ends.
        m_dropped.push_back(std::move(step));
        return;
    }
    m_steps.erase(it);
    // Deleted once out of the list: its destructor may reach the manager.
    step.reset();
}

void cTutorialManager::endWalk()
{
    // Nested walks only count down; the outermost one does the cleanup.
    if (--m_walks > 0)
        return;
    m_steps.remove(nullptr);
    // Their destructors may drop more steps, which then go at once.
    std::vector<std::unique_ptr<cTutorial>> dropped;
    // The vector is swapped out first. Drops made by these destructors, with no walk left, then
    // erase at once instead of growing the vector being cleared.
    dropped.swap(m_dropped);
    dropped.clear();
}

void cTutorialManager::cancel(std::uint32_t kind)
{
    // The running mark goes even when there is no step, so the kind can be started again; its
    // completion is untouched.
    m_active &= ~flag(kind);
    const auto it = std::find_if(m_steps.begin(), m_steps.end(), [kind](const auto& s) { return s && s->getKind() == kind; });
    if (it != m_steps.end())
        drop(it);
}

void cTutorialManager::update(float dt)
{
    ++m_walks;
    // Steps added during the walk go into the list, whose iterators stay valid; a step added after
    // the current one is reached in this same walk.
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        if (*it)
            (*it)->update(dt);
        // The update may have dropped the step itself.
        if (*it && (*it)->isFinished()) {
            // The kind is completed here even if setProgress never reached its threshold.
            markCompleted((*it)->getKind());
            drop(it);
        }
    }
    endWalk();
}

void cTutorialManager::draw()
{
    // clearSteps finishes its own walk before this one starts, so the steps are deleted at once
    // rather than deferred.
    if (g_screenSizeChanged != 0)
        clearSteps();
    ++m_walks;
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it)
        if (*it)
            (*it)->draw();
    endWalk();
}

void cTutorialManager::clearSteps()
{
    ++m_walks;
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it)
        if (*it)
            drop(it);
    // Every running mark goes, including kinds with no step and those that load set from the
    // completed mask.
    m_active = 0;
    endWalk();
}

void cTutorialManager::forgetTower(const cTowerBase* tower)
{
    ++m_walks;
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it)
        if (*it)
            (*it)->forgetTower(tower);
    endWalk();
}

void cTutorialManager::load()
{
    clearSteps();
    // A profile edited by hand may hold any number: only the kinds' bits count.
    m_completed = static_cast<std::uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAlreadyShown), 0)) & kKindsMask;
    m_enabled = static_cast<std::uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAvailable), 0)) & kKindsMask;
    // A stored mask of 0 reads as the default, so the profile cannot switch every kind off.
    if (m_enabled == 0)
        m_enabled = kDefaultEnabled;
    // Completed kinds start marked running, although no step runs for them.
    m_active = m_completed;
}

void cTutorialManager::save() const
{
    // The masks fit in 13 bits, so the casts to int keep their value.
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAlreadyShown), static_cast<std::int32_t>(m_completed));
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAvailable), static_cast<std::int32_t>(m_enabled));
}
