#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "file.h"

namespace Engine {

/**
 * A file on disk over a POSIX descriptor. Opening either succeeds or throws
 * an Engine::cString with "Can't open file \"<path>\"." (a folder is no
 * file: opening one throws too). Files it creates are
 * owner-only (0600).
 *
 * A replacing stream (see replaceFile) writes into a hidden temporary file in
 * the target's folder and renames it over the target when it is closed, so
 * the old file stays whole until the new one is complete; when a write came
 * up short, or the flush or the rename failed, the temporary file is dropped
 * and the old file kept. commit answers which of the two happened, and every
 * outcome is reported (see reportFileWrite).
 */
class cRealFile : public iFile {
public:
    /** access: kFileRead / kFileWrite bits; disposition 2 creates or truncates, others open existing. */
    cRealFile(const std::string& path, uint32_t access, int32_t disposition);
    cRealFile(const std::wstring& path, uint32_t access, int32_t disposition);
    ~cRealFile() override;

    /** A read-write stream that replaces the file at path when closed. */
    static cRealFile* replaceFile(const std::string& path);

    /** Called once the new file has replaced the old one. */
    void setOnReplaced(std::function<void()> onReplaced) { m_onReplaced = std::move(onReplaced); }

    /** The stages of a replacing write that a test can make fail. */
    enum class eWriteStage { Open, Write, Sync, Rename };
    /** Returns an errno to make that stage fail as if the disk refused it, 0 to let it run. */
    using tWriteFault = int (*)(eWriteStage stage, const std::string& target);
    /** Sets the fault of every replacing write (null: none); for tests. */
    static void setWriteFault(tWriteFault fault);

    int32_t getSize() override;
    int32_t seek(int32_t offset, uint32_t origin) override;
    int32_t read(void* buffer, uint32_t count) override;
    int32_t write(const void* buffer, uint32_t count) override;
    void close() override;
    /** For a replacing stream: whether the new file replaced the old one.
        Otherwise whether every write was whole. */
    bool commit() override;
    /** Closes a replacing stream without putting its file in place: the old file stays. */
    void discard();

    cRealFile(const cRealFile&) = delete;
    cRealFile& operator=(const cRealFile&) = delete;

private:
    cRealFile() = default;
    /** Puts a replacing stream's file in place; the errno that stopped it, or 0. */
    int replaceTarget();

    int m_fd = -1;
    std::string m_tempPath;    ///< set for a replacing stream
    std::string m_targetPath;  ///< what the temporary file replaces on close
    int m_writeError = 0;      ///< the errno of the first short write
    bool m_committed = false;  ///< the outcome of the last close
    std::function<void()> m_onReplaced;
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
/** close(2) retried while it fails with EINTR; the errno of another failure, or 0. */
int closeRetrying(int fd);

} // namespace Engine
