#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/gpu_device.h"

namespace Platform {

/** A native window of the window layer, opaque outside platform/. */
struct NativeWindow;

namespace gpu {

/** What device creation throws when the framebuffer has no 8-bit stencil buffer. */
class NoStencilBuffer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/**
 * Creates the OpenGL device on an existing window (which the window layer
 * created with the attributes of prepareWindowAttributes). Throws
 * std::runtime_error naming what is missing when the context, its version
 * or an extension is not available, NoStencilBuffer without the stencil buffer.
 */
std::unique_ptr<iDevice> createDevice(NativeWindow* window, const PresentParameters& params);

/** Creates the OpenGL device on its own hidden window of the given size (tests, tools). Throws as createDevice. */
std::unique_ptr<iDevice> createOffscreenDevice(std::uint32_t width, std::uint32_t height);

} // namespace gpu
} // namespace Platform
