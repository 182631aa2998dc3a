#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/** Language code of the user's locale ("en" for languages the game does not know). */
std::string getUserLanguage();
/** The platform name sent to the message server. */
std::string getPlatformName();
/** The application id: always empty here. */
std::string getAppId();
/** The user's application-data folder, without a trailing slash; empty when unknown. */
std::wstring getUserFolderPath();
/** The cursor relative to the main window's client area. */
void getCursorClientPosition(int32_t& x, int32_t& y);
/** Nothing for an empty text. */
void copyTextToClipboard(const std::string& text);
/** Opens an http or https link in the browser; other links are refused. */
bool openUrl(const std::string& url);
/** Ends the message loop once the waiting messages are handled. */
void postQuit();
void sleepMs(uint32_t ms);
void hideCursor();
/** Text of the last system error. */
std::string getLastErrorText();
std::string getLastErrorString();

} // namespace Engine
