#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * What the screens' layouts put on top of what, measured with the game's
 * fonts and pictures on the default 800 x 600 window:
 * - the main menu's buttons: a caption stays inside its face, clear of the
 *   face's rim and of its icon;
 * - the players' and the new player's dialogs: their buttons stay inside the
 *   panel's inner frame;
 * - the shop: the padlock of a locked column's veil covers none of the texts
 *   of the columns it veils.
 * One "file: element: fault" line per problem.
 */
std::vector<std::string> checkScreenLayouts(Engine::iFileManager& files);

} // namespace DataCheck
