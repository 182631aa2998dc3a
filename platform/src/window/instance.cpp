#include "platform/instance.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "listener.h"

namespace Platform {

namespace {

// Abstract socket names are shared by every user of the machine, so the user
// id is part of the name and each side checks the other's credentials. The
// desktop is part of it too: a copy on another display is another player's
// or another session's, and runs beside this one.
socklen_t instanceAddress(const std::string& className, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string desktop = desktopName();
    if (desktop.size() > 32) {
        // A Wayland display may be a whole path: its hash keeps the class name in the room left.
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : desktop)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        desktop = hex;
    }
    std::string name = className + "." + std::to_string(getuid()) + "@" + desktop;
    const size_t room = sizeof addr.sun_path - 1;
    if (name.size() > room)
        name.erase(0, name.size() - room);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

} // namespace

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

bool activateRunningInstance(const std::string& className)
{
    if (className.empty())
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr;
    const socklen_t len = instanceAddress(className, addr);
    // The connection itself is the request: the running copy brings its window back when it accepts.
    const bool found = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 && peerIsSameUser(fd);
    close(fd);
    return found;
}

int openInstanceListener(const std::string& className)
{
    if (className.empty())
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr;
    const socklen_t len = instanceAddress(className, addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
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
    if (listener >= 0)
        close(listener);
}

} // namespace Platform
