/*
 * Read opens hand out a cMemFile holding a private copy of the stored bytes and no target, so it
 * refuses writes. Write opens give the stream a pointer to the map entry, and only commit copies
 * the buffer back. The counter and the onOpen hook see only read opens. The directory, listing,
 * move and existence-by-path methods do nothing and report nothing found, so any code that relies
 * on them sees an empty disk.
 */
#pragma once
// An in-memory file manager for tests: files by lower-cased name; streams
// opened for writing store their bytes when committed, as the disk's do, and
// drop them when closed or destroyed without it.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "file.h"
#include "filemanager.h"

namespace test {

class cMemFile final : public Engine::iFile {
public:
    // A null target marks a read-only stream; the bytes are the stream's own copy, so later
    // changes to the manager's map never reach an open reader.
    cMemFile(std::string bytes, std::string* target) : m_bytes(std::move(bytes)), m_target(target) {}
    ~cMemFile() override { close(); }

    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }
    int32_t seek(int32_t offset, uint32_t origin) override
    {
        // Origin 1 counts from the current position, 2 from the end and any other value from the
        // start; with 10 bytes, seek(-3, 2) gives 7.
        const int32_t base = origin == 1 ? m_pos : (origin == 2 ? getSize() : 0);
        // A negative result is refused with -1 and leaves the position where it was.
        if (base + offset < 0)
            return -1;
        m_pos = base + offset;
        return m_pos;
    }
    int32_t read(void* buffer, uint32_t count) override
    {
        // Clamps to the bytes left, and to zero when a seek went past the end; with 10 bytes at
        // position 8, asking for 5 reads 2.
        const int32_t n = std::max(0, std::min(static_cast<int32_t>(count), getSize() - m_pos));
        std::memcpy(buffer, m_bytes.data() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    int32_t write(const void* buffer, uint32_t count) override
    {
        if (m_target == nullptr)
            return 0;
        // Writing after a seek past the end grows the buffer, and the gap fills with zero bytes.
        if (m_bytes.size() < static_cast<size_t>(m_pos) + count)
            m_bytes.resize(static_cast<size_t>(m_pos) + count);
        std::memcpy(m_bytes.data() + m_pos, buffer, count);
        m_pos += static_cast<int32_t>(count);
        return static_cast<int32_t>(count);
    }
    // Dropping the target is all it takes to discard uncommitted bytes, and the destructor calls
    // it too.
    void close() override { m_target = nullptr; }
    // Only the first commit copies the buffer into the map; later ones change nothing yet still
    // report success.
    bool commit() override
    {
        if (m_target != nullptr)
            *m_target = m_bytes;
        m_target = nullptr;
        return true;
    }

private:
    std::string m_bytes;
    // Points at the manager's map entry; null for read streams and once the stream is closed or
    // committed.
    std::string* m_target;
    int32_t m_pos = 0;
};

class cMemFileManager final : public Engine::iFileManager {
public:
    // Keys are the lower-cased names made by key(), and tests read and write this map directly.
    std::map<std::string, std::string> files;
    // Counts successful open calls only; openForWrite does not add to it.
    int opens = 0;
    /** Runs at each successful open, before the file is handed out. */
    std::function<void(const std::string&)> onOpen;

    // The cast to unsigned char keeps tolower defined for bytes above 127.
    static std::string key(std::string name)
    {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    void add(const std::string& name, const std::string& bytes) { files[key(name)] = bytes; }

    const std::wstring& getDataDir() const override { return m_dir; }
    const std::wstring& getUserDir() const override { return m_dir; }
    bool fileExists(const std::wstring&) override { return false; }
    void listFiles(const std::wstring&, std::vector<std::wstring>&, bool) override {}
    void moveFile(const std::wstring&, const std::wstring&) override {}
    Engine::iFile* open(const std::string& name, uint32_t&) override
    {
        auto it = files.find(key(name));
        if (it == files.end())
            return nullptr;
        ++opens;
        if (onOpen)
            onOpen(name);
        // The caller owns the returned stream, which holds its own copy of the file's bytes.
        return new cMemFile(it->second, nullptr);
    }
    Engine::iFile* openForWrite(const std::string& name, bool truncate) override
    {
        // operator[] creates an empty entry at once, so a file opened for writing already exists,
        // empty, before any commit.
        std::string& target = files[key(name)];
        // Without truncate the stream starts from the current contents, so writes overwrite them
        // in place from position zero.
        return new cMemFile(truncate ? std::string() : target, &target);
    }
    // Reports whether a file was actually removed.
    bool deleteUserFile(const std::string& name) override { return files.erase(key(name)) != 0; }
    bool isIndexed(const std::string& name) override { return files.count(key(name)) != 0; }
    bool fileExistsA(const std::string&) override { return false; }
    // Every stored file counts as a user file.
    bool isUserFile(const std::string& name) override { return isIndexed(name); }
    void listIndexed(const std::string&, std::vector<std::string>&, bool) override {}
    void listUserFolder(const std::string&, std::vector<std::string>&) override {}
    void moveFileA(const std::string&, const std::string&) override {}

private:
    std::wstring m_dir;
};

} // namespace test
