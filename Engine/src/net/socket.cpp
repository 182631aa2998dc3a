/*
 * Wraps POSIX socket calls on a single descriptor. Each call reports success as a bool or a byte
 * count and records its outcome in m_lastError through record. Errors that mean a non-blocking
 * call should be retried are all stored as EWOULDBLOCK, and transferAll relies on this to tell a
 * retry from a failure. Readiness checks use select with one descriptor, so handles at or above
 * FD_SETSIZE are refused. Calls that return an address reset its length beforehand and write the
 * kernel's length back afterwards.
 */
#include "net/socket.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/clock.h"

namespace Engine {

namespace SockError {
const int kWouldBlock = EWOULDBLOCK;
const int kNotConnected = ENOTCONN;
const int kConnReset = ECONNRESET;
const int kNetDown = ENETDOWN;
const int kNetReset = ENETRESET;
const int kConnAborted = ECONNABORTED;
const int kShutdown = ESHUTDOWN;

// Also counts EPIPE, which none of the named constants covers.
bool isConnectionLost(int error)
{
    return error == ENETDOWN || error == ENETRESET || error == ECONNABORTED || error == ECONNRESET
        || error == ESHUTDOWN || error == EPIPE;
}
} // namespace SockError

namespace {
// A pending non-blocking connect reports "in progress" here where the
// transport expects "would block".
int normalised(int error)
{
    // For example, a non-blocking connect that fails with EINPROGRESS is recorded as EWOULDBLOCK.
    return (error == EINPROGRESS || error == EAGAIN) ? EWOULDBLOCK : error;
}
} // namespace

// Each wrapper calls this straight after the system call, before anything else can change errno;
// success stores 0.
bool cSocket::record(bool ok)
{
    m_lastError = ok ? 0 : normalised(errno);
    return ok;
}

bool cSocket::create(int family, int type, int protocol)
{
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
    m_handle = ::socket(family, type | SOCK_CLOEXEC, protocol);
    return record(m_handle >= 0);
}

bool cSocket::connect(const cNetAddr& address)
{
    return record(::connect(m_handle, static_cast<sockaddr*>(address.data()), address.length()) == 0);
}

bool cSocket::bind(const cNetAddr& address)
{
    return record(::bind(m_handle, static_cast<sockaddr*>(address.data()), address.length()) == 0);
}

bool cSocket::listen(int backlog)
{
    return record(::listen(m_handle, backlog) == 0);
}

// Resetting the length first gives the kernel the full storage size. On failure the returned
// socket has a negative handle, and the error is recorded on this listening socket, not on the
// peer.
cSocket cSocket::accept(cNetAddr& address)
{
    address.resetLength();
    socklen_t len = address.length();
    cSocket peer;
    peer.m_handle = ::accept4(m_handle, static_cast<sockaddr*>(address.data()), &len, SOCK_CLOEXEC);
    record(peer.m_handle >= 0);
    address.lengthRef() = len;
    return peer;
}

cSocket cSocket::accept()
{
    cSocket peer;
    peer.m_handle = ::accept4(m_handle, nullptr, nullptr, SOCK_CLOEXEC);
    record(peer.m_handle >= 0);
    return peer;
}

bool cSocket::setNonBlocking(bool on)
{
    int arg = on ? 1 : 0;
    return record(::ioctl(m_handle, FIONBIO, &arg) == 0);
}

// The argument is passed to the kernel as a pointer to an int, so values wider than int are
// truncated.
bool cSocket::ioctl(unsigned long command, unsigned long argument)
{
    int arg = static_cast<int>(argument);
    return record(::ioctl(m_handle, command, &arg) == 0);
}

bool cSocket::setOption(int level, int name, int32_t value)
{
    int v = value;
    return record(::setsockopt(m_handle, level, name, &v, sizeof v) == 0);
}

bool cSocket::getOption(int level, int name, int32_t& value)
{
    int v = 0;
    socklen_t len = sizeof v;
    const bool ok = record(::getsockopt(m_handle, level, name, &v, &len) == 0);
    if (ok)
        value = v;
    return ok;
}

bool cSocket::setReceiveBufferSize(int32_t size) { return setOption(SOL_SOCKET, SO_RCVBUF, size); }
bool cSocket::setSendBufferSize(int32_t size) { return setOption(SOL_SOCKET, SO_SNDBUF, size); }
bool cSocket::setReuseAddress(bool on) { return setOption(SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0); }

// Returns 0 when the option cannot be read; m_lastError then tells that case apart from a real
// zero.
int32_t cSocket::getReceiveBufferSize()
{
    int32_t v = 0;
    return getOption(SOL_SOCKET, SO_RCVBUF, v) ? v : 0;
}

int32_t cSocket::getSendBufferSize()
{
    int32_t v = 0;
    return getOption(SOL_SOCKET, SO_SNDBUF, v) ? v : 0;
}

bool cSocket::getReuseAddress()
{
    int32_t v = 0;
    return getOption(SOL_SOCKET, SO_REUSEADDR, v) && v != 0;
}

// Returns -1 on failure, with the reason in m_lastError.
int cSocket::send(const void* bytes, int count, int flags)
{
    // A peer that went away must not kill the process with SIGPIPE.
    const ssize_t n = ::send(m_handle, bytes, static_cast<size_t>(count), flags | MSG_NOSIGNAL);
    record(n >= 0);
    return static_cast<int>(n);
}

int cSocket::recv(void* buffer, int count, int flags)
{
    const ssize_t n = ::recv(m_handle, buffer, static_cast<size_t>(count), flags);
    record(n >= 0);
    return static_cast<int>(n);
}

int cSocket::sendTo(const void* bytes, int count, int flags, const cNetAddr& to)
{
    const ssize_t n = ::sendto(m_handle, bytes, static_cast<size_t>(count), flags | MSG_NOSIGNAL,
                               static_cast<sockaddr*>(to.data()), to.length());
    record(n >= 0);
    return static_cast<int>(n);
}

int cSocket::recvFrom(void* buffer, int count, int flags, cNetAddr& from)
{
    from.resetLength();
    socklen_t len = from.length();
    const ssize_t n = ::recvfrom(m_handle, buffer, static_cast<size_t>(count), flags,
                                 static_cast<sockaddr*>(from.data()), &len);
    record(n >= 0);
    from.lengthRef() = len;
    return static_cast<int>(n);
}

// Moves count bytes with one call of the socket operation after another,
// sleeping 1 ms whenever it would block; stops early when the peer closes.
template <class Op>
bool cSocket::transferAll(char* bytes, int count, Op op)
{
    // For example, with count 10: a send of 4, then a would-block that sleeps, then a send of 6
    // returns true. A result of 0 stops the loop early, so the call returns false.
    int done = 0;
    while (done < count) {
        const int n = op(bytes + done, count - done);
        if (n < 0) {
            if (m_lastError != SockError::kWouldBlock)
                return false;
            Platform::sleepMs(1);
            continue;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done == count;
}

bool cSocket::sendAll(const void* bytes, int count, int flags)
{
    return transferAll(const_cast<char*>(static_cast<const char*>(bytes)), count,
                       [&](char* p, int n) { return send(p, n, flags); });
}

bool cSocket::recvAll(void* buffer, int count, int flags)
{
    return transferAll(static_cast<char*>(buffer), count, [&](char* p, int n) { return recv(p, n, flags); });
}

bool cSocket::waitFor(int set, long seconds, long microseconds)
{
    // A descriptor outside this range cannot go into an fd_set, so EBADF is recorded directly
    // instead of coming from errno.
    if (m_handle < 0 || m_handle >= FD_SETSIZE) {
        m_lastError = EBADF;
        return false;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(m_handle, &fds);
    timeval tv{seconds, microseconds};
    // set 0 waits for reading, 1 for writing and 2 for exceptional conditions.
    const int n = ::select(m_handle + 1, set == 0 ? &fds : nullptr, set == 1 ? &fds : nullptr,
                           set == 2 ? &fds : nullptr, &tv);
    record(n >= 0);
    return n > 0;
}

bool cSocket::isReadable() { return waitFor(0, 0, 0); }
bool cSocket::waitWritable(long seconds, long microseconds) { return waitFor(1, seconds, microseconds); }
bool cSocket::waitError(long seconds, long microseconds) { return waitFor(2, seconds, microseconds); }

// On return, seconds and microseconds hold the time actually waited, not the time left. For
// example, a 2 s timeout with data after 0.3 s leaves 0 and 300000.
bool cSocket::waitReadable(long& seconds, long& microseconds)
{
    int64_t s0, u0, s1, u1;
    now(s0, u0);
    const bool ready = waitFor(0, seconds, microseconds);
    now(s1, u1);
    const int64_t waited = (s1 - s0) * 1000000 + (u1 - u0);
    seconds = static_cast<long>(waited / 1000000);
    microseconds = static_cast<long>(waited % 1000000);
    return ready;
}

bool cSocket::waitReadableForever()
{
    if (m_handle < 0 || m_handle >= FD_SETSIZE)
        return false;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(m_handle, &fds);
    const int n = ::select(m_handle + 1, &fds, nullptr, nullptr, nullptr);
    record(n >= 0);
    return n > 0;
}

// Returns a bitmask of 1 for readable, 2 for writable and 4 for an error, so readable plus
// writable gives 3. It returns 0 on timeout, on failure or for an unusable handle.
int cSocket::pollStatus(long seconds, long microseconds)
{
    if (m_handle < 0 || m_handle >= FD_SETSIZE)
        return 0;
    fd_set r, w, e;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&e);
    FD_SET(m_handle, &r);
    FD_SET(m_handle, &w);
    FD_SET(m_handle, &e);
    timeval tv{seconds, microseconds};
    const int n = ::select(m_handle + 1, &r, &w, &e, &tv);
    record(n >= 0);
    if (n <= 0)
        return 0;
    return (FD_ISSET(m_handle, &r) ? 1 : 0) | (FD_ISSET(m_handle, &w) ? 2 : 0) | (FD_ISSET(m_handle, &e) ? 4 : 0);
}

bool cSocket::getPeerAddress(cNetAddr& address)
{
    address.resetLength();
    socklen_t len = address.length();
    const bool ok = record(::getpeername(m_handle, static_cast<sockaddr*>(address.data()), &len) == 0);
    address.lengthRef() = len;
    return ok;
}

bool cSocket::getLocalAddress(cNetAddr& address)
{
    address.resetLength();
    socklen_t len = address.length();
    const bool ok = record(::getsockname(m_handle, static_cast<sockaddr*>(address.data()), &len) == 0);
    address.lengthRef() = len;
    return ok;
}

bool cSocket::shutdown(int how)
{
    return record(::shutdown(m_handle, how) == 0);
}

bool cSocket::close()
{
    // The handle becomes -1 whatever the outcome, so a second close returns false without closing
    // anything.
    const bool ok = m_handle >= 0 && ::close(m_handle) == 0;
    record(ok);
    m_handle = -1;
    return ok;
}

// Drops the handle without closing it, so the descriptor stays open.
void cSocket::invalidate()
{
    m_handle = -1;
    m_lastError = 0;
}

// Reads wall-clock time with microsecond resolution.
void cSocket::now(int64_t& seconds, int64_t& microseconds)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec;
    microseconds = tv.tv_usec;
}

} // namespace Engine
