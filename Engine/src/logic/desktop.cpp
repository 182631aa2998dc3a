#include "desktop.h"

#include "engine.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "platform/system.h"
#include "platform/window.h"
#include "textconv.h"

namespace Engine {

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

} // namespace Engine
