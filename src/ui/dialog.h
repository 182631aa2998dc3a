#pragma once

#include <cstdint>
#include <string>

/**
 * @file
 * Where the player is, for the statistics reports: a kind of place that the
 * screens set, turned into a location text together with the game state's
 * current world, mission and wave.
 */

/** The kind last set: 1 shop, 2 wave of a mission, 3 shop after a mission; 0 at start. */
extern std::int32_t g_whereIsKind;

/** Sets the kind of place; the detail is not used. */
void setWhereIs(std::int32_t kind, std::int32_t detail);
/** "Shop_<finished missions>", "wave_<world>_<mission>_<wave>", "shop_after_<world>_<mission>" or "Unknown". */
std::string getWhereIs();
