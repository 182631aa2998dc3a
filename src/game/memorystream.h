#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file.h"

/**
 * A read-only stream over bytes already in memory: the mid-mission save is
 * read from disk once, checked whole, and only then handed to the pieces
 * that restore themselves from it. Writes are refused.
 */
class cMemoryStream final : public Engine::iFile {
public:
    explicit cMemoryStream(std::vector<std::uint8_t> bytes, std::size_t start = 0)
        : m_bytes(std::move(bytes)), m_at(std::min(start, m_bytes.size()))
    {
    }

    std::int32_t getSize() override { return static_cast<std::int32_t>(m_bytes.size()); }
    std::int32_t seek(std::int32_t offset, std::uint32_t origin) override
    {
        const std::int64_t base = origin == 1 ? static_cast<std::int64_t>(m_at)
                                  : origin == 2 ? static_cast<std::int64_t>(m_bytes.size())
                                                : 0;
        const std::int64_t target = base + offset;
        if (target < 0 || target > static_cast<std::int64_t>(m_bytes.size()))
            return -1;
        m_at = static_cast<std::size_t>(target);
        return static_cast<std::int32_t>(m_at);
    }
    std::int32_t read(void* buffer, std::uint32_t count) override
    {
        const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_at);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t write(const void*, std::uint32_t) override { return 0; }
    void close() override {}

    std::size_t position() const { return m_at; }
    std::size_t remaining() const { return m_bytes.size() - m_at; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at;
};

/**
 * A write-only stream that keeps what is written, so that a save is built in
 * memory and reaches the disk in one write. Reads read nothing.
 */
class cMemorySink final : public Engine::iFile {
public:
    std::int32_t getSize() override { return static_cast<std::int32_t>(m_bytes.size()); }
    std::int32_t seek(std::int32_t, std::uint32_t) override { return static_cast<std::int32_t>(m_bytes.size()); }
    std::int32_t read(void*, std::uint32_t) override { return 0; }
    std::int32_t write(const void* data, std::uint32_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + count);
        return static_cast<std::int32_t>(count);
    }
    void close() override {}

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
