#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu_device.h"

namespace Platform {

/** A native window of the window layer, opaque outside platform/. */
struct NativeWindow;

namespace gpu {

/**
 * Creates the OpenGL device on an existing window (which the window layer
 * created with the attributes of prepareWindowAttributes). Throws
 * std::runtime_error naming what is missing when the context, its version,
 * an extension or the stencil buffer is not available.
 */
std::unique_ptr<iDevice> createDevice(NativeWindow* window, const PresentParameters& params);

/** Creates the OpenGL device on its own hidden window of the given size (tests, tools). Throws as createDevice. */
std::unique_ptr<iDevice> createOffscreenDevice(std::uint32_t width, std::uint32_t height);

} // namespace gpu
} // namespace Platform
