#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the application shell's data as its readers use it: the precache
 * map "common/precached_pathes.xml" has the five screen sections, every
 * "path" they list is an indexed XML document, and every "texture" and
 * "filename" those documents name exists; the exit confirmation has both its
 * buttons and the sorry dialog its left one, each with an image; every file
 * the two layouts name exists. A data set without any of these files is not
 * checked. Returns one "file: element: fault" line per problem; the file and
 * resource managers must exist.
 */
std::vector<std::string> checkShellData(Engine::iFileManager& files);

} // namespace DataCheck
