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

// The list while a hold lives: what the last save would have written.
struct sHeldList {
    int holds = 0;
    std::optional<sProfileList> list;
};

sHeldList& held()
{
    static sHeldList state;
    return state;
}

bool removeIfThere(iFileManager& files, const std::string& path)
{
    return !files.isUserFile(lowerAscii(path)) || files.deleteUserFile(path) || !files.isUserFile(lowerAscii(path));
}

} // namespace

// The list goes first, then its backup. A player the list names exists;
// when the backup is refused the older copy it keeps names nobody the list
// removes, since files go only once both copies let them go. A list that
// names nobody and removes nobody is no file at all: the backup goes too, or
// the deleted players would come back from it.
cProfile::eListWrite cProfile::writeProfileList(iFileManager& files, const sProfileList& list)
{
    const std::string path = getProfilesFolder() + kProfilesFile;
    const std::string backup = path + ".backup";
    forget(path);
    forget(backup);
    if (list.headers.empty() && list.removing.empty()) {
        if (!removeIfThere(files, path))
            return eListWrite::Refused;
        return removeIfThere(files, backup) ? eListWrite::Written : eListWrite::ListOnly;
    }
    const std::string text = composeProfileList(list);
    if (!writeProfileFile(files, path, text))
        return eListWrite::Refused;
    return writeProfileFile(files, backup, text) ? eListWrite::Written : eListWrite::ListOnly;
}

// The files of a deleted player go only once neither copy of the list on
// disk names it. Returns the players some of whose files the disk would not
// let go: they stay in the list's removals, to be tried again at its next write.
std::set<uint32_t> cProfile::removeFilesOfRemoved(iFileManager& files, const sProfileList& written)
{
    std::set<uint32_t> named;
    for (const auto& entry : written.headers)
        named.insert(entry.second);
    // One look at the folder, however many players the list removes.
    return removeProfileFiles(files, lowerAscii(getProfilesFolder()), [&](uint32_t owner, const std::string&) {
        return written.removing.count(owner) != 0 && named.count(owner) == 0;
    });
}

// Writes a list and removes the files its removals name; a list left with
// nothing to remove and nobody to name is then no file at all.
cProfile::eListWrite cProfile::writeListAndRemoveDeleted(iFileManager& files, sProfileList& list)
{
    const eListWrite written = writeProfileList(files, list);
    if (written != eListWrite::Written || list.removing.empty())
        return written;
    list.removing = removeFilesOfRemoved(files, list);
    if (list.headers.empty() && list.removing.empty())
        return writeProfileList(files, list);
    return written;
}

cProfile::cListHold::cListHold()
{
    ++held().holds;
}

cProfile::cListHold::~cListHold()
{
    if (!m_ended)
        end();
}

bool cProfile::cListHold::end()
{
    if (m_ended)
        return m_written;
    m_ended = true;
    m_written = endListHold();
    return m_written;
}

bool cProfile::endListHold()
{
    sHeldList& state = held();
    if (--state.holds > 0)
        return true;
    std::optional<sProfileList> list = std::move(state.list);
    state.list.reset();
    iFileManager* files = fileManager();
    // Without a list held, nothing changed it.
    if (!list || files == nullptr)
        return true;
    const std::set<uint32_t> removing = list->removing;
    const eListWrite written = writeListAndRemoveDeleted(*files, *list);
    if (s_instance != nullptr) {
        // The open profile writes again what the disk refused at its next save.
        s_instance->m_listChanged = written != eListWrite::Written;
        std::erase_if(s_instance->m_removing,
                      [&](uint32_t id) { return removing.count(id) != 0 && list->removing.count(id) == 0; });
    }
    return written != eListWrite::Refused;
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

namespace {

// The list an opening would read now. While a hold lives the list on disk is
// the one from before it, or none on a first start, beside the files of the
// players it does not name yet: the held list is the one, with the players
// another copy of the game made meanwhile taken back from their files.
eProfileListSource readCurrentList(iFileManager& files, sProfileList& list)
{
    const std::string folder = cProfile::getProfilesFolder();
    if (!held().list)
        return readProfileListOf(files, folder, list);
    list = *held().list;
    adoptPlayersOnDisk(files, folder, list);
    return eProfileListSource::File;
}

sProfileList currentList(iFileManager& files)
{
    sProfileList list;
    readCurrentList(files, list);
    return list;
}

} // namespace

void cProfile::readPlayerNames(std::vector<std::string>& out)
{
    if (iFileManager* files = fileManager()) {
        for (const auto& entry : currentList(*files).headers)
            out.push_back(entry.first);
    }
}

std::string cProfile::readCurrentUser(bool* found)
{
    if (found != nullptr)
        *found = false;
    iFileManager* files = fileManager();
    if (files == nullptr)
        return std::string();
    const std::string folder = getProfilesFolder();
    const sProfileList list = currentList(*files);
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
// aside before the list is written again. The players no list names but
// whose own files lie in the folder are taken back (a list written by an
// older copy of the game, or one the disk refused, lacks them), so that
// opening a profile never loses another player.
void cProfile::readProfiles(iFileManager& files)
{
    const std::string folder = getProfilesFolder();
    sProfileList list;
    list.nextId = m_nextId;
    list.currentUser = m_currentUser;
    list.nowPlaying = m_nowPlaying;
    const eProfileListSource source = readCurrentList(files, list);
    if (source != eProfileListSource::File)
        setAsideDamagedFile(files, folder + kProfilesFile);
    if (source == eProfileListSource::Rebuilt)
        setAsideDamagedFile(files, folder + kProfilesFile + ".backup");
    m_nextId = list.nextId;
    m_currentUser = list.currentUser;
    m_nowPlaying = list.nowPlaying;
    for (const auto& entry : list.headers)
        m_headers.insert(entry);
    m_removing = list.removing;
    m_listChanged = source != eProfileListSource::File;
}

void cProfile::loadProfileWithBackup()
{
    iFileManager* files = fileManager();
    if (m_userName.empty() || files == nullptr)
        return;
    readProfiles(*files);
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
    taken.insert(m_removing.begin(), m_removing.end());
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
    m_newPlayer = true;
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

sProfileList cProfile::listToWrite() const
{
    sProfileList list;
    list.nextId = m_nextId;
    list.currentUser = m_userName;
    list.nowPlaying = m_nowPlaying;
    list.headers = m_headers;
    list.removing = m_removing;
    return list;
}

// The list stays changed until both copies hold it, so that a write the disk
// refused is made again at the next save. True when the list on disk is this
// one (or will be, when the hold ends).
bool cProfile::saveProfiles()
{
    if (!m_listChanged)
        return true;
    sProfileList list = listToWrite();
    if (held().holds > 0) {
        held().list = std::move(list);
        m_listChanged = false;
        return true;
    }
    iFileManager* files = fileManager();
    if (files == nullptr)
        return false;
    const eListWrite written = writeListAndRemoveDeleted(*files, list);
    m_removing = list.removing;
    m_listChanged = written != eListWrite::Written;
    return written != eListWrite::Refused;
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

// The player leaves the list first; its files go once no copy of the list
// on disk names it (at once, when the last hold ends, or at the first list
// write the disk takes), and the list names it among its removals until
// then, so that nobody takes those files back for a player. A list the disk
// refused leaves the player where it was.
bool cProfile::deleteProfile(const char* name)
{
    if (name == nullptr)
        return false;
    const auto it = m_headers.find(name);
    if (it == m_headers.end())
        return false;
    const std::pair<std::string, uint32_t> entry = *it;
    const std::string currentUser = m_currentUser;
    const std::string userName = m_userName;
    const bool wasRemoving = m_removing.count(entry.second) != 0;
    m_removing.insert(entry.second);
    m_headers.erase(it);
    m_currentUser = m_headers.empty() ? std::string() : m_headers.begin()->first;
    m_userName = m_currentUser;
    m_listChanged = true;
    if (!saveProfiles()) {
        m_headers.insert(entry);
        if (!wasRemoving)
            m_removing.erase(entry.second);
        m_currentUser = currentUser;
        m_userName = userName;
        m_listChanged = true;
        trace("(EE) The player '%s' stays: the player list could not be written.", name);
        return false;
    }
    m_deleted = true;
    return true;
}

bool cProfile::discardUnlistedProfile()
{
    iFileManager* files = fileManager();
    const auto it = m_headers.find(m_userName);
    if (files == nullptr || it == m_headers.end())
        return false;
    const uint32_t id = it->second;
    sProfileList onDisk;
    readProfileListOf(*files, getProfilesFolder(), onDisk, false);
    const bool listed = std::any_of(onDisk.headers.begin(), onDisk.headers.end(),
                                    [id](const auto& entry) { return entry.second == id; });
    if (listed)
        return false;
    m_saveSuppressed = true;
    removeProfileFiles(*files, lowerAscii(getProfilesFolder()),
                       [id](uint32_t owner, const std::string&) { return owner == id; });
    return true;
}

} // namespace Engine
