#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/serializable.h"
#include "game/units/target.h"
#include "vector2.h"

namespace Engine {
class iXML;
}
class cBurn;
class cEnemyBase;
class cGlow;
class cGun;
class cHealthBar;
class cHeroTowerProperties;
class cNode;
class gfxSprite;

/**
 * A tower on a cell of the level. It stands at a node of its world's towers
 * table with a sub-level inside that node, gains experience from what its
 * weapons deal, knows its upgrade, repair and sell prices, takes hits and
 * burns, can be repaired automatically, draws itself in layers with a pulsing
 * glow, and writes itself into the mid-mission save. A plain tower is a gun
 * tower. Only the towers manager creates and deletes towers.
 *
 * Tower types 0 to 3 name the elements "tower_a" to "tower_d" of the world's
 * tower descriptions and the roots of its towers table.
 *
 * Save record, 31 bytes little-endian: int32 level, byte ready announced,
 * byte autorepair, float32 x, y, health, experience, self radius, self radius
 * squared, byte reserved flag.
 */
class cTowerBase : public iSerializable, public iTarget {
public:
    static constexpr std::uint32_t kRecordSize = 31;
    static constexpr std::int32_t kTypeCount = 4;
    /** The element of each tower type in a world's tower descriptions. */
    static const char* const kTypeNodes[kTypeCount];

    /**
     * Reads the tower's description under the world's entry (null: none) and
     * sets sub-level 0 of the node. The node may be null only for a tower
     * that is never played (then its full health is 1).
     */
    cTowerBase(const Engine::iXML* worldNode, std::int32_t type, cNode* node);

    void save(Engine::iFile* stream) const override;
    /**
     * Reads the save record. A short record, or one with a value that is not
     * a finite number, leaves the tower as it was and marks the load broken.
     */
    void load(Engine::iFile* stream) override;
    ~cTowerBase() override;

    /** The platform, inside the glow. */
    virtual void draw(float scale);
    virtual std::uint32_t getPlatformSize() const { return m_platformSize; }
    /** How far the first gun has reloaded, 0 to 1; 0 without guns. */
    virtual float getReloadProgress() const;
    /** Layer 0 and 1 the guns, 2 the head, 3 the burn, 5 all of them; then the reload bar when shown. */
    virtual void drawLayer(std::int32_t layer, float scale);
    /** One step of play; true once the tower is destroyed. Weapons fire only with canFire. */
    virtual bool update(float dt, bool canFire);
    /**
     * Each gun in turn, at the tower's place: with canFire it gets the enemy
     * manager's pick that no earlier gun of the tower took this step, else
     * no target; then it steps.
     */
    virtual void updateGuns(float dt, bool canFire);
    virtual void setPosition(const Engine::cVector2& point);
    /** Takes over from the tower that this one replaces; the guns face where its first gun faced. */
    virtual void setup(cTowerBase* previous);
    /** Spends at most the repair price on health, in proportion. */
    virtual void repair(std::int32_t money);
    /** Enough experience, and a further level to go to. */
    virtual bool canUpgrade() const;
    virtual bool hasNextLevel() const;
    virtual std::int32_t getRepairPrice() const;
    virtual std::int32_t getSellPrice() const;
    virtual void setGlow(bool on);
    /** Goes to a sub-level of the node (at most its last) at full health. */
    virtual void setLevel(std::int32_t level);
    /** An aircraft locked on the tower. */
    virtual void onTargeted() {}

    std::int32_t getHealthPercent() const override;
    // Final: every armed unit's search walks the towers through these each step.
    float getSelfRadius() const final { return m_selfRadius; }
    Engine::cVector2 getPosition() const final { return m_position; }
    void onHit(const float& damage, const Engine::cVector2& position, const std::int32_t& kind) override;
    std::int32_t getTargetType() const override { return kTargetTower; }

    /** Experience dealt by the tower's weapons; none once it can upgrade, and never past the level's value. */
    void addExperience(float amount);
    /**
     * The next level's price, with the repair price when the tower can
     * upgrade; in stars (at least 1) when inStars is set or the tower cannot
     * upgrade yet, which sets inStars. 0 when the recorded branch is no node.
     */
    std::int32_t getUpgradePrice(std::int32_t child, bool& inStars) const;
    void restoreHealth();
    void setAutorepair(bool on);
    /** Takes the hero record; the type and experience follow it. */
    void applyProperties(const cHeroTowerProperties& record);
    /** The node and sub-level again from the hero record. */
    void refreshStats();
    float distanceSquaredTo(const Engine::cVector2& point) const;

    std::int32_t getType() const { return m_type; }
    std::int32_t getLevel() const { return m_level; }
    cNode* getNode() const { return m_node; }
    /** The node's health at the current sub-level (1 without a node). */
    float getFullHealth() const;
    /** The experience the current sub-level asks for. */
    float getLevelExperience() const;
    float getHealth() const { return m_health; }
    float getExperience() const { return m_experience; }
    const cHeroTowerProperties& getHeroProperties() const { return *m_heroProperties; }
    cHeroTowerProperties& getHeroProperties() { return *m_heroProperties; }
    bool isReadyAnnounced() const { return m_readyAnnounced; }
    bool isAutorepair() const { return m_autorepair; }
    bool isShowReload() const { return m_showReload; }
    bool isReserved() const { return m_reserved; }
    float getSelfRadiusSquared() const { return m_selfRadiusSquared; }
    /** Counts every change of any tower's position or own radius, so copies of them know when they went stale. */
    static std::uint64_t getPlaceChanges() { return s_placeChanges; }
    const cBurn& getBurn() const { return *m_burn; }
    const cGlow& getGlow() const { return *m_glow; }
    bool hasPlatform() const { return m_platform != nullptr; }
    /** The guns in the order of the description's "guns". */
    const std::vector<std::unique_ptr<cGun>>& getGuns() const { return m_guns; }
    /**
     * Towers are numbered as they are made: lists keyed by tower walk them in
     * creation order, the same in every run, where addresses would differ.
     */
    std::uint64_t getSerial() const { return m_serial; }
    /** Whether the last load met a record it could not take. */
    bool isLoadBroken() const { return m_loadBroken; }

    cTowerBase(const cTowerBase&) = delete;
    cTowerBase& operator=(const cTowerBase&) = delete;

protected:
    /** The tower's element under the world's entry, or null. */
    static const Engine::iXML* findTowerNode(const Engine::iXML* worldNode, std::int32_t type, const cNode* node);
    /** The burn's stage for the health left. */
    void updateBurn();
    /** Starts a particle effect of the effects manager at the point. */
    static void startEffect(const char* name, const Engine::cVector2& point);
    static void playSound(const char* name);
    void markLoadBroken() { m_loadBroken = true; }

private:
    void readDescription(const Engine::iXML& towerNode);
    std::int32_t getLastSubLevel() const;
    /** The sub-level as the per-level lists index it. */
    unsigned levelIndex() const { return static_cast<unsigned>(m_level); }

    std::unique_ptr<cHealthBar> m_healthBar;
    std::int32_t m_type;
    std::int32_t m_level = 0;
    cNode* m_node;
    bool m_readyAnnounced = false;
    bool m_autorepair = false;
    std::unique_ptr<cHeroTowerProperties> m_heroProperties;
    Engine::cVector2 m_position;
    float m_health = 1.0f;
    float m_experience = 0.0f;
    float m_selfRadius = 20.0f;
    std::unique_ptr<gfxSprite> m_platform;
    std::unique_ptr<gfxSprite> m_head;
    std::vector<std::unique_ptr<cGun>> m_guns;
    /** The enemies given to this tower's guns in the current step; guns only aim at enemies. */
    std::vector<cEnemyBase*> m_takenTargets;
    std::unique_ptr<cBurn> m_burn;
    std::unique_ptr<cGlow> m_glow;
    float m_selfRadiusSquared = 400.0f;
    std::uint32_t m_platformSize;
    bool m_showReload = false;
    bool m_reserved = false;
    bool m_loadBroken = false;
    std::uint64_t m_serial = 0;

    static inline std::uint64_t s_placeChanges = 0;
};
