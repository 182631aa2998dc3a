/*
 * Gathers desktop services: the user's language from locale variables, opening http(s) links
 * through xdg-open, the clipboard, an online check over network interfaces and the text of errno.
 * An error box goes to the sink when one is set, else to stderr and SDL's message box. When that
 * box fails, libX11 is loaded at run time to probe the display and a font, and
 * errorBoxFailureReason turns the probe and SDL's error into one line for stderr.
 */
#include "platform/services.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

// Compares the text, lowercased, with a prefix that must itself be lowercase; only ASCII A-Z are
// folded.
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

// SDL's X11 box writes its text in a 12-point X core font of this pattern; an
// X server with only its built-in fonts (no xfonts-base) has none.
constexpr const char* kX11BoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// Casts a symbol looked up with dlsym to the given function pointer type; the result is null when
// the library lacks it.
template <class F>
F x11Function(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

/** Checks, as SDL's X11 box would find them, the X display and a font for the box's text. */
eX11BoxCheck checkX11Box()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return eX11BoxCheck::NoDisplay;
    // Loaded only here, as SDL loads it: the program does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return eX11BoxCheck::NoLibrary;
    const auto openDisplay = x11Function<decltype(&XOpenDisplay)>(x11, "XOpenDisplay");
    const auto listFonts = x11Function<decltype(&XListFonts)>(x11, "XListFonts");
    const auto freeFontNames = x11Function<decltype(&XFreeFontNames)>(x11, "XFreeFontNames");
    const auto closeDisplay = x11Function<decltype(&XCloseDisplay)>(x11, "XCloseDisplay");
    // Stays NoLibrary when any of the four symbols is missing, since the probe cannot run without
    // them.
    eX11BoxCheck found = eX11BoxCheck::NoLibrary;
    if (openDisplay != nullptr && listFonts != nullptr && freeFontNames != nullptr && closeDisplay != nullptr) {
        found = eX11BoxCheck::DisplayNotOpened;
        if (Display* display = openDisplay(nullptr)) {
            int count = 0;
            // Asking for at most one name is enough, because only whether count is above zero
            // matters.
            char** fonts = listFonts(display, kX11BoxFont, 1, &count);
            if (fonts != nullptr)
                freeFontNames(fonts);
            found = count > 0 ? eX11BoxCheck::Usable : eX11BoxCheck::NoFont;
            closeDisplay(display);
        }
    }
    dlclose(x11);
    return found;
}

ErrorBoxSink g_errorBoxSink = nullptr;

} // namespace

std::string languageFromLocaleName(const std::string& localeName)
{
    // The language is the part before the first _, ., @ or -, so de_DE.UTF-8 gives de and zh_TW
    // gives zh-Hans. An unlisted or empty language falls back to en.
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
    // The first variable that is set and non-empty decides, even when its language is unlisted and
    // so gives en. LANG=fr_FR.UTF-8 alone gives fr.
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
        // Any space, control byte or DEL anywhere refuses the whole link; bytes above 0x7F pass.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool openUrl(const std::string& url)
{
    if (!isOpenableUrl(url))
        return false;
    // argv needs mutable char pointers, hence the local copies of the program name and the link.
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for xdg-open. Success here only means the opener started, not
    // that the link opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried only while a signal interrupts it.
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

void setErrorBoxSink(ErrorBoxSink sink) { g_errorBoxSink = sink; }

void showErrorBox(const std::string& caption, const std::string& text)
{
    if (g_errorBoxSink != nullptr) {
        g_errorBoxSink(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Cleared first so that SDL_GetError afterwards reports only what the box call set.
    SDL_ClearError();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
        return;
    const std::string sdlError = SDL_GetError();
    const char* display = std::getenv("DISPLAY");
    // The X11 probe runs only after SDL's box has failed. An unset DISPLAY is passed on as an
    // empty string.
    const std::string reason = errorBoxFailureReason(sdlError, checkX11Box(), display != nullptr ? display : "");
    std::fprintf(stderr, "(WW) The error box could not be shown: %s\n", reason.c_str());
}

std::string errorBoxFailureReason(const std::string& sdlError, eX11BoxCheck x11Box, const std::string& display)
{
    // When SDL's error names zenity, that error is appended to whichever reason the probe gives.
    // For example, NoFont with a zenity error yields both parts, joined by a semicolon.
    const bool zenityFailed = sdlError.find("zenity") != std::string::npos;
    std::string reason;
    switch (x11Box) {
    case eX11BoxCheck::NoDisplay:
        reason = "there is no X display for SDL's X11 box (DISPLAY is not set)";
        break;
    case eX11BoxCheck::NoLibrary:
        reason = "SDL's X11 box needs libX11, which could not be loaded (install the package libx11-6)";
        break;
    case eX11BoxCheck::DisplayNotOpened:
        reason = "SDL's X11 box could not open the X display \"" + display + "\"";
        break;
    case eX11BoxCheck::NoFont:
        reason = "SDL's X11 box found no X core font for its text (install the package xfonts-base)";
        break;
    case eX11BoxCheck::Usable:
        // Nothing the X11 box needs is missing: an error SDL reports from
        // elsewhere than zenity is the reason, else it is not known.
        if (!zenityFailed && !sdlError.empty())
            return "SDL reports: " + sdlError;
        reason = "the reason is unknown (SDL does not report why its X11 box failed)";
        break;
    }
    if (zenityFailed)
        reason += "; zenity, which SDL tries first, failed too: " + sdlError;
    return reason;
}

std::string lastErrorText()
{
    // errno is read first, before any later call can change it.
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
    // Online means some interface is up, is not loopback and carries an IPv4 or IPv6 address; the
    // loop stops at the first such interface.
    for (const ifaddrs* a = list; a != nullptr && !online; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        online = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return online;
}

} // namespace Platform
