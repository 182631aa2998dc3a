#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/array.h"
#include "app/tableload.h"

namespace Engine {
class iXML;
}

/**
 * One node of a tower's upgrade tree: the tower's values per sub-level (and
 * per enemy kind), the sell and repair prices derived from what was spent to
 * reach each sub-level from the tower's root, and at most two upgrade
 * branches. The towers code, the towers bar, the HUD and the shop read the
 * per-level fields directly, each at the sub-level index.
 */
class cNode {
public:
    /**
     * Builds the node from its element (null gives an empty node) and then,
     * recursively, its first two children; the prices need the parent to be
     * complete, which holds because children are built last.
     */
    cNode(const Engine::iXML* node, cNode* parent, std::int32_t depth, float sellCoefficient, float repairCoefficient,
          cLoadWarnings* warnings = nullptr);
    virtual ~cNode();

    /** Upgrade branch 0 or 1; null for any other index or a missing branch. */
    cNode* getChild(unsigned index) const;
    int getPrice(int level) const { return price[static_cast<unsigned>(level)]; }
    /** What reaching this sub-level costs along the path from the tower's root; a negative level counts as 0. */
    int getTotalPrice(int level) const;
    float getExperienceAt(int level) const { return experience[static_cast<unsigned>(level)]; }
    /** The experience needed to enter the level: of level - 1, or at level 0 the parent's last sub-level (0 without a parent). */
    float getExperience(int level) const;
    std::int32_t getLastSubLevel() const { return m_lastSubLevel; }
    void setMaxSubLevel(std::int32_t count) { m_maxSubLevel = count; }
    /** Slow factor, time and probability at the level; (1, 0, 0) for an enemy kind the node does not slow. */
    void getSlow(unsigned kind, int level, float& slow, float& time, float& probability) const;
    /** Defence factor, time and probability at the level; the kind does not matter. */
    void getDefense(unsigned kind, int level, float& defense, float& time, float& probability) const;
    /** Element level x 8 + kind of the hit coefficients (modulo 24). */
    float getHitCoefficient(int level, unsigned kind) const;
    /** The eight explosion coefficients of the level. */
    void getExplosionCoefficients(int level, cArray<float, 8>& out) const;

    cNode* m_parent;
    std::array<std::unique_ptr<cNode>, 2> m_children;
    cArray<int, 3> price;
    cArray<int, 3> m_repairPrice;
    cArray<int, 3> m_sellPrice;
    cArray<int, 3> price_shop;
    cArray<float, 3> experience;
    cArray<float, 3> attack_speed;
    cArray<float, 3> attack_radius;
    cArray<float, 3> health;
    cArray<float, 3> slow;
    cArray<float, 3> slow_time;
    cArray<float, 3> slow_probability;
    cArray<unsigned int, 8> slow_unit_id;
    cArray<float, 3> defense;
    cArray<float, 3> defense_time;
    cArray<float, 3> defense_probability;
    cArray<float, 24> m_hitCoefficients;
    cArray<float, 3> dot_dmg;
    cArray<float, 3> dot_time;
    cArray<float, 3> antitank_chance;
    cArray<unsigned int, 8> antitank_chance_unit_id;
    cArray<float, 3> wire_chance;
    cArray<unsigned int, 8> wire_chance_unit_id;
    cArray<float, 3> explode_damage;
    cArray<float, 3> explode_chance;
    cArray<int, 3> explode_on_distance;
    cArray<unsigned int, 8> explode_chance_unit_id;
    cArray<float, 24> m_explosionCoefficients;
    cArray<float, 3> min_attack_radius;
    cArray<float, 3> kill_chance;
    cArray<float, 3> crit_chance;
    cArray<unsigned int, 3> planes;
    /** The shop page's widget id of this node's level button; 0 after loading. */
    std::int32_t m_levelButtonId = 0;
    std::int32_t m_depth;
    /** Sub-levels unlocked in the shop; below 1 the node is locked. */
    std::int32_t m_maxSubLevel = -1;
    std::int32_t m_lastSubLevel = 1;
    std::string tower_name;
    /** The perk this node shows (a name of the perks table). */
    std::string icon_name;

    cNode(const cNode&) = delete;
    cNode& operator=(const cNode&) = delete;

private:
    void readPrices(const Engine::iXML& node, float sellCoefficient, float repairCoefficient);
    void readEffects(const Engine::iXML& node);
    void readChildren(const Engine::iXML& node, float sellCoefficient, float repairCoefficient, cLoadWarnings* warnings);
};

/**
 * The towers table of one world: up to four tower types, each the root of
 * its upgrade tree. The index of a root is the tower type index used by the
 * towers bar, the towers manager, the shop and the profile keys.
 */
class cTowersHierarchy {
public:
    /** Builds the table from a world element; null or one without "towers" gives an empty table. */
    explicit cTowersHierarchy(const Engine::iXML* world, cLoadWarnings* warnings = nullptr);
    virtual ~cTowersHierarchy();

    /** The root of tower `index`; null past the end. */
    cNode* getTower(unsigned index) const;
    /** The root's first price times the hero-tower coefficient, rounded up; 0 past the end. */
    int getHeroTowerPrice(unsigned index) const;
    /** Sets every node's unlocked sub-levels from the profile values of world `worldNumber`. */
    void loadMaxSubLevels(int worldNumber);

    std::vector<std::unique_ptr<cNode>> m_towers;
    float m_heroTowerPriceCoefficient = 1.0f;

    cTowersHierarchy(const cTowersHierarchy&) = delete;
    cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;
};

/** The data file of every world's towers table. */
inline constexpr const char* kTowersHierarchyFile = "game/towers_hierarchy.xml";

/**
 * Every world's towers table by world number. Rebuilt by
 * loadTowersHierarchies, which frees every node: pointers into the tables
 * do not survive a rebuild. The application's shutdown empties it.
 */
extern std::map<int, std::unique_ptr<cTowersHierarchy>> g_towersHierarchies;

/**
 * Rebuilds g_towersHierarchies from "game/towers_hierarchy.xml" with the
 * current profile's unlocked sub-levels. A missing or broken file leaves the
 * map empty; of two worlds with one number the first stays.
 */
void loadTowersHierarchies(cLoadWarnings* warnings = nullptr);

/** The table of that world number; null when there is none. */
cTowersHierarchy* getTowersHierarchy(const int& worldNumber);
/** The table of the current world; null without one. */
cTowersHierarchy* getCurrentTowersHierarchy();
