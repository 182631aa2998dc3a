/*
 * An in-memory test stream that implements Engine::iFile over a byte vector with a single position
 * shared by reads and writes. Tests inspect the result through bytes() and start reading again
 * with rewind().
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "file.h"

namespace test {

/** An in-memory stream; writes append at the position, reads stop at the end. */
class cMemFile final : public Engine::iFile {
public:
    explicit cMemFile(std::vector<unsigned char> bytes = {}) : m_bytes(std::move(bytes)) {}

    int32_t getSize() override { return static_cast<int32_t>(m_bytes.size()); }
    int32_t seek(int32_t offset, uint32_t origin) override
    {
        // Origin 1 means the current position, 2 means the end, and anything else means the start.
        // A negative target fails with -1 and leaves the position unchanged, while a target past
        // the end is allowed.
        const int64_t base = origin == 1 ? m_pos : origin == 2 ? static_cast<int64_t>(m_bytes.size()) : 0;
        if (base + offset < 0)
            return -1;
        m_pos = static_cast<size_t>(base + offset);
        return static_cast<int32_t>(m_pos);
    }
    int32_t read(void* buffer, uint32_t count) override
    {
        const size_t n = m_pos >= m_bytes.size() ? 0 : std::min<size_t>(count, m_bytes.size() - m_pos);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<int32_t>(n);
    }
    int32_t write(const void* buffer, uint32_t count) override
    {
        // Writing past the end grows the vector, and any gap is filled with zero bytes.
        if (m_pos + count > m_bytes.size())
            m_bytes.resize(m_pos + count);
        std::memcpy(m_bytes.data() + m_pos, buffer, count);
        m_pos += count;
        ++m_writes;
        return static_cast<int32_t>(count);
    }
    void close() override {}

    const std::vector<unsigned char>& bytes() const { return m_bytes; }
    void rewind() { m_pos = 0; }

private:
    std::vector<unsigned char> m_bytes;
    size_t m_pos = 0;
    int m_writes = 0;
};

} // namespace test
