#pragma once

#include "platform/window.h"

namespace Platform {

struct NativeWindow;

/** The native window under a window-layer handle, for the GPU device (null for a dead handle). */
NativeWindow* nativeWindow(WindowHandle window);

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

/** The desktop mode of the display the window is on; false without video. */
bool getDesktopDisplayMode(WindowHandle window, DisplayMode& mode);
/** Size of that display's area not covered by panels; false when it cannot be read. */
bool getUsableDesktopArea(WindowHandle window, int& width, int& height);
/** Frame thickness left, top, right, bottom of a framed window (zeros while the window manager has not told it). */
void getWindowFrame(WindowHandle window, int frame[4]);
bool isWindowFramed(WindowHandle window);
void setWindowFramed(WindowHandle window, bool framed);
/** Moves and sizes the window by its outer rectangle (left, top, right, bottom); does not activate it. */
void placeWindow(WindowHandle window, const int rect[4]);
void setWindowTopmost(WindowHandle window, bool topmost);
/** Position and size of the client area on the screen; false for a dead handle. */
bool getClientArea(WindowHandle window, int& x, int& y, int& width, int& height);

} // namespace Platform
