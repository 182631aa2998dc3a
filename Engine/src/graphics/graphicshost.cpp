/*
 * Adapts one window of the platform layer to the iVideoHost interface the renderer uses: each
 * method forwards to a Platform call on the stored window handle and converts the types. The
 * window style is reduced to framed (1) or frameless (0). placeWindow remembers the rectangle and
 * the topmost flag, so restoreWindow can put a window that is not topmost back where it was
 * placed.
 */
#include "graphics/graphicshost.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gpu.h"
#include "platform/window.h"

namespace Engine {

namespace {

class cWindowVideoHost final : public iVideoHost {
public:
    explicit cWindowVideoHost(Platform::WindowHandle window) : m_window(window) {}

    bool getDisplayMode(cDisplayMode& mode) override
    {
        Platform::DisplayMode m;
        if (!Platform::getDesktopDisplayMode(m_window, m))
            return false;
        // The fields are copied one by one; on a failed read mode is left as the caller passed it.
        mode.width = m.width;
        mode.height = m.height;
        mode.refreshRate = m.refreshRate;
        return true;
    }

    void getDesktopArea(int32_t& width, int32_t& height) override
    {
        int w = 0;
        int h = 0;
        // width and height keep the caller's values when the area cannot be read.
        if (Platform::getUsableDesktopArea(m_window, w, h)) {
            width = w;
            height = h;
        }
    }

    void getFrame(uint32_t style, int32_t frame[4]) override
    {
        int f[4] = {0, 0, 0, 0};
        // A frameless style (0) reports zero thickness on all four sides without asking the
        // platform.
        if (style != 0)
            Platform::getWindowFrame(m_window, f);
        for (int i = 0; i < 4; ++i)
            frame[i] = f[i];
    }

    uint32_t getWindowStyle() override { return Platform::isWindowFramed(m_window) ? 1u : 0u; }
    void setWindowStyle(uint32_t style) override { Platform::setWindowFramed(m_window, style != 0); }

    void placeWindow(const int32_t rect[4], bool topmost) override
    {
        // Kept for restoreWindow, which places the window at this rectangle again.
        for (int i = 0; i < 4; ++i)
            m_rect[i] = rect[i];
        m_topmost = topmost;
        Platform::setWindowTopmost(m_window, topmost);
        Platform::placeWindow(m_window, m_rect);
    }

    void showWindow() override
    {
        Platform::showWindow(m_window);
        Platform::raiseWindow(m_window);
    }

    void restoreWindow() override
    {
        Platform::restoreWindow(m_window);
        // Leaving full screen, the window goes back where the mode placed it,
        // with or without a window manager to remember it.
        if (!m_topmost)
            Platform::placeWindow(m_window, m_rect);
        Platform::showWindow(m_window);
        Platform::raiseWindow(m_window);
    }

    bool getWindowRect(bool outer, float rect[4]) override
    {
        int x = 0, y = 0, w = 0, h = 0;
        if (!Platform::getClientArea(m_window, x, y, w, h))
            return false;
        // The client rectangle starts at its own origin; the outer one of a
        // full-screen window is where it lies on the screen.
        if (!outer)
            x = y = 0;
        rect[0] = static_cast<float>(x);
        rect[1] = static_cast<float>(y);
        rect[2] = static_cast<float>(x + w);
        rect[3] = static_cast<float>(y + h);
        return true;
    }

    std::unique_ptr<Platform::gpu::iDevice> createDevice(const Platform::gpu::PresentParameters& params) override
    {
        // The device is created on the native window behind the handle.
        return Platform::gpu::createDevice(Platform::nativeWindow(m_window), params);
    }

    void sendRestore() override
    {
        Platform::Message restore;
        restore.type = Platform::MessageType::SysCommand;
        restore.param = Platform::sysRestore;
        Platform::sendMessage(m_window, restore);
    }

    void sleep(uint32_t milliseconds) override { Platform::sleepMs(milliseconds); }

private:
    Platform::WindowHandle m_window;
    int m_rect[4] = {0, 0, 0, 0};
    bool m_topmost = false;
};

} // namespace

// The window pointer is stored as the handle that every call of the host goes through.
std::unique_ptr<iVideoHost> createWindowVideoHost(Platform::WindowImpl* window) { return std::make_unique<cWindowVideoHost>(window); }

} // namespace Engine
