#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the lessons' document ("help/tutorial.xml") as the pointer lessons
 * read it: both lessons' nodes, a speed above 0 where one is given (the
 * first-tower lesson needs one), no negative timeout, a path slot from 1 (0: the default target), a
 * pointer animation that can press and let go (modes 1 and 3, at least two
 * frames, its texture present), and the hints the lessons show (1, 2, 4 to 7, 9, 10)
 * in "common/tooltip.xml" with their texts in the strings. Returns one
 * "file: element: fault" line per problem; a data set without the document
 * is not checked.
 */
std::vector<std::string> checkTutorialData(Engine::iFileManager& files);

} // namespace DataCheck
