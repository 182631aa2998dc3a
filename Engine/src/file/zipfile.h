#pragma once

#include <cstdint>
#include <string>

#include <unzip.h>

#include "file.h"

namespace Engine {

/**
 * One entry of a zip pack, opened read-only at the directory position that
 * was recorded when the pack was listed. Opening throws an
 * Engine::cString<std::string> (also kept as the engine's last error text)
 * when the pack, the position or the entry cannot be opened.
 */
class cZipFile final : public iFile {
public:
    /** funcs: minizip's file functions, or null for plain disk files. */
    cZipFile(const std::wstring& packPath, const std::string& entryName, const unz_file_pos& position,
             const zlib_filefunc_def* funcs = nullptr);
    cZipFile(const std::string& packPath, const std::string& entryName, const unz_file_pos& position,
             const zlib_filefunc_def* funcs = nullptr);
    ~cZipFile() override;

    /** The uncompressed size recorded at opening, also after close. */
    int32_t getSize() override;
    /** Moves inside the uncompressed bytes; origin 2 counts a positive offset back from the end. */
    int32_t seek(int32_t offset, uint32_t origin) override;
    int32_t read(void* buffer, uint32_t count) override;
    /** Pack entries cannot be written: always 0. */
    int32_t write(const void* buffer, uint32_t count) override;
    void close() override;

    cZipFile(const cZipFile&) = delete;
    cZipFile& operator=(const cZipFile&) = delete;

private:
    void open(const std::string& packPath, const std::string& entryName, unz_file_pos position);
    bool skipForward(uint32_t bytes);

    unzFile m_archive = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    zlib_filefunc_def m_funcs{};
};

/** One entry found by the pack finder. */
struct sPackEntry {
    std::string name;        ///< as stored in the archive
    unz_file_pos position;   ///< its place in the central directory
};

/**
 * Opens a pack by its path. When it cannot be opened, one error box says so
 * (text and caption: the path and " is cannot be opened."), a second one gives
 * the system's error number, and the first box's text is thrown as a
 * const wchar_t*, valid until the next failure.
 */
unzFile openPack(const std::wstring& path);
/** Opens a pack for listing; null (traced) when it is not a readable zip archive. */
unzFile packFindOpen(const std::string& path, const zlib_filefunc_def* funcs = nullptr);
/** Goes to the first entry; false at an empty archive or on an error (traced). */
bool packFindFirst(unzFile archive, sPackEntry& entry);
/** Goes to the next entry; false at the end, throws on an error. */
bool packFindNext(unzFile archive, sPackEntry& entry);
/** Closes the listing; throws "Error has occurred while closing zip find." on failure. */
void packFindClose(unzFile archive);

} // namespace Engine
