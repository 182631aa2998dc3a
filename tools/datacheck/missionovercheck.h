#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the mission-over panel, the health bars and the info string as
 * their readers use them: every node of "game/mission_over.xml" with a
 * "waiting_time"; each curved flight's middle x apart from its start and
 * finish x (the parabola divides by those differences); every effect they
 * start listed in both effect lists and ending; both sprites of each bar of
 * "game/healthbar.xml" and its upgrade icon; the info string's dot, font and
 * a mask of height x width x symbols bytes. Returns one "file: element:
 * fault" line per problem; a data set without a "game" folder is skipped.
 */
std::vector<std::string> checkMissionOverData(Engine::iFileManager& files);

} // namespace DataCheck
