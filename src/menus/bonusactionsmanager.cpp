/*
 * Loads the timed promotions from the file, at most one per kind, and drives them together. The
 * constructor maps each root child's "tag" to a kind, creates the promotion for that kind, and
 * keeps it only when its load accepts the node. updateAll first drops the kinds queued by
 * scheduleRemoval, so a removal takes effect at the next update and never during the update loop.
 */
#include "menus/bonusactionsmanager.h"

#include <vector>

#include "menus/bonusaction.h"
#include "menus/effectivedefenseaction.h"
#include "menus/eventdata.h"
#include "textconv.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cBonusActionsManager* g_bonusActionsManager = nullptr;

namespace {

// The index is the kind, and kNoKind bounds the search.
constexpr const char* kTagNames[] = {"effective_defence", "bonusaction", "happy_hours"};

std::unique_ptr<cBonusActionBase> createAction(std::int32_t kind)
{
    switch (kind) {
    case cBonusActionsManager::kEffectiveDefence:
        return std::make_unique<cEffectiveDefenseAction>();
    case cBonusActionsManager::kBonusAction:
        return std::make_unique<cBonusAction>();
    // The happy hours kind has a tag but no promotion class, so it yields null and its node is
    // skipped.
    default:
        return nullptr;
    }
}

} // namespace

std::int32_t cBonusActionsManager::kindOfTag(const std::string& tag)
{
    for (std::int32_t kind = 0; kind < kNoKind; ++kind)
        if (tag == kTagNames[kind])
            return kind;
    return kNoKind;
}

cBonusActionsManager::cBonusActionsManager()
{
    const cEventDataDocument document(kFileName);
    const Engine::iXML* root = document.root();
    if (root == nullptr) {
        Engine::trace("(EE) Not found %s", kFileName);
        return;
    }
    std::vector<Engine::iXML*> children;
    Engine::iXML* child = nullptr;
    // Children are collected by index until getChildAt fails.
    for (size_t i = 0; root->getChildAt(i, child); ++i)
        children.push_back(child);
    // Backwards, so that of two promotions of one kind the first in the file stays.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const std::int32_t kind = kindOfTag(toString((*it)->getAttribute(L"tag")));
        std::unique_ptr<cBonusActionBase> action = createAction(kind);
        if (!action)
            continue;
        // A node that load rejects leaves in place any promotion of its kind already kept from
        // later in the file.
        if (action->load(**it))
            m_actions[kind] = std::move(action);
    }
}

cBonusActionsManager::~cBonusActionsManager()
{
    // Queued removals are dropped before the rest, so both empty the same map.
    removePending();
    m_actions.clear();
}

cBonusActionBase* cBonusActionsManager::getActiveAction(const std::int32_t& kind) const
{
    const auto found = m_actions.find(kind);
    return found == m_actions.end() ? nullptr : found->second.get();
}

void cBonusActionsManager::removePending()
{
    for (const std::int32_t kind : m_pendingRemovals)
        m_actions.erase(kind);
    m_pendingRemovals.clear();
}

void cBonusActionsManager::updateAll(const float& dt)
{
    removePending();
    for (auto& [kind, action] : m_actions)
        action->update(dt);
}

void cBonusActionsManager::saveAll()
{
    for (auto& [kind, action] : m_actions)
        action->save();
}

void cBonusActionsManager::restoreAll()
{
    for (auto& [kind, action] : m_actions)
        action->restore();
}

void cBonusActionsManager::scheduleRemoval(std::int32_t kind) { m_pendingRemovals.push_back(kind); }
