// A renderer over a device, with a graphics source the test controls.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "platform/gpu_device.h"

class cTestGraphics final : public gfxGraphicsSource {
public:
    Platform::gpu::iDevice* device = nullptr;
    std::int32_t width = 800, height = 600, modeWidth = 800, modeHeight = 600, orientation = 0;
    float scale = 1.0f;

    Platform::gpu::iDevice* getDevice() const override { return device; }
    std::int32_t getWidth() const override { return width; }
    std::int32_t getHeight() const override { return height; }
    std::int32_t getModeWidth() const override { return modeWidth; }
    std::int32_t getModeHeight() const override { return modeHeight; }
    std::int32_t getOrientation() const override { return orientation; }
    float getScale() const override { return scale; }
};

/** Installs the graphics source and creates the renderer; undoes both on destruction. */
class cRendererScope {
public:
    cRendererScope(Platform::gpu::iDevice* device, std::int32_t width, std::int32_t height, std::int32_t capacity = 1000)
    {
        graphics.device = device;
        graphics.width = graphics.modeWidth = width;
        graphics.height = graphics.modeHeight = height;
        gfxSetGraphicsSource(&graphics);
        renderer = gfxRenderer::getInstance();
        renderer->resetDevice(capacity, width, height);
    }
    ~cRendererScope()
    {
        gfxRenderer::destroyInstance();
        gfxSetGraphicsSource(nullptr);
        g_screenWidth = 960;
        g_screenHeight = 640;
        g_screenSizeChanged = 0;
    }
    cRendererScope(const cRendererScope&) = delete;
    cRendererScope& operator=(const cRendererScope&) = delete;

    cTestGraphics graphics;
    gfxRenderer* renderer = nullptr;
};

/** A quad with corners (x1, y1), (x2, y2), one colour, the whole texture. */
inline gfxQuad makeQuad(float x1, float y1, float x2, float y2, std::uint32_t color = 0xFFFFFFFF, gfxTexture* texture = nullptr)
{
    gfxQuad q;
    q.vertices[0] = {x1, y1, 0, color, 0, 0};
    q.vertices[1] = {x2, y1, 0, color, 1, 0};
    q.vertices[2] = {x1, y2, 0, color, 0, 1};
    q.vertices[3] = {x2, y2, 0, color, 1, 1};
    q.texture = texture;
    return q;
}

/** The base states the graphics service leaves on the device: no depth, stage 0 modulating texture and colour. */
inline void setBaseStates(Platform::gpu::iDevice& device)
{
    using namespace Platform::gpu;
    device.setRenderState(RenderState::ZEnable, 0);
    device.setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
    device.setTextureStageState(0, StageState::ColorOp, value(TextureOp::Modulate));
    device.setTextureStageState(0, StageState::ColorArg1, ArgDiffuse);
    device.setTextureStageState(0, StageState::ColorArg2, ArgTexture);
    device.setTextureStageState(0, StageState::AlphaArg1, ArgDiffuse);
    device.setTextureStageState(0, StageState::AlphaArg2, ArgTexture);
}
