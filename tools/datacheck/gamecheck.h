#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * The game's data rules: what the world, level, unit and tower files must
 * hold so that the game neither stalls nor quietly drops a mission, a path or
 * a tower. Each problem reads "file: element: rule", the element as a path
 * below the file's root element ("mission[2]/background/pathes/path[1]"),
 * with an index among equally named siblings when there are several.
 *
 * The rules read the layouts directly; the game's own readers of these files
 * (game state, game configuration, towers tables, worlds and levels, combat)
 * take over the loading as they come, the layout rules staying for what the
 * readers accept silently.
 */
void checkGameRules(Engine::iFileManager& files, std::vector<std::string>& problems);

} // namespace DataCheck
