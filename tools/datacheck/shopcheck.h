#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the extended shop's layout and the roulette's two files as their
 * readers use them. In the game's data set (the one with a "game" folder)
 * the shop's layout is required; the roulette is checked when present.
 * The shop needs "shop_back" with "close", "info_stars" and "tab_control",
 * whose columns each carry a "type" of the column table and a "tab_button";
 * "locked_states" holds at most three children under one element name. The
 * roulette needs "sectors_count" of at least 1 and arrows whose minimum speed
 * is not above their maximum and whose "slow_coof" is above 0; its chests are
 * named after the chest supplies and hold only known prizes whose pictures
 * "sprites" has. Every file a document names must exist. Returns one
 * "file: element: fault" line per problem.
 */
std::vector<std::string> checkShopData(Engine::iFileManager& files);

} // namespace DataCheck
