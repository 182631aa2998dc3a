#pragma once

#include <string>

namespace Platform {

/**
 * Language code of the user's locale (LC_ALL, else LC_MESSAGES, else LANG):
 * "zh-Hans", "de", "en", "es", "fr", "hu", "it", "ja", "ko" or "ru"; any other
 * language gives "en".
 */
std::string userLanguage();
/** The same mapping for one locale name such as "de_DE.UTF-8". */
std::string languageFromLocaleName(const std::string& localeName);

/** True for an absolute http or https link without spaces or control characters. */
bool isOpenableUrl(const std::string& url);
/**
 * Opens a link in the user's browser (xdg-open, started directly with the link
 * as its one argument). Links other than http and https are refused. True when
 * the opener was started.
 */
bool openUrl(const std::string& url);

/** Puts UTF-8 text on the clipboard; an empty text leaves the clipboard alone. */
void copyTextToClipboard(const std::string& text);

/**
 * A modal error box with an OK button (also written to stderr). When no box
 * can be shown, stderr says why (errorBoxFailureReason).
 */
void showErrorBox(const std::string& caption, const std::string& text);
/**
 * Receives the error boxes in place of the screen and stderr while set (null
 * shows them again): a test sees what a box would have said without a box
 * waiting for a click.
 */
using ErrorBoxSink = void (*)(const std::string& caption, const std::string& text);
void setErrorBoxSink(ErrorBoxSink sink);

/** What stands in the way of SDL's own X11 message box, the last box it tries. */
enum class eX11BoxCheck { Usable, NoDisplay, NoLibrary, DisplayNotOpened, NoFont };
/**
 * Why the error box could not be shown, for stderr. SDL tries zenity first,
 * then its own X11 box, which runs in a child process and loses its reason:
 * after both failed, SDL's last error (`sdlError`) is still zenity's. So the
 * reason comes from `x11Box`, a check of what that box needs (`display` is the
 * X display it was given), naming what to install; when nothing is found
 * wanting, the reason is said to be unknown.
 */
std::string errorBoxFailureReason(const std::string& sdlError, eX11BoxCheck x11Box, const std::string& display);

/** Text of the last system error (errno). */
std::string lastErrorText();

/** True when a network interface other than loopback is up. */
bool isOnline();

} // namespace Platform
