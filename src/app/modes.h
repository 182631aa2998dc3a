#pragma once

#include <cstdint>

/**
 * @file
 * The application modes and the mode switch. Each mode is owned by a screen
 * derived from cResourceLoader: 0 splash, 1 main menu, 2 world and mission
 * selection, 3 game, 4 extended shop, 5 options, 6 comics. A switch unloads
 * the old mode when asked, records the new one and starts its precache; the
 * following frames load its resources (load state 2) and only then run it.
 */

/** The ways into the shop (mode 4). */
constexpr std::int32_t kShopFromSelection = 1;
constexpr std::int32_t kShopFromMission = 2;
/** From a mission whose next mission is already loaded: the shop offers "continue". */
constexpr std::int32_t kShopBeforeNextMission = 3;

/**
 * Opens the shop over the current screen without unloading it, after writing
 * its opened-from mode, whether it offers "continue" and the profile values
 * of that entry (the locked columns, the column to show).
 */
void openShopEntry(std::int32_t entry);

/**
 * Switches to the mode (nothing when it is the current one); unload first
 * unloads the current mode, and a mission still loaded below it unless the
 * switch leads back into the mission.
 */
void setMode(std::int32_t mode, bool unload);
/** Releases the resources of the mode's screen; the splash and the comics are deleted too. */
void unloadMode(std::int32_t mode);
/** The load-state machine, run as the last step of every update. */
void updateLoading();
