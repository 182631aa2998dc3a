#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "filemanager.h"

namespace Engine {

/**
 * The file manager over `<base>/data/`, its packs, the per-user folder and
 * its packs. For one name the strongest source is a loose per-user file, then
 * a per-user pack entry, then a data pack entry, then a loose data file;
 * between two packs the one whose name sorts later wins. The folders and
 * packs are scanned once, at construction; a listing of a per-user folder
 * indexes the files found there since.
 *
 * Relative names are refused when they are absolute, hold a ".." segment or
 * a NUL byte: open and deleteUserFile then fail (traced), openForWrite throws.
 */
class cFileManager final : public iFileManager {
public:
    /** Decides whether a pack's entries are indexed; gets the pack's relative name. */
    using tPackFilter = bool (*)(const std::string& packName);

    /** Throws "app_directory not defined." when "sys/constants.xml" names no per-user folder. */
    cFileManager(const std::wstring& baseFolder, const std::string& packExtension, tPackFilter filter = nullptr);
    ~cFileManager() override = default;

    const std::wstring& getDataDir() const override { return m_dataDir; }
    const std::wstring& getUserDir() const override { return m_userDir; }
    iFile* openPath(const std::wstring& path, bool truncate) override;
    bool fileExists(const std::wstring& path) override;
    void listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive) override;
    void moveFile(const std::wstring& from, const std::wstring& to) override;
    iFile* openPathA(const std::string& path, bool truncate) override;
    iFile* open(const std::string& name, uint32_t& access) override;
    iFile* openForWrite(const std::string& name, bool truncate) override;
    iFile* openForWritePlain(const std::string& name) override;
    bool deleteUserFile(const std::string& name) override;
    bool isIndexed(const std::string& name) override;
    bool fileExistsA(const std::string& path) override;
    bool isUserFile(const std::string& name) override;
    void listIndexed(const std::string& prefix, std::vector<std::string>& out, bool recursive) override;
    void listUserFolder(const std::string& folder, std::vector<std::string>& out) override;
    void moveFileA(const std::string& from, const std::string& to) override;
    bool renameUserFile(const std::string& from, const std::string& to) override;
    void listUserTemporaries(const std::string& folder, std::vector<std::string>& out) override;
    int64_t userFileTime(const std::string& name) override;

    /**
     * Removes the temporary files that interrupted writes left anywhere in
     * the per-user folder; returns how many. Only the one running copy of
     * the program may call it: another copy's write in progress would lose
     * its temporary file.
     */
    uint32_t removeStaleTemporaries();

    cFileManager(const cFileManager&) = delete;
    cFileManager& operator=(const cFileManager&) = delete;

private:
    /** One index entry. */
    struct cFileInfo {
        std::string container;     ///< "" data folder, "#common#" per-user folder, else the pack's relative name
        int32_t inDataFolder = 0;  ///< 1 under the data folder, 0 under the per-user folder
        std::string path;          ///< relative name as spelled on disk or in the pack
        uint32_t dirOffset = 0;    ///< pack entries: place in the central directory
        uint32_t dirNumber = 0;
    };
    using tIndex = std::map<std::string, cFileInfo>;

    void scanFolder(const std::wstring& root, std::vector<std::string>& out);
    void indexNames(const std::vector<std::string>& names, const std::string& container);
    void indexPack(const std::string& pack, int32_t inDataFolder, tIndex& target);
    bool indexUserPack(const std::string& pack);
    std::wstring readAppDirectory();
    std::string userRelativePath(const std::string& key) const;
    /** The disk stream of a per-user file being written. A file written anew
        is indexed under its name once it is in place on disk. */
    iFile* openUserFile(const std::string& name, bool truncate);
    void moveFileImpl(const std::string& from, const std::string& to, bool wideMessage);
    /** A per-user file's entry goes: what the data folder holds under the name shows again. */
    void dropUserEntry(const std::string& key);
    void addUserEntry(const std::string& key, const std::string& relative);

    std::wstring m_dataDir;
    std::wstring m_userDir;
    tIndex m_index;
    tIndex m_baseIndex;
    std::set<std::string> m_packs;
    std::string m_packExtension;
    tPackFilter m_filter = nullptr;
    /** Streams that outlive the manager see it gone and leave the index alone. */
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};

} // namespace Engine
