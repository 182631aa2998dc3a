#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "file.h"

namespace Engine {

/**
 * The scrambled-file format over another stream: a fixed 4-byte signature,
 * then the payload, each byte XOR key[(payload index) mod 4]. A stream that
 * does not start with the signature passes through plain; writing into an
 * empty stream makes it scrambled, writing into a plain one with content
 * keeps it plain. This only hides content from casual viewing: it protects
 * nothing.
 *
 * Positions are those of the wrapped stream, signature included; only
 * getSize reports the plain size.
 */
class cCryptFile final : public iFile {
public:
    static constexpr std::array<uint8_t, 4> kSignature{0x9E, 0x5B, 0xC3, 0x2A};
    static constexpr std::array<uint8_t, 4> kKey{0x6D, 0xA1, 0x37, 0xF4};

    /** Takes ownership of the stream. */
    explicit cCryptFile(iFile* file);
    /** Opens a disk file as Engine::cRealFile does and wraps it. */
    cCryptFile(const std::string& path, uint32_t access, int32_t disposition);
    cCryptFile(const std::wstring& path, uint32_t access, int32_t disposition);
    ~cCryptFile() override;

    int32_t getSize() override;
    int32_t seek(int32_t offset, uint32_t origin) override;
    int32_t read(void* buffer, uint32_t count) override;
    int32_t write(const void* buffer, uint32_t count) override;
    /** Closes the wrapped stream without committing it (see iFile::commit). */
    void close() override;
    /** Commits the wrapped stream (see iFile::commit). */
    bool commit() override;

    /** Whether the wrapped stream starts with the signature (checked afresh). */
    bool isEncrypted();

    cCryptFile(const cCryptFile&) = delete;
    cCryptFile& operator=(const cCryptFile&) = delete;

private:
    iFile* m_file = nullptr;
    bool m_committed = false;  ///< the wrapped stream's answer, once it is gone
};

} // namespace Engine
