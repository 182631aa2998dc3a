/*
 * Reads and writes length-prefixed strings: a little-endian 32-bit count, then that many bytes for
 * narrow text or that many 16-bit little-endian units for wide text. Memory readers check the
 * count against the bytes available and answer the bytes consumed, or zero when the block is too
 * short. File readers answer the bytes actually read, even after a short read. Wide text passes
 * through UTF-16 on both sides, so a character outside the basic plane takes two units and the
 * count is of units, not characters.
 */
#include "textutil.h"

#include <vector>

#include "file.h"

#include "safeguards.h"

namespace Engine {

namespace {

// Largest piece readUpTo asks for at once, which also caps how far the buffer grows ahead of the
// data actually read.
constexpr uint32_t kChunk = 65536;

uint32_t readU32(const unsigned char* p)
{
    // Little-endian: the bytes 01 02 00 00 give 0x201, which is 513.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8
        | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void putU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::wstring unitsFromBytes(const unsigned char* p, size_t units, bool stopAtZero)
{
    std::u16string u16;
    u16.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const auto u = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        // File reads stop at the first zero unit, so padding after the text is dropped; memory
        // reads keep zeros.
        if (stopAtZero && u == 0)
            break;
        u16 += u;
    }
    return fromUtf16(u16.data(), u16.size());
}

std::vector<unsigned char> bytesFromUnits(const std::u16string& units)
{
    std::vector<unsigned char> bytes(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    return bytes;
}

uint32_t readSome(iFile& file, void* buffer, uint32_t count)
{
    const int32_t got = file.read(buffer, count);
    // A zero or negative result counts as no bytes, so callers can add results without the total
    // going backwards.
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t writeSome(iFile& file, const void* buffer, uint32_t count)
{
    if (count == 0)
        return 0;
    const int32_t put = file.write(buffer, count);
    return put > 0 ? static_cast<uint32_t>(put) : 0;
}

// Reads up to total bytes in pieces, so that a count taken from the stream
// never allocates more than the stream really holds.
std::vector<unsigned char> readUpTo(iFile& file, uint64_t total, uint32_t& read)
{
    std::vector<unsigned char> bytes;
    while (bytes.size() < total) {
        const uint64_t left = total - bytes.size();
        // Example: a total of 150000 asks for 65536, then 65536, then 18928.
        const uint32_t want = left < kChunk ? static_cast<uint32_t>(left) : kChunk;
        const size_t at = bytes.size();
        bytes.resize(at + want);
        const uint32_t got = readSome(file, bytes.data() + at, want);
        read += got;
        // Shrinks back to what arrived, so a short read leaves only real data and ends the loop.
        bytes.resize(at + got);
        if (got < want)
            break;
    }
    return bytes;
}

bool readCount(iFile& file, uint32_t& count, uint32_t& read)
{
    unsigned char raw[4];
    // read keeps the bytes of the count itself, so a short count still reports them to the caller.
    read = readSome(file, raw, 4);
    if (read < 4)
        return false;
    count = readU32(raw);
    return true;
}

} // namespace

size_t readStringFromMemory(const void* block, size_t available, std::string& out)
{
    if (block == nullptr || available < 4)
        return 0;
    auto p = static_cast<const unsigned char*>(block);
    const uint32_t count = readU32(p);
    // Compared against available - 4, which cannot underflow after the check above, instead of
    // count + 4, which could overflow.
    if (count > available - 4)
        return 0;
    if (count > 0)
        out.assign(reinterpret_cast<const char*>(p + 4), count);
    return 4 + static_cast<size_t>(count);
}

size_t readWideStringFromMemory(const void* block, size_t available, std::wstring& out)
{
    if (block == nullptr || available < 4)
        return 0;
    auto p = static_cast<const unsigned char*>(block);
    // Widened before doubling so that a count near 2^32 cannot wrap.
    const uint64_t bytes = static_cast<uint64_t>(readU32(p)) * 2;
    if (bytes > available - 4)
        return 0;
    if (bytes > 0)
        out = unitsFromBytes(p + 4, static_cast<size_t>(bytes / 2), false);
    return 4 + static_cast<size_t>(bytes);
}

uint32_t readStringFromFile(iFile& file, std::string& out)
{
    uint32_t count = 0;
    uint32_t read = 0;
    // A zero count returns 4 and leaves out unchanged.
    if (!readCount(file, count, read) || count == 0)
        return read;
    const std::vector<unsigned char> bytes = readUpTo(file, count, read);
    out.assign(bytes.begin(), bytes.end());
    return read;
}

uint32_t readWideStringFromFile(iFile& file, std::wstring& out)
{
    uint32_t count = 0;
    uint32_t read = 0;
    if (!readCount(file, count, read))
        return read;
    const std::vector<unsigned char> bytes = readUpTo(file, static_cast<uint64_t>(count) * 2, read);
    // An odd trailing byte from a short read is dropped by the halving; unlike the narrow reader,
    // out is replaced even when the count is zero.
    out = unitsFromBytes(bytes.data(), bytes.size() / 2, true);
    return read;
}

uint32_t readBytesFromFile(iFile& file, void* buffer, uint32_t count)
{
    return readSome(file, buffer, count);
}

uint32_t readWideCharsFromFile(iFile& file, char16_t* buffer, uint32_t count)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
    const uint32_t got = readSome(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // got counts bytes: an odd last byte is not stored in buffer but is still included in the
    // returned value.
    for (uint32_t i = 0; i < got / 2; ++i)
        buffer[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return got;
}

uint32_t writeStringToFile(iFile& file, const std::string& text)
{
    unsigned char raw[4];
    putU32(raw, static_cast<uint32_t>(text.size()));
    uint32_t written = writeSome(file, raw, 4);
    written += writeSome(file, text.data(), static_cast<uint32_t>(text.size()));
    return written;
}

uint32_t writeWideStringToFile(iFile& file, const std::wstring& text)
{
    // The prefix counts UTF-16 units, so U+1F600 adds 2 to it.
    const std::u16string units = toUtf16(text);
    unsigned char raw[4];
    putU32(raw, static_cast<uint32_t>(units.size()));
    uint32_t written = writeSome(file, raw, 4);
    return written + writeWideCharsToFile(file, units.data(), static_cast<uint32_t>(units.size()));
}

uint32_t writeBytesToFile(iFile& file, const void* buffer, uint32_t count)
{
    return writeSome(file, buffer, count);
}

uint32_t writeWideCharsToFile(iFile& file, const char16_t* buffer, uint32_t count)
{
    const std::vector<unsigned char> bytes = bytesFromUnits(std::u16string(buffer, count));
    return writeSome(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace Engine
