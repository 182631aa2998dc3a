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

/** Called by the fatal-error report after its box, before the program quits. */
using FatalErrorCallback = void (*)();
/**
 * Reports an error the program cannot go on from: the message goes to the
 * "error" log, the box shows the shared error text (getPlatformString, what
 * the failing loader wrote), the callback runs when given, and the program
 * quits once the waiting window messages are handled. The second argument is
 * not used.
 */
void showFatalError(const std::string& message, int argument, FatalErrorCallback callback);
/** The callback that fatalError hands on; none at start. */
void setFatalErrorCallback(FatalErrorCallback callback);
/** showFatalError with the callback set last. */
void fatalError(const std::string& message, int argument);
/** Traces "Assert('expression') at file:line" when the condition is false. */
void softAssert(bool condition, const char* expression, const char* file, int line);

} // namespace Engine
