#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Engine {

/**
 * Symmetric binary archive: the same calls write values while storing and
 * read them back while loading. Values go out little-endian with fixed widths.
 */
class iArch {
public:
    enum : uint32_t { kLoading = 1u, kStoring = 2u, kThirdFlag = 4u };
    static constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

    explicit iArch(uint32_t mode) : m_mode(mode) {}
    virtual ~iArch() = default;

    /** Stores or loads raw bytes. */
    virtual void serialize(void* bytes, uint32_t count) { (void)bytes; (void)count; }
    virtual void reserved1(uint32_t, uint32_t) {}
    virtual uint32_t getPosition() const { return kNoPosition; }
    virtual uint32_t getLength() const { return kNoPosition; }
    /** False while the position is unknown, else position >= length. */
    virtual bool isEnd() const
    {
        const uint32_t pos = getPosition();
        return pos != kNoPosition && pos >= getLength();
    }
    virtual void seek(uint32_t position) { (void)position; }
    virtual void reserved2(uint32_t) {}
    virtual void reserved3() {}
    virtual bool isThirdFlag() const { return (m_mode & kThirdFlag) != 0; }

    bool isLoading() const { return (m_mode & kLoading) != 0; }
    bool isStoring() const { return (m_mode & kStoring) != 0; }

    iArch& operator<<(bool& v);
    iArch& operator<<(char& v);
    iArch& operator<<(unsigned char& v);
    iArch& operator<<(int16_t& v);
    iArch& operator<<(uint16_t& v);
    iArch& operator<<(char16_t& v);
    iArch& operator<<(int32_t& v);
    iArch& operator<<(uint32_t& v);
    iArch& operator<<(float& v);
    iArch& operator<<(int64_t& v);
    iArch& operator<<(uint64_t& v);
    iArch& operator<<(double& v);
    iArch& operator<<(std::pair<uint32_t, uint32_t>& v);
    /** 32-bit byte count, then the bytes; loading resizes the string first. */
    iArch& operator<<(std::string& v);
    /** 32-bit character count, then 2 bytes per character (UTF-16 units). */
    iArch& operator<<(std::u16string& v);
    /** Storing only: the bytes without length or terminator. */
    iArch& writeRaw(const char* text);
    iArch& writeRaw(const char16_t* text);

protected:
    uint32_t m_mode;

private:
    template <class T>
    iArch& integral(T& v);
};

} // namespace Engine
