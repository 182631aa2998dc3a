#pragma once

#include <string>

namespace Platform {

/**
 * Single-instance check. A window created with a class name (WindowDesc)
 * listens on a local socket named after it, the user and the desktop it
 * appears on (desktopName). This connects to that socket and asks the running
 * copy to bring its window back (restored when minimised, raised otherwise).
 * True when a running copy of the same user on the same desktop took the
 * request.
 */
bool activateRunningInstance(const std::string& className);

/**
 * The desktop a window of this process appears on, from the X display
 * (DISPLAY) and the Wayland display (WAYLAND_DISPLAY): empty without either.
 */
std::string desktopName();
/**
 * desktopName for these values (null or empty: not set). The X display loses
 * its screen number and a "unix" host, which name the same display: ":0.0",
 * ":0" and "unix:0" give ":0".
 */
std::string desktopName(const char* x11Display, const char* waylandDisplay);

} // namespace Platform
