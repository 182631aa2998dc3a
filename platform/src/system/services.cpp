#include "platform/services.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::string languageFromLocaleName(const std::string& localeName)
{
    const std::string lang = localeName.substr(0, localeName.find_first_of("_.@-"));
    static const char* const kCodes[][2] = {
        {"zh", "zh-Hans"}, {"de", "de"}, {"en", "en"}, {"es", "es"}, {"fr", "fr"},
        {"hu", "hu"}, {"it", "it"}, {"ja", "ja"}, {"ko", "ko"}, {"ru", "ru"},
    };
    for (const auto& code : kCodes) {
        if (lang == code[0])
            return code[1];
    }
    return "en";
}

std::string userLanguage()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var); value != nullptr && *value != '\0')
            return languageFromLocaleName(value);
    }
    return "en";
}

bool isOpenableUrl(const std::string& url)
{
    const size_t scheme = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme)
        return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool openUrl(const std::string& url)
{
    if (!isOpenableUrl(url))
        return false;
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void copyTextToClipboard(const std::string& text)
{
    if (!text.empty())
        SDL_SetClipboardText(text.c_str());
}

void showErrorBox(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "(WW) The error box could not be shown: %s\n", SDL_GetError());
}

std::string lastErrorText()
{
    const int code = errno;
    char buf[256] = {};
    // The GNU variant may return a static text instead of filling buf.
    const char* text = strerror_r(code, buf, sizeof buf);
    return text != nullptr ? text : std::string();
}

bool isOnline()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool online = false;
    for (const ifaddrs* a = list; a != nullptr && !online; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        online = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return online;
}

} // namespace Platform
