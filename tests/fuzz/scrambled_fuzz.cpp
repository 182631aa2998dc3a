// Reads arbitrary bytes through the scrambled-file wrapper, then checks that
// writing them into an empty stream and reading back gives them unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cryptfile.h"

namespace {

/** A growable in-memory stream. */
class cMemoryFile final : public Engine::iFile {
public:
    explicit cMemoryFile(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }
    // The position is held in 64 bits, so a negative result can be refused before it is stored.
    // For example, with 10 bytes, seek(-3, 2) lands at 7, while seek(-11, 2) returns -1 and keeps
    // the position.
    int32_t seek(int32_t offset, uint32_t origin) override
    {
        const int64_t base = origin == 1 ? m_pos : origin == 2 ? static_cast<int64_t>(m_bytes.size()) : 0;
        if (base + offset < 0)
            return -1;
        m_pos = base + offset;
        return static_cast<int32_t>(m_pos);
    }
    int32_t read(void* buffer, uint32_t count) override
    {
        // A seek may move past the end, and a read from there returns 0.
        if (m_pos >= static_cast<int64_t>(m_bytes.size()))
            return 0;
        const size_t n = std::min<size_t>(count, m_bytes.size() - static_cast<size_t>(m_pos));
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += static_cast<int64_t>(n);
        return static_cast<int32_t>(n);
    }
    int32_t write(const void* buffer, uint32_t count) override
    {
        const size_t end = static_cast<size_t>(m_pos) + count;
        // Writing past the end grows the string, and resize fills any gap with zero bytes.
        if (m_bytes.size() < end)
            m_bytes.resize(end);
        std::memcpy(m_bytes.data() + m_pos, buffer, count);
        m_pos = static_cast<int64_t>(end);
        return static_cast<int32_t>(count);
    }
    void close() override {}

private:
    std::string m_bytes;
    int64_t m_pos = 0;
};

std::string readRest(Engine::iFile& file)
{
    std::string out;
    // Five-byte chunks force many short reads, so the reader must keep its position across calls.
    char chunk[5];
    for (int32_t got; (got = file.read(chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<size_t>(got));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses whether the rest is taken raw or after a signature,
    // and where a second read starts.
    const uint8_t mode = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 1) != 0)
        bytes.insert(0, reinterpret_cast<const char*>(Engine::cCryptFile::kSignature.data()), 4);

    Engine::cCryptFile reader(new cMemoryFile(bytes));
    const bool scrambled = reader.isEncrypted();
    const int32_t plainSize = reader.getSize();
    const std::string plain = readRest(reader);
    // The abort makes libFuzzer report a size that does not match the bytes actually read.
    if (static_cast<int32_t>(plain.size()) != plainSize)
        std::abort();
    // The offset is 0 to 127. For example, mode 7 adds the signature and sets the offset to 3.
    const int32_t offset = static_cast<int32_t>(mode >> 1);
    // For a scrambled file, the four signature bytes are added to the seek target, so the tail is
    // expected from offset bytes into the plain text.
    reader.seek((scrambled ? 4 : 0) + offset, 0);
    const std::string tail = readRest(reader);
    // The tail is compared only when the offset is within the plain size. A seek past the end is
    // not compared.
    if (offset <= plainSize && tail != plain.substr(static_cast<size_t>(offset)))
        std::abort();

    auto* store = new cMemoryFile();
    Engine::cCryptFile writer(store);
    // The writer starts on an empty store, so it must accept the whole plain text, read back as
    // scrambled and return the same bytes.
    if (writer.write(plain.data(), static_cast<uint32_t>(plain.size())) != plainSize)
        std::abort();
    writer.seek(0, 0);
    if (!writer.isEncrypted() || readRest(writer) != plain)
        std::abort();
    return 0;
}
