// Lists a zip pack held in memory and reads every entry: a malformed archive
// must be refused (null, false or an Engine::cString), never crash.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file/zipfile.h"

namespace {

// The opaque pointer that every callback receives. It points at the fuzz input, which it does not
// own.
struct sMemory {
    const uint8_t* data;
    size_t size;
};

// Each open gets its own cursor, so streams opened on the same bytes keep separate positions.
struct sCursor {
    size_t pos = 0;
};

voidpf ZCALLBACK memOpen(voidpf, const char*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_READ) != 0 ? new sCursor : nullptr;
}

uLong ZCALLBACK memRead(voidpf opaque, voidpf stream, void* buf, uLong size)
{
    const auto* mem = static_cast<sMemory*>(opaque);
    auto* cur = static_cast<sCursor*>(stream);
    // The count is clamped to the bytes left. For example, with size 100, position 90 and a
    // request of 4096, 10 bytes are copied. A position at or past the end copies nothing.
    const size_t n = cur->pos >= mem->size ? 0 : std::min<size_t>(size, mem->size - cur->pos);
    if (n > 0)
        std::memcpy(buf, mem->data + cur->pos, n);
    cur->pos += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<long>(static_cast<sCursor*>(stream)->pos);
}

long ZCALLBACK memSeek(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    const auto* mem = static_cast<sMemory*>(opaque);
    auto* cur = static_cast<sCursor*>(stream);
    size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = cur->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = mem->size;
    // Checking the offset alone first keeps base + offset from wrapping, because the base never
    // exceeds the size. A seek from the end succeeds only with offset 0.
    if (offset > mem->size || base + offset > mem->size)
        return -1;
    cur->pos = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf stream)
{
    // Frees the cursor that memOpen allocated.
    delete static_cast<sCursor*>(stream);
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

// Inflating is bounded so that a small archive claiming a huge entry stays quick.
constexpr uint32_t kReadCap = 1u << 20;

// Each entry is reopened by its name and position through the same callbacks as the listing.
void readEntry(const zlib_filefunc_def& funcs, const Engine::sPackEntry& entry)
{
    try {
        Engine::cZipFile file(std::string("memory.pack"), entry.name, entry.position, &funcs);
        const int32_t size = file.getSize();
        std::vector<char> buf(4096);
        uint32_t total = 0;
        // Reads 4096-byte chunks until a read returns zero or less, or until 1 MiB (256 chunks)
        // has been read.
        for (int32_t got; total < kReadCap && (got = file.read(buf.data(), buf.size())) > 0;)
            total += static_cast<uint32_t>(got);
        // After the bounded read, seeks with two origins, makes short reads and attempts a write.
        file.seek(0, 0);
        file.read(buf.data(), 16);
        file.seek(std::min(size, 64), 2);
        file.read(buf.data(), 64);
        file.write(buf.data(), 1);
    } catch (const std::string&) {
        // Refused with a message: what a bad pack must do.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sMemory memory{data, size};
    zlib_filefunc_def funcs{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &memory};
    unzFile archive = Engine::packFindOpen("memory.pack", &funcs);
    if (archive == nullptr)
        return 0;
    std::vector<Engine::sPackEntry> entries;
    try {
        Engine::sPackEntry entry;
        // No more than 64 entries are collected, so an archive that lists a huge number of entries
        // stays quick.
        for (bool more = Engine::packFindFirst(archive, entry); more && entries.size() < 64;
             more = Engine::packFindNext(archive, entry))
            entries.push_back(entry);
        Engine::packFindClose(archive);
    } catch (const std::string&) {
        // A throw skips packFindClose, so the archive is closed here. Entries gathered before the
        // throw are still read below.
        unzClose(archive);
    }
    for (const Engine::sPackEntry& entry : entries)
        readEntry(funcs, entry);
    return 0;
}
