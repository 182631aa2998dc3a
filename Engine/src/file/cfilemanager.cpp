/*
 * Indexes the game's files by lower-cased name and opens, writes, renames, deletes and moves them.
 * Construction first scans the data folder and its packs. It then reads the per-user folder name
 * from sys/constants.xml through that index, and finally scans the per-user folder and its packs.
 * m_baseIndex keeps the data folder and every pack, and m_index lays the loose per-user files over
 * it. An entry's container tells where it lives: empty for the data folder, kUserContainer for the
 * per-user folder, otherwise a pack name. Write operations keep m_index matching the per-user
 * folder, falling back to m_baseIndex when a per-user entry goes.
 */
#include "file/cfilemanager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "cryptfile.h"
#include "file/filenames.h"
#include "file/profiler.h"
#include "file/realfile.h"
#include "file/zipfile.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "trace.h"
#include "writereport.h"
#include "xmldocument.h"

namespace Engine {

namespace {

// Container value of entries that are loose files of the per-user folder; an empty container means
// a loose data-folder file, and any other value names a pack.
const std::string kUserContainer = "#common#";

void ensureTrailingSlash(std::wstring& path)
{
    if (path.empty() || path.back() != L'/')
        path += L'/';
}

std::wstring forwardSlashesW(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'\\', L'/');
    return text;
}

// An atomic rename that fails where the target exists. File systems without
// that rename get a hard link, which refuses an existing name as well.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // With RENAME_NOREPLACE an existing target fails with an error other than EINVAL or ENOSYS,
    // which returns false below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link fails on an existing target; once it succeeds, the old name is unlinked.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

// Calls visit(path, name) for every regular file of the folder (ending in
// '/') that is the temporary file of an interrupted write; hidden folders are
// not entered.
template <class Visit>
void forEachTemporary(const std::string& folder, bool recursive, const Visit& visit)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    // Names are read in full and the directory is closed before any recursion, so only one
    // directory handle is open at a time.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + name;
        struct stat st{};
        // lstat does not follow links, so a symbolic link is neither a regular file nor a folder
        // here and is skipped.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        // A nonempty temporaryTarget of the name marks it as the temporary file of an interrupted
        // write.
        if (S_ISREG(st.st_mode) && !temporaryTarget(name).empty())
            visit(path, name);
        else if (S_ISDIR(st.st_mode) && recursive && name.front() != '.')
            forEachTemporary(path + "/", true, visit);
    }
}

} // namespace

cFileManager::cFileManager(const std::wstring& baseFolder, const std::string& packExtension, tPackFilter filter)
    : m_dataDir(baseFolder), m_packExtension(lowerAscii(packExtension)), m_filter(filter)
{
    resetFileProfiler();
    // What the player was told of concerns the files of one per-user folder.
    resetWriteReports();
    const uint32_t start = Platform::tickCountMs();

    // The folder keeps its spelling: only the index keys are lower-cased.
    m_dataDir = forwardSlashesW(m_dataDir);
    ensureTrailingSlash(m_dataDir);
    // Game data lives in data/ below the given base folder, e.g. base "/opt/game" becomes
    // "/opt/game/data/".
    m_dataDir += L"data/";
    // Without it nothing can start; say where it was looked for.
    struct stat folder{};
    if (::stat(toString(m_dataDir).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        throw cString<std::string>("The data folder \"" + toString(m_dataDir) + "\" was not found.");

    std::vector<std::string> names;
    scanFolder(m_dataDir, names);
    // Loose files get an empty container. Pack files are only collected into m_packs and indexed
    // next, so a pack entry replaces a loose file with the same key.
    indexNames(names, "");
    for (const std::string& pack : m_packs)
        indexPack(pack, 1, m_index);

    // Needs the data index built above, since it opens sys/constants.xml through open.
    const std::wstring appDirectory = readAppDirectory();
    const std::string userData = Platform::userDataFolder();
    if (userData.empty())
        throw cString<std::string>("The user's data folder is not known.");
    m_userDir = forwardSlashesW(toWString(userData));
    ensureTrailingSlash(m_userDir);
    m_userDir += appDirectory;
    ensureTrailingSlash(m_userDir);
    createDirectoryForOwner(m_userDir);

    // The data-folder packs are already indexed; clearing leaves m_packs free for the per-user
    // packs found next.
    m_packs.clear();
    // The data index moves aside, and m_index is cleared so that it holds only the per-user loose
    // files before the merge.
    m_baseIndex = std::move(m_index);
    m_index.clear();
    names.clear();
    scanFolder(m_userDir, names);
    indexNames(names, kUserContainer);
    // Per-user packs go into m_baseIndex with inDataFolder 0, so their entries are opened from the
    // per-user folder; a pack that fails is skipped.
    for (const std::string& pack : m_packs)
        indexUserPack(pack);
    // emplace keeps an existing key, so a loose per-user file wins over a data file or pack entry
    // of the same name.
    for (const auto& [key, info] : m_baseIndex)
        m_index.emplace(key, info);

    g_fileProfiler.constructionTime = Platform::tickCountMs() - start;
}

std::wstring cFileManager::readAppDirectory()
{
    // The constants service does not exist yet: read the one value directly.
    // A broken file still yields what was read before the error.
    uint32_t access = kFileRead;
    // At this point the index holds only the data folder and its packs, so the file comes from
    // there.
    std::unique_ptr<iFile> file(open("sys/constants.xml", access));
    std::string bytes;
    if (file != nullptr) {
        const int32_t size = file->getSize();
        // A negative size reads nothing. The buffer is then cut to the bytes actually read, so a
        // failed read gives an empty document.
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        const int32_t got = file->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    const cXML constants(bytes.data(), bytes.size());
    iXML* game = nullptr;
    std::wstring folder;
    // window_title is used only when app_directory is absent or empty.
    if (constants.getChild("game", game) && game != nullptr) {
        folder = forwardSlashesW(game->getAttribute(L"app_directory"));
        if (folder.empty())
            folder = forwardSlashesW(game->getAttribute(L"window_title"));
    }
    if (folder.empty())
        throw "app_directory not defined.";
    // The name is appended to the user's data folder, so it must be a plain relative name.
    if (!isSafeRelativeName(toString(folder)))
        throw cString<std::string>("app_directory \"" + toString(folder) + "\" is not a relative folder name.");
    return folder;
}

// Returns every file below root, recursively, as a path relative to root; e.g. root "/d/data" and
// file "/d/data/sys/a.xml" give "sys/a.xml".
void cFileManager::scanFolder(const std::wstring& root, std::vector<std::string>& out)
{
    std::wstring folder = root;
    ensureTrailingSlash(folder);
    std::vector<std::wstring> found;
    listFiles(folder, found, true);
    for (const std::wstring& path : found)
        out.push_back(toString(path.substr(folder.size())));
}

void cFileManager::listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive)
{
    std::wstring base = folder;
    ensureTrailingSlash(base);
    const std::string narrow = toString(base);
    DIR* dir = ::opendir(narrow.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> entries;
    while (const dirent* entry = ::readdir(dir)) {
        // Hidden names, "." and ".." included, are never part of the data.
        if (entry->d_name[0] != '.')
            entries.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Sorted so that files are listed and indexed in the same order on every run.
    std::sort(entries.begin(), entries.end());
    for (const std::string& name : entries) {
        struct stat st{};
        // stat follows symbolic links, unlike the lstat of forEachTemporary; entries that can't be
        // stat'ed are skipped.
        if (::stat((narrow + name).c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            out.push_back(base + toWString(name));
        else if (S_ISDIR(st.st_mode) && recursive)
            listFiles(base + toWString(name), out, true);
    }
}

void cFileManager::indexNames(const std::vector<std::string>& names, const std::string& container)
{
    for (const std::string& name : names) {
        // Files with the pack extension become packs instead of index entries.
        if (getFileExtension(name) == m_packExtension) {
            m_packs.insert(name);
            continue;
        }
        cFileInfo info;
        info.container = container;
        info.inDataFolder = container == kUserContainer ? 0 : 1;
        info.path = name;
        // A later name with the same lower-cased key replaces the earlier entry, e.g. of "A.txt"
        // and "a.txt" only one is kept.
        m_index[lowerAscii(name)] = info;
    }
}

void cFileManager::indexPack(const std::string& pack, int32_t inDataFolder, tIndex& target)
{
    // Packs refused by the filter add nothing.
    if (m_filter != nullptr && !m_filter(pack))
        return;
    const std::string path = toString(inDataFolder ? m_dataDir : m_userDir) + pack;
    unzFile archive = packFindOpen(path);
    // Collected first so that a pack failing half-way adds nothing.
    tIndex found;
    try {
        sPackEntry entry;
        for (bool more = archive != nullptr && packFindFirst(archive, entry); more;
             more = packFindNext(archive, entry)) {
            const std::string key = lowerAscii(entry.name);
            if (getFileName(key).empty())
                continue;
            cFileInfo& info = found[key];
            info.container = pack;
            info.inDataFolder = inDataFolder;
            info.path = entry.name;
            // The entry's directory position is kept so that cZipFile can reach it later.
            info.dirOffset = static_cast<uint32_t>(entry.position.pos_in_zip_directory);
            info.dirNumber = static_cast<uint32_t>(entry.position.num_of_file);
        }
    } catch (...) {
        // On an exception the archive is closed and the error is passed on, and nothing from this
        // pack reaches target.
        if (archive != nullptr)
            unzClose(archive);
        throw;
    }
    packFindClose(archive);
    // Entries overwrite target's existing keys, so a later pack replaces an earlier pack's file of
    // the same name.
    for (auto& [key, info] : found)
        target[key] = std::move(info);
}

bool cFileManager::indexUserPack(const std::string& pack)
{
    // Whatever lies in the per-user folder must not stop the program from starting.
    try {
        indexPack(pack, 0, m_baseIndex);
        return true;
    } catch (const std::string& error) {
        trace("(WW) Pack '%s' of the user folder skipped: %s", pack.c_str(), error.c_str());
    }
    return false;
}

// A per-user entry gives its stored on-disk spelling; any other key, indexed or not, is returned
// as it is.
std::string cFileManager::userRelativePath(const std::string& key) const
{
    const auto it = m_index.find(key);
    return it != m_index.end() && it->second.container == kUserContainer ? it->second.path : key;
}

iFile* cFileManager::open(const std::string& name, uint32_t& access)
{
    const uint32_t start = Platform::tickCountMs();
    if (!isSafeRelativeName(name)) {
        trace("(EE) Refused file name '%s': not a plain relative name.", name.c_str());
        return nullptr;
    }
    // Keys are lower-cased, so lookups ignore case, e.g. "Sys/Constants.XML" finds
    // sys/constants.xml.
    const std::string key = lowerAscii(name);
    const auto it = m_index.find(key);
    if (it == m_index.end()) {
        trace("File '%s' not found.", name.c_str());
        return nullptr;
    }
    const cFileInfo& info = it->second;
    iFile* file = nullptr;
    // Loose files of either folder are read through a cCryptFile wrapper. Pack entries are read
    // through cZipFile at their stored position, in the folder where the pack was found.
    if (info.container.empty()) {
        file = new cCryptFile(new cRealFile(m_dataDir + toWString(info.path), access, kFileOpenExisting));
    } else if (info.container == kUserContainer) {
        file = new cCryptFile(new cRealFile(m_userDir + toWString(info.path), access, kFileOpenExisting));
    } else {
        unz_file_pos position{info.dirOffset, info.dirNumber};
        file = new cZipFile((info.inDataFolder ? m_dataDir : m_userDir) + toWString(info.container), key, position);
    }
    // Only opens that reach this point are counted and timed.
    g_fileProfiler.openCount += 1;
    g_fileProfiler.openTime += Platform::tickCountMs() - start;
    return file;
}

iFile* cFileManager::openForWrite(const std::string& name, bool truncate)
{
    // Writes pass through a cCryptFile; openForWritePlain writes the bytes directly and always
    // truncates.
    return new cCryptFile(openUserFile(name, truncate));
}

iFile* cFileManager::openForWritePlain(const std::string& name)
{
    return openUserFile(name, true);
}

iFile* cFileManager::openUserFile(const std::string& name, bool truncate)
{
    if (!isSafeRelativeName(name))
        throw cString<std::string>("Refused to write file '" + name + "': not a plain relative name.");
    // The key also unifies separators. The file goes under the spelling that an existing per-user
    // entry has, otherwise under the lower-cased key.
    const std::string key = lowerAscii(forwardSlashes(name));
    const std::string relative = userRelativePath(key);
    const std::wstring path = m_userDir + toWString(relative);
    createDirectoryForOwner(path);
    // Without truncation the existing file is opened and the index is updated at once.
    if (!truncate) {
        auto* stream = new cRealFile(path, kFileRead | kFileWrite, kFileOpenExisting);
        addUserEntry(key, relative);
        return stream;
    }
    // Until the new file is in place the index shows what the disk holds:
    // the old file, or nothing when a first write fails.
    cRealFile* stream = cRealFile::replaceFile(toString(path));
    // The entry is added only once the replacement is in place; the weak pointer to m_lifetime
    // keeps the callback from touching a destroyed manager.
    stream->setOnReplaced([this, alive = std::weak_ptr<char>(m_lifetime), key, relative] {
        if (!alive.expired())
            addUserEntry(key, relative);
    });
    return stream;
}

void cFileManager::addUserEntry(const std::string& key, const std::string& relative)
{
    cFileInfo& info = m_index[key];
    // Resetting first clears any pack fields left by an earlier entry with this key.
    info = cFileInfo{};
    info.container = kUserContainer;
    info.path = relative;
}

void cFileManager::dropUserEntry(const std::string& key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end() || it->second.container != kUserContainer)
        return;
    // A data-folder or pack entry hidden by the per-user file shows again; otherwise the key
    // leaves the index.
    const auto base = m_baseIndex.find(key);
    if (base != m_baseIndex.end())
        it->second = base->second;
    else
        m_index.erase(it);
}

bool cFileManager::deleteUserFile(const std::string& name)
{
    if (!isSafeRelativeName(name)) {
        trace("(EE) Refused to delete '%s': not a plain relative name.", name.c_str());
        return false;
    }
    const std::string key = lowerAscii(forwardSlashes(name));
    // An unindexed name is removed under its own spelling with unified separators; an indexed one
    // uses its per-user spelling or the lower-cased key.
    const std::string relative = m_index.count(key) ? userRelativePath(key) : forwardSlashes(name);
    // Named as its writes name it, so that a write of it that failed no
    // longer counts once the file is gone.
    const std::string written = toString(m_userDir + toWString(userRelativePath(key)));
    if (std::remove(toString(m_userDir + toWString(relative)).c_str()) != 0) {
        // A file already gone from the disk leaves the index too.
        if (errno == ENOENT) {
            // The index entry is dropped only if it is a per-user one, and the call still returns
            // false.
            if (isUserFile(key))
                dropUserEntry(key);
            reportFileRemoved(written);
        }
        return false;
    }
    dropUserEntry(key);
    reportFileRemoved(written);
    return true;
}

bool cFileManager::renameUserFile(const std::string& from, const std::string& to)
{
    if (!isSafeRelativeName(from) || !isSafeRelativeName(to)) {
        trace("(EE) Refused to rename '%s' to '%s': not plain relative names.", from.c_str(), to.c_str());
        return false;
    }
    const std::string fromKey = lowerAscii(forwardSlashes(from));
    // Only per-user files can be renamed; data-folder and pack files give false.
    if (!isUserFile(fromKey))
        return false;
    // Written like a new file: under its lower-cased name.
    const std::string relative = lowerAscii(forwardSlashes(to));
    const std::string source = toString(m_userDir + toWString(userRelativePath(fromKey)));
    const std::string target = toString(m_userDir + toWString(relative));
    createDirectoryForOwnerA(target);
    // An existing target makes the rename fail, so no file is overwritten.
    if (!renameWithoutReplacing(source, target)) {
        trace("(EE) Can't rename \"%s\" to \"%s\": %s", source.c_str(), target.c_str(), std::strerror(errno));
        return false;
    }
    dropUserEntry(fromKey);
    // The new entry is keyed and spelled by the lower-cased target.
    addUserEntry(relative, relative);
    return true;
}

void cFileManager::listUserTemporaries(const std::string& folder, std::vector<std::string>& out)
{
    // An empty folder means the per-user folder itself.
    if (!folder.empty() && !isSafeRelativeName(folder))
        return;
    std::string base = toString(m_userDir) + folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // Only the named folder is searched, and only bare file names are returned.
    forEachTemporary(base, false, [&out](const std::string&, const std::string& name) { out.push_back(name); });
}

int64_t cFileManager::userFileTime(const std::string& name)
{
    const std::string key = lowerAscii(forwardSlashes(name));
    // Anything but a per-user file gives 0, as does a failed stat.
    if (!isUserFile(key))
        return 0;
    struct stat info {};
    if (::stat(toString(m_userDir + toWString(userRelativePath(key))).c_str(), &info) != 0)
        return 0;
    // In nanoseconds: 2 s and 500 ns give 2000000500.
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

uint32_t cFileManager::removeStaleTemporaries()
{
    uint32_t removed = 0;
    forEachTemporary(toString(m_userDir), true, [&removed](const std::string& path, const std::string&) {
        // Only successful unlinks are counted; the search covers every non-hidden subfolder.
        if (::unlink(path.c_str()) == 0)
            ++removed;
    });
    if (removed != 0)
        trace("(II) Removed %u unfinished temporary files of earlier runs.", removed);
    return removed;
}

bool cFileManager::isIndexed(const std::string& name)
{
    // This lower-cases the name, while isUserFile below expects a key that is already lower-cased.
    return m_index.count(lowerAscii(name)) != 0;
}

bool cFileManager::isUserFile(const std::string& name)
{
    const auto it = m_index.find(name);
    return it != m_index.end() && it->second.container == kUserContainer;
}

bool cFileManager::fileExistsA(const std::string& path)
{
    // True when the path opens for reading, so an existing but unreadable file gives false.
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    closeDescriptor(fd);
    return true;
}

bool cFileManager::fileExists(const std::wstring& path)
{
    return fileExistsA(toString(path));
}

iFile* cFileManager::openPathA(const std::string& path, bool truncate)
{
    // An absolute path keeps its spelling; only the separators are unified.
    const std::string unified = forwardSlashes(path);
    // truncate picks replaceFile; otherwise an existing file is opened for reading and writing.
    createDirectoryForOwnerA(unified);
    if (truncate)
        return cRealFile::replaceFile(unified);
    return new cRealFile(unified, kFileRead | kFileWrite, kFileOpenExisting);
}

iFile* cFileManager::openPath(const std::wstring& path, bool truncate)
{
    return openPathA(toString(path), truncate);
}

void cFileManager::listIndexed(const std::string& prefix, std::vector<std::string>& out, bool recursive)
{
    const std::string key = lowerAscii(prefix);
    for (const auto& entry : m_index) {
        const std::string& name = entry.first;
        // Recursive mode matches every key that starts with the prefix, e.g. "sys/" finds
        // "sys/constants.xml"; otherwise only a key equal to the prefix matches.
        if (recursive ? name.compare(0, key.size(), key) == 0 : name == key)
            out.push_back(name);
    }
}

void cFileManager::listUserFolder(const std::string& folder, std::vector<std::string>& out)
{
    if (!folder.empty() && !isSafeRelativeName(folder)) {
        trace("(EE) Refused to list '%s': not a plain relative name.", folder.c_str());
        return;
    }
    const std::wstring full = m_userDir + toWString(folder);
    std::vector<std::wstring> found;
    listFiles(full, found, false);
    for (const std::wstring& path : found) {
        const std::string name = toString(path.substr(full.size()));
        // Pack files are left out of both the listing and the index.
        if (getFileExtension(name) == m_packExtension)
            continue;
        out.push_back(name);
        // Another copy of the program may have written it since the scan.
        const std::string relative = folder + name;
        // Files not yet indexed as per-user files are added under their own spelling.
        if (!isUserFile(lowerAscii(relative)))
            addUserEntry(lowerAscii(relative), relative);
    }
}

void cFileManager::moveFileImpl(const std::string& from, const std::string& to, bool wideMessage)
{
    const std::string destination = forwardSlashes(to);
    createDirectoryForOwnerA(destination);
    // rename replaces the destination in one step; only across file systems
    // does the content have to be copied.
    if (std::rename(from.c_str(), destination.c_str()) == 0) {
        // A sync failure is only traced, since the move itself has succeeded.
        if (const int error = syncFolderOf(destination); error != 0)
            trace("(EE) \"%s\" was moved, but its folder could not be synced: %s", destination.c_str(), std::strerror(error));
    } else {
        cRealFile source(from, kFileRead, kFileOpenExisting);
        std::unique_ptr<cRealFile> target(cRealFile::replaceFile(destination));
        std::vector<char> chunk(131072);
        bool copied = true;
        for (int32_t left = source.getSize(); copied && left > 0;) {
            const uint32_t n = static_cast<uint32_t>(std::min<int32_t>(left, static_cast<int32_t>(chunk.size())));
            const int32_t got = source.read(chunk.data(), n);
            // A read of 0 or less, or a short write, stops the copy, and the partial target is
            // then discarded.
            copied = got > 0 && target->write(chunk.data(), static_cast<uint32_t>(got)) == got;
            left -= got;
        }
        if (!copied)
            target->discard();
        const bool moved = copied && target->commit();
        // errno is saved before building the message can change it.
        const int error = errno;
        if (!moved) {
            const std::string message = "File \"" + from + "\" can't be moved into \"" + to + "\".\n"
                + std::strerror(error);
            if (wideMessage)
                throw cString<std::wstring>(toWString(message));
            throw cString<std::string>(message);
        }
    }
    // The entry is keyed by the lower-cased destination as given and replaces any entry with that
    // key; any cached resource under that key is then forgotten, since it holds the old content.
    const std::string key = lowerAscii(destination);
    cFileInfo& info = m_index[key];
    info = cFileInfo{};
    info.container = kUserContainer;
    info.path = destination;
    // A document cached under that name holds the old content.
    if (iResourceManager* resources = iResourceManager::s_instance)
        resources->forgetResource(key);
}

void cFileManager::moveFile(const std::wstring& from, const std::wstring& to)
{
    moveFileImpl(toString(from), toString(to), true);
}

void cFileManager::moveFileA(const std::string& from, const std::string& to)
{
    moveFileImpl(from, to, false);
}

} // namespace Engine
