#pragma once

#include <string>
#include <vector>

namespace DataCheck {

/**
 * Loads every configured world and each of its missions through the game's
 * own loader (the game configuration, the world list, cWorld::selectWorld and
 * cWorld::loadLevel) and reports what the loader traced, with the file and
 * the mission ("game/levels/a.xml: mission 1: (WW) Obsolete attribute, ..."),
 * plus the data rules the loader accepts silently: a path or satellite of
 * fewer than four base points, and fire effects of "burn_box" in
 * "game/game.xml" that an effect list lacks, and effects the mission starts
 * and waits for ("box_hit", "box_exploding") that a list lacks or plays for
 * ever. Nothing is reported while the data set has no "game/worlds.xml".
 *
 * The engine's file and resource managers must exist.
 */
std::vector<std::string> checkWorlds();

} // namespace DataCheck
