#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

/** Opaque handle of a top-level window; null means none. */
struct WindowImpl;
using WindowHandle = WindowImpl*;

/** What a window message reports. Values are this layer's own. */
enum class MessageType : uint32_t {
    None,
    Quit,         ///< posted by postQuit; ends a message loop; param = exit code
    Destroy,      ///< the window is being destroyed
    Close,        ///< the user (or the system) asks the window to close
    Activate,     ///< keyboard focus changed; param is an ActivateState
    ActivateApp,  ///< the application gained (param 1) or lost (param 0) activation
    SysCommand,   ///< param is a SysCommand
    Size,         ///< client size changed; x, y = width, height
    KeyDown,      ///< param = virtual-key code; repeat set for auto-repeat
    KeyUp,
    SysKeyDown,   ///< a key pressed while Alt is held (or F10); param = virtual-key code
    SysKeyUp,
    Char,         ///< param = one UTF-16 unit of typed text or a control unit
    MouseMove,    ///< x, y = client position
    MouseDown,    ///< param = MouseButton; x, y = client position
    MouseUp,
    MouseWheel,   ///< x, y = client position; delta = 120 per notch, positive away from the user
};

enum ActivateState : uint32_t {
    activateInactive = 0,
    activateActive = 1,
    activateClick = 2,
    /** Deactivation while the window is minimised; handled like activateInactive. */
    activateInactiveMinimised = 3,
};

enum SysCommand : uint32_t {
    sysRestore = 1,
    sysMinimise = 2,
    sysMaximise = 3,
    sysKeyMenu = 4,
};

enum MouseButton : uint32_t {
    mouseLeft = 0,
    mouseRight = 1,
    mouseMiddle = 2,
    mouseX1 = 3,
    mouseX2 = 4,
};

struct Message {
    WindowHandle window = nullptr;
    MessageType type = MessageType::None;
    uint32_t param = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t delta = 0;
    bool repeat = false;
};

/** The window's message handler; its result goes back to sendMessage. */
using WindowProc = intptr_t (*)(WindowHandle window, const Message& message);

struct WindowDesc {
    /** UTF-8 title. */
    std::string title;
    /**
     * Names the window for the single-instance check (see instance.h); empty
     * registers nothing.
     */
    std::string className;
    WindowProc proc = nullptr;
};

/**
 * Creates the top-level window, hidden, with a caption, a close box, minimise
 * and maximise boxes and no sizing border. Returns null and leaves a text for
 * lastErrorText's caller in errorText when the window cannot be made.
 */
WindowHandle createWindow(const WindowDesc& desc, std::string* errorText = nullptr);
/** The largest width or height of a window icon. */
constexpr int kMaxWindowIconSide = 256;

/** A window icon: packed ARGB pixels (alpha in the top byte, not premultiplied), rows from the top. */
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

/**
 * Gives the window the icon the desktop shows for it. False, with the
 * window's icon left as it was and a text in errorText, for a window that is
 * gone, an icon with a side outside 1 to kMaxWindowIconSide, or pixels that
 * do not fill it exactly.
 */
bool setWindowIcon(WindowHandle window, const WindowIcon& icon, std::string* errorText = nullptr);
/** The icon last given to the window; false when it has none. */
bool getWindowIcon(WindowHandle window, WindowIcon& out);

/** Sends Destroy to the window's handler, then destroys it. Null is ignored. */
void destroyWindow(WindowHandle window);

void showWindow(WindowHandle window);
void setClientSize(WindowHandle window, int width, int height);
bool isMinimised(WindowHandle window);
void restoreWindow(WindowHandle window);
void minimiseWindow(WindowHandle window);
/** Brings the window to the front and gives it the keyboard focus. */
void raiseWindow(WindowHandle window);
void setWindowTitle(WindowHandle window, const std::string& title);

/**
 * Takes the next waiting message (system events are collected first). A posted
 * quit is reported once no other message waits. Never blocks.
 */
bool peekMessage(Message& out);
/** Hands the message to its window's handler (Quit and window-less messages are dropped). */
void dispatchMessage(const Message& message);
/** Calls the window's handler at once and returns its result. */
intptr_t sendMessage(WindowHandle window, const Message& message);
/** Queues a message behind the ones already waiting. */
void postMessage(const Message& message);
/** Asks the message loop to end: peekMessage reports Quit once. */
void postQuit(int exitCode);
/** Blocks until a system event arrives or the time-out (milliseconds) runs out. */
void waitMessage(int timeoutMs);

/**
 * Default handling: a restore request restores a minimised window, a minimise
 * request minimises it; everything else is left alone. Returns 0.
 */
intptr_t defWindowProc(WindowHandle window, const Message& message);

/** The mouse position relative to the window's client area. */
void getCursorClientPosition(WindowHandle window, int& x, int& y);
void showCursor(bool show);

} // namespace Platform
