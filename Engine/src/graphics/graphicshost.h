#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu_device.h"

namespace Platform {
struct WindowImpl;
}

namespace Engine {

/** The desktop mode of the display the window is on. */
struct cDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

/**
 * What the renderer needs of the window system: the display, the usable
 * desktop area, the window's frame and placement, and the device. The real
 * one works on the main window; tests give numbers and a recording device.
 */
class iVideoHost {
public:
    virtual ~iVideoHost() = default;

    /** False when no display can be read. */
    virtual bool getDisplayMode(cDisplayMode& mode) = 0;
    /** Size of the desktop area not covered by panels. */
    virtual void getDesktopArea(int32_t& width, int32_t& height) = 0;
    /** Frame thickness (left, top, right, bottom) around the client area of a window of the given style. */
    virtual void getFrame(uint32_t style, int32_t frame[4]) = 0;
    /** The window's current style (non-zero: framed). */
    virtual uint32_t getWindowStyle() = 0;
    virtual void setWindowStyle(uint32_t style) = 0;
    /** Places the window's outer rectangle (left, top, right, bottom) without activating it. */
    virtual void placeWindow(const int32_t rect[4], bool topmost) = 0;
    /** Shows, updates and activates the window (first display). */
    virtual void showWindow() = 0;
    /** Restores the window, brings it to the front and activates it (after a device reset). */
    virtual void restoreWindow() = 0;
    /** The outer rectangle (full screen) or the client rectangle; false when the window cannot be read. */
    virtual bool getWindowRect(bool outer, float rect[4]) = 0;
    /** Creates the device on the window; throws a text naming what is missing. */
    virtual std::unique_ptr<Platform::gpu::iDevice> createDevice(const Platform::gpu::PresentParameters& params) = 0;
    /** Sends the window a system-command restore. */
    virtual void sendRestore() = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
};

/** The host over a window of the window layer. */
std::unique_ptr<iVideoHost> createWindowVideoHost(Platform::WindowImpl* window);

} // namespace Engine
