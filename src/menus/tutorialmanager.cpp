#include "menus/tutorialmanager.h"

#include <algorithm>

#include "app/profilekeys.h"
#include "menus/tutorial.h"
#include "menus/tutorialtowers.h"
#include "profile.h"

#include "safeguards.h"

namespace {

constexpr uint32_t kKinds = 13;
constexpr uint32_t kFirstTowerKind = 0;
constexpr uint32_t kPackOfferKind = 8;

// Target and threshold of the kinds whose step is a plain progress counter.
struct sCounterKind {
    uint32_t kind;
    int32_t target;
    int32_t threshold;
};
constexpr sCounterKind kCounterKinds[] = {{4, 2, 2}, {5, 3, 2}, {8, 2, 1}, {9, 3, 3}, {10, 3, 2}, {12, 3, 3}};

} // namespace

cTutorialManager::cTutorialManager() = default;

cTutorialManager::~cTutorialManager() = default;

void cTutorialManager::markCompleted(uint32_t kind)
{
    if (kind < 32)
        m_completed |= 1u << kind;
}

void cTutorialManager::setEnabled(uint32_t kind, bool on)
{
    if (kind >= 32)
        return;
    if (on)
        m_enabled |= 1u << kind;
    else
        m_enabled &= ~(1u << kind);
}

// The kinds that watch the game by themselves (first tower, pausing, towers
// management, upgrade and repair, speed-up) come with their own step
// classes; until then they do not start.
cTutorial* cTutorialManager::start(uint32_t kind)
{
    if (kind >= kKinds || !isEnabled(kind) || isCompleted(kind) || isActive(kind))
        return nullptr;
    std::unique_ptr<cTutorial> step;
    if (kind == cTutorialTowerUpgrade::kKind)
        step = std::make_unique<cTutorialTowerUpgrade>();
    if (kind == cTutorialTowerRepair::kKind)
        step = std::make_unique<cTutorialTowerRepair>();
    if (kind == 1) {
        step = std::make_unique<cTutorialAntitank>();
        step->setTarget(3);
        step->setThreshold(3);
    }
    for (const sCounterKind& counter : kCounterKinds) {
        if (counter.kind == kind) {
            step = std::make_unique<cTutorial>(kind);
            step->setTarget(counter.target);
            step->setThreshold(counter.threshold);
        }
    }
    cTutorial* started = step.get();
    add(std::move(step));
    return started;
}

void cTutorialManager::add(std::unique_ptr<cTutorial> step)
{
    if (!step)
        return;
    const uint32_t kind = step->getKind();
    auto at = m_steps.end();
    // The pack offer is shown before the first-tower lesson.
    if (kind == kPackOfferKind)
        at = std::find_if(m_steps.begin(), m_steps.end(), [](const auto& s) { return s->getKind() == kFirstTowerKind; });
    m_steps.insert(at, std::move(step));
    if (kind < 32)
        m_active |= 1u << kind;
}

cTutorial* cTutorialManager::findStep(uint32_t kind) const
{
    for (const auto& step : m_steps)
        if (step->getKind() == kind)
            return step.get();
    return nullptr;
}

void cTutorialManager::cancel(uint32_t kind)
{
    if (kind < 32)
        m_active &= ~(1u << kind);
    const auto it = std::find_if(m_steps.begin(), m_steps.end(), [kind](const auto& s) { return s->getKind() == kind; });
    if (it != m_steps.end())
        m_steps.erase(it);
}

void cTutorialManager::update(float dt)
{
    for (auto it = m_steps.begin(); it != m_steps.end();) {
        (*it)->update(dt);
        if ((*it)->isFinished()) {
            markCompleted((*it)->getKind());
            it = m_steps.erase(it);
        } else {
            ++it;
        }
    }
}

void cTutorialManager::clearSteps()
{
    m_steps.clear();
    m_active = 0;
}

void cTutorialManager::forgetTower(const cTowerBase* tower)
{
    for (const auto& step : m_steps)
        step->forgetTower(tower);
}

void cTutorialManager::load()
{
    clearSteps();
    m_completed = static_cast<uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAlreadyShown), 0));
    m_enabled = static_cast<uint32_t>(Engine::cProfile::getInt(getProfileKey(kKeyTutorialAvailable), 0));
    if (m_enabled == 0)
        m_enabled = kDefaultEnabled;
    m_active = m_completed;
}

void cTutorialManager::save() const
{
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAlreadyShown), static_cast<int32_t>(m_completed));
    Engine::cProfile::setInt(getProfileKey(kKeyTutorialAvailable), static_cast<int32_t>(m_enabled));
}
