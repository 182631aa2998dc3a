#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the data of the options, the comics, the purchase dialog, the wave
 * trails and the bonus dialog as their readers use it. In the game's data set
 * (the one with a "game" folder) the options' two layouts and the comics are
 * required; the others are checked when present. The options need both
 * sliders and a clickable left button; the comics as many frames as
 * "frame_count" says, a "frame_duration" above 0, a game sound for each
 * "music_path" and a clickable skip button; the purchase dialog its
 * "description" and the five texts of "common/messages.xml"; the trails both
 * head sprites and a "sprite_step" of at least one path sample; the bonus dialog its
 * "btnbonusaction". Every file a layout names must exist. Returns one
 * "file: element: fault" line per problem; the file and resource managers
 * must exist.
 */
std::vector<std::string> checkScreensData(Engine::iFileManager& files);

} // namespace DataCheck
