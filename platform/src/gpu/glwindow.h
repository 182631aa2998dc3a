#pragma once

// Platform-internal: the link between the window layer's SDL window and the GPU device.

#include <SDL.h>

#include "platform/gpu.h"

namespace Platform::gpu {

/** Sets the GL attributes the device needs (2.1 compatibility, depth 24, stencil 8, double buffer); call before SDL_CreateWindow. */
void prepareWindowAttributes();

/** Tunes the C heap so that a software GL driver's per-frame buffers stay mapped; call before GL starts drawing. */
void keepDriverBuffersMapped();

inline NativeWindow* toNativeWindow(SDL_Window* window) { return reinterpret_cast<NativeWindow*>(window); }
inline SDL_Window* toSdlWindow(NativeWindow* window) { return reinterpret_cast<SDL_Window*>(window); }

} // namespace Platform::gpu
