#pragma once

#include <string>

/**
 * Closes the current profile object (which saves it) and opens the profile
 * of that name in its place. The profile store throws when it cannot open
 * one; then no profile object is left and the answer is false.
 */
bool replaceCurrentProfile(const std::string& name);

/** The main menu's profiles button follows the current profile, when the menu exists. */
void refreshMainMenuProfileName();
