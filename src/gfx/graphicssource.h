#pragma once

#include <cstdint>

#include "platform/gpu_device.h"

/**
 * What the toolkit reads of the engine's graphics service: the device all
 * drawing goes to, the virtual screen size, the size of the current display
 * mode and the orientation. While the engine's renderer exists it answers,
 * unless a test has installed a source of its own; with neither the toolkit
 * draws nowhere and uses its defaults.
 */
class gfxGraphicsSource {
public:
    virtual ~gfxGraphicsSource() = default;

    virtual Platform::gpu::iDevice* getDevice() const = 0;
    /** Virtual (window) size in pixels. */
    virtual std::int32_t getWidth() const = 0;
    virtual std::int32_t getHeight() const = 0;
    /** Display-mode size in pixels (the full-screen size when full screen, else the window size). */
    virtual std::int32_t getModeWidth() const = 0;
    virtual std::int32_t getModeHeight() const = 0;
    virtual std::int32_t getOrientation() const = 0;
    /** Display pixels per virtual pixel. */
    virtual float getScale() const = 0;
};

/** The installed source, else the engine's renderer when it exists, else null. */
gfxGraphicsSource* gfxGetGraphicsSource();
/** Installs a source (null removes it); the caller keeps it alive while installed. */
void gfxSetGraphicsSource(gfxGraphicsSource* source);
