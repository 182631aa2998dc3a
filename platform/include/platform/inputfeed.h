#pragma once

#include <cstdint>

namespace Platform {

/**
 * Device input as the system reports it, before the devices of input.h see
 * it. The layer's own system source calls these; tests call them in place of
 * hardware. Input that arrives while no window has the focus is dropped.
 */

/** One of the program's windows gained (true) or lost (false) the keyboard focus. */
void feedInputFocus(bool focused);
/** A key, by its key code (0 to 255), went down or up. */
void feedKey(uint32_t keyCode, bool pressed);
/**
 * Mouse button 0 left, 1 right, 2 middle, 3 and 4 the extra buttons; the
 * event carries the test pointer's position while one is attached.
 */
void feedMouseButton(uint32_t button, bool pressed);
/** The same where the pointer stood at the client-area position (x, y) when the button changed. */
void feedMouseButtonAt(uint32_t button, bool pressed, int32_t x, int32_t y);
void feedMouseMotion(int32_t dx, int32_t dy);
/** Wheel notches, positive away from the user. */
void feedMouseWheel(int32_t notches);
/** The user's left-handed mouse setting. */
void feedMouseButtonsSwapped(bool swapped);

/** Hat directions, combined for diagonals. */
enum HatDirection : uint32_t {
    hatCentred = 0,
    hatUp = 1,
    hatRight = 2,
    hatDown = 4,
    hatLeft = 8,
};

/** Makes a joystick present for devices opened from now on, without a system device (false removes it). */
void attachTestJoystick(bool attached);
/** Axis 0 to 7 at a raw position from -32768 to 32767. */
void feedJoystickAxis(uint32_t axis, int32_t position);
/** Hat 0 to 3, a combination of HatDirection bits. */
void feedJoystickHat(uint32_t hat, uint32_t directions);
void feedJoystickButton(uint32_t button, bool pressed);

/**
 * The key code of a system scan code (USB keyboard usage; media and browser
 * keys in the system's own numbering above 255); 0 for keys without one.
 * Extended keys carry bit 0x80 (the right-hand Ctrl is 0x9D).
 */
uint32_t keyCodeFromScancode(uint32_t scancode);

/**
 * Puts a pointer at a client-area position in place of the system's pointer,
 * for every window and for none (false gives the system's pointer back).
 */
void attachTestPointer(bool attached);
/** Moves the test pointer to (x, y) of the client area. */
void feedPointerPosition(int32_t x, int32_t y);

/** Hundredths of a degree clockwise from up for HatDirection bits, or 0xFFFFFFFF when centred. */
uint32_t hatAngle(uint32_t directions);

} // namespace Platform
