#pragma once

#include <cstdint>

#include "menus/tutorial.h"

class cTowerInfo;

/**
 * The lessons that point at one tower: the tower glows, with a hint, until
 * the player selects it, then the tower panel's buttons glow until the player
 * acts. They follow the player only on the mission screen: elsewhere a step
 * that shows its buttons lets go of its tower and waits again. The game
 * stands paused for them, and while it stands with the panel not serving the
 * lesson, the hint is up: a hint the player sent away comes back.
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
protected:
    /** The tooltip that names the lesson's button. */
    virtual std::int32_t hintId() const = 0;
    /** The panel's buttons of the lesson glow or not; the panel exists. */
    virtual void glowPanel(bool on) = 0;
    /** True on the mission screen; elsewhere a step that shows the panel waits for its tower again. */
    bool onMissionScreen();
    /** Whether the panel shows what the lesson is about: by default, the tower it began with. */
    virtual bool panelServesLesson() const;
    /** Shows the hint again when the pause stands without it and without the panel serving the lesson. */
    void keepHintUp();

    cTowerBase* m_tower = nullptr;
    cTowerInfo* m_panel = nullptr;
    /** The tower the lesson began with, which its hint points at. */
    cTowerBase* m_hintTower = nullptr;
};

/** Kind 7: repair a damaged tower; the repair button glows while the panel shows it. */
class cTutorialTowerRepair final : public cTutorialTowerStep {
public:
    static constexpr std::uint32_t kKind = 7;

    static constexpr std::int32_t kHint = 6;

    cTutorialTowerRepair() : cTutorialTowerStep(kKind) {}
    ~cTutorialTowerRepair() override;
    void update(float dt) override;
    /** The highlights go off and the step ends. */
    void finish();

protected:
    std::int32_t hintId() const override { return kHint; }
    void glowPanel(bool on) override;
};

/** Kind 6: upgrade a ready tower; the upgrade buttons glow while the panel shows it. */
class cTutorialTowerUpgrade final : public cTutorialTowerStep {
public:
    static constexpr std::uint32_t kKind = 6;

    static constexpr std::int32_t kHint = 5;

    cTutorialTowerUpgrade() : cTutorialTowerStep(kKind) {}
    void update(float dt) override;
    /** The buttons' glow goes off and the step ends. */
    void finish();

protected:
    std::int32_t hintId() const override { return kHint; }
    void glowPanel(bool on) override;
    /** Once its buttons glow, any tower the panel shows serves: the lesson follows the panel. */
    bool panelServesLesson() const override;
};
