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
 * Whether two names are the same ignoring letter case, compared per
 * character in Unicode lower case whatever the user's locale.
 */
bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b);

/**
 * The name, as listed, of a player on disk (or of the open profile's list)
 * that equals `name` ignoring letter case; "" when there is none.
 */
std::string findPlayer(const std::string& name);

/** What came of a creation. */
enum class ePlayerCreation {
    Created,    ///< the new player is current and on disk
    Exists,     ///< a player of that name, in any letter case, is on disk: nothing changed
    NotOpened,  ///< the profile store could not open that name
    NotWritten, ///< the disk refused the list that was to name the player
};

/**
 * Makes a new player of that name the current profile: a fresh profile with
 * the game state's defaults and the complexity (0 easy, 1 hard), saved. A
 * player on disk is never opened in its place, let alone started anew: a
 * name that is taken, in any letter case, changes nothing. When the profile
 * store cannot open it, or the disk refuses the list that names it, the new
 * player is undone and the profile that was current, if any, is opened
 * again; the write failure is reported like any other.
 */
ePlayerCreation createPlayer(const std::string& name, std::int32_t complexity);

/** The main menu's profiles button follows the current profile, when the menu exists. */
void refreshMainMenuProfileName();
