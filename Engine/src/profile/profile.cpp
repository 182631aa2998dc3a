// The profile list, the open profile's files and its life cycle.
#include "profile.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <optional>
#include <set>

#include "achievements.h"
#include "constants.h"
#include "filemanager.h"
#include "profile/profileio.h"
#include "profile/profilelist.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace Engine {

cProfile::tNewProfileHandler cProfile::s_newProfileHandler = nullptr;
std::string cProfile::s_damagedPlayer;

namespace {

const char* const kProfilesFile = "profiles.xml";

iFileManager* fileManager() { return iFileManager::instance(); }

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void forget(const std::string& path) { forgetProfileFile(path); }

// Keeps a good property file as its backup before it is replaced; a broken
// one is not copied over a backup that may still be good. False when the
// backup could not be written.
bool keepBackup(iFileManager& files, const std::string& path)
{
    if (!files.isIndexed(path))
        return true;
    std::string bytes;
    if (!readProfileFileBytes(files, path, bytes) || bytes.empty())
        return true;
    if (!cXML(bytes.data(), bytes.size()).lastError().empty())
        return true;
    const std::string backup = path + ".backup";
    forget(backup);
    return writeProfileFile(files, backup, bytes);
}

// The list while a hold lives: what the last save would have written. And
// the players deleted but still named by the list on disk: their files wait
// for a list without them, which a hold or a refused write puts off.
struct sHeldList {
    int holds = 0;
    std::optional<sProfileList> list;
    std::set<uint32_t> removals;
};

sHeldList& held()
{
    static sHeldList state;
    return state;
}

// The files of a deleted player go only once the list on disk no longer
// names it. A list that names it again (read back from a disk that refused
// the deletion) makes it a player again, whose files stay.
void removeDeletedPlayers(iFileManager& files, const sProfileList& written)
{
    const std::string folder = lowerAscii(cProfile::getProfilesFolder());
    std::set<uint32_t>& removals = held().removals;
    for (auto it = removals.begin(); it != removals.end();) {
        const uint32_t id = *it;
        const bool named = std::any_of(written.headers.begin(), written.headers.end(),
                                       [id](const auto& entry) { return entry.second == id; });
        const auto ofDeleted = [id](uint32_t owner, const std::string&) { return owner == id; };
        // A file the disk would not let go is tried again at the next list write.
        if (named || removeProfileFiles(files, folder, ofDeleted))
            it = removals.erase(it);
        else
            ++it;
    }
}

// Both copies hold the new list, the backup written first: whenever one of
// them is cut off or damaged the other one is whole and current. A backup
// that could not be written leaves the list as it was.
bool writeProfileList(iFileManager& files, const sProfileList& list)
{
    const std::string path = cProfile::getProfilesFolder() + kProfilesFile;
    const std::string backup = path + ".backup";
    forget(path);
    forget(backup);
    if (list.headers.empty()) {
        // The backup goes too, or the deleted players would come back from it.
        files.deleteUserFile(backup);
        files.deleteUserFile(path);
        return true;
    }
    const std::string text = composeProfileList(list);
    return writeProfileFile(files, backup, text) && writeProfileFile(files, path, text);
}

bool writeListAndRemoveDeleted(iFileManager& files, const sProfileList& list)
{
    if (!writeProfileList(files, list))
        return false;
    removeDeletedPlayers(files, list);
    return true;
}

} // namespace

cProfile::cListHold::cListHold()
{
    ++held().holds;
}

cProfile::cListHold::~cListHold()
{
    endListHold();
}

void cProfile::endListHold()
{
    sHeldList& state = held();
    if (--state.holds > 0)
        return;
    const std::optional<sProfileList> list = std::move(state.list);
    state.list.reset();
    iFileManager* files = fileManager();
    // A deletion always saves the list: without one held, nobody was deleted.
    if (!list || files == nullptr)
        return;
    // The list on disk still names the players deleted meanwhile, so their
    // files stay; the open profile writes the list again at its next save.
    if (!writeListAndRemoveDeleted(*files, *list) && s_instance != nullptr)
        s_instance->m_listChanged = true;
}

cProfile::cProfile(const char* name)
{
    open(name != nullptr ? name : "");
}

cProfile::cProfile(const std::wstring& name)
{
    open(toString(name));
}

void cProfile::open(const std::string& name)
{
    m_userName = name;
    if (s_newProfileHandler != nullptr)
        s_newProfileHandler();
    loadProfileWithBackup();
    if (cAchievementsSystem* achievements = getAchievementsSystem())
        achievements->syncWithProfile();
}

cProfile::~cProfile()
{
    // An unnamed object never loaded the list, so it has nothing to save:
    // writing its empty list would delete every other player's entry.
    if (!m_deleted && !m_saveSuppressed && !m_userName.empty()) {
        m_nowPlaying = false;
        m_listChanged = true;
        saveProfiles();
        saveProfileProps();
        if (m_headers.count(m_userName) != 0)
            forget(propertyFilePath());
    } else if (m_deleted && m_listChanged) {
        // The stores hold the deleted player's values, which go unwritten; the
        // list without that player, which the disk refused, is written now.
        saveProfiles();
    }
    clearValues();
}

std::string cProfile::getProfilesFolder()
{
    std::string folder;
    if (iConstants* constants = iConstants::instance())
        constants->getString("game", "profiles", folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool cProfile::profilesFileExists()
{
    iFileManager* files = fileManager();
    return files != nullptr && files->isIndexed(getProfilesFolder() + kProfilesFile);
}

std::string cProfile::formatProfileId(uint32_t id)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, id);
    std::string text(buffer, result.ptr);
    if (text.size() < 8)
        text.insert(0, 8 - text.size(), '0');
    return text;
}

std::string cProfile::readCurrentUser(bool* found)
{
    if (found != nullptr)
        *found = false;
    iFileManager* files = fileManager();
    if (files == nullptr)
        return std::string();
    const std::string folder = getProfilesFolder();
    sProfileList list;
    // While a hold lives the list on disk is the one from before it, or none
    // on a first start, beside the files of the players it does not name yet.
    if (held().list)
        list = *held().list;
    else
        readProfileListOf(*files, folder, list);
    if (found != nullptr) {
        const auto it = list.headers.find(list.currentUser);
        *found = it != list.headers.end() && files->isIndexed(lowerAscii(folder + formatProfileId(it->second) + ".xml"));
    }
    return list.currentUser;
}

std::string cProfile::getCurrentProfileId() const
{
    const auto it = m_headers.find(m_userName);
    if (it == m_headers.end())
        throw "ProfileID error.";
    return formatProfileId(it->second);
}

void cProfile::getProfileNames(std::vector<std::string>& out) const
{
    for (const auto& entry : m_headers)
        out.push_back(entry.first);
}

std::string cProfile::propertyFilePath() const
{
    return lowerAscii(getProfilesFolder() + getCurrentProfileId() + ".xml");
}

std::unique_ptr<cXML> cProfile::loadCheckedXml(const std::string& path)
{
    iFileManager* files = fileManager();
    if (files == nullptr || !files->isIndexed(path))
        return nullptr;
    std::string bytes;
    const bool read = readProfileFileBytes(*files, path, bytes);
    forget(path);
    if (!read || bytes.empty()) {
        trace("(EE) Profile file '%s' could not be read.", path.c_str());
        return nullptr;
    }
    auto doc = std::make_unique<cXML>(bytes.data(), bytes.size());
    if (!doc->lastError().empty()) {
        trace("(EE) %s, filename: %s", doc->lastError().c_str(), path.c_str());
        return nullptr;
    }
    return doc;
}

// A list that does not read whole is never used as if it did, and is kept
// aside before the list is written again. So are the files that the players'
// own files could not put in the list in its place: the list written next
// does not name them, and they must not pass for a half-made player's then.
// True when the list on disk read whole and is the one that counts.
bool cProfile::readProfiles(iFileManager& files)
{
    const std::string folder = getProfilesFolder();
    sProfileList list;
    list.nextId = m_nextId;
    list.currentUser = m_currentUser;
    list.nowPlaying = m_nowPlaying;
    // While a hold lives the list on disk is the one from before it.
    const std::optional<sProfileList>& heldList = held().list;
    const bool fromDisk = !heldList;
    if (heldList)
        list = *heldList;
    std::set<uint32_t> unnamed;
    const eProfileListSource source = heldList ? eProfileListSource::File : readProfileListOf(files, folder, list, &unnamed);
    if (source != eProfileListSource::File)
        setAsideDamagedFile(files, folder + kProfilesFile);
    if (source == eProfileListSource::Rebuilt)
        setAsideDamagedFile(files, folder + kProfilesFile + ".backup");
    for (const uint32_t id : unnamed)
        setAsideProfileFiles(files, lowerAscii(folder), id);
    m_nextId = list.nextId;
    m_currentUser = list.currentUser;
    m_nowPlaying = list.nowPlaying;
    for (const auto& entry : list.headers)
        m_headers.insert(entry);
    m_listChanged = source != eProfileListSource::File;
    return fromDisk && source == eProfileListSource::File && held().holds == 0;
}

// A list that read whole names every player: the files of any other id are
// what a creation killed before the list named its player left behind.
// Files kept aside as unreadable stay for the person to rescue.
void cProfile::removeUnlistedFiles(iFileManager& files) const
{
    std::set<uint32_t> listed;
    for (const auto& entry : m_headers)
        listed.insert(entry.second);
    size_t removed = 0;
    removeProfileFiles(files, lowerAscii(getProfilesFolder()), [&](uint32_t id, const std::string& name) {
        const bool doomed = listed.count(id) == 0 && !isKeptAside(name);
        removed += doomed ? 1 : 0;
        return doomed;
    });
    if (removed != 0)
        trace("(II) Removed %zu files of players that the player list does not name.", removed);
}

void cProfile::loadProfileWithBackup()
{
    iFileManager* files = fileManager();
    if (m_userName.empty() || files == nullptr)
        return;
    const bool wholeList = readProfiles(*files);
    if (m_currentUser != m_userName) {
        m_currentUser = m_userName;
        m_listChanged = true;
    }
    if (m_headers.count(m_userName) == 0)
        addCurrentProfile();

    // A new player has no files yet: nothing is missing, nothing is reported.
    const std::string path = propertyFilePath();
    const std::string backup = path + ".backup";
    const bool hasFile = files->isIndexed(path);
    const bool hasBackup = files->isIndexed(backup);
    std::unique_ptr<cXML> doc = hasFile ? loadCheckedXml(path) : nullptr;
    if (!doc && hasFile) {
        trace("(WW) Profile file has been corrupted, try to load backup");
        setAsideDamagedFile(*files, path);
    }
    if (!doc && hasBackup)
        doc = loadCheckedXml(backup);
    if (doc)
        readProfileValues(*doc);
    else if (hasFile || hasBackup)
        setAsideUnreadableProfile(*files);

    m_nowPlaying = true;
    m_listChanged = true;
    saveProfiles();
    if (wholeList)
        removeUnlistedFiles(*files);
}

// Neither the property file nor its backup reads: the player's progress is
// lost to the program, but not to the player. Every file of the profile is
// kept aside (the mid-mission save and the event store too, which belong to
// that progress), and the profile goes on as a new player's until the game
// has told the player.
void cProfile::setAsideUnreadableProfile(iFileManager& files)
{
    setAsideProfileFiles(files, lowerAscii(getProfilesFolder()), m_headers.at(m_userName));
    trace("(EE) The progress of the player '%s' could not be read; the player starts anew.", m_userName.c_str());
    s_damagedPlayer = m_userName;
}

// The id a new profile gets. A list whose next id is missing or already taken
// (a damaged or hand-edited file) must not hand out an id that another
// player is listed with or whose files lie on disk.
uint32_t cProfile::nextFreeId() const
{
    std::set<uint32_t> taken;
    if (iFileManager* files = fileManager())
        taken = profileIdsOnDisk(*files, lowerAscii(getProfilesFolder()));
    for (const auto& entry : m_headers)
        taken.insert(entry.second);
    uint32_t id = std::max<uint32_t>(m_nextId, 1);
    while (taken.count(id) != 0)
        ++id;
    return id;
}

void cProfile::addCurrentProfile()
{
    const uint32_t id = nextFreeId();
    m_nextId = id + 1;
    m_headers[m_userName] = id;
    clearValues();
    if (s_newProfileHandler != nullptr)
        s_newProfileHandler();
    m_listChanged = true;
}

bool cProfile::save()
{
    // As on destruction: an unnamed object never loaded the list, and writing
    // its empty one would delete every player's entry.
    if (m_userName.empty())
        return true;
    m_listChanged = true;
    const bool list = saveProfiles();
    const bool values = saveProfileProps();
    return list && values;
}

// The list stays changed until both copies hold it, so that a write the disk
// refused is made again at the next save.
bool cProfile::saveProfiles()
{
    if (!m_listChanged)
        return true;
    sProfileList list;
    list.nextId = m_nextId;
    list.currentUser = m_userName;
    list.nowPlaying = m_nowPlaying;
    list.headers = m_headers;
    if (held().holds > 0) {
        held().list = std::move(list);
        m_listChanged = false;
        return true;
    }
    iFileManager* files = fileManager();
    if (files == nullptr)
        return false;
    const bool written = writeListAndRemoveDeleted(*files, list);
    m_listChanged = !written;
    return written;
}

// The values replace their file only once the file they replace is kept as
// the backup; either write refused leaves the old files as they were.
bool cProfile::saveProfileProps()
{
    iFileManager* files = fileManager();
    if (m_userName.empty())
        return true;
    if (files == nullptr)
        return false;
    assert(!m_headers.empty());
    if (m_headers.count(m_userName) == 0)
        return true;
    const std::string text = composeProfileProperties(m_userName);
    const std::string path = propertyFilePath();
    return keepBackup(*files, path) && writeProfileFile(*files, path, text);
}

void cProfile::deleteProfile(const char* name)
{
    if (name == nullptr)
        return;
    const auto it = m_headers.find(name);
    if (it == m_headers.end())
        return;
    // Its files go with the list that no longer names it: at once, when the
    // last hold ends, or at the first list write the disk takes.
    held().removals.insert(it->second);
    m_headers.erase(it);
    m_currentUser = m_headers.empty() ? std::string() : m_headers.begin()->first;
    m_userName = m_currentUser;
    m_listChanged = true;
    saveProfiles();
    m_deleted = true;
}

} // namespace Engine
