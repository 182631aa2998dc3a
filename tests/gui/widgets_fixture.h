// Buttons and images over a recording device: an in-memory data folder with a
// widget texture, a click sound and a sparkle effect, the effects manager, the
// string table, the input service and, where the null audio output opens, the
// sound manager. Frames run the pointer snapshot and a widget manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "audio/audiotest.h"
#include "common/fake_input.h"
#include "gfx/drawables_fixture.h"
#include "gui/manager.h"
#include "platform/gpu_recording.h"
#include "resource/texture.h"
#include "sound/soundadapters.h"
#include "sound/soundmanager.h"
#include "text_fixture.h"
#include "ui/effects_fixture.h"

/** The widget texture: 256 x 256, each 64-pixel column a colour of its own. */
inline std::string widgetTexture()
{
    return rawImage(256, 256, [](int x, int) {
        const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        return colours[x / 64];
    });
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sound manager opens the audio output first and closes it last, after every buffer.
        sounds = std::make_unique<Engine::cSoundManager>();
        device = Platform::gpu::createRecordingDevice(800, 600);
        world = std::make_unique<effects_test::cEffectsWorld>(device.get());
        world->files.add("ui.raw", widgetTexture());
        const std::vector<std::uint8_t> font = widgetTestFont();
        world->files.add("test.fnt", std::string(font.begin(), font.end()));
        world->files.add("font.raw", rawImage(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
        const audiotest::Bytes click = audiotest::tone(3000);
        world->files.add("sounds/click.wav", std::string(click.begin(), click.end()));
        world->addEffect("fx/sparkle.pfx", {.rate = 50.0f, .lifeTicks = 500.0f});
        world->addList(R"(<effect name="sparkle" filename="fx/sparkle.pfx" loop="-1"/>)");
        world->start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        Engine::registerSoundKind();
        creator = std::make_unique<cTestTextureCreator>(*device);
        strings = std::make_unique<cTestStrings>();
        input = std::make_unique<cFakeInput>();
        clearPointerCache();
        updatePointerSnapshot();
    }
    void TearDown() override
    {
        manager.clear();
        clearPointerCache();
        input.reset();
        strings.reset();
        creator.reset();
        TexturesRegistry::destroyInstance();
        world.reset();
        device.reset();
        sounds.reset();
    }

    static Engine::cXML document(const std::string& text) { return parseXml(text); }

    /** One frame with the pointer in that state; returns the clicked id. */
    std::int32_t frame(bool down, float x, float y)
    {
        input->down = down;
        input->position = {x, y};
        updatePointerSnapshot();
        return manager.update(0.016f);
    }

    /** Draws one frame of the manager's widgets and the effects; the draws the device saw. */
    std::vector<Platform::gpu::RecordedCall> drawn()
    {
        device->clearCalls();
        manager.render();
        world->renderer().flush();
        world->manager->flushQuads();
        std::vector<Platform::gpu::RecordedCall> draws;
        for (const auto& call : device->calls())
            if (call.kind == Platform::gpu::CallKind::Draw)
                draws.push_back(call);
        return draws;
    }

    std::unique_ptr<Engine::cSoundManager> sounds;
    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<effects_test::cEffectsWorld> world;
    std::unique_ptr<cTestTextureCreator> creator;
    std::unique_ptr<cTestStrings> strings;
    std::unique_ptr<cFakeInput> input;
    guiManager manager;
};
