// Text widgets over a recording device: a small font whose glyph widths are
// easy to add up ('.' 4 pixels, digits and letters 10, 'w' 16), a cursor
// image, the string table and the input service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fake_input.h"
#include "fontfile/fontfile.h"
#include "gfx/drawables_fixture.h"
#include "gfx/gfx_fixture.h"
#include "platform/gpu_recording.h"

inline std::vector<std::uint8_t> widgetTestFont()
{
    constexpr float kTw = 128.0f;
    auto glyph = [](float width) { return fontfile::Glyph{{0.0f, 0.5f, width / kTw, 0.75f, width / kTw}}; };
    std::vector<fontfile::Glyph> glyphs{glyph(4.0f)};
    for (char c = '0'; c <= '9'; ++c)
        glyphs.push_back(glyph(10.0f));
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs.push_back(glyph(c == 'w' ? 16.0f : 10.0f));
    return fontfile::encode({{'.', '.', 0}, {'0', '9', 1}, {'a', 'z', 11}}, glyphs);
}

class TextWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("font.raw", rawImage(128, 64, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("cursor.raw", rawImage(2, 16, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("test.fnt", widgetTestFont());
        strings = std::make_unique<cTestStrings>();
        input = std::make_unique<cFakeInput>();
    }
    void TearDown() override
    {
        input.reset();
        strings.reset();
        resources.reset();
        scope.reset();
        device.reset();
    }

    /** A document whose root holds one element with the test font's keys and the given attributes and body. */
    static std::string documentText(const std::string& element, const std::string& attributes, const std::string& body = "")
    {
        return "<root><" + element + R"( font="test.fnt" texture="font.raw" )" + attributes + ">" + body + "</" + element + "></root>";
    }
    static Engine::cXML document(const std::string& element, const std::string& attributes, const std::string& body = "")
    {
        return parseXml(documentText(element, attributes, body));
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
    std::unique_ptr<cTestStrings> strings;
    std::unique_ptr<cFakeInput> input;
};
