// The player list read so that a damaged list never costs a player's
// progress: backup first, then the players' own files.
#include "profile/profilelist.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "filemanager.h"
#include "profile.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace Engine {

namespace {

const char* const kListFile = "profiles.xml";
const char* const kDamagedSuffix = ".damaged";
/** Beyond this many kept copies of one file something else is wrong. */
constexpr int kMaxDamagedCopies = 1000;

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

/** The list of one file, when it reads whole and makes sense; removals
    only of the ids some file on disk is named after. */
bool readListFile(iFileManager& files, const std::string& path, const std::set<uint32_t>& onDisk, sProfileList& list)
{
    if (!files.isIndexed(path))
        return false;
    std::string bytes;
    const bool read = readProfileFileBytes(files, path, bytes);
    forgetProfileFile(path);
    if (!read) {
        trace("(EE) The player list '%s' could not be read.", path.c_str());
        return false;
    }
    // An empty text is an empty document to the XML reader, but the list is
    // never written empty: the file was cut off.
    const cXML doc(bytes.data(), bytes.size());
    if (bytes.empty() || !doc.lastError().empty()) {
        trace("(EE) The player list '%s' is damaged: %s", path.c_str(), bytes.empty() ? "it is empty" : doc.lastError().c_str());
        return false;
    }
    if (!isSoundProfileList(doc)) {
        trace("(EE) The player list '%s' is damaged: an entry lacks its name or id, or repeats one.", path.c_str());
        return false;
    }
    sProfileList whole = list;
    whole.headers.clear();
    whole.removing.clear();
    readProfileList(doc, whole, &onDisk);
    list = std::move(whole);
    return true;
}

/** A temporary of an interrupted write stands for the file it was to become. */
std::string effectiveName(const std::string& fileName)
{
    std::string target = temporaryTarget(fileName);
    return target.empty() ? fileName : target;
}

/** The owner named by a property file that reads whole; "" otherwise. */
std::string ownerOfFile(iFileManager& files, const std::string& path)
{
    std::string bytes;
    if (!files.isIndexed(path) || !readProfileFileBytes(files, path, bytes))
        return std::string();
    forgetProfileFile(path);
    const cXML doc(bytes.data(), bytes.size());
    return doc.lastError().empty() ? readProfileOwner(doc) : std::string();
}

/** The players of an older or newer copy of the list that the list lacks,
    unless the list removes them; a player the list names keeps its entry. */
void keepPlayersOfOtherCopy(sProfileList& list, const sProfileList& other)
{
    std::set<uint32_t> listed;
    for (const auto& entry : list.headers)
        listed.insert(entry.second);
    size_t kept = 0;
    for (const auto& [name, id] : other.headers) {
        if (listed.count(id) != 0 || list.removing.count(id) != 0 || !list.headers.emplace(name, id).second)
            continue;
        listed.insert(id);
        ++kept;
    }
    for (const uint32_t id : other.removing) {
        if (listed.count(id) == 0)
            list.removing.insert(id);
    }
    list.nextId = std::max(list.nextId, other.nextId);
    if (kept != 0)
        trace("(WW) %zu players that only the player list's backup names are kept.", kept);
}

/** Adds the players whose files lie in the folder (`onDisk`, their ids) but
    whom the list lacks. Files that name nobody, or a player listed under
    another id, stay as they are: they are never taken for another player's. */
void addPlayersOnDisk(iFileManager& files, const std::string& diskFolder, const std::set<uint32_t>& onDisk,
                      sProfileList& list)
{
    std::set<uint32_t> listed;
    for (const auto& entry : list.headers)
        listed.insert(entry.second);
    size_t found = 0;
    for (const uint32_t id : onDisk) {
        if (listed.count(id) != 0 || list.removing.count(id) != 0)
            continue;
        const std::string path = diskFolder + cProfile::formatProfileId(id) + ".xml";
        std::string owner = ownerOfFile(files, path);
        if (owner.empty())
            owner = ownerOfFile(files, path + ".backup");
        if (owner.empty() || !list.headers.emplace(owner, id).second)
            continue;
        list.nextId = std::max(list.nextId, id + 1);
        ++found;
    }
    if (found != 0)
        trace("(WW) %zu players missing from the player list were found by their own files.", found);
}

/** The listed player whose files changed last (of equal times, the later
    id); the first listed when no time can be read. */
std::string lastWrittenPlayer(iFileManager& files, const std::string& diskFolder, const sProfileList& list)
{
    std::map<uint32_t, std::string> players;
    for (const auto& [name, id] : list.headers)
        players.emplace(id, name);
    std::vector<std::string> names;
    files.listUserFolder(diskFolder, names);
    std::pair<int64_t, uint32_t> latest{0, 0};
    for (const std::string& name : names) {
        const uint32_t id = profileIdOfFile(name);
        if (players.count(id) != 0 && !isKeptAside(name))
            latest = std::max(latest, std::make_pair(files.userFileTime(diskFolder + name), id));
    }
    const auto found = players.find(latest.second);
    return found != players.end() ? found->second : list.headers.begin()->first;
}

} // namespace

uint32_t profileIdOfFile(const std::string& fileName)
{
    const std::string name = effectiveName(fileName);
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    uint32_t id = 0;
    const auto result = std::from_chars(name.data(), name.data() + digits, id);
    if (digits < 8 || result.ec != std::errc() || result.ptr != name.data() + digits)
        return 0;
    return cProfile::formatProfileId(id) == name.substr(0, digits) ? id : 0;
}

std::set<uint32_t> profileIdsOnDisk(iFileManager& files, const std::string& diskFolder)
{
    std::vector<std::string> names;
    files.listUserFolder(diskFolder, names);
    files.listUserTemporaries(diskFolder, names);
    std::set<uint32_t> ids;
    for (const std::string& name : names) {
        if (const uint32_t id = profileIdOfFile(name))
            ids.insert(id);
    }
    return ids;
}

bool isKeptAside(const std::string& fileName)
{
    return effectiveName(fileName).find(kDamagedSuffix) != std::string::npos;
}

std::set<uint32_t> removeProfileFiles(iFileManager& files, const std::string& diskFolder,
                                     const std::function<bool(uint32_t id, const std::string& fileName)>& doomed)
{
    // Temporaries of interrupted writes are the player's files too (scrambled
    // copies of its values and save); the folder listing leaves them out.
    std::vector<std::string> names;
    files.listUserFolder(diskFolder, names);
    files.listUserTemporaries(diskFolder, names);
    std::set<uint32_t> left;
    for (const std::string& name : names) {
        const uint32_t id = profileIdOfFile(name);
        if (id == 0 || !doomed(id, name))
            continue;
        const std::string path = diskFolder + name;
        forgetProfileFile(path);
        if (!files.deleteUserFile(path)) {
            trace("(EE) The file '%s' could not be removed.", path.c_str());
            left.insert(id);
        }
    }
    return left;
}

void setAsideProfileFiles(iFileManager& files, const std::string& diskFolder, uint32_t id)
{
    std::vector<std::string> names;
    files.listUserFolder(diskFolder, names);
    for (const std::string& name : names) {
        if (profileIdOfFile(name) == id && !isKeptAside(name))
            setAsideDamagedFile(files, diskFolder + name);
    }
}

void adoptPlayersOnDisk(iFileManager& files, const std::string& folder, sProfileList& list)
{
    const std::string diskFolder = lowerAscii(folder);
    addPlayersOnDisk(files, diskFolder, profileIdsOnDisk(files, diskFolder), list);
}

eProfileListSource readProfileListOf(iFileManager& files, const std::string& folder, sProfileList& list, bool adopt)
{
    const std::string path = folder + kListFile;
    const std::string diskFolder = lowerAscii(folder);
    // A removal keeps a deleted player's files from being taken for a
    // player until they are gone: one with no file left is over, however
    // many a damaged or hand-made list holds.
    const std::set<uint32_t> onDisk = profileIdsOnDisk(files, diskFolder);
    eProfileListSource source = eProfileListSource::Rebuilt;
    if (readListFile(files, path, onDisk, list)) {
        source = eProfileListSource::File;
        // A write the disk took for one copy and refused for the other.
        sProfileList other;
        if (readListFile(files, path + ".backup", onDisk, other))
            keepPlayersOfOtherCopy(list, other);
    } else if (readListFile(files, path + ".backup", onDisk, list)) {
        source = eProfileListSource::Backup;
        trace("(WW) The player list was read from its backup.");
    }
    if (adopt)
        addPlayersOnDisk(files, diskFolder, onDisk, list);
    if (list.headers.count(list.currentUser) == 0)
        list.currentUser.clear();
    // No list says who played last (both copies damaged, or a first player
    // whose creation the program did not live to list): the player whose
    // files were written last is the one, so that the players on disk are
    // never hidden behind a first start.
    if (list.currentUser.empty() && !list.headers.empty()) {
        list.currentUser = lastWrittenPlayer(files, diskFolder, list);
        trace("(WW) No player list names who played last: '%s', whose files were written last, is the current player.",
              list.currentUser.c_str());
    }
    return source;
}

std::string setAsideDamagedFile(iFileManager& files, const std::string& path)
{
    if (!files.isUserFile(lowerAscii(path)))
        return std::string();
    for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) {
        std::string aside = path + kDamagedSuffix;
        if (copy > 1)
            aside.append("-").append(std::to_string(copy));
        if (files.isIndexed(aside))
            continue;
        // The name was free when the folder was scanned; a failure is not about the name.
        if (!files.renameUserFile(path, aside))
            break;
        forgetProfileFile(path);
        trace("(WW) The unreadable file '%s' was kept as '%s'.", path.c_str(), aside.c_str());
        return aside;
    }
    trace("(EE) The unreadable file '%s' could not be kept aside.", path.c_str());
    return std::string();
}

} // namespace Engine
