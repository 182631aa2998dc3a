#include "file/realfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/filenames.h"
#include "file/profiler.h"
#include "platform/clock.h"
#include "textconv.h"
#include "trace.h"
#include "writereport.h"

namespace Engine {

namespace {

cRealFile::tWriteFault g_writeFault = nullptr;

int injectedFault(cRealFile::eWriteStage stage, const std::string& target)
{
    return g_writeFault != nullptr ? g_writeFault(stage, target) : 0;
}

tReplaceObserver g_replaceObserver = nullptr;

void observe(eReplaceStep step, const std::string& temporary)
{
    if (g_replaceObserver != nullptr)
        g_replaceObserver(step, temporary);
}

bool retryable(int err)
{
    return err == EAGAIN || err == EINTR;
}

int openFlags(uint32_t access, int32_t disposition)
{
    int flags = O_RDONLY;
    const bool rd = (access & kFileRead) != 0;
    const bool wr = (access & kFileWrite) != 0;
    if (rd && wr)
        flags = O_RDWR;
    else if (wr)
        flags = O_WRONLY;
    if (disposition == kFileCreateAlways)
        flags |= O_CREAT | O_TRUNC;
    return flags | O_CLOEXEC;
}

} // namespace

int openRetrying(const char* path, int flags, unsigned mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && retryable(errno));
    return fd;
}

int closeDescriptor(int fd, int reported)
{
    int error = ::close(fd) == 0 ? 0 : errno;
    if (reported != 0)
        error = reported;
    // Linux releases the descriptor whatever close answers: a second close
    // would fail with EBADF, or close a descriptor another thread has just
    // been given. EINTR only says that the call was interrupted.
    return error == EINTR ? 0 : error;
}

int syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    int error = injectedFault(cRealFile::eWriteStage::SyncFolder, path);
    if (error != 0)
        return error;
    const int fd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A folder that may be written but not read cannot be synced; the
        // file itself was.
        trace("(WW) The folder \"%s\" cannot be opened to sync it: %s", folder.c_str(), std::strerror(errno));
        return 0;
    }
    if (::fsync(fd) != 0)
        error = errno;
    closeDescriptor(fd);
    // Some file systems have no use for a folder's sync and refuse it.
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP ? 0 : error;
}

void cRealFile::setWriteFault(tWriteFault fault)
{
    g_writeFault = fault;
}

void setReplaceObserver(tReplaceObserver observer)
{
    g_replaceObserver = observer;
}

namespace {

// A folder opens for reading as a file does, but reads as nothing and has no
// size: it is no file (a folder in a file's place, say).
int openFile(const char* path, int flags)
{
    const int fd = openRetrying(path, flags, 0600);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        closeDescriptor(fd);
        return -1;
    }
    return fd;
}

} // namespace

cRealFile::cRealFile(const std::string& path, uint32_t access, int32_t disposition)
{
    m_fd = openFile(path.c_str(), openFlags(access, disposition));
    if (m_fd < 0)
        throw cString<std::string>("Can't open file \"" + path + "\".");
}

cRealFile::cRealFile(const std::wstring& path, uint32_t access, int32_t disposition)
{
    m_fd = openFile(toString(path).c_str(), openFlags(access, disposition));
    if (m_fd < 0)
        throw cString<std::wstring>(L"Can't open file \"" + path + L"\".");
}

cRealFile* cRealFile::replaceFile(const std::string& path)
{
    std::string temp = temporaryTemplate(path);
    int fd = -1;
    int error = injectedFault(eWriteStage::Open, path);
    if (error == 0) {
        do {
            fd = mkostemp(temp.data(), O_CLOEXEC);
        } while (fd < 0 && retryable(errno));
        error = fd < 0 ? errno : 0;
    }
    if (error != 0) {
        reportFileWrite(path, error);
        throw cString<std::string>("Can't open file \"" + path + "\".");
    }
    observe(eReplaceStep::Created, temp);
    auto* file = new cRealFile();
    file->m_fd = fd;
    file->m_tempPath = temp;
    file->m_targetPath = path;
    return file;
}

cRealFile::~cRealFile()
{
    close();
}

int32_t cRealFile::getSize()
{
    if (m_fd < 0)
        return 0;
    const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    ::lseek(m_fd, here, SEEK_SET);
    return static_cast<int32_t>(end);
}

int32_t cRealFile::seek(int32_t offset, uint32_t origin)
{
    if (m_fd < 0)
        return 0;
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return static_cast<int32_t>(::lseek(m_fd, offset, whence));
}

int32_t cRealFile::read(void* buffer, uint32_t count)
{
    const uint32_t start = Platform::tickCountMs();
    uint32_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t n = ::read(m_fd, out + total, count - total);
        if (n > 0)
            total += static_cast<uint32_t>(n);
        else if (n == 0 || !retryable(errno))
            break;
    }
    profileRead(start, total);
    return static_cast<int32_t>(total);
}

int32_t cRealFile::write(const void* buffer, uint32_t count)
{
    if (count == 0)
        return 0;
    uint32_t total = 0;
    const auto* in = static_cast<const char*>(buffer);
    int error = m_tempPath.empty() ? 0 : injectedFault(eWriteStage::Write, m_targetPath);
    while (error == 0 && total < count) {
        const ssize_t n = ::write(m_fd, in + total, count - total);
        if (n > 0)
            total += static_cast<uint32_t>(n);
        else if (n == 0)
            error = EIO;
        else if (!retryable(errno))
            error = errno;
    }
    if (error != 0 && m_writeError == 0)
        m_writeError = error;
    if (!m_tempPath.empty())
        observe(eReplaceStep::Written, m_tempPath);
    return static_cast<int32_t>(total);
}

void cRealFile::close()
{
    if (m_fd < 0)
        return;
    if (!m_tempPath.empty()) {
        // Only commit puts a new file in place: a writer that stopped half-way
        // (an exception unwinding through its stream, say) keeps the old file.
        trace("(WW) \"%s\" was closed before it was committed; the old file is kept.", m_targetPath.c_str());
        discard();
        return;
    }
    const int error = closeDescriptor(m_fd);
    m_fd = -1;
    m_committed = m_writeError == 0 && error == 0;
}

bool cRealFile::commit()
{
    if (m_fd < 0)
        return m_committed;
    if (m_tempPath.empty()) {
        close();
        return m_committed;
    }
    const int error = replaceTarget();
    m_committed = error == 0;
    if (error != 0) {
        reportFileWrite(m_targetPath, error);
        trace("(EE) Can't replace file \"%s\"; the old file is kept.", m_targetPath.c_str());
    } else {
        const int folderError = syncFolderOf(m_targetPath);
        // The new file is in place whatever the folder's sync answers, and it
        // is what every later read finds: the writer hears that it replaced
        // the old one, the player that the disk is failing.
        reportFileWrite(m_targetPath, folderError);
        if (folderError != 0)
            trace("(EE) \"%s\" was replaced, but its folder could not be synced: %s", m_targetPath.c_str(),
                  std::strerror(folderError));
        if (m_onReplaced)
            m_onReplaced();
    }
    m_onReplaced = nullptr;
    m_tempPath.clear();
    return m_committed;
}

void cRealFile::discard()
{
    if (m_fd < 0 || m_tempPath.empty())
        return;
    closeDescriptor(m_fd);
    m_fd = -1;
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_onReplaced = nullptr;
    m_committed = false;
}

// Only a complete, flushed file may replace the old one.
int cRealFile::replaceTarget()
{
    int error = m_writeError;
    if (error == 0)
        error = injectedFault(eWriteStage::Sync, m_targetPath);
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    const int closed = closeDescriptor(m_fd, injectedFault(eWriteStage::Close, m_targetPath));
    m_fd = -1;
    if (error == 0)
        error = closed;
    if (error == 0)
        observe(eReplaceStep::Renaming, m_tempPath);
    if (error == 0)
        error = injectedFault(eWriteStage::Rename, m_targetPath);
    if (error == 0 && std::rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(m_tempPath.c_str());
    return error;
}

} // namespace Engine
