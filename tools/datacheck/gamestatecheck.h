#pragma once

#include <string>
#include <vector>

namespace DataCheck {

/**
 * Reads the game state's data files ("game/complexity.xml",
 * "game/mission_score_ranges.xml", "game/game_configs.xml") through the game
 * state and the game configuration, as the start-up does, and returns one
 * "path: reason" line per file that would break the game. The file and
 * resource managers must exist.
 */
std::vector<std::string> checkGameStateData();

} // namespace DataCheck
