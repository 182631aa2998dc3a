#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "color.h"
#include "vector2.h"

namespace Engine {

class iFileManager;
class iXML;

// Helpers of the profile files, private to the engine.

/** "%g" with six significant digits in the classic format, the exponent at least three digits. */
std::string formatProfileFloat(double value);
/** "0x" and the packed ARGB value in lower-case hexadecimal without leading zeros. */
std::string formatProfileColor(const cColor& color);
/** A hexadecimal colour; six characters or fewer give red, green and blue only (alpha 0). */
cColor parseProfileColor(const std::string& text);

/** Stores every value of a property file's root element (its children's t, n and v). */
void readProfileValues(const iXML& root);
/** The owner a property file names on its root ("" for files that name none). */
std::string readProfileOwner(const iXML& root);

/** What "profiles.xml" holds. */
struct sProfileList {
    uint32_t nextId = 1;
    std::string currentUser;
    bool nowPlaying = false;
    std::map<std::string, uint32_t> headers;
    /** Players deleted whose files may still lie in the folder: they are
        nobody's to take back, and their files go at the next list write. */
    std::set<uint32_t> removing;
};
/** Reads the root's attributes and one entry per child; a name listed twice keeps its first id.
    NowPlaying absent or empty leaves the flag as it was. With `removable`,
    only the removals of those ids are kept (the ids some file is named after). */
void readProfileList(const iXML& root, sProfileList& list, const std::set<uint32_t>* removable = nullptr);
/** Whether every entry of a list document has a name and an id above 0, no
    name or id twice: a list that breaks this was not written by the program. */
bool isSoundProfileList(const iXML& root);
/** The exact text of "profiles.xml" for a list. */
std::string composeProfileList(const sProfileList& list);

/** Largest file the profile code reads, far above any real profile. */
constexpr uint32_t kMaxProfileFileSize = 16u * 1024u * 1024u;
/** Reads an indexed file whole; false (never a throw) when it is missing,
    unreadable or too large. */
bool readProfileFileBytes(iFileManager& files, const std::string& name, std::string& out);
/** The resource manager forgets the document of a path, so that the next read is fresh. */
void forgetProfileFile(const std::string& path);

/** How the profile code writes a whole file; returns the bytes written. */
using tProfileWriter = uint32_t (*)(iFileManager& files, const std::string& name, const std::string& text);
/** Replaces the writer (null restores the normal one); tests use it to interrupt a save. */
void setProfileWriter(tProfileWriter writer);
/** True when the file now holds the text; else the old file is kept (traced, never thrown). */
bool writeProfileFile(iFileManager& files, const std::string& name, const std::string& text);

} // namespace Engine
