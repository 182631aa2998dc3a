/*
 * Bridges SDL events into the device layer. Starting installs an SDL event watch that hands every
 * event to feedSystemEvent. It turns focus, key, mouse-button, motion, wheel and joystick events
 * into the layer's feed calls. The file also opens the first system joystick (at most one),
 * switches SDL relative mouse mode for pointer capture, and gets and sets the cursor. Each call
 * that needs video first checks that SDL's video subsystem is initialised.
 */
#include "source.h"

#include <SDL.h>

#include "platform/inputfeed.h"
#include "systemfeed.h"

namespace Platform {

namespace {

// Keeps the watch from being added twice or removed when it was never added.
bool g_watching = false;
SDL_Joystick* g_joystick = nullptr;
// -1 while no joystick is open, matching g_joystick being null.
SDL_JoystickID g_joystickId = -1;

bool videoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

int watchEvent(void*, SDL_Event* event)
{
    feedSystemEvent(*event);
    return 0;
}

// Left, right, middle, X1 and X2 become 0..4. Any other button maps to kMouseButtonCount, which
// pushMouseButton drops.
uint32_t mouseButtonFromSystem(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return kMouseButtonCount;
    }
}

// Builds the layer's direction bits from SDL's hat bits, starting from hatCentred.
uint32_t hatFromSystem(uint8_t value)
{
    uint32_t directions = hatCentred;
    if ((value & SDL_HAT_UP) != 0)
        directions |= hatUp;
    if ((value & SDL_HAT_RIGHT) != 0)
        directions |= hatRight;
    if ((value & SDL_HAT_DOWN) != 0)
        directions |= hatDown;
    if ((value & SDL_HAT_LEFT) != 0)
        directions |= hatLeft;
    return directions;
}

// Only the joystick the layer opened counts (with none open, tests speak for it).
bool ours(SDL_JoystickID which) { return g_joystick == nullptr || which == g_joystickId; }

void feedWindowEvent(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        feedInputFocus(true);
    else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST)
        feedInputFocus(false);
}

void feedKeyEvent(const SDL_KeyboardEvent& event)
{
    // A held key changes nothing on the device: auto-repeat is text, not input.
    if (event.repeat != 0)
        return;
    // Scancodes with no key code give 0 and are ignored.
    if (const uint32_t code = keyCodeFromScancode(static_cast<uint32_t>(event.keysym.scancode)); code != 0)
        feedKey(code, event.type == SDL_KEYDOWN);
}

} // namespace

void feedSystemEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        feedWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        feedKeyEvent(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        feedMouseButtonAt(mouseButtonFromSystem(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                          event.button.y);
        break;
    case SDL_MOUSEMOTION:
        feedMouseMotion(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports inverted values, so negating restores the physical direction.
        feedMouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    case SDL_JOYAXISMOTION:
        // Events from joysticks other than the opened one are ignored.
        if (ours(event.jaxis.which))
            feedJoystickAxis(event.jaxis.axis, event.jaxis.value);
        break;
    case SDL_JOYHATMOTION:
        if (ours(event.jhat.which))
            feedJoystickHat(event.jhat.hat, hatFromSystem(event.jhat.value));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (ours(event.jbutton.which))
            feedJoystickButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    default:
        break;
    }
}

namespace InputSource {

bool start()
{
    // Without video no watch is added and the caller records the source as not running.
    if (!videoReady())
        return false;
    if (!g_watching) {
        SDL_AddEventWatch(&watchEvent, nullptr);
        g_watching = true;
    }
    // Focus events sent before the watch existed were missed, so focus is seeded from the current
    // keyboard focus.
    feedInputFocus(SDL_GetKeyboardFocus() != nullptr);
    return true;
}

void stop()
{
    if (g_watching) {
        SDL_DelEventWatch(&watchEvent, nullptr);
        g_watching = false;
    }
}

bool openJoystick()
{
    // A second open fails while one joystick is held. The joystick subsystem is initialised per
    // open and quit again on failure or in closeJoystick.
    if (g_joystick != nullptr || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return false;
    // Only the first listed joystick is used.
    if (SDL_NumJoysticks() > 0)
        g_joystick = SDL_JoystickOpen(0);
    if (g_joystick == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    g_joystickId = SDL_JoystickInstanceID(g_joystick);
    return true;
}

void closeJoystick()
{
    if (g_joystick == nullptr)
        return;
    SDL_JoystickClose(g_joystick);
    g_joystick = nullptr;
    g_joystickId = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void capturePointer(bool captured)
{
    // Relative mouse mode hides the cursor and reports motion without bounds while captured.
    if (videoReady())
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

} // namespace InputSource

CursorHandle currentCursor()
{
    // Returns SDL's current cursor cast to the opaque handle, or null without video.
    return videoReady() ? reinterpret_cast<CursorHandle>(SDL_GetCursor()) : nullptr;
}

void setCurrentCursor(CursorHandle cursor)
{
    if (!videoReady())
        return;
    // A null handle hides the cursor rather than selecting one.
    if (cursor == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace Platform
