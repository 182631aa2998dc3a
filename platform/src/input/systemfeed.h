#pragma once

#include <SDL.h>

namespace Platform {

/** Hands one system event to the input feed (focus, keys, mouse, the open joystick); others are ignored. */
void feedSystemEvent(const SDL_Event& event);

} // namespace Platform
