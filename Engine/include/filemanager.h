#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "singleton.h"

namespace Engine {

class iFile;

/**
 * One view of every file of the program: the read-only data folder, its packs,
 * the per-user folder and its packs, indexed by lower-cased relative name.
 * Writes go to the per-user folder only.
 */
class iFileManager : public cSingleton<iFileManager> {
public:
    ~iFileManager() override = default;

    virtual const std::wstring& getDataDir() const = 0;
    virtual const std::wstring& getUserDir() const = 0;
    /** A plain disk stream on an absolute path, or null. */
    virtual iFile* openPath(const std::wstring& path, bool truncate) { (void)path; (void)truncate; return nullptr; }
    virtual bool fileExists(const std::wstring& path) = 0;
    /** Appends the full paths of the files under a folder. */
    virtual void listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive) = 0;
    virtual void moveFile(const std::wstring& from, const std::wstring& to) = 0;
    virtual iFile* openPathA(const std::string& path, bool truncate) { (void)path; (void)truncate; return nullptr; }
    /** Opens an indexed file for reading; null when the name is not indexed. */
    virtual iFile* open(const std::string& name, uint32_t& access) = 0;
    /** Creates a file in the per-user folder; the stream is owned by the caller. */
    virtual iFile* openForWrite(const std::string& name, bool truncate) = 0;
    /**
     * Creates a file anew in the per-user folder, stored as written (never
     * scrambled), for files meant to be read by people. The old file is
     * replaced only when the stream closes. Null when this manager cannot.
     */
    virtual iFile* openForWritePlain(const std::string& name) { (void)name; return nullptr; }
    virtual bool deleteUserFile(const std::string& name) = 0;
    virtual bool isIndexed(const std::string& name) = 0;
    virtual bool fileExistsA(const std::string& path) = 0;
    virtual bool isUserFile(const std::string& name) = 0;
    virtual void listIndexed(const std::string& prefix, std::vector<std::string>& out, bool recursive) = 0;
    /** Appends the names of the files directly in a folder of the per-user
        folder as the disk has them now (packs left out); files written since
        the index was made, by another copy of the program say, are indexed. */
    virtual void listUserFolder(const std::string& folder, std::vector<std::string>& out) = 0;
    virtual void moveFileA(const std::string& from, const std::string& to) = 0;
    /**
     * Renames a per-user file to another relative name in the per-user
     * folder, creating the folders it needs; a file that already exists
     * there is never replaced. False when the source is no per-user file or
     * the rename fails.
     */
    virtual bool renameUserFile(const std::string& from, const std::string& to)
    {
        (void)from;
        (void)to;
        return false;
    }
    /** When a per-user file last changed, in nanoseconds since the epoch; 0
        when it is no per-user file or the time cannot be read. */
    virtual int64_t userFileTime(const std::string& name)
    {
        (void)name;
        return 0;
    }
    /** Appends the names of the temporary files that interrupted writes left
        directly in a folder of the per-user folder (see temporaryTarget). */
    virtual void listUserTemporaries(const std::string& folder, std::vector<std::string>& out)
    {
        (void)folder;
        (void)out;
    }
};

/**
 * The name of the file that a write's temporary file stands for: a file is
 * written as ".<name>.XXXXXX" (six letters or digits) in its own folder and
 * renamed to <name> once complete. "" when the name is no such temporary.
 */
std::string temporaryTarget(const std::string& fileName);

/** Lower-cased text after the last '.', "" when there is none. */
std::string getFileExtension(const std::string& name);
/** Lower-cased text after the last '/', or the whole name lower-cased. */
std::string getFileName(const std::string& name);
/** Creates every folder named by the text before each '/' of the path,
    owner-only (0700); existing folders and failures are ignored. */
void createDirectoryForOwner(const std::wstring& path);
void createDirectoryForOwnerA(const std::string& path);

} // namespace Engine
