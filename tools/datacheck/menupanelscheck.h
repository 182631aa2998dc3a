#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the main menu's dialogs and panels as they read their layouts:
 * the profile creation has its edit box (with room to type), both
 * difficulty boxes, OK, close and the name-exists message, and no
 * "btnleft"/"btnright" of its own; the profiles list has its "list" with an
 * "item", the new, delete and OK buttons and a delete confirmation whose
 * "confirm" text holds exactly one "%s"; the more-games panel has its back
 * button and a grid of at least one column and one row; the credits have an
 * "authors" union taller than 0 and a "close" child. Every file named exists
 * and every "string" of these layouts is a text of "sys/strings.xml". A
 * data set without the main menu's layout is not checked.
 */
std::vector<std::string> checkMenuPanelsData(Engine::iFileManager& files);

} // namespace DataCheck
