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

/** A modal error box with an OK button (also written to stderr). */
void showErrorBox(const std::string& caption, const std::string& text);

/** Text of the last system error (errno). */
std::string lastErrorText();

/** True when a network interface other than loopback is up. */
bool isOnline();

} // namespace Platform
