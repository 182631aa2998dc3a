#pragma once

#include <cstdint>
#include <functional>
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
 * list that does not read whole is never used: its backup stands in. The
 * players of a whole list's backup that the list itself lacks are kept too
 * (those it removes excepted). With `adopt`, the players whose property files
 * lie in the folder but whom no list names are added under the names their
 * files carry, unless the list removes them or another player has the name:
 * a list is only as current as the last copy that wrote it. The current user
 * is kept only when listed; when none is, the player whose files were
 * written last is current. Reads only.
 */
eProfileListSource readProfileListOf(iFileManager& files, const std::string& folder, sProfileList& list,
                                     bool adopt = true);

/** Adds to a list the players whose files lie in the folder but whom it
    lacks, as reading a list does (see readProfileListOf). */
void adoptPlayersOnDisk(iFileManager& files, const std::string& folder, sProfileList& list);

/** The id a file of the profiles folder is named after, a temporary of an
    interrupted write by its target: "00000007.xml", "00000007.save" and
    ".00000007.xml.Ab12Cd" give 7; 0 for a name that is no id text. */
uint32_t profileIdOfFile(const std::string& fileName);

/** The ids that files of the folder (on disk, lower-cased) are named after,
    temporaries of interrupted writes included. */
std::set<uint32_t> profileIdsOnDisk(iFileManager& files, const std::string& diskFolder);

/** Whether a file was kept aside as unreadable (see setAsideDamagedFile), a temporary by its target. */
bool isKeptAside(const std::string& fileName);

/**
 * Removes the files of the folder (on disk, lower-cased), temporaries of
 * interrupted writes included, whose id `doomed` accepts (given the id and
 * the file name), listing the folder once. Returns the ids some of whose
 * files the disk would not let go (none when every one went).
 */
std::set<uint32_t> removeProfileFiles(iFileManager& files, const std::string& diskFolder,
                        const std::function<bool(uint32_t id, const std::string& fileName)>& doomed);

/** Keeps aside every file of one profile that is not kept aside already (see setAsideDamagedFile). */
void setAsideProfileFiles(iFileManager& files, const std::string& diskFolder, uint32_t id);

/**
 * Renames a per-user file that cannot be read to its name followed by
 * ".damaged" (then "-2", "-3"... when taken), so that it is kept but never
 * read again nor overwritten. Returns the new name, "" when it stays.
 */
std::string setAsideDamagedFile(iFileManager& files, const std::string& path);

} // namespace Engine
