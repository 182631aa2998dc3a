#pragma once

#include <string>
#include <vector>

namespace DataCheck {

/**
 * Checks the widget atlas "gui/widgets.png" against the pieces the buttons,
 * check boxes, panels, strips, sliders and scroll buttons cut from it: each
 * piece must lie inside the image and show something (a pixel that is not
 * fully transparent), so that a regenerated or merged atlas cannot lose one
 * unnoticed. A data set without the atlas is not checked. Returns one
 * "path: reason" line per problem; the file manager must exist.
 */
std::vector<std::string> checkWidgetAtlas();

/**
 * Builds the hero slots' frame from "icon_game_frame" of
 * "game/slots/tower_hero_slot_base.xml" as the slots do: it must be there,
 * name a texture that exists and have a frame of some width. A data set
 * without game files is not checked. Returns one "path: reason" line per
 * problem; the file and resource managers must exist.
 */
std::vector<std::string> checkHeroSlotFrame();

} // namespace DataCheck
