#pragma once

#include <cstdint>
#include <list>
#include <memory>

class cTowerBase;
class cTutorial;

/**
 * Decides which tutorial kinds (0 to 12) may still run and keeps the
 * completed and the enabled kinds in the player's profile. Bit k of a mask
 * stands for kind k. The game state owns the one manager, and the manager
 * owns the steps of the kinds that run.
 */
class cTutorialManager {
public:
    /** Every kind but 4, 9, 10 and 12. */
    static constexpr uint32_t kDefaultEnabled = 0x1FFFu & ~0x1610u;

    cTutorialManager();
    virtual ~cTutorialManager();

    bool isActive(uint32_t kind) const { return bit(m_active, kind); }
    bool isEnabled(uint32_t kind) const { return bit(m_enabled, kind); }
    bool isCompleted(uint32_t kind) const { return bit(m_completed, kind); }
    void markCompleted(uint32_t kind);
    void setEnabled(uint32_t kind, bool on);

    /**
     * Creates and registers the step of a kind that is enabled, neither
     * completed nor running, and has a step class; null otherwise. The
     * manager owns the step: keep the pointer for the current frame only.
     */
    cTutorial* start(uint32_t kind);
    /** Registers a step (null: nothing) and marks its kind running. */
    void add(std::unique_ptr<cTutorial> step);
    /** The first step of that kind, or null. */
    cTutorial* findStep(uint32_t kind) const;
    /** Drops the first step of the kind and its running mark; its completion stays. */
    void cancel(uint32_t kind);
    /** Runs every step; a finished one completes its kind and goes. */
    void update(float dt);
    /** Drops every step; no kind runs. */
    void clearSteps();
    /** Every step lets go of the tower, which is being deleted. */
    void forgetTower(const cTowerBase* tower);

    /** Drops the steps, then reads the completed mask ("tutorial_already_shown") and the enabled mask
        ("tutorial_available", the default when 0) from the current profile. */
    void load();
    /** Writes both masks into the current profile; the caller saves the file. */
    void save() const;

    cTutorialManager(const cTutorialManager&) = delete;
    cTutorialManager& operator=(const cTutorialManager&) = delete;

private:
    static bool bit(uint32_t mask, uint32_t kind) { return kind < 32 && (mask & (1u << kind)) != 0; }

    uint32_t m_completed = 0;
    uint32_t m_active = 0;
    uint32_t m_enabled = kDefaultEnabled;
    std::list<std::unique_ptr<cTutorial>> m_steps;
};
