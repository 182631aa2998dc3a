#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/serializable.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cFloatedTower;
class cHealthBar;
class cNode;
class cPanZoom;
class cTowerBase;
class cTowerInfo;
class cWorld;

/**
 * Owns every tower of the running mission: the live towers on the level and
 * the destroyed ones that wait for a resurrection. It reads the tower
 * descriptions of "game/towers.xml" (one entry per world), creates towers of
 * the four types with the right class, answers what other parts ask about
 * towers, takes the player's towers from the towers bar onto the level, draws
 * the towers in their passes and writes them into the mid-mission save. It
 * owns the tower info panel, the towers' bars and the tower being placed.
 *
 * Every tower it lets go of is deleted through one function, which hides the
 * panel that shows it and forgets every pointer the manager keeps to it.
 *
 * Save record: uint32 live count, then per tower int32 type, its hero record,
 * int32 node depth and its own record; then the destroyed towers the same way.
 */
class cTowersManager : public iSerializable {
public:
    static constexpr const char* kFileName = "game/towers.xml";
    static constexpr float kDefaultPickRadius = 35.0f;
    /** A tower within this distance of a given point on both axes is destroyed there. */
    static constexpr float kDestroyReach = 5.0f;

    using tTowers = std::list<std::unique_ptr<cTowerBase>>;

    /** Reads the current world's entry of the descriptions (traced when missing). */
    cTowersManager(cWorld* world, cPanZoom* camera);
    void save(Engine::iFile* stream) const override;
    /**
     * Reads the towers back. A record that cannot be taken (cut short, a
     * type outside 0 to 3, a world without a towers table or descriptions, a
     * branch that names no node, a control tower with interceptors) stops the
     * load with a trace: the manager then holds no tower and hasLoadFailed.
     */
    void load(Engine::iFile* stream) override;
    ~cTowersManager() override;

    // ---- The game's calls.
    /** Empties both lists, hides the panel and drops the tower being placed. */
    void clear();
    /** Automatic repair on or off for every live tower and every tower made from now on. */
    void setAutorepair(bool on);
    /** At the end of a won mission: every live tower takes its node and level from its hero record. */
    void resetTowers();
    /** Deletes every live tower within kDestroyReach of one of the points on both axes. */
    void destroyTowersAt(const std::vector<Engine::cVector2>& points);
    /** The platforms, the panel's tower last on its range circle. */
    void draw();
    /** Layers 0 to 3 of every tower, a layer at a time, then the towers' bars. */
    void drawLayers();
    void drawFloatingTower();
    void drawTowerInfo();

    // ---- Questions of other parts.
    /** Whether the tower is live or destroyed here. */
    bool hasTower(const cTowerBase* tower) const;
    bool isDeadTower(const cTowerBase* tower) const;
    /**
     * Whether a tower may stand at the point moved onto its tower place: no
     * live tower but the excluded one (null: none) is exactly there.
     */
    bool canPlaceAt(const Engine::cVector2& point, const cTowerBase* excluded) const;
    /**
     * The live tower an enemy weapon at the point, facing an angle (radians),
     * may aim at: within the range plus the tower's own radius and the half
     * sector (degrees) of the facing, the nearest; the earlier of equals. The
     * facing and the bearing are compared without wrapping them.
     */
    cTowerBase* findTowerTarget(const Engine::cVector2& point, float range, float facing, float halfSector) const;
    /** An aircraft locked on the tower. */
    void onTowerTargeted(cTowerBase* tower);
    /**
     * A new tower of the type at the node, of the world's descriptions, not
     * yet listed; null (traced) without the world's entry, its "burn", the
     * node, its description or its platform.
     */
    cTowerBase* createTower(std::int32_t type, cNode* node, std::int32_t worldNumber, const Engine::cVector2* position,
                            bool interceptorsBlocked);
    /** Appends the tower to the live towers; the manager owns it from then on. */
    void addTower(cTowerBase* tower);

    // ---- The player's towers.
    /** One input step: the towers' steps, the destroyed ones moved to their list, then placing. */
    void handleInput(float dt);
    /** The towers bar handed over a slot: a new tower of the type, held for placing. */
    void createTowerFromBar(std::int32_t& type, std::int32_t& kind, std::int32_t& worldNumber);
    /** Drags the held tower while the pointer is down, builds or drops it once released. */
    void buildTower(bool down, const Engine::cVector2& pointer, float dt);
    /** Drops the held tower. */
    void cancelFloatingTower();
    /** Sells the selected tower; the tower info panel brings the sale and the selection. */
    void sellTower() {}
    /** Upgrades the selected tower once the money suffices; the tower info panel brings it. */
    void upgradeIfAffordable() {}
    /** Deletes a tower that failed the place check; true when the panel showed it. */
    bool discardTower(cTowerBase* tower);

    const tTowers& getTowers() const { return m_towers; }
    const tTowers& getDestroyedTowers() const { return m_destroyedTowers; }
    cTowerInfo& getTowerInfo() const { return *m_towerInfo; }
    cFloatedTower& getFloatedTower() const { return *m_floatedTower; }
    const Engine::iXML* getWorldEntry() const { return m_worldEntry; }
    float getPickDistanceSquared() const { return m_maxPickDistanceSquared; }
    bool isAutorepair() const { return m_autorepair; }
    bool isOnlyFirstType() const { return m_onlyFirstType; }
    bool isCollectionSettled() const { return m_collectionSettled; }
    bool hasLoadFailed() const { return m_loadFailed; }

    cTowersManager(const cTowersManager&) = delete;
    cTowersManager& operator=(const cTowersManager&) = delete;

private:
    /** The one way a tower goes: out of the lists, out of the panel and every kept pointer, deleted. */
    void deleteTower(cTowerBase* tower);
    /** One saved tower, created and loaded; null after a trace when the record cannot be taken. */
    cTowerBase* loadTower(Engine::iFile* stream);
    /** Pays for a placed tower of kind 1 or 2; false when the money is short. */
    bool payForTower(const cTowerBase& tower, std::int32_t kind);
    /** Places a released tower of kind 1 or 2 at its point, or discards it. */
    void placeTower(cTowerBase* tower, std::int32_t kind);

    cWorld* m_world;
    cPanZoom* m_camera;
    bool m_shuttingDown = false;
    bool m_collectionSettled = false;
    bool m_autorepair = false;
    bool m_onlyFirstType = true;
    float m_maxPickDistanceSquared = kDefaultPickRadius * kDefaultPickRadius;
    Engine::iXML* m_document = nullptr;
    Engine::iXML* m_worldEntry = nullptr;
    tTowers m_towers;
    tTowers m_destroyedTowers;
    cTowerBase* m_resurrectionCandidate = nullptr;
    std::unique_ptr<cTowerInfo> m_towerInfo;
    std::unique_ptr<cHealthBar> m_healthBars;
    std::unique_ptr<cFloatedTower> m_floatedTower;
    // Towers that dialogs answered later act on; each is forgotten when its tower goes.
    cTowerBase* m_pendingUpgradeTower = nullptr;
    cTowerBase* m_unpaidTower = nullptr;
    bool m_loadFailed = false;
};
