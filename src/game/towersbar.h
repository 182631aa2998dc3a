#pragma once

#include <memory>

#include "game/slidingpanel.h"

/**
 * The towers bar at the bottom of the play screen: the left panel holds the
 * hero slots, the right panel the tower slots of the world's tower types. At
 * most one panel is open at a time.
 */
class cTowersBarV1 {
public:
    cTowersBarV1();
    virtual ~cTowersBarV1();

    /** The hero slots' panel. */
    cSlidingPanel& getLeftPanel() const { return *m_leftPanel; }
    /** The tower slots' panel. */
    cSlidingPanel& getRightPanel() const { return *m_rightPanel; }

    cTowersBarV1(const cTowersBarV1&) = delete;
    cTowersBarV1& operator=(const cTowersBarV1&) = delete;

private:
    std::unique_ptr<cSlidingPanel> m_rightPanel;
    std::unique_ptr<cSlidingPanel> m_leftPanel;
};
