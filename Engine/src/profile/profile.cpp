// The profile list, the open profile's files and its life cycle.
#include "profile.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "achievements.h"
#include "constants.h"
#include "filemanager.h"
#include "profile/profileio.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "xmldocument.h"

#include "safeguards.h"

namespace Engine {

cProfile::tNewProfileHandler cProfile::s_newProfileHandler = nullptr;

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

void forget(const std::string& path)
{
    if (iResourceManager* resources = iResourceManager::instance())
        resources->forgetResource(path);
}

// A file is the profile's own when its name is the id text or continues it
// with something other than a digit: "00000001.xml", "00000001.save" and
// "00000001_event_storage.xml" belong to profile 1, "000000010.xml" does not.
bool belongsToProfile(const std::string& fileName, const std::string& idText)
{
    if (idText.empty() || fileName.compare(0, idText.size(), idText) != 0)
        return false;
    if (fileName.size() == idText.size())
        return true;
    const char next = fileName[idText.size()];
    return next < '0' || next > '9';
}

// Keeps a good property file as its backup before it is replaced; a broken
// one is not copied over a backup that may still be good.
void keepBackup(iFileManager& files, const std::string& path)
{
    if (!files.isIndexed(path))
        return;
    std::string bytes;
    if (!readProfileFileBytes(files, path, bytes) || bytes.empty())
        return;
    if (!cXML(bytes.data(), bytes.size()).lastError().empty())
        return;
    const std::string backup = path + ".backup";
    forget(backup);
    writeProfileFile(files, backup, bytes);
}

} // namespace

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
    const std::string folder = getProfilesFolder();
    const std::string path = folder + kProfilesFile;
    std::string bytes;
    if (files == nullptr || !files->isIndexed(path) || !readProfileFileBytes(*files, path, bytes))
        return std::string();
    const cXML doc(bytes.data(), bytes.size());
    forget(path);
    sProfileList list;
    readProfileList(doc, list);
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

void cProfile::readProfilesFile(const std::string& path)
{
    std::string bytes;
    iFileManager* files = fileManager();
    if (files != nullptr && readProfileFileBytes(*files, path, bytes)) {
        const cXML doc(bytes.data(), bytes.size());
        sProfileList list;
        list.nextId = m_nextId;
        list.currentUser = m_currentUser;
        list.nowPlaying = m_nowPlaying;
        readProfileList(doc, list);
        m_nextId = list.nextId;
        m_currentUser = list.currentUser;
        m_nowPlaying = list.nowPlaying;
        for (const auto& entry : list.headers)
            m_headers.insert(entry);
    }
    forget(path);
    m_listChanged = false;
}

void cProfile::loadProfileWithBackup()
{
    iFileManager* files = fileManager();
    if (m_userName.empty() || files == nullptr)
        return;
    const std::string listPath = getProfilesFolder() + kProfilesFile;
    if (!files->isIndexed(listPath)) {
        addCurrentProfile();
        m_currentUser = m_userName;
    } else {
        readProfilesFile(listPath);
        if (m_currentUser != m_userName) {
            m_currentUser = m_userName;
            m_listChanged = true;
        }
        if (m_headers.count(m_userName) == 0)
            addCurrentProfile();
    }

    const std::string path = propertyFilePath();
    std::unique_ptr<cXML> doc = loadCheckedXml(path);
    if (!doc) {
        trace("(WW) Profile file has been corrupted, try to load backup");
        doc = loadCheckedXml(path + ".backup");
    }
    if (doc)
        readProfileValues(*doc);

    m_nowPlaying = true;
    m_listChanged = true;
    saveProfiles();
}

// The id a new profile gets. A list whose next id is missing or already taken
// (a damaged or hand-edited file) must not hand out an id whose files belong
// to another player.
uint32_t cProfile::nextFreeId() const
{
    uint32_t id = m_nextId;
    bool taken = id == 0;
    uint32_t highest = 0;
    for (const auto& entry : m_headers) {
        taken = taken || entry.second == id;
        highest = std::max(highest, entry.second);
    }
    return taken ? highest + 1 : id;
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

void cProfile::save()
{
    // As on destruction: an unnamed object never loaded the list, and writing
    // its empty one would delete every player's entry.
    if (m_userName.empty())
        return;
    m_listChanged = true;
    saveProfiles();
    saveProfileProps();
}

void cProfile::saveProfiles()
{
    if (!m_listChanged)
        return;
    m_listChanged = false;
    iFileManager* files = fileManager();
    if (files == nullptr)
        return;
    const std::string path = getProfilesFolder() + kProfilesFile;
    forget(path);
    if (m_headers.empty()) {
        files->deleteUserFile(path);
        return;
    }
    sProfileList list;
    list.nextId = m_nextId;
    list.currentUser = m_userName;
    list.nowPlaying = m_nowPlaying;
    list.headers = m_headers;
    writeProfileFile(*files, path, composeProfileList(list));
}

void cProfile::saveProfileProps()
{
    iFileManager* files = fileManager();
    if (m_userName.empty() || files == nullptr)
        return;
    assert(!m_headers.empty());
    if (m_headers.count(m_userName) == 0)
        return;
    const std::string text = composeProfileProperties();
    const std::string path = propertyFilePath();
    keepBackup(*files, path);
    writeProfileFile(*files, path, text);
}

void cProfile::deleteProfile(const char* name)
{
    if (name == nullptr)
        return;
    const auto it = m_headers.find(name);
    if (it == m_headers.end())
        return;
    const std::string idText = formatProfileId(it->second);
    m_headers.erase(it);
    m_currentUser = m_headers.empty() ? std::string() : m_headers.begin()->first;
    m_userName = m_currentUser;
    m_listChanged = true;
    saveProfiles();
    m_deleted = true;

    iFileManager* files = fileManager();
    if (files == nullptr)
        return;
    const std::string folder = lowerAscii(getProfilesFolder());
    std::vector<std::string> names;
    files->listUserFolder(folder, names);
    for (const std::string& fileName : names) {
        if (!belongsToProfile(fileName, idText))
            continue;
        const std::string path = folder + fileName;
        forget(path);
        files->deleteUserFile(path);
    }
}

} // namespace Engine
