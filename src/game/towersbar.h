#pragma once

#include <cstdint>
#include <memory>

#include "game/slidingpanel.h"
#include "vector2.h"

/**
 * The towers bar at the bottom of the play screen: the left panel holds the
 * hero slots, the right panel the tower slots of the world's tower types. At
 * most one panel is open at a time.
 *
 * A press on a slot starts tracking it (startPress); pulling the pointer
 * more than the pull distance away from where the press began takes the
 * slot's tower, which update then reports once.
 */
class cTowersBarV1 {
public:
    /** The pull that takes a tower when "hide_length" does not say otherwise. */
    static constexpr float kDefaultPullDistance = 5.0f;

    cTowersBarV1();
    virtual ~cTowersBarV1();

    /**
     * One step: the index of the slot whose tower was pulled out of the bar
     * (a tower slot 0 to 3, or a hero tower's id), else -1; isHero (may be
     * null) tells whether it came from a hero slot.
     */
    std::int32_t update(float dt, bool* isHero);
    /** Starts tracking a press on a slot at the pointer; a negative index is ignored. */
    void startPress(std::int32_t index);
    /** The slots' prices and the hero slots' records, anew from the game state. */
    void refreshSlots() {}
    /** The panels from the hero slots' fill. */
    void rebuild() {}
    /** The deck from the hero slots' records; then their widgets anew when asked. */
    void storeHeroSlots(bool rebuild) { (void)rebuild; }
    /** The collection after a victory; this bar has no done button, so it blocks no HUD. */
    void setHeroMode(bool on) { m_heroMode = on; }
    bool isHeroMode() const { return m_heroMode; }

    /** The hero slots' panel. */
    cSlidingPanel& getLeftPanel() const { return *m_leftPanel; }
    /** The tower slots' panel. */
    cSlidingPanel& getRightPanel() const { return *m_rightPanel; }
    bool isIdle() const { return m_idle; }
    bool isPressTracked() const { return m_pressTracked; }

    /** Whether the tracked press is on a hero slot. */
    bool m_pressedIsHero = false;
    /** The world number of a tower slot's towers, or the hero slot's value. */
    std::int32_t m_buildValue = 0;

    cTowersBarV1(const cTowersBarV1&) = delete;
    cTowersBarV1& operator=(const cTowersBarV1&) = delete;

private:
    std::unique_ptr<cSlidingPanel> m_rightPanel;
    std::unique_ptr<cSlidingPanel> m_leftPanel;
    bool m_idle = true;
    bool m_heroMode = false;
    std::int32_t m_pressedIndex = -1;
    bool m_pressTracked = false;
    float m_pullDistance = kDefaultPullDistance;
    Engine::cVector2 m_pressPosition;
    /** Where the pointer was last seen down: a release reports no position. */
    Engine::cVector2 m_pointer;
};
