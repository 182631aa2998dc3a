#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class cTowerBase;
class cTutorial;
namespace Engine {
class iXML;
}

/**
 * Decides which tutorial kinds (0 to 12) may still run and keeps the
 * completed and the enabled kinds in the player's profile. Bit k of a mask
 * stands for kind k; there is no bit for a kind from 13 up. The game state
 * owns the one manager, and the manager owns the steps of the kinds that run.
 *
 * A step may reach the manager from its update, its draw or its destructor
 * (mark a kind completed, cancel a kind, let go of a tower): the steps are
 * walked so that such a call neither breaks the walk nor deletes a step twice.
 */
class cTutorialManager {
public:
    static constexpr const char* kFileName = "help/tutorial.xml";
    static constexpr std::uint32_t kKinds = 13;
    /** The bits of the kinds 0 to 12. */
    static constexpr std::uint32_t kKindsMask = 0x1FFFu;
    /** Every kind but 4, 9, 10 and 12. */
    static constexpr std::uint32_t kDefaultEnabled = kKindsMask & ~0x1610u;

    /** Opens the lessons' document (none when the file is missing). */
    cTutorialManager();
    virtual ~cTutorialManager();

    bool isActive(std::uint32_t kind) const { return bit(m_active, kind); }
    bool isEnabled(std::uint32_t kind) const { return bit(m_enabled, kind); }
    bool isCompleted(std::uint32_t kind) const { return bit(m_completed, kind); }
    void markCompleted(std::uint32_t kind);
    void setEnabled(std::uint32_t kind, bool on);
    void setEnabledMask(std::uint32_t mask) { m_enabled = mask & kKindsMask; }
    void resetEnabledMask() { m_enabled = kDefaultEnabled; }
    std::uint32_t getEnabledMask() const { return m_enabled; }
    std::uint32_t getCompletedMask() const { return m_completed; }

    /**
     * Creates and registers the step of a kind that is enabled, neither
     * completed nor running; null otherwise. The first-tower lesson (kind 0)
     * only runs in a world's first mission: elsewhere it counts as completed.
     * The manager owns the step: keep the pointer for the current frame only.
     */
    cTutorial* start(std::uint32_t kind);
    /** Registers a step (null: nothing) and marks its kind running; the pack offer goes before the first-tower lesson. */
    void add(std::unique_ptr<cTutorial> step);
    /** The first step of that kind, or null. */
    cTutorial* findStep(std::uint32_t kind) const;
    /** Drops the first step of the kind and its running mark; its completion stays. */
    void cancel(std::uint32_t kind);
    /** Runs every step; a finished one completes its kind and goes (its running mark stays). */
    void update(float dt);
    /** Draws the steps; a changed screen size first drops them all, so that their triggers start them anew. */
    void draw();
    /** Drops every step; no kind runs. */
    void clearSteps();
    /** Every step lets go of the tower, which is being deleted. */
    void forgetTower(const cTowerBase* tower);
    std::size_t getStepCount() const;

    /** Drops the steps, then reads the completed mask ("tutorial_already_shown") and the enabled mask
        ("tutorial_available", the default when 0) from the current profile. */
    void load();
    /** Writes both masks into the current profile; the caller saves the file. */
    void save() const;

    /** The lessons' document, null without "help/tutorial.xml". */
    const Engine::iXML* getDocument() const { return m_document; }

    cTutorialManager(const cTutorialManager&) = delete;
    cTutorialManager& operator=(const cTutorialManager&) = delete;

private:
    static bool bit(std::uint32_t mask, std::uint32_t kind) { return kind < kKinds && (mask & (1u << kind)) != 0; }
    static std::uint32_t flag(std::uint32_t kind) { return kind < kKinds ? 1u << kind : 0u; }

    std::unique_ptr<cTutorial> makeStep(std::uint32_t kind) const;
    /** Takes the step out of the list and deletes it once no walk can reach it. */
    void drop(std::list<std::unique_ptr<cTutorial>>::iterator it);
    /** The end of a walk: the dropped steps go, the emptied places too. */
    void endWalk();

    Engine::iXML* m_document = nullptr;
    std::uint32_t m_completed = 0;
    std::uint32_t m_active = 0;
    std::uint32_t m_enabled = kDefaultEnabled;
    /** Running steps in update and draw order; a place emptied during a walk holds null until the walk ends. */
    std::list<std::unique_ptr<cTutorial>> m_steps;
    /** Steps dropped during a walk, deleted when it ends. */
    std::vector<std::unique_ptr<cTutorial>> m_dropped;
    int m_walks = 0;
};
