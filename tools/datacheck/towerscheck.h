#pragma once

#include <string>
#include <vector>

namespace DataCheck {

/**
 * Builds every world's towers table from "game/towers_hierarchy.xml" with
 * the game's own reader and returns one reason per problem, each naming the
 * element: the reader's warnings, per-level lists shorter than their array
 * (3 values, 8 for enemy-kind lists), a "sub_levels" outside 1 to 3, an empty
 * or repeated "tower_name" in a world and a repeated world number.
 * Needs the file and resource managers; the tables are emptied afterwards.
 */
std::vector<std::string> checkTowersHierarchy();

/**
 * Builds the perks table from "common/perks.xml" with the game's own reader
 * and returns one reason per problem, each naming the element: the reader's
 * warnings (a repeated perk), a repeated world number and every perk icon
 * whose texture does not load.
 */
std::vector<std::string> checkPerks();

} // namespace DataCheck
