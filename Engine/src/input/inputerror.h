#pragma once

#include "platform/input.h"

namespace Engine {

/**
 * Stores a failed device read in the engine's shared error text, the way the
 * renderer reports its own failed calls.
 */
void reportInputError(Platform::InputResult result, const char* call);

/** The renderer's scale (display pixels per virtual pixel); 1 while no renderer exists. */
float inputScale();

} // namespace Engine
