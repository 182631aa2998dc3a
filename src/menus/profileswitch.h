#pragma once

#include <cstdint>
#include <string>

/**
 * Closes the current profile object (which saves it) and opens the profile
 * of that name in its place. The profile store throws when it cannot open
 * one; then no profile object is left and the answer is false.
 */
bool replaceCurrentProfile(const std::string& name);

/**
 * Makes a new player of that name the current profile: a fresh profile with
 * the game state's defaults and the complexity (0 easy, 1 hard), saved. When
 * the profile store cannot open it, the profile that was current is opened
 * again and the answer is false.
 */
bool createPlayer(const std::string& name, std::int32_t complexity);

/** The main menu's profiles button follows the current profile, when the menu exists. */
void refreshMainMenuProfileName();
