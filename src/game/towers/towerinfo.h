#pragma once

#include <cstdint>

class cPanZoom;
class cTowerBase;
class cWorld;

/**
 * The panel of buttons shown next to the selected tower (upgrade, repair,
 * sell, resurrect) with the range circle of its tower. The towers manager
 * owns one and tells it which tower to show; the panel never owns its tower.
 *
 * For now it only holds its tower: it offers no buttons and draws nothing.
 */
class cTowerInfo {
public:
    cTowerInfo(cWorld* world, cPanZoom* camera);
    virtual ~cTowerInfo();

    /** Shows the panel for the tower; null hides it. */
    void setTower(cTowerBase* tower) { m_tower = tower; }
    cTowerBase* getTower() const { return m_tower; }
    /** The id of the button clicked this step, 0 for none; overPanel tells whether a button holds the pointer. */
    std::int32_t update(float dt, bool& overPanel);
    void draw() {}
    void drawRange() {}

    cTowerInfo(const cTowerInfo&) = delete;
    cTowerInfo& operator=(const cTowerInfo&) = delete;

private:
    cTowerBase* m_tower = nullptr;
    [[maybe_unused]] cWorld* m_world;
    [[maybe_unused]] cPanZoom* m_camera;
};
