#pragma once

#include <list>
#include <memory>

#include "vector2.h"

class cPanZoom;
class cTowerBase;
class cWorld;

/**
 * Owns every tower of the running mission and answers where a tower may
 * stand. One per loaded mission, a member of the game object.
 */
class cTowersManager {
public:
    cTowersManager(cWorld* world, cPanZoom* camera);
    virtual ~cTowersManager();

    /** Deletes every tower. */
    void clear();
    /** Takes the tower onto the level; the manager owns it from then on. */
    void addTower(cTowerBase* tower);
    /**
     * Whether a tower may stand at the point moved onto its tower place: no
     * standing tower but the excluded one (null: none) is exactly there.
     */
    bool canPlaceAt(const Engine::cVector2& point, const cTowerBase* excluded) const;
    const std::list<std::unique_ptr<cTowerBase>>& getTowers() const { return m_towers; }
    /** Whether the tower is one of the manager's: what refers to a tower that may be gone asks first. */
    bool hasTower(const cTowerBase* tower) const;

    cTowersManager(const cTowersManager&) = delete;
    cTowersManager& operator=(const cTowersManager&) = delete;

private:
    cWorld* m_world;
    [[maybe_unused]] cPanZoom* m_camera;
    std::list<std::unique_ptr<cTowerBase>> m_towers;
};
