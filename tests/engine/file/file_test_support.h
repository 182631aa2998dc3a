/*
 * Gives file tests a folder of their own plus ways to put exact bytes and zip packs into it and
 * read them back, either straight from disk or through an iFile stream. The writers create missing
 * parent folders first, so a test can name any nested path under cTempFolder's path. The folder
 * lives exactly as long as its cTempFolder object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "file.h"

namespace filetest {

namespace fs = std::filesystem;

/** A fresh folder under the system's temporary folder, removed afterwards. */
class cTempFolder {
public:
    cTempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "brax-file-XXXXXX").string();
        // mkdtemp fills in the six X characters in place and creates the folder with owner-only
        // access, so the string must be writable; failure throws rather than leaving an empty
        // path.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    // Removal errors go into ec instead of throwing out of the destructor.
    ~cTempFolder() { std::error_code ec; fs::remove_all(m_path, ec); }
    const fs::path& path() const { return m_path; }
    std::string str(const std::string& relative = "") const { return (m_path / relative).string(); }

    // Not copyable, so only one object ever removes the folder.
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

private:
    fs::path m_path;
};

inline void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // trunc drops any earlier content, so the file holds exactly bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Reads what is left of a stream. */
inline std::string readRest(Engine::iFile& file)
{
    std::string out;
    char chunk[7];  // odd on purpose: reads cross the key's 4-byte period
    // A zero or negative return ends the loop, both treated as the end of the stream.
    for (int32_t got; (got = file.read(chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<size_t>(got));
    return out;
}

using tEntries = std::vector<std::pair<std::string, std::string>>;

/** Writes a zip archive with the given entries (deflated; names ending in '/' are folders). */
inline void writePack(const fs::path& path, const tEntries& entries)
{
    fs::create_directories(path.parent_path());
    // ASSERT macros inside this void helper return only from the helper, so a calling test goes on
    // after a failed assertion.
    zipFile zf = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, data] : entries) {
        // Zero-initialised entry info leaves times and attributes at zero.
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

/** 0, 1, 2, ... as bytes: every offset is recognisable. */
inline std::string pattern(size_t size)
{
    std::string out(size, '\0');
    // Byte i is i*7+3 kept to its low 8 bits: 3, 10, 17 and so on; byte 37 is 262, stored as 6, so
    // the pattern repeats every 256 bytes.
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>(i * 7 + 3);
    return out;
}

} // namespace filetest
