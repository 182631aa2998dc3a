/*
 * Provides the byte sources the particle kit reads through and the archive that decodes them.
 * CAbstractFile exposes Read, Write, Seek and Tell with origins 0, 1 and 2 for start, current and
 * end. CMemoryFile, CStdioFile and CInFile implement it, the last as a window onto part of another
 * source. CFile opens a name through CFileManager, which asks the registered resolver and wraps
 * its result in a CResolvedFile seen through a whole-file CInFile. CArchive reads and writes
 * little-endian integers, floats and length-prefixed strings, and throws CException when fewer
 * bytes move than asked.
 */
#include "FileManager.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace Engine {

CException::CException(const char* format, ...)
{
    // Formats twice. A measuring pass runs on a copy of the arguments, since vsnprintf consumes
    // its list, then the text goes into a buffer one byte longer for the terminator. A format that
    // yields nothing or fails leaves the message empty.
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::vector<char> text(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        m_Message.assign(text.data(), static_cast<size_t>(n));
    }
    va_end(args);
}

int32_t CAbstractFile::GetSize()
{
    // Measures by seeking to the end, then restores the position so callers may ask mid-read.
    const int32_t position = Tell();
    Seek(0, 2);
    const int32_t size = Tell();
    Seek(position, 0);
    return size;
}

// ---------------------------------------------------------------- memory file

namespace {
int32_t powerOfTwoCapacity(int32_t n)
{
    // Returns the smallest power of two at or above n, starting from 16: 100 gives 128, and
    // anything up to 16, negatives included, gives 16. Doubling in 64 bits cannot overflow, and
    // the result is capped at INT32_MAX.
    int64_t capacity = 16;
    while (capacity < n)
        capacity *= 2;
    return static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX));
}
} // namespace

CMemoryFile::CMemoryFile(int32_t capacityHint) : m_nCapacity(powerOfTwoCapacity(capacityHint))
{
    m_pData = new uint8_t[static_cast<size_t>(m_nCapacity)];
}

// Takes a fixed-size snapshot of up to n bytes from source. The size is what the read delivered,
// with a negative read counting as 0. With n of 0 or less, nothing is allocated or read.
CMemoryFile::CMemoryFile(CAbstractFile& source, int32_t n) : m_bGrowable(false)
{
    if (n > 0) {
        m_nCapacity = powerOfTwoCapacity(n);
        m_pData = new uint8_t[static_cast<size_t>(m_nCapacity)];
        m_nSize = std::max(source.Read(m_pData, n), 0);
    }
}

// Wraps the caller's memory without copying or owning it, so that buffer must outlive this file.
CMemoryFile::CMemoryFile(const void* data, int32_t size)
    : m_nSize(size), m_pData(static_cast<uint8_t*>(const_cast<void*>(data))), m_bGrowable(false), m_bOwnsData(false)
{
}

CMemoryFile::CMemoryFile() = default;

CMemoryFile::~CMemoryFile()
{
    // Deletes only a buffer this file allocated.
    if (m_bOwnsData)
        delete[] m_pData;
}

int32_t CMemoryFile::Read(void* buffer, int32_t count)
{
    // Positions outside [0, size) read nothing; otherwise the count is cut to what is left.
    if (count <= 0 || m_nPosition >= m_nSize || m_nPosition < 0)
        return 0;
    const int32_t n = std::min(count, m_nSize - m_nPosition);
    std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return n;
}

int32_t CMemoryFile::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || m_nPosition < 0)
        return 0;
    const int64_t end = static_cast<int64_t>(m_nPosition) + count;
    // Grows when the write would reach or pass capacity. A fixed file, or one that would need more
    // than INT32_MAX/2, refuses the whole write and returns 0.
    if (end >= m_nCapacity) {
        if (!m_bGrowable || end > INT32_MAX / 2)
            return 0;
        // Doubles from the current capacity, or from 128 if there is none: capacity 16 at position
        // 10 writing 20 bytes needs 30 and becomes 32. Only m_nSize bytes are copied across.
        int64_t capacity = m_nCapacity ? m_nCapacity : 128;
        while (capacity < end)
            capacity *= 2;
        auto* grown = new uint8_t[static_cast<size_t>(capacity)];
        if (m_pData)
            std::memcpy(grown, m_pData, static_cast<size_t>(m_nSize));
        if (m_bOwnsData)
            delete[] m_pData;
        m_pData = grown;
        // After growth the file owns its buffer, even one that started as borrowed memory.
        m_bOwnsData = true;
        m_nCapacity = static_cast<int32_t>(capacity);
    }
    std::memcpy(m_pData + m_nPosition, buffer, static_cast<size_t>(count));
    m_nPosition += count;
    // Writing inside existing data leaves the size unchanged; writing past it moves the size to
    // the new end.
    m_nSize = std::max(m_nSize, m_nPosition);
    return count;
}

int32_t CMemoryFile::Seek(int32_t offset, int32_t origin)
{
    // There is no clamping: a position before 0 or past the end is kept, and Read and Write treat
    // it as out of range.
    if (origin == 0)
        m_nPosition = offset;
    else if (origin == 1)
        m_nPosition += offset;
    else
        m_nPosition = m_nSize;
    return m_nPosition;
}

// ---------------------------------------------------------------- stdio file

int32_t CStdioFile::Read(void* buffer, int32_t count)
{
    // A count of zero or less never touches the stream.
    return count > 0 ? static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), m_pStream)) : 0;
}

int32_t CStdioFile::Write(const void* buffer, int32_t count)
{
    return count > 0 ? static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_pStream)) : 0;
}

int32_t CStdioFile::Seek(int32_t offset, int32_t origin)
{
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // Returns fseek's status, 0 on success, rather than the new position.
    return std::fseek(m_pStream, offset, whence);
}

int32_t CStdioFile::Tell()
{
    return static_cast<int32_t>(std::ftell(m_pStream));
}

// ---------------------------------------------------------------- window

CInFile::CInFile(CAbstractFile& source, int32_t offset, int32_t size) : m_Source(source)
{
    // The window's bytes run from offset to the source's end. A size of -1 takes all of them, and
    // asking for more than are there throws.
    const int32_t available = source.GetSize() - offset;
    if (available < size)
        throw CException("CInFile : Requested size is invalid (%d < %d)", available, size);
    m_nSize = size < 0 ? available : size;
    // m_nPosition is kept in source coordinates, so Read and Write assume nothing else moves the
    // source in the meantime.
    source.Seek(offset, 0);
    m_nStart = offset;
    m_nPosition = offset;
}

int32_t CInFile::clamp(int32_t count) const
{
    // Counts the bytes left in the window, in 64 bits and never below 0, so a read past the
    // window's end returns nothing.
    const int64_t left = static_cast<int64_t>(m_nStart) + m_nSize - m_nPosition;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, left)));
}

int32_t CInFile::Read(void* buffer, int32_t count)
{
    const int32_t n = m_Source.Read(buffer, clamp(count));
    // Only bytes the source actually moved advance the position.
    if (n > 0)
        m_nPosition += n;
    return n;
}

int32_t CInFile::Write(const void* buffer, int32_t count)
{
    const int32_t n = m_Source.Write(buffer, clamp(count));
    if (n > 0)
        m_nPosition += n;
    return n;
}

int32_t CInFile::Seek(int32_t offset, int32_t origin)
{
    int64_t target;
    if (origin == 0)
        target = static_cast<int64_t>(m_nStart) + offset;
    else if (origin == 1)
        target = static_cast<int64_t>(m_nPosition) + offset;
    else
        target = static_cast<int64_t>(m_nStart) + m_nSize;
    // Every origin is clamped to the window, so a seek before the start lands at the start. The
    // source is then moved to the same absolute place, and its result is returned.
    target = std::clamp<int64_t>(target, m_nStart, static_cast<int64_t>(m_nStart) + m_nSize);
    m_nPosition = static_cast<int32_t>(target);
    return m_Source.Seek(m_nPosition, 0);
}

int32_t CInFile::Tell()
{
    // Reports the position relative to the window start, read from the source itself.
    return m_Source.Tell() - m_nStart;
}

// ---------------------------------------------------------------- named files

namespace {

/** The resolver's byte source, owned. */
class CResolvedFile final : public CAbstractFile {
public:
    // The IO object is owned and destroyed with this file.
    explicit CResolvedFile(PfxParticles::IPfxFileIO* io) : m_pIO(io) {}
    int32_t Read(void* buffer, int32_t count) override { return m_pIO->Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return m_pIO->Write(buffer, count); }
    int32_t Seek(int32_t offset, int32_t origin) override { return m_pIO->Seek(offset, origin); }
    int32_t Tell() override { return m_pIO->Tell(); }

private:
    std::unique_ptr<PfxParticles::IPfxFileIO> m_pIO;
};

} // namespace

bool CFile::Open(const char* name)
{
    // Any open file is closed first, so a failed Open leaves the CFile empty. Every failure is
    // logged, including a null name.
    Close();
    if (name && CFileManager::Instance().Open(*this, name))
        return true;
    PfxParticles::GetPfxLog().PrintLine("CFile::Open(...) : Unable to open file '%s'", name ? name : "");
    return false;
}

void CFile::OpenOrThrow(const char* name)
{
    if (!Open(name))
        throw CException("CFileManager::CFile::Open(...) : FAILED : Can't open file '%s'", name ? name : "");
}

void CFile::Attach(std::unique_ptr<CAbstractFile> source, const char* name)
{
    Close();
    // A GetSize of -1 becomes a window over the rest of the source; anything smaller throws.
    const int32_t size = source->GetSize();
    if (size < -1)
        throw CException("CInFile : Requested size is invalid (%d < %d)", size, -1);
    // The window keeps a reference to *source. Moving the unique_ptr afterwards leaves the object
    // where it is, so the reference stays valid.
    m_pWindow = std::make_unique<CInFile>(*source, 0, size);
    m_pSource = std::move(source);
    m_Name = name;
}

void CFile::Close()
{
    m_Name.clear();
    // The window is reset before the source because it refers to it.
    m_pWindow.reset();
    m_pSource.reset();
}

int32_t CFile::Read(void* buffer, int32_t count)
{
    // With no file open, Read gives 0, Seek -1, and Tell and GetSize 0.
    return m_pWindow ? m_pWindow->Read(buffer, count) : 0;
}

int32_t CFile::Seek(int32_t offset, int32_t origin)
{
    return m_pWindow ? m_pWindow->Seek(offset, origin) : -1;
}

int32_t CFile::Tell()
{
    return m_pWindow ? m_pWindow->Tell() : 0;
}

int32_t CFile::GetSize()
{
    return m_pWindow ? m_pWindow->GetSize() : 0;
}

CFileManager& CFileManager::Instance()
{
    // Created on first use and shared by every CFile.
    static CFileManager manager;
    return manager;
}

bool CFileManager::Open(CFile& file, const char* name)
{
    PfxParticles::IPfxFileResolver* resolver = PfxParticles::GetPfxFileResolver();
    // A disabled manager or a missing resolver fails here without logging; CFile::Open does the
    // logging.
    if (!m_bEnabled || !resolver)
        return false;
    std::string path(name);
    // Separators are normalized and the base path is prefixed: "fx\\fire.pfx" under base "data"
    // becomes "data/fx/fire.pfx", and that full path becomes the file's name.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!m_BasePath.empty())
        path = m_BasePath + "/" + path;
    PfxParticles::IPfxFileIO* io = resolver->Open(path.c_str());
    if (!io)
        return false;
    file.Attach(std::make_unique<CResolvedFile>(io), path.c_str());
    return true;
}

// ---------------------------------------------------------------- archive

CArchive::CArchive(CAbstractFile& file, bool storing) : m_File(file), m_bStoring(storing), m_nEnd(-1)
{
    // Only loading sets m_nEnd; a storing archive keeps -1.
    if (!storing) {
        const int32_t position = file.Tell();
        const int32_t size = file.GetSize();
        // A source that cannot tell its size is read without the up-front checks.
        if (position >= 0 && size >= position && file.Tell() == position)
            m_nEnd = size;
    }
}

int64_t CArchive::Remaining()
{
    // An unknown end reads as unlimited, and CheckAvailable then skips its check.
    if (m_nEnd < 0)
        return INT64_MAX;
    return std::max<int64_t>(0, m_nEnd - m_File.Tell());
}

void CArchive::CheckAvailable(uint64_t count, uint64_t elementSize)
{
    const int64_t left = Remaining();
    if (left == INT64_MAX)
        return;
    // The multiplication saturates at UINT64_MAX on overflow, so huge counts still fail. Example:
    // 10 elements of 4 bytes with 30 bytes left need 40, and the call throws.
    const uint64_t need = elementSize && count > UINT64_MAX / elementSize ? UINT64_MAX : count * elementSize;
    if (need > static_cast<uint64_t>(left)) {
        const int32_t asked = need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need);
        throw CException("Archive serialization error: Cannot read %d bytes, %d readed", asked,
                         static_cast<int32_t>(left));
    }
}

void CArchive::Read(void* buffer, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t got = m_File.Read(buffer, n);
    // A short read throws, so callers never see partial data.
    if (got != n)
        throw CException("Archive serialization error: Cannot read %d bytes, %d readed", n, got);
}

uint32_t CArchive::ReadU32()
{
    uint8_t b[4];
    Read(b, 4);
    // Bytes are assembled little-endian whatever the host order: 01 02 03 04 gives 0x04030201.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

float CArchive::ReadF32()
{
    const uint32_t bits = ReadU32();
    float value;
    // memcpy reinterprets the bits without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint8_t CArchive::ReadU8()
{
    uint8_t b;
    Read(&b, 1);
    return b;
}

uint16_t CArchive::ReadU16()
{
    uint8_t b[2];
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

void CArchive::ReadString(PfxParticles::CPfxString& text)
{
    // The length prefix is one byte below 0xFF. A 0xFF byte is followed by a 16-bit length, and a
    // 16-bit value of 0xFFFE or more is followed by a 32-bit length. For example, 300 arrives as
    // FF 2C 01.
    uint32_t length = ReadU8();
    if (length == 0xFF) {
        length = ReadU16();
        if (length >= 0xFFFE)
            length = ReadU32();
    }
    // A zero length yields a default string without reading further.
    if (length == 0) {
        text = PfxParticles::CPfxString();
        return;
    }
    // A source of known size rejects a length longer than what remains, before anything is
    // allocated.
    CheckAvailable(length, 1);
    if (length > INT32_MAX)
        throw CException("Archive serialization error: Cannot read %d bytes, %d readed", INT32_MAX, 0);
    // Read in pieces so a source of unknown size cannot make us allocate what it never delivers.
    std::string characters;
    constexpr uint32_t kPiece = 65536;
    for (uint32_t done = 0; done < length;) {
        const uint32_t piece = std::min(kPiece, length - done);
        characters.resize(done + piece);
        Read(characters.data() + done, static_cast<int32_t>(piece));
        done += piece;
    }
    text.SetData(characters.data(), static_cast<int32_t>(length));
}

void CArchive::Write(const void* buffer, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t put = m_File.Write(buffer, n);
    // A short write throws.
    if (put != n)
        throw CException("Archive serialization error: Cannot write %d bytes, %d writed", n, put);
}

void CArchive::WriteU32(uint32_t value)
{
    // Written little-endian, matching ReadU32.
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Write(b, 4);
}

void CArchive::WriteF32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

void CArchive::WriteString(const PfxParticles::CPfxString& text)
{
    const uint32_t length = static_cast<uint32_t>(text.GetLength());
    // Mirrors ReadString: lengths up to 254 fit one byte, 255 to 65533 use FF plus two bytes, and
    // longer ones use FF FF FF plus four bytes. The 16-bit form stops at 65533 because the reader
    // treats 0xFFFE and above as the escape to 32 bits.
    if (length < 255) {
        const uint8_t b = static_cast<uint8_t>(length);
        Write(&b, 1);
    } else if (length <= 65533) {
        const uint8_t b[3] = {0xFF, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
        Write(b, 3);
    } else {
        const uint8_t b[3] = {0xFF, 0xFF, 0xFF};
        Write(b, 3);
        WriteU32(length);
    }
    // The string bytes follow the prefix with no terminator.
    Write(text.c_str(), static_cast<int32_t>(length));
}

} // namespace Engine
