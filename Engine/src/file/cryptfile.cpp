/*
 * Wraps another iFile. When the wrapped file's first four bytes equal kSignature, it hides them
 * and XORs the rest with the four-byte kKey, cycling by payload offset. Position and size are read
 * from the wrapped stream on each call, so reads and writes follow any seek. The wrapper owns the
 * wrapped stream and deletes it on close or commit.
 */
#include "cryptfile.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "file/realfile.h"

namespace Engine {

namespace {

constexpr uint32_t kChunk = 64 * 1024;

// The key index follows the byte's payload offset, not its place in the buffer: a read starting at
// payload offset 6 XORs its first byte with kKey[2].
void applyKey(uint8_t* bytes, uint32_t count, uint32_t payloadOffset)
{
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] ^= cCryptFile::kKey[(payloadOffset + i) % 4];
}

uint32_t payloadOffsetAt(int32_t position)
{
    // Positions 0 to 4 all map to payload offset 0; file position 10 is payload offset 6.
    return position > 4 ? static_cast<uint32_t>(position - 4) : 0;
}

} // namespace

cCryptFile::cCryptFile(iFile* file) : m_file(file) {}

cCryptFile::cCryptFile(const std::string& path, uint32_t access, int32_t disposition)
    : m_file(new cRealFile(path, access, disposition))
{
}

cCryptFile::cCryptFile(const std::wstring& path, uint32_t access, int32_t disposition)
    : m_file(new cRealFile(path, access, disposition))
{
}

cCryptFile::~cCryptFile()
{
    close();
}

bool cCryptFile::isEncrypted()
{
    if (m_file == nullptr)
        return false;
    // Saves and restores the position, so this check can run before every read and write without
    // moving the stream.
    const int32_t here = m_file->seek(0, 1);
    m_file->seek(0, 0);
    uint8_t head[4] = {};
    const int32_t got = m_file->read(head, 4);
    m_file->seek(here, 0);
    return got == 4 && std::memcmp(head, kSignature.data(), 4) == 0;
}

int32_t cCryptFile::getSize()
{
    if (m_file == nullptr)
        return 0;
    const int32_t size = m_file->getSize();
    return isEncrypted() ? size - 4 : size;
}

int32_t cCryptFile::seek(int32_t offset, uint32_t origin)
{
    return m_file == nullptr ? 0 : m_file->seek(offset, origin);
}

int32_t cCryptFile::read(void* buffer, uint32_t count)
{
    if (m_file == nullptr || count == 0)
        return 0;
    if (!isEncrypted())
        return m_file->read(buffer, count);

    // A read that starts inside the signature starts at the first payload byte.
    const int32_t position = m_file->seek(0, 1);
    if (position < 4)
        m_file->seek(4, 0);
    const uint32_t payloadOffset = payloadOffsetAt(position);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        const int32_t got = m_file->read(out + total, count - total);
        if (got <= 0)
            break;
        applyKey(out + total, static_cast<uint32_t>(got), payloadOffset + total);
        total += static_cast<uint32_t>(got);
    }
    return static_cast<int32_t>(total);
}

int32_t cCryptFile::write(const void* buffer, uint32_t count)
{
    if (m_file == nullptr)
        return 0;
    // A non-empty file without the signature stays plain, while an empty file is written encrypted
    // with the signature first.
    if (!isEncrypted() && m_file->getSize() != 0)
        return m_file->write(buffer, count);

    const int32_t position = m_file->seek(0, 1);
    if (position == 0 && m_file->write(kSignature.data(), 4) != 4)
        return -1;
    const uint32_t payloadOffset = payloadOffsetAt(position);
    const auto* in = static_cast<const uint8_t*>(buffer);
    // The buffer is capped at 64 KiB: the caller's bytes are copied and keyed one chunk at a time,
    // so the input buffer is never changed.
    std::vector<uint8_t> chunk(count < kChunk ? count : kChunk);
    uint32_t total = 0;
    while (total < count) {
        const uint32_t n = count - total < kChunk ? count - total : kChunk;
        assert(total + n <= count);
        std::memcpy(chunk.data(), in + total, n);
        applyKey(chunk.data(), n, payloadOffset + total);
        const int32_t put = m_file->write(chunk.data(), n);
        if (put > 0)
            total += static_cast<uint32_t>(put);
        // A short or failed write stops the loop, and total counts only the bytes the wrapped
        // stream accepted.
        if (put < static_cast<int32_t>(n))
            break;
    }
    return static_cast<int32_t>(total);
}

void cCryptFile::close()
{
    if (m_file == nullptr)
        return;
    // Closing is no commit: a replacing stream drops what it holds.
    m_file->close();
    delete m_file;
    m_file = nullptr;
    m_committed = false;
}

bool cCryptFile::commit()
{
    if (m_file == nullptr)
        return m_committed;
    m_committed = m_file->commit();
    delete m_file;
    m_file = nullptr;
    return m_committed;
}

} // namespace Engine
