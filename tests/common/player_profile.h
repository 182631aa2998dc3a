#pragma once
// A player prepared the way the game prepares one: created as the profile
// creation dialog creates a player (a fresh profile of that name with the game
// state's defaults), given its progress through the game state and the
// engine's profile under the game's own keys, and saved by the game state. So
// a test starts from what a player who bought, won and kept these things
// would have on disk, whatever form the files take. End-to-end flows reach it
// through the e2e_player program; headless tests call writePlayer.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/herotowerproperties.h"

namespace playertest {

/** Every sub-level of a level bought: the level is complete and its branches open. */
inline constexpr std::int32_t kAllSubLevels = -2;

/**
 * Stars spent in the shop on one level of a tower's upgrade tree: the tower
 * type of the world's towers table and the branch digits from the tower down
 * to the level ("" the tower itself, "1" its second branch, "10" that
 * branch's first). Every level on the way is bought whole, and every level
 * bought whole opens its branches, as the shop leaves them.
 */
struct sUpgrade {
    std::int32_t world = 0;
    std::int32_t tower = 0;
    std::string path;
    /** Sub-levels bought, or kAllSubLevels. */
    std::int32_t subLevels = 1;
};

/** A mission's result: its state (0 locked, 1 open, 2 to 4 the medals, 5 played) and the stars it gave. */
struct sMission {
    std::int32_t world = 0;
    std::int32_t mission = 0;
    std::int32_t state = 1;
    std::int32_t stars = 0;
};

struct sPlayer {
    std::string name = "Player";
    std::int32_t stars = 0;
    std::int32_t coins = 0;
    /** 0 easy, 1 hard. */
    std::int32_t complexity = 0;
    /** The world (its index) and mission that play and the shop's continue go to. */
    std::int32_t lastWorld = 0;
    std::int32_t lastMission = 0;
    /** The first play (its comics and mission 0) is behind the player: play opens the selection. */
    bool played = true;
    /** Every lesson of the tutorial is completed, so none stops a flow. */
    bool lessonsDone = true;
    std::int32_t unlockedWorlds = 1;
    std::vector<sMission> missions;
    std::vector<sUpgrade> upgrades;
    /** The hero deck by slot id (from 1). */
    std::map<std::int32_t, cHeroTowerProperties> deck;
    std::vector<cHeroTowerProperties> collection;
    /** The extra deck slots, entry by entry: true for one bought. Empty: the game creates the list. */
    std::vector<bool> extraSlots;
    /** Owned supplies by their profile key ("autorepairs", "ressurections", ...). */
    std::map<std::string, std::int32_t> supplies;
};

/**
 * A hero tower of a world's towers table: its type, the branch digits taken
 * ("" at the tower itself), its sub-level there and its experience.
 */
cHeroTowerProperties hero(std::int32_t type, const std::string& path, std::int32_t subLevel, float experience,
                          std::uint32_t world = 0);

/**
 * Writes the player and makes it the current one. Needs the file manager
 * over the game's data and per-user folders, the resource manager and the
 * constants; creates and deletes its own game state and profile object, so
 * none may be open. Throws std::runtime_error on what the game would refuse
 * (an upgrade path the towers table lacks, a supply key that is none).
 */
void writePlayer(const sPlayer& player);

/** The profile value of that name as text: an Int in decimal, a String as it stands, a Float as "%g"; empty when absent. */
std::string readProfileValue(const std::string& name);

} // namespace playertest
