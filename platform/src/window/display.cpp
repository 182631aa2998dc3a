/*
 * Answers desktop and window geometry questions through SDL for a platform window handle, resolved
 * to its SDL window. Each call does nothing, zeroes its output or returns false when the handle
 * has no SDL window. Queries use the display the window is on, falling back to display 0.
 */
#include "platform/display.h"

#include <SDL.h>

#include "gpu/glwindow.h"

namespace Platform {

namespace {

SDL_Window* sdlOf(WindowHandle window) { return gpu::toSdlWindow(nativeWindow(window)); }

int displayOf(SDL_Window* window)
{
    // SDL returns a negative index on failure, and display 0 is used then.
    const int index = SDL_GetWindowDisplayIndex(window);
    return index < 0 ? 0 : index;
}

} // namespace

bool getDesktopDisplayMode(WindowHandle window, DisplayMode& mode)
{
    SDL_Window* sdl = sdlOf(window);
    if (sdl == nullptr)
        return false;
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(displayOf(sdl), &m) != 0)
        return false;
    mode.width = m.w;
    mode.height = m.h;
    mode.refreshRate = m.refresh_rate;
    return true;
}

bool getUsableDesktopArea(WindowHandle window, int& width, int& height)
{
    SDL_Window* sdl = sdlOf(window);
    SDL_Rect r{};
    if (sdl == nullptr || SDL_GetDisplayUsableBounds(displayOf(sdl), &r) != 0)
        return false;
    width = r.w;
    height = r.h;
    return true;
}

void getWindowFrame(WindowHandle window, int frame[4])
{
    // Zeroed first, so a failed query reports a window with no frame; the order is left, top,
    // right, bottom.
    frame[0] = frame[1] = frame[2] = frame[3] = 0;
    SDL_Window* sdl = sdlOf(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (sdl != nullptr && SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) == 0) {
        frame[0] = left;
        frame[1] = top;
        frame[2] = right;
        frame[3] = bottom;
    }
}

bool isWindowFramed(WindowHandle window)
{
    SDL_Window* sdl = sdlOf(window);
    return sdl != nullptr && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS) == 0;
}

void setWindowFramed(WindowHandle window, bool framed)
{
    if (SDL_Window* sdl = sdlOf(window))
        SDL_SetWindowBordered(sdl, framed ? SDL_TRUE : SDL_FALSE);
}

void placeWindow(WindowHandle window, const int rect[4])
{
    SDL_Window* sdl = sdlOf(window);
    if (sdl == nullptr)
        return;
    // SDL places the client area; the frame lies around it. While the window
    // is in full screen SDL keeps these for the return to a window.
    int frame[4];
    getWindowFrame(window, frame);
    // rect gives the left, top, right and bottom of the whole framed window. For example, rect
    // 100,50,900,650 with frame 4,30,4,4 gives a client size of 792 by 566, placed at 104,80.
    const int width = rect[2] - rect[0] - frame[0] - frame[2];
    const int height = rect[3] - rect[1] - frame[1] - frame[3];
    // A rect no larger than the frame keeps the current size but still moves the window.
    if (width > 0 && height > 0)
        SDL_SetWindowSize(sdl, width, height);
    SDL_SetWindowPosition(sdl, rect[0] + frame[0], rect[1] + frame[1]);
}

void setWindowTopmost(WindowHandle window, bool topmost)
{
    if (SDL_Window* sdl = sdlOf(window))
        SDL_SetWindowAlwaysOnTop(sdl, topmost ? SDL_TRUE : SDL_FALSE);
}

bool getClientArea(WindowHandle window, int& x, int& y, int& width, int& height)
{
    SDL_Window* sdl = sdlOf(window);
    if (sdl == nullptr)
        return false;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    return true;
}

} // namespace Platform
