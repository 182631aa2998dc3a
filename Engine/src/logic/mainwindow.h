#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace Engine {

/**
 * Creates the hidden main window under the class name (or, when that is
 * empty, under its title), with the data set's icon (see windowicon.h).
 * Throws cString<std::string> with the system's error text when no window
 * can be made; an icon that does not load only leaves the window without one.
 */
Platform::WindowHandle createMainWindow(void* instance, const std::wstring& className);

/** The main window's message handler: paused and suspended states, characters and keys, close requests. */
intptr_t mainWindowProc(Platform::WindowHandle window, const Platform::Message& message);

} // namespace Engine
