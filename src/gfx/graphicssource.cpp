#include "gfx/graphicssource.h"

#include "graphics.h"
#include "resource/resourcedevice.h"

namespace {

gfxGraphicsSource* g_source = nullptr;

/** The engine's renderer as the toolkit sees it. */
class cEngineGraphicsSource final : public gfxGraphicsSource {
public:
    Platform::gpu::iDevice* getDevice() const override { return Engine::getResourceDevice(); }
    std::int32_t getWidth() const override { return graphics().getWidth(); }
    std::int32_t getHeight() const override { return graphics().getHeight(); }
    // The virtual screen takes the display's aspect ratio, so the mode is the virtual size times the scale.
    std::int32_t getModeWidth() const override { return scaled(graphics().getWidth()); }
    std::int32_t getModeHeight() const override { return scaled(graphics().getHeight()); }
    std::int32_t getOrientation() const override { return graphics().getOrientation(); }
    float getScale() const override { return graphics().getScale(); }

private:
    static const Engine::iGraphics& graphics() { return *Engine::iGraphics::s_instance; }
    static std::int32_t scaled(std::int32_t size)
    {
        return static_cast<std::int32_t>(static_cast<float>(size) * graphics().getScale() + 0.5f);
    }
};

} // namespace

gfxGraphicsSource* gfxGetGraphicsSource()
{
    if (g_source != nullptr)
        return g_source;
    static cEngineGraphicsSource engine;
    return Engine::iGraphics::s_instance != nullptr ? &engine : nullptr;
}

void gfxSetGraphicsSource(gfxGraphicsSource* source) { g_source = source; }
