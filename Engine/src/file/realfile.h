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
 * the target's folder and renames it over the target when it is committed,
 * so the old file stays whole until the new one is complete; when a write
 * came up short, or the flush or the rename failed, the temporary file is
 * dropped and the old file kept. commit answers which of the two happened,
 * and every outcome is reported (see reportFileWrite). After the rename the
 * folder is synced, so that the new name survives a power loss. A replacing
 * stream closed or destroyed without commit drops its temporary file.
 */
class cRealFile : public iFile {
public:
    /** access: kFileRead / kFileWrite bits; disposition 2 creates or truncates, others open existing. */
    cRealFile(const std::string& path, uint32_t access, int32_t disposition);
    cRealFile(const std::wstring& path, uint32_t access, int32_t disposition);
    ~cRealFile() override;

    /** A read-write stream that replaces the file at path when closed. */
    static cRealFile* replaceFile(const std::string& path);

    /** Called once the new file has replaced the old one (by commit). */
    void setOnReplaced(std::function<void()> onReplaced) { m_onReplaced = std::move(onReplaced); }

    /**
     * The stages of a replacing write that a test can make fail. Close
     * stands for what close(2) answers once the descriptor is released;
     * SyncFolder for the sync of the folder after the rename.
     */
    enum class eWriteStage { Open, Write, Sync, Close, Rename, SyncFolder };
    /** Returns an errno to make that stage fail as if the disk refused it, 0 to let it run. */
    using tWriteFault = int (*)(eWriteStage stage, const std::string& target);
    /** Sets the fault of every replacing write (null: none); for tests. */
    static void setWriteFault(tWriteFault fault);

    int32_t getSize() override;
    int32_t seek(int32_t offset, uint32_t origin) override;
    int32_t read(void* buffer, uint32_t count) override;
    int32_t write(const void* buffer, uint32_t count) override;
    /** For a replacing stream not yet committed: as discard. */
    void close() override;
    /**
     * For a replacing stream: whether the new file replaced the old one. A
     * folder sync that fails after the rename still answers true (the new
     * file is what every read finds), but is reported as the file's failure.
     * Otherwise whether every write was whole.
     */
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
/**
 * close(2), called once: the errno of its failure, or 0. EINTR counts as
 * closed. reported, when not 0, stands for the errno close answered (tests).
 */
int closeDescriptor(int fd, int reported = 0);
/**
 * Syncs the folder that holds path, so that a rename in it is on disk: the
 * errno of the sync's failure, or 0. A file system that cannot sync folders,
 * or a folder that cannot be opened for it, answers 0.
 */
int syncFolderOf(const std::string& path);

} // namespace Engine
