#pragma once

#include <string>
#include <vector>

namespace DataCheck {

/**
 * Reads "game/towers_bar_v1.xml" as the towers bar reads it and returns one
 * reason per problem: a missing drag classifier or panel motion, a drag
 * sector that lets a pull 30 degrees off the horizontal slide the bar, a world of
 * the game configuration without an entry or with fewer than four tower
 * slots, and a slot image whose texture is not in the data.
 * Needs the file and resource managers.
 */
std::vector<std::string> checkTowersBar();

/**
 * Reads "game/towerinfo.xml" as the tower panel reads it: a "range" with a
 * "diameter" above 0 and the eleven button elements under "gui".
 */
std::vector<std::string> checkTowerInfo();

} // namespace DataCheck
