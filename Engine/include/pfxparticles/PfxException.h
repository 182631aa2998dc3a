#pragma once

#include <cstdarg>
#include <cstdint>

namespace PfxParticles {

/**
 * The kit's error: one heap copy of a message, built printf-style.
 * Thrown by value and caught by reference.
 */
class CPfxException {
public:
    /** Formats the message (printf conventions). */
    explicit CPfxException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CPfxException(const CPfxException& other);
    CPfxException& operator=(const CPfxException& other);
    virtual ~CPfxException();

    /** The formatted message. */
    const char* GetMessage() const { return m_pMessage; }

protected:
    CPfxException() = default;
    void setMessage(const char* text);
    void formatMessage(const char* format, va_list args);

private:
    char* m_pMessage = nullptr;
};

namespace PfxGraphics {

/** A device failure: the message plus the negative status the device returned (-1 when the kit failed). */
class CPfxGraphicsException : public CPfxException {
public:
    CPfxGraphicsException(int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));

    /** The status code carried with the message. */
    int32_t GetCode() const { return m_nCode; }

private:
    int32_t m_nCode;
};

} // namespace PfxGraphics
} // namespace PfxParticles
