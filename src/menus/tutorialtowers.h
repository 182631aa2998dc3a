#pragma once

#include <cstdint>

#include "menus/tutorial.h"

class cTowerInfo;

/**
 * The lessons that point at one tower: the tower glows until the player
 * selects it, then the tower panel's buttons glow until the player acts.
 * The watched tower and panel are not owned; each lets go of a tower that is
 * being deleted (forgetTower) and of a panel that is (watchTower(null, null)).
 */
class cTutorialTowerStep : public cTutorial {
public:
    explicit cTutorialTowerStep(std::uint32_t kind) : cTutorial(kind) {}

    /** Watches the tower (null: none), which glows, and the panel the player uses on it. */
    void watchTower(cTowerBase* tower, cTowerInfo* panel);
    void forgetTower(const cTowerBase* tower) override;

    cTowerBase* getWatchedTower() const { return m_tower; }
    cTowerInfo* getPanel() const { return m_panel; }
    std::int32_t getState() const { return m_state; }

protected:
    cTowerBase* m_tower = nullptr;
    cTowerInfo* m_panel = nullptr;
};

/** Kind 7: repair a damaged tower; the repair button glows while the panel shows it. */
class cTutorialTowerRepair final : public cTutorialTowerStep {
public:
    static constexpr std::uint32_t kKind = 7;

    cTutorialTowerRepair() : cTutorialTowerStep(kKind) {}
    ~cTutorialTowerRepair() override;
    void update(float dt) override;
    /** The highlights go off and the step ends. */
    void finish();
};

/** Kind 6: upgrade a ready tower; the upgrade buttons glow while the panel shows it. */
class cTutorialTowerUpgrade final : public cTutorialTowerStep {
public:
    static constexpr std::uint32_t kKind = 6;

    cTutorialTowerUpgrade() : cTutorialTowerStep(kKind) {}
    void update(float dt) override;
    /** The buttons' glow goes off and the step ends. */
    void finish();
};
