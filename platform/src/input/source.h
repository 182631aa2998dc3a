#pragma once

#include <cstdint>

#include "platform/input.h"

// The system side of the input devices: where real keyboard, mouse and
// joystick input comes from. Without a video system (tests) it stays silent.
namespace Platform::InputSource {

/** Starts delivering system input to the feed functions; true when a system source runs. */
bool start();
void stop();
/** Opens the first system joystick; false when there is none. */
bool openJoystick();
void closeJoystick();
/** The test pointer's client-area position; false while none is attached. */
bool testPointerPosition(int& x, int& y);
/** Captures and hides the pointer (relative motion only) or gives it back. */
void capturePointer(bool captured);

} // namespace Platform::InputSource
