#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file.h"

/**
 * Little-endian values of the mid-mission save, gathered into a record and
 * written in one call, so that a record lands whole or not at all.
 */
class cRecordWriter {
public:
    void putInt(std::int32_t value) { putBits(static_cast<std::uint32_t>(value)); }
    void putUInt(std::uint32_t value) { putBits(value); }
    void putFloat(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putBits(bits);
    }
    void putFlag(bool value) { m_bytes.push_back(value ? 1 : 0); }

    /** Writes the gathered bytes; nothing without a stream. */
    void writeTo(Engine::iFile* stream) const
    {
        if (stream != nullptr && !m_bytes.empty())
            stream->write(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()));
    }
    std::size_t size() const { return m_bytes.size(); }

private:
    void putBits(std::uint32_t bits)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    std::vector<std::uint8_t> m_bytes;
};

/**
 * Reads values of the mid-mission save off a stream. The first read that
 * finds the stream short fails, and so does every later one: the caller
 * checks ok() once after a record.
 */
class cRecordReader {
public:
    explicit cRecordReader(Engine::iFile* stream) : m_stream(stream), m_ok(stream != nullptr) {}

    std::int32_t getInt() { return static_cast<std::int32_t>(getBits()); }
    std::uint32_t getUInt() { return getBits(); }
    float getFloat()
    {
        const std::uint32_t bits = getBits();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    /** One byte as it stands, so that a caller can refuse values other than 0 and 1; 0 once cut short. */
    std::int32_t getByte()
    {
        std::uint8_t byte = 0;
        return read(&byte, 1) ? byte : 0;
    }
    bool getFlag()
    {
        std::uint8_t byte = 0;
        return read(&byte, 1) && byte != 0;
    }

    bool ok() const { return m_ok; }

private:
    std::uint32_t getBits()
    {
        std::uint8_t bytes[4] = {};
        if (!read(bytes, sizeof bytes))
            return 0;
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }
    bool read(std::uint8_t* out, std::uint32_t count)
    {
        if (m_ok && m_stream->read(out, count) != static_cast<std::int32_t>(count))
            m_ok = false;
        return m_ok;
    }

    Engine::iFile* m_stream;
    bool m_ok;
};
