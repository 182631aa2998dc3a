// The renderer's readers of outside data: the input holds "sys/constants.xml"
// (the colours, the debug switches and the light configurations), then after
// lines "#--" "sys/settings.xml" (the window size, full screen and the sprite
// reserve) and the bytes of a texture mask. The renderer starts over a
// recording device on a fake display, draws a frame in a window and in full
// screen, converts points both ways, and reads the mask as an alpha mask, a
// colour mask and a texture. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/cconstants.h"
#include "config/csettings.h"
#include "engine/graphics/graphics_fakes.h"
#include "engine/xml/memfiles.h"
#include "fuzz/parts.h"
#include "graphics/cgraphics.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "trace.h"

namespace {

void drawFrames(Engine::cGraphics& graphics)
{
    for (int i = 0; i < 2; ++i) {
        graphics.render();
        graphics.present();
        Engine::cVector2 screen, back;
        graphics.virtualToScreen({100.0f, 100.0f}, screen);
        graphics.screenToVirtual(screen, back);
        graphics.requestWindowUpdate(true);
        graphics.restoreDevice();
    }
}

void readMask(Engine::cGraphics& graphics)
{
    Engine::AlphaMask alpha;
    graphics.getAlphaMask("mask.png", alpha);
    std::vector<Engine::cColor> colours;
    std::int32_t width = 0, height = 0;
    graphics.getColorMask("mask.png", colours, width, height);
    Engine::cTexture texture("mask.png");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::vector<std::string> parts = fuzzparts::split(data, size, 3);
    test::cMemFileManager files;
    files.add("sys/constants.xml", parts[0]);
    files.add("sys/settings.xml", parts[1]);
    files.add("mask.png", parts[2]);
    Engine::cResourceManager resources;
    Engine::cConstants constants("sys/constants.xml");
    Engine::cSettings settings("sys/settings.xml");
    graphicstest::cHostState host;
    host.display = {1280, 720, 60};
    try {
        Engine::cGraphics graphics(std::make_unique<graphicstest::cFakeHost>(host));
        drawFrames(graphics);
        readMask(graphics);
        settings.setBool("graphics", "fullscreen", !graphics.isFullscreen());
        graphics.requestWindowUpdate(true);
        drawFrames(graphics);
    } catch (const char*) {
        // Refused at start-up with its reason, as the engine reports it.
    } catch (const Engine::cString<std::string>&) {
    }
    return 0;
}
