/*
 * Converts values to and from a fixed little-endian byte stream. Each operator<< takes a reference
 * and either writes the value or fills it in, depending on isStoring or isLoading. Integers go
 * through integral, and bool, char16_t and floating-point values become unsigned integers first.
 * Strings are a 32-bit length followed by their characters.
 */
#include "net/arch.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Engine {

// Byte i holds bits 8*i to 8*i+7, so the least significant byte comes first on any host: a
// uint16_t 0x1234 goes out as 0x34, then 0x12. If the archive neither stores nor loads, v is left
// unchanged.
template <class T>
iArch& iArch::integral(T& v)
{
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    if (isStoring()) {
        U u = static_cast<U>(v);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<unsigned char>(u >> (8 * i));
        serialize(bytes, sizeof(T));
    } else if (isLoading()) {
        // Any byte that serialize leaves unwritten decodes as zero.
        std::memset(bytes, 0, sizeof bytes);
        serialize(bytes, sizeof(T));
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
        v = static_cast<T>(u);
    }
    return *this;
}

iArch& iArch::operator<<(bool& v)
{
    // Takes one byte on the wire; on loading, any non-zero byte reads as true.
    unsigned char b = v ? 1 : 0;
    integral(b);
    if (isLoading())
        v = b != 0;
    return *this;
}

iArch& iArch::operator<<(char& v) { return integral(v); }
iArch& iArch::operator<<(unsigned char& v) { return integral(v); }
iArch& iArch::operator<<(int16_t& v) { return integral(v); }
iArch& iArch::operator<<(uint16_t& v) { return integral(v); }
iArch& iArch::operator<<(int32_t& v) { return integral(v); }
iArch& iArch::operator<<(uint32_t& v) { return integral(v); }
iArch& iArch::operator<<(int64_t& v) { return integral(v); }
iArch& iArch::operator<<(uint64_t& v) { return integral(v); }

iArch& iArch::operator<<(char16_t& v)
{
    uint16_t u = v;
    integral(u);
    v = static_cast<char16_t>(u);
    return *this;
}

iArch& iArch::operator<<(float& v)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    integral(u);
    std::memcpy(&v, &u, sizeof u);
    return *this;
}

iArch& iArch::operator<<(double& v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    integral(u);
    std::memcpy(&v, &u, sizeof u);
    return *this;
}

iArch& iArch::operator<<(std::pair<uint32_t, uint32_t>& v)
{
    return integral(v.first).integral(v.second);
}

iArch& iArch::operator<<(std::string& v)
{
    uint32_t length = static_cast<uint32_t>(v.size());
    integral(length);
    if (isLoading()) {
        // Never trust a peer's length further than the bytes it actually sent.
        const uint32_t pos = getPosition();
        const uint32_t end = getLength();
        // std::min stops the subtraction from wrapping when the position is past the end. For
        // example, at position 10 with length 14, a claimed length of 100 becomes 4.
        if (pos != kNoPosition && end != kNoPosition && length > end - std::min(pos, end))
            length = end - std::min(pos, end);
        v.resize(length);
    }
    if (length != 0)
        serialize(v.data(), length);
    return *this;
}

iArch& iArch::operator<<(std::u16string& v)
{
    uint32_t length = static_cast<uint32_t>(v.size());
    integral(length);
    if (isLoading()) {
        const uint32_t pos = getPosition();
        const uint32_t end = getLength();
        // Each character takes two bytes, so 5 bytes left allow at most 2 characters.
        if (pos != kNoPosition && end != kNoPosition && length > (end - std::min(pos, end)) / 2)
            length = (end - std::min(pos, end)) / 2;
        v.resize(length);
    }
    for (char16_t& c : v)
        *this << c;
    return *this;
}

// Writes no length prefix and no terminator, and does nothing when loading, so a reader must learn
// the size some other way.
iArch& iArch::writeRaw(const char* text)
{
    if (isStoring() && text != nullptr)
        serialize(const_cast<char*>(text), static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

iArch& iArch::writeRaw(const char16_t* text)
{
    if (isStoring() && text != nullptr)
        for (; *text != 0; ++text) {
            char16_t c = *text;
            *this << c;
        }
    return *this;
}

} // namespace Engine
