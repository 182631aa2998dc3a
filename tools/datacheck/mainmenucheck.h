#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the main menu's data as the menu reads it: "mainmenu/mainmenu.xml"
 * holds the six buttons it always makes, each clickable, its
 * "defaultprofilename" names a text of "sys/strings.xml", and every file the
 * layout names exists; the resume confirmation has both its buttons and the
 * gift dialog its text and a button to close it; the message server's
 * address in "sys/constants.xml" is empty or https. A data set without the
 * main menu's layout is not checked. One "file: element: fault" line per
 * problem; the file manager must exist.
 */
std::vector<std::string> checkMainMenuData(Engine::iFileManager& files);

} // namespace DataCheck
