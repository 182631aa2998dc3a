#include "file/realfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "file/filenames.h"
#include "file/profiler.h"
#include "platform/clock.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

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

void setReplaceObserver(tReplaceObserver observer)
{
    g_replaceObserver = observer;
}

int openRetrying(const char* path, int flags, unsigned mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && retryable(errno));
    return fd;
}

void closeRetrying(int fd)
{
    while (::close(fd) != 0 && errno == EINTR) {
    }
}

cRealFile::cRealFile(const std::string& path, uint32_t access, int32_t disposition)
{
    m_fd = openRetrying(path.c_str(), openFlags(access, disposition), 0600);
    if (m_fd < 0)
        throw cString<std::string>("Can't open file \"" + path + "\".");
}

cRealFile::cRealFile(const std::wstring& path, uint32_t access, int32_t disposition)
{
    m_fd = openRetrying(toString(path).c_str(), openFlags(access, disposition), 0600);
    if (m_fd < 0)
        throw cString<std::wstring>(L"Can't open file \"" + path + L"\".");
}

cRealFile* cRealFile::replaceFile(const std::string& path)
{
    std::string temp = temporaryTemplate(path);
    int fd;
    do {
        fd = mkostemp(temp.data(), O_CLOEXEC);
    } while (fd < 0 && retryable(errno));
    if (fd < 0)
        throw cString<std::string>("Can't open file \"" + path + "\".");
    auto* file = new cRealFile();
    file->m_fd = fd;
    file->m_tempPath = temp;
    file->m_targetPath = path;
    observe(eReplaceStep::Created, temp);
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
    while (total < count) {
        const ssize_t n = ::write(m_fd, in + total, count - total);
        if (n > 0)
            total += static_cast<uint32_t>(n);
        else if (n == 0 || !retryable(errno))
            break;
    }
    if (total < count)
        m_writeFailed = true;
    if (!m_tempPath.empty())
        observe(eReplaceStep::Written, m_tempPath);
    return static_cast<int32_t>(total);
}

void cRealFile::close()
{
    if (m_fd < 0)
        return;
    if (m_tempPath.empty()) {
        closeRetrying(m_fd);
        m_fd = -1;
        return;
    }
    // Only a complete, flushed file may replace the old one.
    bool ok = !m_writeFailed && ::fsync(m_fd) == 0;
    closeRetrying(m_fd);
    m_fd = -1;
    if (ok)
        observe(eReplaceStep::Renaming, m_tempPath);
    if (ok && std::rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        ok = false;
    if (!ok) {
        trace("(EE) Can't replace file \"%s\"; the old file is kept.", m_targetPath.c_str());
        ::unlink(m_tempPath.c_str());
    }
    m_tempPath.clear();
}

} // namespace Engine
