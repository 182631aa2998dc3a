#pragma once

#include <string>

namespace Platform {

/** What the single-instance check found under the name. */
enum class InstanceCheck {
    NotRunning, ///< nobody listens: this copy is the first
    Activated,  ///< a running copy of the same user took the request
    Foreign,    ///< another account holds the name
    Unanswered, ///< something holds the name but takes no requests (its queue is full)
};

/**
 * Single-instance check. A window created with a class name (WindowDesc)
 * listens on a local socket named after it, the user and the desktop it
 * appears on (desktopName): a socket file in the user's runtime folder
 * (XDG_RUNTIME_DIR) when that folder is the user's own with no access for
 * others, else an abstract socket name, which any account can take first.
 * This connects to that socket, never waiting, and asks the running copy to
 * bring its window back (restored when minimised, raised otherwise).
 * Activated when a running copy of the same user on the same desktop took the
 * request; Foreign and Unanswered say the name is held by something that is
 * not such a copy.
 */
InstanceCheck activateRunningInstance(const std::string& className);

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
