/*
 * Finds the running executable through /proc and the per-user data folder, which comes from
 * XDG_DATA_HOME when that is absolute, else from the home folder plus .local/share. Any missing
 * folders on that path are created with owner-only permissions.
 */
#include "platform/system.h"

#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::string executablePath()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, so the length n bounds the string; an empty string means the
    // link could not be read.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

namespace {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return {};
}

// mkdir -p with owner-only permissions for every folder it creates.
void makeFolders(const std::string& path)
{
    // Each prefix ending before a slash, and then the whole path, is made in turn: /a/b makes /a,
    // then /a/b. The first failure other than an existing folder stops the walk.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return;
        }
    }
}

} // namespace

std::string userDataFolder()
{
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const std::string home = homeFolder();
        if (home.empty())
            return {};
        folder = home + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    makeFolders(folder);
    return folder;
}

} // namespace Platform
