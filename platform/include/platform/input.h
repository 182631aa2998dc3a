#pragma once

#include <cstdint>

#include "platform/window.h"

namespace Platform {

/**
 * Input devices: the keyboard, the mouse and the first joystick, each read
 * through buffered events and an immediate state. A device delivers nothing
 * until it is acquired, and it can be acquired only while one of the
 * program's windows has the keyboard focus; losing the focus takes every
 * device away (the next read reports inputLost, later reads notAcquired).
 */
enum class InputDeviceKind : uint32_t { keyboard, mouse, joystick };

/** What a device read reports. */
enum class InputResult : uint32_t {
    ok,
    /** The data is good, but events that arrived while the buffer was full are gone. */
    bufferOverflow,
    /** The device is not acquired: nothing was read. */
    notAcquired,
    /** The device was taken away since the previous read; nothing was read. */
    inputLost,
    failed,
};

/**
 * One buffered event: offset of the changed field in the device's state
 * layout (keyboard: the key code; mouse: MouseState; joystick: JoystickState)
 * and its new value (button and key presses set bit 0x80).
 */
struct InputEvent {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0;
    uint32_t sequence = 0;
    /** A mouse button's: the pointer's client-area position when it changed, when known. */
    bool hasPoint = false;
    int32_t pointX = 0;
    int32_t pointY = 0;
};

constexpr uint32_t kInputPressed = 0x80;

/** The mouse's immediate state: movement since the previous read, then the button bytes. */
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    /** 120 per notch, positive away from the user. */
    int32_t wheel = 0;
    uint8_t buttons[8] = {};
};
/** Offsets of MouseState's fields in buffered events. */
constexpr uint32_t kMouseOffsetX = 0;
constexpr uint32_t kMouseOffsetY = 4;
constexpr uint32_t kMouseOffsetWheel = 8;
constexpr uint32_t kMouseOffsetButtons = 12;
constexpr uint32_t kMouseButtonCount = 8;

/** The joystick's immediate state. */
struct JoystickState {
    /** X, Y, Z, X rotation, Y rotation, Z rotation, slider 0, slider 1, within the device's range. */
    int32_t axes[8] = {};
    /** Hundredths of a degree clockwise from up, or kHatCentred. */
    uint32_t hats[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint8_t buttons[32] = {};
};
constexpr uint32_t kHatCentred = 0xFFFFFFFFu;
/** Offsets of JoystickState's fields in buffered events. */
constexpr uint32_t kJoystickOffsetAxes = 0;
constexpr uint32_t kJoystickOffsetHats = 32;
constexpr uint32_t kJoystickOffsetButtons = 48;
constexpr uint32_t kJoystickAxisCount = 8;
constexpr uint32_t kJoystickHatCount = 4;
constexpr uint32_t kJoystickButtonCount = 32;

struct InputDeviceImpl;
using InputDeviceHandle = InputDeviceImpl*;

/**
 * Opens a device for the window; null when there is no such device (only a
 * joystick can be missing). The device starts unacquired, non-exclusive,
 * with a buffer of 1024 events and, for a joystick, the range -32768..32767.
 */
InputDeviceHandle openInputDevice(InputDeviceKind kind, WindowHandle window);
/** Null is ignored. */
void closeInputDevice(InputDeviceHandle device);

/** False while none of the program's windows has the focus (the device stays unacquired). */
bool acquireInputDevice(InputDeviceHandle device);
bool unacquireInputDevice(InputDeviceHandle device);
/** Exclusive use: for the mouse, the pointer is captured and hidden while acquired. */
void setInputDeviceExclusive(InputDeviceHandle device, bool exclusive);
/** How many events the device keeps between reads (at least 1). */
void setInputBufferSize(InputDeviceHandle device, uint32_t events);
/** The values a joystick axis reports at its two ends; the centre is their midpoint. */
void setJoystickRange(InputDeviceHandle device, int32_t minimum, int32_t maximum);

/**
 * Takes up to count buffered events, oldest first, into events; count
 * becomes the number taken. A read stops before a second change of one key
 * or button, so a press and its release that arrived between two reads come
 * out of two reads, press first. With events null every event is discarded.
 */
InputResult readInputEvents(InputDeviceHandle device, InputEvent* events, uint32_t& count);
/**
 * The keyboard's 256 key bytes indexed by key code; bit 0x80 set = held. A
 * key whose press has been read from the events reads held until its release
 * has been read too (the same holds for the buttons of the two states below).
 */
InputResult readKeyboardState(InputDeviceHandle device, uint8_t (&keys)[256]);
InputResult readMouseState(InputDeviceHandle device, MouseState& state);
InputResult readJoystickState(InputDeviceHandle device, JoystickState& state);

/** Whether the user asked for the primary and secondary mouse buttons to trade places. */
bool mouseButtonsSwapped();

/** Opaque handle of a mouse cursor image; null means no visible cursor. */
struct CursorImpl;
using CursorHandle = CursorImpl*;

/** The cursor shown now. */
CursorHandle currentCursor();
/** Shows the cursor; null hides the pointer. */
void setCurrentCursor(CursorHandle cursor);

} // namespace Platform
