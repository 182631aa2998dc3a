#pragma once
// A window host for the renderer's render tests: a window of the given size on
// a display that fits it, with a real GL device on SDL's offscreen driver.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/cgraphics.h"
#include "platform/gpu.h"

class cGlHost final : public Engine::iVideoHost {
public:
    cGlHost(int32_t width, int32_t height) : m_width(width), m_height(height) {}

    bool getDisplayMode(Engine::cDisplayMode& mode) override
    {
        mode = {1920, 1080, 60};
        return true;
    }
    void getDesktopArea(int32_t& w, int32_t& h) override
    {
        w = 1920;
        h = 1040;
    }
    void getFrame(uint32_t, int32_t frame[4]) override { std::fill(frame, frame + 4, 0); }
    uint32_t getWindowStyle() override { return 1; }
    void setWindowStyle(uint32_t) override {}
    void placeWindow(const int32_t*, bool) override {}
    void showWindow() override {}
    void restoreWindow() override {}
    bool getWindowRect(bool, float rect[4]) override
    {
        rect[0] = rect[1] = 0.0f;
        rect[2] = static_cast<float>(m_width);
        rect[3] = static_cast<float>(m_height);
        return true;
    }
    std::unique_ptr<Platform::gpu::iDevice> createDevice(const Platform::gpu::PresentParameters& params) override
    {
        return Platform::gpu::createOffscreenDevice(params.backBufferWidth, params.backBufferHeight);
    }
    void sendRestore() override {}
    void sleep(uint32_t) override {}

private:
    int32_t m_width;
    int32_t m_height;
};
