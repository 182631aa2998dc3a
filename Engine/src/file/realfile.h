#pragma once

#include <cstdint>
#include <string>

#include "file.h"

namespace Engine {

/**
 * A file on disk over a POSIX descriptor. Opening either succeeds or throws
 * an Engine::cString with "Can't open file \"<path>\".". Files it creates are
 * owner-only (0600).
 *
 * A replacing stream (see replaceFile) writes into a hidden temporary file in
 * the target's folder and renames it over the target when it is closed, so
 * the old file stays whole until the new one is complete; when a write came
 * up short the temporary file is dropped and the old file kept.
 */
class cRealFile : public iFile {
public:
    /** access: kFileRead / kFileWrite bits; disposition 2 creates or truncates, others open existing. */
    cRealFile(const std::string& path, uint32_t access, int32_t disposition);
    cRealFile(const std::wstring& path, uint32_t access, int32_t disposition);
    ~cRealFile() override;

    /** A read-write stream that replaces the file at path when closed. */
    static cRealFile* replaceFile(const std::string& path);

    int32_t getSize() override;
    int32_t seek(int32_t offset, uint32_t origin) override;
    int32_t read(void* buffer, uint32_t count) override;
    int32_t write(const void* buffer, uint32_t count) override;
    void close() override;

    cRealFile(const cRealFile&) = delete;
    cRealFile& operator=(const cRealFile&) = delete;

private:
    cRealFile() = default;

    int m_fd = -1;
    std::string m_tempPath;    ///< set for a replacing stream
    std::string m_targetPath;  ///< what the temporary file replaces on close
    bool m_writeFailed = false;
};

/** The steps of a replacing write: its temporary file created, written to, about to be renamed over the target. */
enum class eReplaceStep { Created, Written, Renaming };
using tReplaceObserver = void (*)(eReplaceStep step, const std::string& temporary);
/**
 * Tests only: the observer sees every step of every replacing write in this
 * process (null: none), so that a test can stop a writer at a chosen step.
 */
void setReplaceObserver(tReplaceObserver observer);

/** open(2) retried while it fails with EAGAIN or EINTR. */
int openRetrying(const char* path, int flags, unsigned mode);
/** close(2) retried while it fails with EINTR. */
void closeRetrying(int fd);

} // namespace Engine
