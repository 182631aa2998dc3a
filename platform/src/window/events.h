#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace Platform {

/** Virtual-key code of an SDL key, 0 for keys without one. */
uint32_t virtualKeyFromSdl(SDL_Keycode key);

/**
 * Appends the window messages that one SDL event becomes. window is the
 * window the event belongs to (or the only window, for SDL_QUIT).
 */
void translateEvent(const SDL_Event& event, WindowHandle window, std::vector<Message>& out);

/** Appends one Char message per UTF-16 unit of the UTF-8 text (control characters skipped). */
void appendTextChars(const char* utf8, WindowHandle window, std::vector<Message>& out);

} // namespace Platform
