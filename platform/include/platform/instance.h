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
 * Single-instance check. The name is a local socket named after the class
 * name, the user and the desktop it appears on (desktopName): a socket file
 * in the user's runtime folder (XDG_RUNTIME_DIR) when that folder is the
 * user's own with no access for others, else an abstract socket name, which
 * any account can take first. This takes the name for this process, so that
 * of two copies started at the same moment only one ever holds it: NotRunning
 * then, and the first window created with the class name (WindowDesc) listens
 * under it. When the name is held, this connects to it, never waiting, and so
 * asks the running copy to bring its window back (restored when minimised,
 * raised otherwise), as soon as it takes requests. Activated when a running
 * copy of the same user on the same desktop holds it; Foreign and Unanswered
 * say the name is held by something that is not such a copy.
 */
InstanceCheck activateRunningInstance(const std::string& className);

/** Lets go of the name the check took, when no window listens under it yet. */
void releaseInstanceName();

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
