#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/serializable.h"
#include "game/towers/towersearch.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cFloatedTower;
class cHealthBar;
class cHeroTowerProperties;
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
    /** The same, answered from the memo when it asked the same of the same places; the memo keeps this search. */
    cTowerBase* findTowerTarget(const Engine::cVector2& point, float range, float facing, float halfSector,
                                sTowerSearchMemo& memo) const;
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
    /** Deletes a tower that failed the place check; true when the panel showed it. */
    bool discardTower(cTowerBase* tower);
    /**
     * The yes and no answers of the not-enough-money dialog of a tower placed
     * unpaid; each acts on the running game's towers manager. A tower gone
     * meanwhile takes no stars.
     */
    static void onPayWithStars(void* context);
    static void onPayCancelled(void* context);

    // ---- The panel's operations.
    /**
     * Buys the tower's next level, within its node or into a branch (first
     * when firstBranch, unless its record already chose one), which replaces
     * the tower by a new one. Short money opens the dialog that offers the
     * upgrade in stars.
     */
    void performUpgrade(cTowerBase* tower, bool firstBranch);
    /** The dialog's yes: the upgrade refused for money, paid in stars when they cover it. */
    void upgradeIfAffordable();
    /** Repairs as far as the money goes. */
    void repairTower(cTowerBase* tower);
    /** Sells the panel's tower when it is live. */
    void sellTower();
    /** Brings the resurrection candidate back with a resurrection supply, or sends the player to the shop for one. */
    void resurrectTower();
    /** During the collection: the carried field tower goes, the hero record's tower takes its place. */
    void replaceTower(cTowerBase* tower, const cHeroTowerProperties* record);

    cTowerBase* getUnpaidTower() const { return m_unpaidTower; }
    std::int32_t getUnpaidPrice() const { return m_unpaidPrice; }
    bool isUnpaidTowerCancelled() const { return m_cancelUnpaidTower; }
    cTowerBase* getPendingUpgradeTower() const { return m_pendingUpgradeTower; }
    bool getPendingUpgradeBranch() const { return m_pendingUpgradeBranch; }
    cTowerBase* getResurrectionCandidate() const { return m_resurrectionCandidate; }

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
    /** The price of a placed tower of kind 1 or 2; 0 for kind 3. */
    std::int32_t getBuildPrice(const cTowerBase& tower, std::int32_t kind) const;
    /** Places a released tower of kind 1, 2 or 3 at its point, or discards it. */
    void placeTower(cTowerBase* tower, std::int32_t kind);
    /** The dragged hero slot's record goes to the tower and the slot is emptied. */
    void takeDraggedHeroSlot(cTowerBase& tower);
    /** A clicked panel button acts on the panel's tower. */
    void onPanelButton(std::int32_t id);
    /** The live towers' steps, the destroyed ones moved to their list; the live tower nearest to the pointer when down. */
    cTowerBase* stepTowers(float dt, bool down, const Engine::cVector2& pointer);
    /** Starts the repair and upgrade lessons on the tower when it qualifies. */
    void startTowerTutorials(cTowerBase* tower);
    /** The unpaid tower the dialog refused goes. */
    void dropCancelledTower();
    /** The new tower of the upgrade into a branch; null (traced) when the branch has no tower. */
    cTowerBase* upgradeIntoBranch(cTowerBase* tower, bool firstBranch);
    /** Achievement 8 once a rocket tower's gun sweeps at least half a turn. */
    void checkWideAngleAchievement(const cTowerBase& tower) const;

    /**
     * The standing towers' places in list order, copied side by side for the
     * units' target searches: coordinates and radii in runs of four lanes,
     * the last run filled up with places no search reaches.
     */
    struct sTowerPlaces {
        static constexpr std::size_t kLanes = 4;
        /** Towers tested together, one bit each. */
        static constexpr std::size_t kBlock = 64;
        std::vector<float> x, y, radius;
        std::vector<cTowerBase*> towers;
        /** Unique to each copy the program makes, in any manager: the searches' memos name it. */
        std::uint64_t serial = 0;
        /**
         * Bit n set for each place block + n from `from` on (filler lanes
         * included) that a search with this limit cannot refuse by distance
         * alone; block is a multiple of kBlock, from lies in the block.
         */
        std::uint64_t withinBlock(std::size_t block, std::size_t from, const Engine::cVector2& point, float limit) const;
        /** The same test for the place at i alone. */
        bool within(std::size_t i, const Engine::cVector2& point, float limit) const;
    };
    /** The places, copied anew after any change. */
    const sTowerPlaces& towerPlaces() const;
    /** Every change of m_towers calls this. */
    void towersChanged() { ++m_listChanges; }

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
    std::uint64_t m_listChanges = 0;
    mutable sTowerPlaces m_places;
    mutable std::uint64_t m_placesListChanges = ~std::uint64_t{0};
    mutable std::uint64_t m_placesMoves = ~std::uint64_t{0};
    cTowerBase* m_resurrectionCandidate = nullptr;
    std::unique_ptr<cTowerInfo> m_towerInfo;
    std::unique_ptr<cHealthBar> m_healthBars;
    std::unique_ptr<cFloatedTower> m_floatedTower;
    // Towers that dialogs answered later act on; each is forgotten when its tower goes.
    cTowerBase* m_pendingUpgradeTower = nullptr;
    cTowerBase* m_unpaidTower = nullptr;
    bool m_cancelUnpaidTower = false;
    std::int32_t m_unpaidPrice = -1;
    bool m_pendingUpgradeBranch = true;
    bool m_upgradeWithStars = false;
    bool m_loadFailed = false;
};
