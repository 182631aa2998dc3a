/*
 * Thin desktop services for the engine; most wrap one platform call. showFatalError writes the
 * message to the error log and shows the shared platform error text in a box. It then runs the
 * callback and posts quit messages so the message loop ends.
 */
#include "desktop.h"

#include "engine.h"
#include "logmanager.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "platform/system.h"
#include "platform/window.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

FatalErrorCallback g_fatalErrorCallback = nullptr;

} // namespace

std::string getUserLanguage() { return Platform::userLanguage(); }

// The message server knows the game's clients by this name.
std::string getPlatformName() { return "linux"; }

std::string getAppId()
{
    static const std::string id;
    return id;
}

std::wstring getUserFolderPath() { return toWString(Platform::userDataFolder()); }

void getCursorClientPosition(int32_t& x, int32_t& y)
{
    int cx = 0;
    int cy = 0;
    // With no engine the platform gets a null window; the int results are copied into the caller's
    // int32_t pair.
    Platform::getCursorClientPosition(iEngine::s_instance != nullptr ? iEngine::s_instance->getWindowHandle() : nullptr,
                                      cx, cy);
    x = cx;
    y = cy;
}

void copyTextToClipboard(const std::string& text) { Platform::copyTextToClipboard(text); }

bool openUrl(const std::string& url) { return Platform::openUrl(url); }

void postQuit() { Platform::postQuit(0); }

void sleepMs(uint32_t ms) { Platform::sleepMs(ms); }

void hideCursor() { Platform::showCursor(false); }

std::string getLastErrorText() { return Platform::lastErrorText(); }

std::string getLastErrorString() { return getLastErrorText(); }

void showFatalError(const std::string& message, int, FatalErrorCallback callback)
{
    // A log that cannot be opened must not keep the player from the box.
    try {
        if (iLogManager* logs = getLogManager())
            logs->getLog(toWString("error"), false)->printf("%s", message.c_str());
    } catch (const cString<std::wstring>& failure) {
        std::string why = toString(failure);
        // Trailing newlines are trimmed so that the trace line ends cleanly.
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        trace("(WW) %s", why.c_str());
    }
    // The box shows the shared platform text; the message passed in went to the log.
    Platform::showErrorBox("Error", getPlatformString());
    if (callback != nullptr)
        callback();
    postQuit();
    if (iEngine* engine = iEngine::s_instance) {
        // The pump takes the quit message: the loop that called into this
        // frame needs one of its own to end too.
        engine->pumpMessages();
        postQuit();
    }
}

// fatalError hands on the callback stored here, while a direct call to showFatalError uses its own
// argument.
void setFatalErrorCallback(FatalErrorCallback callback) { g_fatalErrorCallback = callback; }

void fatalError(const std::string& message, int argument) { showFatalError(message, argument, g_fatalErrorCallback); }

void softAssert(bool condition, const char* expression, const char* file, int line)
{
    // A null expression or file prints as empty.
    if (!condition)
        trace("Assert('%s') at %s:%d", expression != nullptr ? expression : "", file != nullptr ? file : "", line);
}

} // namespace Engine
