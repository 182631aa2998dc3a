/*
 * Wraps SDL windows behind handles and runs a single message loop over them. createWindow starts
 * video once, opens an instance listener, creates a hidden GL window and adds its WindowImpl to
 * the shared LoopState list. Every other call first checks the handle against that list, so a
 * handle that is not listed does nothing. peekMessage hands out queued messages, pulls new SDL
 * events only when the queue is empty, and reports a posted quit only after the queue has drained.
 * dispatchMessage and sendMessage run the window's own proc, or defWindowProc when it has none.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "events.h"
#include "gpu/glwindow.h"
#include "input/source.h"
#include "platform/display.h"
#include "listener.h"

namespace Platform {

// Per-window state behind a WindowHandle; id is matched against SDL event window ids, and icon
// keeps the last icon accepted by setWindowIcon for getWindowIcon.
struct WindowImpl {
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    WindowProc proc = nullptr;
    int listener = -1;
    WindowIcon icon;
};

namespace {

// Shared by every window: queue is first-in first-out, windows keeps creation order (its front
// takes events that have no window), and a second postQuit before the quit is read overwrites
// quitCode.
struct LoopState {
    std::deque<Message> queue;
    std::vector<WindowImpl*> windows;
    bool quitPosted = false;
    int quitCode = 0;
};

// Function-local static, built on first use.
LoopState& loop()
{
    static LoopState state;
    return state;
}

// Membership in the window list, not the pointer alone, decides liveness; a destroyed window is
// erased from the list before it is freed.
bool isLive(WindowHandle window)
{
    const auto& windows = loop().windows;
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

WindowHandle windowById(uint32_t id)
{
    for (WindowImpl* w : loop().windows) {
        if (w->id == id)
            return w;
    }
    return nullptr;
}

// Event types not listed keep id 0; when no window matches, the event goes to the front window, or
// to none when no window exists.
WindowHandle eventWindow(const SDL_Event& event)
{
    uint32_t id = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT: id = event.window.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: id = event.key.windowID; break;
    case SDL_TEXTINPUT: id = event.text.windowID; break;
    case SDL_MOUSEMOTION: id = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
    case SDL_MOUSEWHEEL: id = event.wheel.windowID; break;
    default: break;
    }
    if (WindowHandle w = windowById(id))
        return w;
    // Events without a window (quit, keys before focus settles) go to the main window.
    return loop().windows.empty() ? nullptr : loop().windows.front();
}

// A second start of the program asked us to come back: restore through the
// window's own handler (so the engine leaves its suspended state), or raise.
void serveActivationRequests()
{
    // Walks a copy, since the handler reached through sendMessage may create or destroy windows.
    for (WindowImpl* w : std::vector<WindowImpl*>(loop().windows)) {
        if (takeInstanceRequests(w->listener) == 0)
            continue;
        if (isMinimised(w)) {
            Message m;
            m.window = w;
            m.type = MessageType::SysCommand;
            m.param = sysRestore;
            sendMessage(w, m);
        } else {
            raiseWindow(w);
        }
    }
}

// Does nothing before video is up; one SDL event may translate to several messages, and messages
// whose window is null are dropped rather than queued.
void collectSystemEvents()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    serveActivationRequests();
    SDL_Event event;
    std::vector<Message> messages;
    while (SDL_PollEvent(&event) != 0) {
        messages.clear();
        translateEvent(event, eventWindow(event), messages);
        for (const Message& m : messages) {
            if (m.window != nullptr)
                loop().queue.push_back(m);
        }
    }
}

// Video and the GL library stay loaded once a window was made: reloading the
// GL library for every window costs time and leaks inside the GL driver.
bool ensureVideo()
{
    // ready is set only after SDL_InitSubSystem succeeds, so a failed start is retried by the next
    // createWindow.
    static bool ready = false;
    if (ready)
        return true;
    gpu::keepDriverBuffersMapped();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // The load result is not checked: ready is set either way.
    SDL_GL_LoadLibrary(nullptr);
    ready = true;
    return true;
}

} // namespace

WindowHandle createWindow(const WindowDesc& desc, std::string* errorText)
{
    // With these hints, closing the last window does not raise SDL's quit by itself, and a window
    // losing focus is not minimised.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!ensureVideo()) {
        if (errorText != nullptr)
            *errorText = SDL_GetError();
        return nullptr;
    }
    // Listen before the window appears, so that whoever can see the window
    // can also reach the running copy.
    const int listener = openInstanceListener(desc.className);
    gpu::prepareWindowAttributes();
    // Starts at a fixed 800 x 600 and hidden; callers size it with setClientSize and reveal it
    // with showWindow.
    SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (sdl == nullptr) {
        if (errorText != nullptr)
            *errorText = SDL_GetError();
        // Closes the listener opened above, so a failed creation leaves nothing open.
        closeInstanceListener(listener);
        return nullptr;
    }
    auto* w = new WindowImpl;
    w->sdl = sdl;
    w->id = SDL_GetWindowID(sdl);
    w->proc = desc.proc;
    w->listener = listener;
    loop().windows.push_back(w);
    // Turns on SDL text input so that SDL_TEXTINPUT events reach translateEvent.
    SDL_StartTextInput();
    return w;
}

void destroyWindow(WindowHandle window)
{
    if (!isLive(window))
        return;
    Message m;
    m.window = window;
    m.type = MessageType::Destroy;
    // Sent while the window is still listed, because sendMessage ignores handles that are not
    // live.
    sendMessage(window, m);
    auto& state = loop();
    state.windows.erase(std::find(state.windows.begin(), state.windows.end(), window));
    // Purges queued messages for this window so peekMessage never hands out the freed handle.
    state.queue.erase(std::remove_if(state.queue.begin(), state.queue.end(),
                                     [window](const Message& q) { return q.window == window; }),
                      state.queue.end());
    closeInstanceListener(window->listener);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

NativeWindow* nativeWindow(WindowHandle window)
{
    return isLive(window) ? gpu::toNativeWindow(window->sdl) : nullptr;
}

bool setWindowIcon(WindowHandle window, const WindowIcon& icon, std::string* errorText)
{
    const auto fail = [errorText](std::string text) {
        if (errorText != nullptr)
            *errorText = std::move(text);
        return false;
    };
    if (!isLive(window))
        return fail("no such window");
    // Each side must be 1 to kMaxWindowIconSide; a 32 x 32 icon then needs exactly 1024 ARGB
    // values.
    if (icon.width < 1 || icon.height < 1 || icon.width > kMaxWindowIconSide || icon.height > kMaxWindowIconSide)
        return fail("an icon of " + std::to_string(icon.width) + " x " + std::to_string(icon.height) + " pixels (1 to " +
                    std::to_string(kMaxWindowIconSide) + " a side)");
    if (icon.argb.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height))
        return fail("the icon's pixels do not fill its " + std::to_string(icon.width) + " x " + std::to_string(icon.height));
    // SDL copies the pixels: the surface only lends ours for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.argb.data()), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return fail(SDL_GetError());
    SDL_SetWindowIcon(window->sdl, surface);
    SDL_FreeSurface(surface);
    // Stored only after every check passed, so a failed call leaves the previous icon in place.
    window->icon = icon;
    return true;
}

bool getWindowIcon(WindowHandle window, WindowIcon& out)
{
    // An accepted icon has at least one pixel, so an empty pixel list means no icon was ever set.
    if (!isLive(window) || window->icon.argb.empty())
        return false;
    out = window->icon;
    return true;
}

void showWindow(WindowHandle window)
{
    if (isLive(window))
        SDL_ShowWindow(window->sdl);
}

void setClientSize(WindowHandle window, int width, int height)
{
    if (isLive(window))
        SDL_SetWindowSize(window->sdl, width, height);
}

bool isMinimised(WindowHandle window)
{
    return isLive(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void restoreWindow(WindowHandle window)
{
    if (isLive(window))
        SDL_RestoreWindow(window->sdl);
}

void minimiseWindow(WindowHandle window)
{
    if (isLive(window))
        SDL_MinimizeWindow(window->sdl);
}

void raiseWindow(WindowHandle window)
{
    if (isLive(window))
        SDL_RaiseWindow(window->sdl);
}

void setWindowTitle(WindowHandle window, const std::string& title)
{
    if (isLive(window))
        SDL_SetWindowTitle(window->sdl, title.c_str());
}

bool peekMessage(Message& out)
{
    auto& state = loop();
    // Events are collected only into an empty queue, so posted messages are handed out before
    // newer system events.
    if (state.queue.empty())
        collectSystemEvents();
    if (!state.queue.empty()) {
        out = state.queue.front();
        state.queue.pop_front();
        return true;
    }
    // The quit is reported once, after everything queued, with a null window; a code of -1 arrives
    // as 0xFFFFFFFF in param.
    if (state.quitPosted) {
        state.quitPosted = false;
        out = Message{};
        out.type = MessageType::Quit;
        out.param = static_cast<uint32_t>(state.quitCode);
        return true;
    }
    return false;
}

void dispatchMessage(const Message& message)
{
    // A quit has no window to deliver to.
    if (message.type != MessageType::Quit)
        sendMessage(message.window, message);
}

intptr_t sendMessage(WindowHandle window, const Message& message)
{
    if (!isLive(window))
        return 0;
    // The copy is retargeted to the receiving window, whatever window the message named.
    Message m = message;
    m.window = window;
    return window->proc != nullptr ? window->proc(window, m) : defWindowProc(window, m);
}

void postMessage(const Message& message)
{
    // Queued as given, without a liveness check; sendMessage drops it later if its window is gone.
    loop().queue.push_back(message);
}

void postQuit(int exitCode)
{
    loop().quitPosted = true;
    loop().quitCode = exitCode;
}

void waitMessage(int timeoutMs)
{
    // Waits only while nothing is pending; passing a null event leaves the waking event in SDL's
    // queue for the next collect.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && loop().queue.empty() && !loop().quitPosted)
        SDL_WaitEventTimeout(nullptr, timeoutMs);
}

intptr_t defWindowProc(WindowHandle window, const Message& message)
{
    if (message.type != MessageType::SysCommand)
        return 0;
    // Acts only when the window's state differs, so a restore of a restored window does nothing;
    // every message answers 0.
    if (message.param == sysRestore && isMinimised(window))
        restoreWindow(window);
    else if (message.param == sysMinimise && !isMinimised(window))
        minimiseWindow(window);
    return 0;
}

void getCursorClientPosition(WindowHandle window, int& x, int& y)
{
    x = 0;
    y = 0;
    // When testPointerPosition answers true, the values it wrote stand; a dead window leaves 0, 0.
    if (InputSource::testPointerPosition(x, y) || !isLive(window))
        return;
    // While the pointer is over the window (or held there by a pressed
    // button), the window's own motion events are the up-to-date position:
    // the global query may keep reporting where a drag started.
    if (SDL_GetMouseFocus() == window->sdl) {
        SDL_GetMouseState(&x, &y);
        return;
    }
    int gx = 0;
    int gy = 0;
    int wx = 0;
    int wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window->sdl, &wx, &wy);
    // For example, a pointer at 500, 300 on screen over a window at 100, 50 gives 400, 250.
    x = gx - wx;
    y = gy - wy;
}

void showCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace Platform
