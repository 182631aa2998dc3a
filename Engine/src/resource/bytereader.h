#pragma once

// Bounded little-endian reading of a resource file held in memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

/** The four bytes "dovr" read as one little-endian value: identifier and separator of meshes and animations. */
constexpr uint32_t kSectionMark = 0x72766F64u;

/** Reads at most `limit` bytes from the start of an indexed file through the file manager; false when no file is behind it. */
bool readFileStart(const std::string& name, std::vector<uint8_t>& out, size_t limit);

/** Reads the whole file of an indexed name through the file manager; false when no file is behind it. */
inline bool readWholeFile(const std::string& name, std::vector<uint8_t>& out) { return readFileStart(name, out, SIZE_MAX); }

/**
 * A cursor over a byte block. Every read checks that the field lies wholly
 * inside the block and otherwise throws the C string "Unexpected end of source".
 */
class cByteReader {
public:
    cByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    void seek(size_t position)
    {
        if (position > m_size)
            throw "Unexpected end of source";
        m_pos = position;
    }
    /** Throws unless `count` items of `itemSize` bytes follow (no overflow for any count). */
    void require(uint64_t count, uint64_t itemSize) const
    {
        if (itemSize != 0 && count > remaining() / itemSize)
            throw "Unexpected end of source";
    }
    uint32_t u32()
    {
        require(1, 4);
        const uint8_t* p = m_data + m_pos;
        m_pos += 4;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    uint16_t u16()
    {
        require(1, 2);
        const uint8_t* p = m_data + m_pos;
        m_pos += 2;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    float f32()
    {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    /** Copies `count` bytes out. */
    void bytes(uint8_t* out, size_t count)
    {
        require(count, 1);
        if (count != 0)
            std::memcpy(out, m_data + m_pos, count);
        m_pos += count;
    }
    /** Reads a separator; a value other than "dovr" throws "Invalid resource format". */
    void mark()
    {
        if (u32() != kSectionMark)
            throw "Invalid resource format";
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace Engine
