#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "menus/tutorial.h"
#include "vector2.h"

class cCountDown;
class gfxAnimation2;
namespace Engine {
class iXML;
}

/**
 * A lesson that shows how to drag a tower: a hand pointer grabs a ghost
 * tower, carries it to a target and lets go, waits, and starts over. Phases:
 * 0 the hand closes, 1 it moves, 2 it opens, 3 the pause, 4 back home. While
 * the player holds the real pointer the hand hides and the pause starts over.
 *
 * The hand is the node's "pointer" animation: mode 1 plays it forward once
 * (the hand closes), mode 3 backwards once (it opens). Without the document,
 * the node or its pointer the step stays idle. The pointer's speed is in
 * pixels per update.
 */
class cTutorialPointerStep : public cTutorial {
public:
    static constexpr float kDefaultSpeed = 50.0f;

    ~cTutorialPointerStep() override;

    std::int32_t getPhase() const { return m_phase; }
    bool isVisible() const { return m_visible; }
    float getSpeed() const { return m_speed; }
    const Engine::cVector2& getPointerPosition() const { return m_pointerPosition; }
    const gfxAnimation2* getPointer() const { return m_pointer.get(); }
    const cTowerBase* getGhost() const { return m_ghost.get(); }
    const cCountDown& getPause() const { return *m_pause; }

protected:
    /** Reads the node of that name of the document (null: none): speed, timeout and the pointer. */
    cTutorialPointerStep(std::uint32_t kind, const Engine::iXML* document, const char* node);

    /** A mission runs and shows no dialog. */
    static bool missionShown();
    /** Moves the phases on towards the screen target; home is where the hand starts over. */
    void runPhases(float dt, const Engine::cVector2& target, const Engine::cVector2& home);
    /** The hand and the ghost follow the pointer; a held real pointer hides them. */
    void followPointer(float dt);
    /** The ghost at the pointer, at the camera's zoom. */
    void drawGhost() const;
    void drawPointer() const;
    /** The hand has arrived at the target. */
    virtual void onArrive() {}
    /** The hand is back home. */
    virtual void onReturn() {}

    const Engine::iXML* m_node = nullptr;
    float m_speed = kDefaultSpeed;
    bool m_visible = true;
    Engine::cVector2 m_pointerPosition;
    std::unique_ptr<gfxAnimation2> m_pointer;
    std::unique_ptr<cTowerBase> m_ghost;
    std::unique_ptr<cCountDown> m_pause;
    std::int32_t m_phase = 0;
};

/**
 * The first-tower lesson (kind 0): in a world's first mission, while no
 * tower stands, the hand carries a ghost of the world's first tower from the
 * towers bar's first slot to a point of the level's first path. It ends with
 * the first tower, and at once in any other mission.
 */
class cTutorialTowerDeployment final : public cTutorialPointerStep {
public:
    static constexpr std::uint32_t kKind = 0;

    explicit cTutorialTowerDeployment(const Engine::iXML* document);
    ~cTutorialTowerDeployment() override;
    void update(float dt) override;
    void draw() override;
    void finish() { m_state = kFinished; }

    /** The level path whose points the lesson can point at. */
    static constexpr int kLessonPath = 1;

    const Engine::cVector2& getSource() const { return m_source; }
    /**
     * The level point the hand carries the ghost to, given the points of the
     * lesson's path: point slot - 1, or the default target for a slot before
     * the first point or past the path.
     */
    Engine::cVector2 levelTarget(const std::vector<Engine::cVector2>& pathPoints) const;

private:
    void begin();

    Engine::cVector2 m_source;
    Engine::cVector2 m_sourceDelta;
    Engine::cVector2 m_defaultTarget;
    std::int32_t m_slot = 1;
    std::vector<Engine::cVector2> m_pathPoints;
};

/**
 * The hero-slot lesson (kind 3): while the won mission's hero collection is
 * open, the hand carries a ghost of the most experienced tower from the field
 * to the first hero slot, until the player drops a tower on a slot.
 */
class cTutorialTowersManagement final : public cTutorialPointerStep {
public:
    static constexpr std::uint32_t kKind = 3;
    /** The hint over the hero slot. */
    static constexpr std::int32_t kHint = 7;

    explicit cTutorialTowersManagement(const Engine::iXML* document);
    ~cTutorialTowersManagement() override;
    void update(float dt) override;
    void draw() override;

    const Engine::cVector2& getTarget() const { return m_target; }

private:
    void begin();
    void onArrive() override;
    void onReturn() override;
    Engine::cVector2 sourceOnScreen() const;

    /** Level position of the chosen tower. */
    Engine::cVector2 m_source;
    Engine::cVector2 m_target;
    Engine::cVector2 m_targetDelta;
    bool m_hintShown = false;
};
