#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace Engine {

/**
 * Creates the hidden main window under the class name (or, when that is
 * empty, under its title). Throws cString<std::string> with the system's
 * error text when no window can be made.
 */
Platform::WindowHandle createMainWindow(void* instance, const std::wstring& className);

/** The main window's message handler: paused and suspended states, characters and keys, close requests. */
intptr_t mainWindowProc(Platform::WindowHandle window, const Platform::Message& message);

} // namespace Engine
