/*
 * Reads one entry of a zip pack through minizip and lists a pack's entries. A cZipFile opens the
 * pack, jumps to the entry's recorded central-directory position, checks its size and opens it for
 * inflating; reads then stream forward, and seek moves backward only by reopening the entry and
 * skipping ahead. The finder functions are called in order: packFindOpen, packFindFirst,
 * packFindNext until it answers false, then packFindClose. The positions they record are what the
 * cZipFile constructors take.
 */
#include "file/zipfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "file/profiler.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

// The message is stored as the engine's last error text before the throw, so it can still be read
// after the exception is caught.
[[noreturn]] void fail(const std::string& message)
{
    getPlatformString() = message;
    throw cString<std::string>(message);
}

zlib_filefunc_def functionsOrStandard(const zlib_filefunc_def* funcs)
{
    // A null table falls back to minizip's standard fopen-based functions; a given table is
    // copied.
    zlib_filefunc_def table{};
    if (funcs != nullptr)
        table = *funcs;
    else
        fill_fopen_filefunc(&table);
    return table;
}

bool entryName(unzFile archive, sPackEntry& entry)
{
    // The last byte stays 0: minizip does not terminate a name that fills the buffer.
    char name[256] = {};
    unz_file_info info{};
    if (unzGetCurrentFileInfo(archive, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The position recorded here lets a cZipFile go straight to this entry later, without a search
    // by name.
    if (unzGetFilePos(archive, &entry.position) != UNZ_OK)
        return false;
    entry.name = name;
    return true;
}

} // namespace

cZipFile::cZipFile(const std::wstring& packPath, const std::string& entryName, const unz_file_pos& position,
                   const zlib_filefunc_def* funcs)
    : m_funcs(functionsOrStandard(funcs))
{
    open(toString(packPath), entryName, position);
}

cZipFile::cZipFile(const std::string& packPath, const std::string& entryName, const unz_file_pos& position,
                   const zlib_filefunc_def* funcs)
    : m_funcs(functionsOrStandard(funcs))
{
    open(packPath, entryName, position);
}

cZipFile::~cZipFile()
{
    close();
}

void cZipFile::open(const std::string& packPath, const std::string& entryName, unz_file_pos position)
{
    m_archive = unzOpen2(packPath.c_str(), &m_funcs);
    if (m_archive == nullptr)
        fail("Cant't open pack file '" + packPath + "'");
    unz_file_info info{};
    // The constructor is still running, so the destructor will not run after the throw; the
    // archive is closed here, and this is the only place it is released.
    if (unzGoToFilePos(m_archive, &position) != UNZ_OK
        || unzGetCurrentFileInfo(m_archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        unzClose(m_archive);
        m_archive = nullptr;
        fail("Cant't find file '" + entryName + "' in the '" + packPath + "' pack.");
    }
    // Sizes and positions are 32-bit signed: larger entries are outside the model.
    if (info.uncompressed_size > 0x7FFFFFFFu || unzOpenCurrentFile(m_archive) != UNZ_OK) {
        unzClose(m_archive);
        m_archive = nullptr;
        fail("Cant't open file '" + entryName + "' in the '" + packPath + "' pack.");
    }
    m_size = static_cast<uint32_t>(info.uncompressed_size);
}

int32_t cZipFile::getSize()
{
    return static_cast<int32_t>(m_size);
}

bool cZipFile::skipForward(uint32_t bytes)
{
    char scratch[4096];
    while (bytes > 0) {
        const unsigned n = std::min<uint32_t>(bytes, sizeof scratch);
        const int got = unzReadCurrentFile(m_archive, scratch, n);
        // A read of 0 means the end of the data and a negative one an error; either stops the
        // loop. m_position then counts only the bytes actually skipped.
        if (got <= 0)
            return false;
        bytes -= static_cast<uint32_t>(got);
        m_position += static_cast<uint32_t>(got);
    }
    return true;
}

int32_t cZipFile::seek(int32_t offset, uint32_t origin)
{
    if (m_archive == nullptr)
        return 0;
    // An unknown origin keeps the current position. With size 100, origin 2 and offset 10 the
    // target is 90; offset -5 gives 105, which the clamp turns into 100.
    int64_t target = m_position;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = int64_t{m_position} + offset;
    else if (origin == 2)
        target = int64_t{m_size} - offset;
    target = std::clamp<int64_t>(target, 0, m_size);

    // Inflating only runs forward: going back means reopening the entry.
    if (target < m_position) {
        unzCloseCurrentFile(m_archive);
        m_position = 0;
        // If the entry cannot be reopened, the whole archive is closed; seek then answers 0, and
        // later reads and seeks do nothing.
        if (unzOpenCurrentFile(m_archive) != UNZ_OK) {
            close();
            return 0;
        }
    }
    // A short skip is not reported: the position answered is the one actually reached, which can
    // be less than the target.
    skipForward(static_cast<uint32_t>(target) - m_position);
    return static_cast<int32_t>(m_position);
}

int32_t cZipFile::read(void* buffer, uint32_t count)
{
    // The profiler gets the count asked for, not the count delivered, and is called even when
    // nothing was read.
    const uint32_t start = Platform::tickCountMs();
    int32_t delivered = 0;
    if (m_archive != nullptr && count > 0) {
        // unzReadCurrentFile takes and answers an int, so the request is capped and a negative
        // error answer counts as 0 bytes.
        const unsigned n = std::min<uint32_t>(count, 0x7FFFFFFFu);
        delivered = std::max(0, unzReadCurrentFile(m_archive, buffer, n));
        m_position += static_cast<uint32_t>(delivered);
    }
    profileRead(start, count);
    return delivered;
}

int32_t cZipFile::write(const void*, uint32_t)
{
    return 0;
}

void cZipFile::close()
{
    // close can be called more than once; the destructor relies on this after an explicit close.
    if (m_archive == nullptr)
        return;
    unzCloseCurrentFile(m_archive);
    unzClose(m_archive);
    m_archive = nullptr;
}

unzFile openPack(const std::wstring& path)
{
    zlib_filefunc_def table = functionsOrStandard(nullptr);
    const std::string narrow = toString(path);
    // errno is cleared first, so the number shown belongs to this attempt; it is 0 when the failed
    // open set no errno.
    errno = 0;
    unzFile archive = unzOpen2(narrow.c_str(), &table);
    if (archive != nullptr)
        return archive;
    const std::string error = std::to_string(errno);
    const std::string message = narrow + " is cannot be opened.";
    Platform::showErrorBox(message, message);
    Platform::showErrorBox(error, error);
    // The thrown pointer must outlive this call.
    static std::wstring thrown;
    thrown = toWString(message);
    throw static_cast<const wchar_t*>(thrown.c_str());
}

unzFile packFindOpen(const std::string& path, const zlib_filefunc_def* funcs)
{
    zlib_filefunc_def table = functionsOrStandard(funcs);
    unzFile archive = unzOpen2(path.c_str(), &table);
    if (archive == nullptr)
        trace("File %s cannot be opened.", path.c_str());
    return archive;
}

bool packFindFirst(unzFile archive, sPackEntry& entry)
{
    const int rc = unzGoToFirstFile(archive);
    // An empty archive answers false without a trace; only real errors are traced.
    if (rc == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (rc != UNZ_OK) {
        trace("Pack finder raise error during begin of search.");
        return false;
    }
    if (!entryName(archive, entry)) {
        trace("Pack finder raise error during begin of search. (File name can't be obtained.)");
        return false;
    }
    return true;
}

bool packFindNext(unzFile archive, sPackEntry& entry)
{
    const int rc = unzGoToNextFile(archive);
    if (rc == UNZ_END_OF_LIST_OF_FILE)
        return false;
    // Unlike packFindFirst, an error here throws instead of answering false.
    if (rc != UNZ_OK)
        throw cString<std::string>("Pack finder raise error during search.");
    if (!entryName(archive, entry))
        throw cString<std::string>("Pack finder raise error during search. (File name can't be obtained.)");
    return true;
}

void packFindClose(unzFile archive)
{
    if (unzClose(archive) != UNZ_OK)
        throw cString<std::string>("Error has occurred while closing zip find.");
}

} // namespace Engine
