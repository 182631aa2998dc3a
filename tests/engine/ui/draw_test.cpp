/*
 * Checks what the engine's frame driver hands to the graphics interface. A recording
 * implementation turns each batch call into a string, and cLogic::update is run against it. The
 * first test loads a control tree from XML and checks three things: which controls become sprites,
 * in what order and at what left edge, and that a render handler takes drawing away from the
 * controls. The second feeds raw key edges through the platform input feed and checks that only
 * Print Screen's release asks for a screenshot.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics.h"
#include "input/cinput.h"
#include "logic/framedriver.h"
#include "platform/inputfeed.h"
#include "startparams.h"
#include "ui/control.h"
#include "ui/fakes.h"
#include "xmldocument.h"

namespace {

// Records what the engine's own frame hands to the batch.
class cRecordingGraphics final : public Engine::iGraphics {
public:
    // One entry per batch call, in call order; addSprite adds its flags, and saveScreenshot adds
    // its name and rectangle.
    std::vector<std::string> calls;
    // The x of each sprite's first corner, so draw order and placement can be checked together.
    std::vector<float> spriteLefts;

    void restoreDevice() override { calls.push_back("open"); }
    void render() override { calls.push_back("render"); }
    void present() override { calls.push_back("present"); }
    void addMesh(Engine::cMeshInstance*, uint32_t) override { calls.push_back("mesh"); }
    void addSprite(const Engine::cSpriteRecord& sprite, Engine::cTexture*, uint32_t flags) override
    {
        calls.push_back("sprite " + std::to_string(flags));
        spriteLefts.push_back(sprite.corners[0].x);
    }
    void addSpriteByName(const Engine::cSpriteRecord&, const std::string&, uint32_t) override {}

    float getScale() const override { return 1.0f; }
    bool isFullscreen() const override { return false; }
    uint32_t getTextureMemory() const override { return 0; }
    int32_t getHeight() const override { return 600; }
    int32_t getWidth() const override { return 800; }
    void requestWindowUpdate(bool) override {}
    bool isWindowUpdateRequested() const override { return false; }
    uint32_t getSpriteCapacity() const override { return 1024; }
    void reserveSprites(uint32_t) override {}
    void saveScreenshot(const std::wstring& name, Engine::cRect r) override
    {
        char text[128];
        // Folds the request into one string that can be compared; the name is wide, hence %ls.
        std::snprintf(text, sizeof text, "screenshot %ls %g %g %g %g empty %d", name.c_str(), double(r.left), double(r.top),
                      double(r.right), double(r.bottom), int(r.empty));
        calls.push_back(text);
    }
    void addDebugText(const std::wstring&) override {}
    void getWindowRect(float[4]) const override {}
    void setWireframe(bool) override {}
    void setOptionFlag(bool) override {}
    bool getOptionFlag() const override { return false; }
    void getAlphaMask(const std::string&, Engine::AlphaMask&) override {}
    void getColorMask(const std::string&, std::vector<Engine::cColor>&, int32_t&, int32_t&) override {}
    const Engine::cMatrix4& getViewMatrix() const override { return m_identity; }
    bool isModeSupported() const override { return true; }
    void screenToVirtual(const Engine::cVector2& in, Engine::cVector2& out) const override { out = in; }
    void virtualToScreen(const Engine::cVector2& in, Engine::cVector2& out) const override { out = in; }
    const Engine::cMatrix4& getScreenMatrix() const override { return m_identity; }
    const Engine::cMatrix4& getProjectionMatrix() const override { return m_identity; }
    bool isSupportedImage(const void*, int32_t) const override { return false; }

private:
    Engine::cMatrix4 m_identity;
};

// Creates a control under parent and applies the node's attributes; the caller frees the tree,
// here through uitest::freeAll on its root.
Engine::cControl* load(const char* text, Engine::cView* parent)
{
    const Engine::cXML node(text, std::strlen(text));
    auto* control = new Engine::cControl(parent);
    control->load(&node);
    return control;
}

TEST(ControlDrawing, FrameWithoutRenderHandlerDrawsShownControlsInDepthOrder)
{
    uitest::cFakeTime time;
    cRecordingGraphics graphics;
    Engine::cLogic logic;
    auto* root = load(R"(<c Visible="1" deep="2" position="100,0" size="10,10" RenderType="1"/>)", nullptr);
    load(R"(<c Visible="1" deep="-1" position="50,0" size="10,10" DoubleAnimRender="1"/>)", root);
    load(R"(<c Visible="0" deep="0" position="0,0"/>)", root);
    load(R"(<c Visible="1" deep="3" position="200,0" size="10,10" MultiSprites="1"/>)", root);

    logic.update();
    // Draw order follows deep, not load order. Deep -1 comes first and DoubleAnimRender gives it
    // two sprites, then the root (deep 2, RenderType 1, hence flags 1), then deep 3; the hidden
    // control adds nothing. Each left edge is position minus half the width of 10: 50 gives 45,
    // 100 gives 95 and 200 gives 195.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"open", "sprite 0", "sprite 0", "sprite 1", "sprite 0", "render"}));
    EXPECT_EQ(graphics.spriteLefts, (std::vector<float>{45.0f, 45.0f, 95.0f, 195.0f}));

    // With a render handler the game draws: the controls stay out of it.
    graphics.calls.clear();
    // With a render handler set, the frame only presents: no open, sprite or render call reaches
    // the batch.
    logic.setRenderHandler([] {});
    logic.update();
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"present"}));
    uitest::freeAll({root});
}

TEST(FrameDriverKeys, PrintScreenReleaseAsksForAScreenshotAndAltOnlyIsTaken)
{
    uitest::cFakeTime time;
    cRecordingGraphics graphics;
    // Empty strings and null pointers for every start parameter.
    EngineStartParams params{"", nullptr, nullptr, nullptr, nullptr, nullptr};
    // Focus is fed before cInput is created, and cleared only after it and the logic are destroyed
    // at the end of the block.
    Platform::feedInputFocus(true);
    {
        Engine::cInput input(params);
        ASSERT_TRUE(input.acquireDevices());
        Engine::cLogic logic;
        // The handler keeps controls out of the frame, so each frame records only present and the
        // screenshot stands out.
        logic.setRenderHandler([] {});
        constexpr uint32_t kPrintScreen = 0xB7, kLeftAlt = 0x38, kRightAlt = 0xB8;
        // Each key is pressed and released before any frame runs; the alt edges alone must add
        // nothing to the calls.
        for (uint32_t key : {kLeftAlt, kRightAlt, kPrintScreen}) {
            Platform::feedKey(key, true);
            Platform::feedKey(key, false);
        }
        // A frame reads the events up to a key's second edge: the six edges
        // take four frames, and the screenshot comes with the last, Print
        // Screen's release.
        graphics.calls.clear();
        for (int frame = 0; frame < 4; ++frame)
            logic.update();
        // The request comes before that frame's present, named screenshot.jpg, with an all-zero
        // rectangle that is not marked empty.
        EXPECT_EQ(graphics.calls, (std::vector<std::string>{"present", "present", "present", "screenshot screenshot.jpg 0 0 0 0 empty 0",
                                                            "present"}));
    }
    Platform::feedInputFocus(false);
}

} // namespace
