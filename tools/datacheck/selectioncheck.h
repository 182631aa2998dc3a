#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the selection screen's data as the screen reads it:
 * "missionselector/selectionmanager.xml" has its back and shop buttons, both
 * selector nodes, a world row of at least one icon a page, state icons of
 * six frames (the default ones and every mission's own), stars texts with
 * exactly two numbers and a score text with exactly one (after the string
 * table), and names only files that exist; each world of "game/worlds.xml"
 * has its icon, title and particles; the three effects the screen starts are
 * in "particles/particles.xml". A data set without the layout is not checked.
 * One "file: element: fault" line per problem; the file manager must exist.
 */
std::vector<std::string> checkSelectionData(Engine::iFileManager& files);

} // namespace DataCheck
