/*
 * Picks the graphics source the toolkit reads. An installed source in g_source wins; otherwise a
 * single function-local adapter forwards every query to the engine's graphics instance and
 * resource device.
 */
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
    std::int32_t getModeWidth() const override
    {
        // width starts as the virtual width, so that value is returned if getScreenSize leaves it
        // unwritten.
        std::int32_t width = graphics().getWidth(), height = 0;
        Engine::getScreenSize(width, height);
        return width;
    }
    std::int32_t getModeHeight() const override
    {
        std::int32_t width = 0, height = graphics().getHeight();
        Engine::getScreenSize(width, height);
        return height;
    }
    std::int32_t getOrientation() const override { return graphics().getOrientation(); }
    float getScale() const override { return graphics().getScale(); }

private:
    static const Engine::iGraphics& graphics() { return *Engine::iGraphics::s_instance; }
};

} // namespace

gfxGraphicsSource* gfxGetGraphicsSource()
{
    if (g_source != nullptr)
        return g_source;
    static cEngineGraphicsSource engine;
    // The adapter is handed out only while the engine's graphics instance exists, because every
    // one of its size queries dereferences that instance.
    return Engine::iGraphics::s_instance != nullptr ? &engine : nullptr;
}

void gfxSetGraphicsSource(gfxGraphicsSource* source) { g_source = source; }
