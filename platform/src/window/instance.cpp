#include "platform/instance.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "listener.h"

namespace Platform {

namespace {

// The user's runtime folder is trusted only when nobody else can reach into
// it: then no other account can take the name before the game does.
bool isPrivateFolder(const char* path)
{
    struct stat info {};
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
}

socklen_t toAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Never waits: a listener whose queue is full (one that never accepts) makes
// connect fail with EAGAIN at once instead of holding the start up.
int connectTo(const std::string& name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr;
    const socklen_t len = toAddress(name, addr);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int listenAt(const std::string& name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr;
    const socklen_t len = toAddress(name, addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, 32) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool isFileName(const std::string& name) { return !name.empty() && name[0] != '\0'; }

/** The name this process took at its start, until a window listens under it. */
struct sClaimedName {
    std::string name;
    int fd = -1;
};

sClaimedName& claimed()
{
    static sClaimedName state;
    return state;
}

// Copies started at the same moment take turns at a socket file: under the
// lock, a file that nobody listens on is one a crash left behind (whoever
// binds it listens before letting go of the lock), and only then is it
// replaced. An abstract name needs none: binding it is the one step.
class cNameLock {
public:
    explicit cNameLock(const std::string& name)
    {
        if (!isFileName(name))
            return;
        m_fd = open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0) {
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~cNameLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    cNameLock(const cNameLock&) = delete;
    cNameLock& operator=(const cNameLock&) = delete;

private:
    int m_fd = -1;
};

/** Takes the name (a listening socket in `listener`), or finds who holds it. */
InstanceCheck takeOrReach(const std::string& name, int& listener)
{
    listener = -1;
    const cNameLock lock(name);
    // A copy between its bind and its listen refuses a connection for a
    // moment; a few more tries see it listening.
    constexpr int kTries = 50;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        listener = listenAt(name);
        if (listener >= 0 || errno != EADDRINUSE)
            return InstanceCheck::NotRunning;
        const int fd = connectTo(name);
        if (fd >= 0) {
            const InstanceCheck found = peerIsSameUser(fd) ? InstanceCheck::Activated : InstanceCheck::Foreign;
            close(fd);
            return found;
        }
        if (errno == EAGAIN)
            return InstanceCheck::Unanswered;
        if (errno != ECONNREFUSED)
            return InstanceCheck::NotRunning;
        // Only this user can have left a file in the private folder.
        if (isFileName(name))
            unlink(name.c_str());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return InstanceCheck::Unanswered;
}

} // namespace

// The user id is part of the name, as an abstract name is shared by every
// user of the machine, and each side checks the other's credentials. The
// desktop is part of it too: a copy on another display is another player's
// or another session's, and runs beside this one.
std::string instanceSocketName(const std::string& className)
{
    std::string desktop = desktopName();
    if (desktop.size() > 32 || desktop.find('/') != std::string::npos) {
        // A Wayland display may be a whole path: its hash keeps the class name in the room left.
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : desktop)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        desktop = hex;
    }
    std::string name = className + "." + std::to_string(getuid()) + "@" + desktop;
    const size_t room = sizeof(sockaddr_un::sun_path) - 1;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name.find('/') == std::string::npos && isPrivateFolder(runtime)) {
        std::string path = std::string(runtime) + "/" + name;
        if (path.size() <= room)
            return path;
    }
    if (name.size() > room)
        name.erase(0, name.size() - room);
    return std::string(1, '\0') + name;
}

std::string desktopName(const char* x11Display, const char* waylandDisplay)
{
    std::string x11 = x11Display != nullptr ? x11Display : "";
    const size_t colon = x11.rfind(':');
    if (colon != std::string::npos) {
        const size_t screen = x11.find('.', colon);
        if (screen != std::string::npos)
            x11.erase(screen);
        if (x11.compare(0, colon, "unix") == 0)
            x11.erase(0, colon);
    }
    const std::string wayland = waylandDisplay != nullptr ? waylandDisplay : "";
    if (wayland.empty())
        return x11;
    return x11.empty() ? wayland : x11 + " " + wayland;
}

std::string desktopName() { return desktopName(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")); }

InstanceCheck activateRunningInstance(const std::string& className)
{
    if (className.empty())
        return InstanceCheck::NotRunning;
    const std::string name = instanceSocketName(className);
    sClaimedName& mine = claimed();
    if (mine.fd >= 0 && mine.name == name)
        return InstanceCheck::NotRunning;
    int listener = -1;
    // The connection itself is the request: the running copy brings its
    // window back when it accepts, however long after its start that is.
    const InstanceCheck found = takeOrReach(name, listener);
    if (listener >= 0) {
        if (mine.fd >= 0)
            closeInstanceListener(mine.fd);
        mine = sClaimedName{name, listener};
    }
    return found;
}

void releaseInstanceName()
{
    sClaimedName& mine = claimed();
    if (mine.fd >= 0)
        closeInstanceListener(mine.fd);
    mine = sClaimedName{};
}

int openInstanceListener(const std::string& className)
{
    if (className.empty())
        return -1;
    const std::string name = instanceSocketName(className);
    sClaimedName& mine = claimed();
    if (mine.fd >= 0 && mine.name == name) {
        const int fd = mine.fd;
        mine = sClaimedName{};
        return fd;
    }
    int fd = -1;
    takeOrReach(name, fd);
    return fd;
}

int takeInstanceRequests(int listener)
{
    if (listener < 0)
        return 0;
    int requests = 0;
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        if (peerIsSameUser(fd))
            ++requests;
        close(fd);
    }
    return requests;
}

void closeInstanceListener(int listener)
{
    if (listener < 0)
        return;
    sockaddr_un addr{};
    socklen_t len = sizeof addr;
    // A socket file stays behind its socket: removed, the next start finds nobody at once.
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
        len > offsetof(sockaddr_un, sun_path) && addr.sun_path[0] != '\0')
        unlink(std::string(addr.sun_path, strnlen(addr.sun_path, sizeof addr.sun_path)).c_str());
    close(listener);
}

} // namespace Platform
