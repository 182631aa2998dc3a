#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "profile/profileio.h"

namespace Engine {

// The player list and the files of the profiles folder, private to the engine.

/** Where a player list came from. */
enum class eProfileListSource {
    File,     ///< "profiles.xml", read whole
    Backup,   ///< its backup: the list itself is missing or does not read whole
    Rebuilt,  ///< neither reads: the players named by their own files (possibly none)
};

/**
 * The player list of a profiles folder (spelled as the constant gives it). A
 * list that does not read whole is never used: its backup stands in, and
 * when the list did not come from its own file, the players whose property
 * files lie in the folder but are not listed are added under the names their
 * files carry; files that name nobody are left as they are. The current user
 * is kept only when listed: a rebuilt list knows of none. Reads only.
 */
eProfileListSource readProfileListOf(iFileManager& files, const std::string& folder, sProfileList& list);

/** The ids that files of the folder (on disk, lower-cased) are named after,
    temporaries of interrupted writes included: "00000007.xml", "00000007.save"
    and ".00000007.xml.Ab12Cd" give 7. */
std::set<uint32_t> profileIdsOnDisk(iFileManager& files, const std::string& diskFolder);

/** Whether a file name is one of the profile's own: the id text, alone or
    followed by something other than a digit. */
bool belongsToProfile(const std::string& fileName, const std::string& idText);

/**
 * Renames a per-user file that cannot be read to its name followed by
 * ".damaged" (then "-2", "-3"... when taken), so that it is kept but never
 * read again nor overwritten. Returns the new name, "" when it stays.
 */
std::string setAsideDamagedFile(iFileManager& files, const std::string& path);

} // namespace Engine
