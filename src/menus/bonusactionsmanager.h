#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "menus/bonusactionbase.h"

/**
 * The timed promotions of "actions/actions.xml", at most one per kind:
 * 0 the effective defence, 1 the sale. Nothing in the game creates the
 * manager, so its global stays null.
 */
class cBonusActionsManager {
public:
    static constexpr const char* kFileName = "actions/actions.xml";
    static constexpr std::int32_t kEffectiveDefence = 0;
    static constexpr std::int32_t kBonusAction = 1;
    static constexpr std::int32_t kHappyHours = 2;
    static constexpr std::int32_t kNoKind = 3;

    cBonusActionsManager();
    ~cBonusActionsManager();

    /** The promotion of the kind, or null. */
    cBonusActionBase* getActiveAction(const std::int32_t& kind) const;
    /** Drops the queued kinds, then updates every promotion in kind order. */
    void updateAll(const float& dt);
    void saveAll();
    void restoreAll();
    /** Queues the kind for removal at the next update. */
    void scheduleRemoval(std::int32_t kind);
    /** Told after a mission result; nothing to do. */
    void onMissionResult(std::int32_t kind) { (void)kind; }

    /** The kind of a "tag" name; kNoKind for any other name. */
    static std::int32_t kindOfTag(const std::string& tag);

    const std::map<std::int32_t, std::unique_ptr<cBonusActionBase>>& getActions() const { return m_actions; }
    const std::list<std::int32_t>& getPendingRemovals() const { return m_pendingRemovals; }

    cBonusActionsManager(const cBonusActionsManager&) = delete;
    cBonusActionsManager& operator=(const cBonusActionsManager&) = delete;

private:
    void removePending();

    std::map<std::int32_t, std::unique_ptr<cBonusActionBase>> m_actions;
    std::list<std::int32_t> m_pendingRemovals;
};

/** The promotions manager; nothing in the game sets it. */
extern cBonusActionsManager* g_bonusActionsManager;
