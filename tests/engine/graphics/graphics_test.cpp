/*
 * Drives Engine::cGraphics through a fake host, fake settings and fake constants, then checks what
 * it leaves behind: the fake host's window rectangle, style and events, the calls recorded by the
 * fake GPU device, the stored settings and the two static instance pointers. Each test sets host
 * fields, settings or constants before make(), because the mode is chosen when the object is
 * built; later setting changes only take effect through requestWindowUpdate followed by present.
 * Frames follow the order restoreDevice, render, restoreDevice: the first opens a frame, render
 * draws it, and the next restoreDevice presents it. Device calls are compared as text, filtered by
 * CallKind, usually after clearCalls has dropped those made during start-up.
 */
#include "graphics/cgraphics.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "file/profiler.h"
#include "graphics_fakes.h"
#include "platform/gpu.h"
#include "trace.h"

namespace {

using graphicstest::cFakeConstants;
using graphicstest::cFakeHost;
using graphicstest::cFakeSettings;
using graphicstest::cHostState;
using Platform::gpu::CallKind;

// Holds the fake host state, settings and constants for one test; each make() builds a fresh
// cGraphics over a cFakeHost made from host, and the tests then read the results from host.
class GraphicsTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine::cGraphics> make()
    {
        // Only one cGraphics may exist at a time: a second make() while the first lives throws a
        // const char*, so a result must be dropped before the next call.
        return std::make_unique<Engine::cGraphics>(std::make_unique<cFakeHost>(host));
    }
    // Settings hold strings, so the flag is stored as "1" or "0", the same form the destructor
    // writes back.
    void setFullscreen(bool on) { settings.values["graphics/fullscreen"] = on ? "1" : "0"; }
    // Returns the recorded texts of one call kind in call order, for example {"transform
    // Projection"}; the list keeps growing until clearCalls.
    std::vector<std::string> calls(CallKind kind) const { return host.device->callTexts(kind); }

    cHostState host;
    cFakeSettings settings;
    cFakeConstants constants;
};


// One display size and what full screen must give on it: the scale, the virtual width and height,
// and the display rectangle (left, top, right, bottom) that the 800 x 600 virtual area fills.
struct ModeCase {
    int32_t displayWidth, displayHeight;
    float scale;
    int32_t width, height;
    float fitLeft, fitTop, fitRight, fitBottom;
};

// The 4:3 area of each display maps onto the configured 800 x 600.
TEST_F(GraphicsTest, FullScreenModeArithmetic)
{
    // For 1920 x 1080 the scale is 1080 / 600 = 1.8, the width 1920 / 1.8 = 1066.67 kept as 1066,
    // and the 1440-wide 4:3 area starts at (1920 - 1440) / 2 = 240; on 1280 x 1024 the 960-high
    // area starts at 32; on the upright 1080 x 1920 the scale is 1080 / 800 and the 810-high area
    // starts at (1920 - 810) / 2 = 555.
    const ModeCase cases[] = {
        {1920, 1080, 1.8f, 1066, 600, 240, 0, 1680, 1080},
        {1280, 1024, 1024.0f / 600.0f, 750, 600, 0, 32, 1280, 992},
        {1080, 1920, 1.35f, 800, 1422, 0, 555, 1080, 1365},
    };
    for (const ModeCase& c : cases) {
        // Names the display in failure output, since the same assertions run for every case.
        SCOPED_TRACE(std::to_string(c.displayWidth) + "x" + std::to_string(c.displayHeight));
        host.display = {c.displayWidth, c.displayHeight, 60};
        setFullscreen(true);
        // Built only after the display and the flag are set, because the mode is chosen at
        // construction.
        auto g = make();
        EXPECT_TRUE(g->isFullscreen());
        EXPECT_FLOAT_EQ(g->getScale(), c.scale);
        EXPECT_EQ(g->getWidth(), c.width);
        EXPECT_EQ(g->getHeight(), c.height);
        EXPECT_EQ(g->getScreenWidth(), c.displayWidth);

        Engine::cVector2 out;
        // The fit rectangle's corners must map onto the virtual corners 0, 0 and 800, 600 within
        // 1e-3, and the reverse conversion must give the corner back.
        g->screenToVirtual({c.fitLeft, c.fitTop}, out);
        EXPECT_NEAR(out.x, 0.0f, 1e-3f);
        EXPECT_NEAR(out.y, 0.0f, 1e-3f);
        g->screenToVirtual({c.fitRight, c.fitBottom}, out);
        EXPECT_NEAR(out.x, 800.0f, 1e-3f);
        EXPECT_NEAR(out.y, 600.0f, 1e-3f);
        g->virtualToScreen({800.0f, 600.0f}, out);
        EXPECT_NEAR(out.x, c.fitRight, 1e-3f);
        EXPECT_NEAR(out.y, c.fitBottom, 1e-3f);

        // Full screen shows a topmost window as wide as the display, with style 0, over a back
        // buffer of the display's width.
        EXPECT_TRUE(host.lastTopmost);
        EXPECT_EQ(host.lastRect[2], c.displayWidth);
        EXPECT_EQ(host.style, 0u);
        uint32_t bw = 0, bh = 0;
        host.device->getBackBufferSize(bw, bh);
        EXPECT_EQ(bw, static_cast<uint32_t>(c.displayWidth));
    }
}

TEST_F(GraphicsTest, FirstStartIsACentredWindowWithIdentityConversions)
{
    auto g = make();
    EXPECT_FALSE(g->isFullscreen());
    EXPECT_EQ(g->getScale(), 1.0f);
    EXPECT_EQ(g->getWidth(), 800);
    EXPECT_EQ(g->getHeight(), 600);
    // Client area centred in the 1920 x 1040 desktop area, then grown by the frame.
    const int32_t expected[4] = {560 - 3, 220 - 25, 1360 + 3, 820 + 3};
    // (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220 give the client corners; the frame then
    // adds 3 on the left, right and bottom and 25 on top.
    EXPECT_TRUE(std::equal(expected, expected + 4, host.lastRect));
    EXPECT_FALSE(host.lastTopmost);
    // The window is placed before it is shown, and nothing else happens to it during start-up.
    EXPECT_EQ(host.events, (std::vector<std::string>{"place", "show"}));

    Engine::cVector2 out;
    // At scale 1 in a window both conversions leave a point unchanged.
    g->screenToVirtual({12.5f, 40.0f}, out);
    EXPECT_EQ(out, Engine::cVector2(12.5f, 40.0f));
    g->virtualToScreen({12.5f, 40.0f}, out);
    EXPECT_EQ(out, Engine::cVector2(12.5f, 40.0f)); // the fake's window rectangle starts at 0, 0
}

TEST_F(GraphicsTest, WindowLargerThanTheDesktopForcesFullScreenAndStoresIt)
{
    // A desktop of exactly 800 x 600 leaves no room for the frame around an 800 x 600 client area.
    host.desktopWidth = 800;
    host.desktopHeight = 600;
    auto g = make();
    // Full screen is forced and written back to the settings; 1066 is the width the 1920 x 1080
    // case gives, the display the fake uses by default.
    EXPECT_FALSE(g->isModeSupported());
    EXPECT_TRUE(g->isFullscreen());
    EXPECT_EQ(settings.values["graphics/fullscreen"], "1");
    EXPECT_EQ(g->getWidth(), 1066);
}

TEST_F(GraphicsTest, SwitchingModesReturnsTheWindowToItsConfiguredSize)
{
    auto g = make();
    // Changing the setting alone does nothing; the switch happens in present once an update is
    // requested, with exactly one device Reset, and the request is then cleared.
    setFullscreen(true);
    g->requestWindowUpdate(true);
    g->present();
    EXPECT_TRUE(g->isFullscreen());
    EXPECT_EQ(g->getWidth(), 1066);
    EXPECT_FALSE(g->isWindowUpdateRequested());
    EXPECT_EQ(calls(CallKind::Reset).size(), 1u);

    setFullscreen(false);
    g->requestWindowUpdate(true);
    g->present();
    EXPECT_FALSE(g->isFullscreen());
    EXPECT_EQ(g->getWidth(), 800);
    EXPECT_EQ(g->getHeight(), 600);
    // 557 is the centred left edge 560 less the frame's 3, the same rectangle as at first start,
    // and the window is restored rather than shown again.
    EXPECT_EQ(host.lastRect[0], 557);
    EXPECT_EQ(host.events.back(), "restore");
}

TEST_F(GraphicsTest, ReturnToAWindowThatDoesNotFitIsDropped)
{
    setFullscreen(true);
    // Full screen at start-up, with a configured width of 1200 that cannot fit a desktop 1000
    // wide.
    host.desktopWidth = 1000;
    settings.values["graphics/width"] = "1200";
    auto g = make();
    setFullscreen(false);
    g->requestWindowUpdate(true);
    // The request is consumed even though the switch is dropped: the mode stays full screen and no
    // Reset is made.
    g->present();
    EXPECT_TRUE(g->isFullscreen());
    EXPECT_FALSE(g->isWindowUpdateRequested());
    EXPECT_TRUE(calls(CallKind::Reset).empty());
}

TEST_F(GraphicsTest, LostDeviceWaitsUntilItCanBeReset)
{
    auto g = make();
    // While the device reports lost, present records one sleep of 10, makes no Reset, keeps the
    // request pending and writes no setting.
    host.device->simulateDeviceState(Platform::gpu::Result::DeviceLost);
    g->requestWindowUpdate(true);
    g->present();
    EXPECT_EQ(host.sleeps, std::vector<uint32_t>{10});
    EXPECT_TRUE(calls(CallKind::Reset).empty());
    EXPECT_TRUE(g->isWindowUpdateRequested()); // still pending for the next frame
    EXPECT_TRUE(settings.values.empty());

    // Once the device reports it can be reset, the pending request is served on the next present
    // with one Reset.
    host.device->simulateDeviceState(Platform::gpu::Result::DeviceNotReset);
    g->present();
    EXPECT_EQ(calls(CallKind::Reset).size(), 1u);
    EXPECT_FALSE(g->isWindowUpdateRequested());
}

TEST_F(GraphicsTest, DefaultStatesAreSentOnceAndOnlyWhenTheyDiffer)
{
    auto g = make();
    std::map<std::string, int> seen;
    for (const std::string& text : calls(CallKind::RenderState))
        ++seen[text.substr(0, text.rfind(' '))];
    // Every state sent at start-up must have been sent exactly once.
    for (const auto& [state, count] : seen)
        EXPECT_EQ(count, 1) << state;
    EXPECT_EQ(seen.count("renderState AlphaBlendEnable"), 1u);
    // View and world stay the device's identity: only the projection is sent.
    EXPECT_EQ(calls(CallKind::Transform), std::vector<std::string>{"transform Projection"});

    // A frame with nothing in it changes no default state again.
    host.device->clearCalls();
    // restoreDevice opens the frame and render closes it; neither may resend a render or stage
    // state the device already holds.
    g->restoreDevice();
    g->render();
    EXPECT_TRUE(calls(CallKind::RenderState).empty());
    EXPECT_TRUE(calls(CallKind::StageState).empty());
}

TEST_F(GraphicsTest, EmptyFrameInAWindowClearsWithTheBackColour)
{
    // The back colour is read from the constants as hexadecimal text and reaches the clear call as
    // 0xFF336699.
    constants.values["graphics/back_color"] = "FF336699";
    auto g = make();
    host.device->clearCalls();
    g->render(); // no open frame: nothing
    EXPECT_TRUE(host.device->calls().empty());
    g->restoreDevice();
    // A window frame with nothing queued only clears and brackets an empty scene; presenting is
    // left to the next restoreDevice.
    g->render();
    const auto clears = calls(CallKind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_NE(clears[0].find("flags 7 color 0xFF336699 z 0.000000 stencil 0"), std::string::npos) << clears[0];
    EXPECT_EQ(calls(CallKind::Scene), (std::vector<std::string>{"beginScene", "endScene"}));
    EXPECT_TRUE(calls(CallKind::Draw).empty());
    EXPECT_TRUE(calls(CallKind::Present).empty());
    g->restoreDevice(); // shows the previous frame
    EXPECT_EQ(calls(CallKind::Present).size(), 1u);
}

TEST_F(GraphicsTest, EmptyFrameInFullScreenDrawsTheBorderBarsInDisplayPixels)
{
    setFullscreen(true);
    auto g = make();
    host.device->clearCalls();
    g->restoreDevice();
    g->render();
    std::vector<const Platform::gpu::RecordedCall*> draws;
    for (const auto& call : host.device->calls())
        if (call.kind == CallKind::Draw)
            draws.push_back(&call);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0]->text.find("TriangleList prims 4 tex0 null"), std::string::npos) << draws[0]->text;
    // Four triangles of three vertices each, two triangles for each bar.
    ASSERT_EQ(draws[0]->vertices.size(), 12 * sizeof(Engine::cSpriteVertex));
    std::vector<Engine::cSpriteVertex> v(12);
    // Copied out of the raw recorded bytes, whose size was checked just above, so the copy stays
    // in bounds.
    std::memcpy(v.data(), draws[0]->vertices.data(), draws[0]->vertices.size());
    // Left bar 0..240, right bar 1680..1920, full height, opaque black.
    EXPECT_EQ(v[2].x, 240.0f);
    EXPECT_EQ(v[2].y, 1080.0f);
    EXPECT_EQ(v[6].x, 1680.0f);
    EXPECT_EQ(v[8].x, 1920.0f);
    for (const auto& vertex : v)
        EXPECT_EQ(vertex.color, 0xFF000000u);
    // The frame is projected onto the display and the virtual projection comes back after it.
    EXPECT_EQ(calls(CallKind::Transform), (std::vector<std::string>{"transform Projection", "transform Projection"}));
}

TEST_F(GraphicsTest, OverlayShowsDebugTextAndTheChosenStatistics)
{
    // Enabling a statistic in the constants makes render draw the overlay.
    constants.values["graphics/show_triangles"] = "1";
    auto g = make();
    g->restoreDevice();
    // Added after restoreDevice has opened the frame; render consumes it, so the overlay text is
    // empty afterwards.
    g->addDebugText(L"hello");
    host.device->clearCalls();
    g->render();
    // Statistics clear to black; the text is drawn untextured in the font colour.
    EXPECT_NE(calls(CallKind::Clear)[0].find("color 0xFF000000"), std::string::npos);
    const auto draws = calls(CallKind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find("drawPrimitiveUP TriangleList"), std::string::npos) << draws[0];
    EXPECT_TRUE(g->getOverlayText().empty());
}

TEST_F(GraphicsTest, DeviceFailureStopsStartUpWithTheReason)
{
    // The fake host refuses to make a device; the constructor throws a text giving the reason and
    // leaves both static instances null.
    host.failDevice = true;
    try {
        make();
        FAIL() << "no exception";
    } catch (const Engine::cString<std::string>& text) {
        EXPECT_NE(text.find("OpenGL 2.1 is required"), std::string::npos) << text;
    }
    EXPECT_EQ(Engine::iGraphics::s_instance, nullptr);
    EXPECT_EQ(Engine::iGraphResourceCreator::s_instance, nullptr);

    // Without a stencil buffer the renderer's own message leads, the reason after it.
    host.failDevice = false;
    // A device factory that throws NoStencilBuffer checks how that exception's message is joined
    // into the thrown text.
    host.makeDevice = [](const Platform::gpu::PresentParameters&) -> std::unique_ptr<Platform::gpu::iDevice> {
        throw Platform::gpu::NoStencilBuffer("GPU device: the framebuffer has no 8-bit stencil buffer");
    };
    try {
        make();
        FAIL() << "no exception";
    } catch (const Engine::cString<std::string>& text) {
        // Compared in full: the renderer's fixed sentence, one space, then the exception's own
        // message.
        EXPECT_EQ(text, "Default video card dosn't support stensil buffer. GPU device: the framebuffer has no 8-bit stencil buffer");
    }
}

TEST_F(GraphicsTest, DestructionWritesTheVideoSettingsAndClearsBothInstances)
{
    {
        auto g = make();
        // One object serves as both the graphics and the resource-creator instance while it lives.
        EXPECT_EQ(Engine::iGraphics::s_instance, g.get());
        EXPECT_EQ(Engine::iGraphResourceCreator::s_instance, g.get());
        EXPECT_THROW(make(), const char*);
    }
    // Leaving the scope destroys g, which writes the window mode and the sprite count back to the
    // settings and resets both instances.
    EXPECT_EQ(settings.values["graphics/fullscreen"], "0");
    EXPECT_EQ(settings.values["graphics/reserve_sprite_count"], "1024");
    EXPECT_EQ(Engine::iGraphics::s_instance, nullptr);
    EXPECT_EQ(Engine::iGraphResourceCreator::s_instance, nullptr);
}

TEST_F(GraphicsTest, LightsAreReadWithDirectionsFlippedAndNormalised)
{
    // One light configuration with two lights; light 1 is given only a range, so its type reads as
    // 0.
    constants.values["lightConfig/count"] = "1";
    constants.values["lights0/count"] = "2";
    constants.values["lights0/light_0_type"] = "3";
    constants.values["lights0/light_0_direction"] = "0,2,0";
    constants.values["lights0/light_1_range"] = "5";
    auto g = make();
    const auto& configs = g->getLightConfigs();
    ASSERT_EQ(configs.size(), 1u);
    ASSERT_EQ(configs[0].lights.size(), 2u);
    EXPECT_EQ(configs[0].lights[0].type, Platform::gpu::LightType::Directional);
    // The direction 0,2,0 is flipped to 0,-2,0 and normalised to 0,-1,0, checked within 2e-3.
    EXPECT_NEAR(configs[0].lights[0].direction.y, -1.0f, 2e-3f);
    EXPECT_EQ(configs[0].lights[1].type, Platform::gpu::LightType{0}); // a missing type reads as 0
    EXPECT_EQ(configs[0].lights[1].range, 5.0f);
}

TEST_F(GraphicsTest, ResourceCreation)
{
    auto g = make();
    std::unique_ptr<Platform::gpu::iTexture> texture;
    uint32_t iw = 0, ih = 0;
    // Null data with an explicit 64 x 32 size gives an empty A8R8G8B8 texture of that size.
    g->createTexture(nullptr, 0, texture, Platform::gpu::Pool::Default, iw, ih, 64, 32);
    ASSERT_TRUE(texture);
    const auto desc = texture->getDesc();
    EXPECT_EQ(desc.format, Platform::gpu::Format::A8R8G8B8);
    EXPECT_EQ(desc.width, 64u);
    Platform::gpu::LockedRect locked{};
    ASSERT_EQ(texture->lockRect(locked, Platform::gpu::LockReadOnly), Platform::gpu::Result::Ok);
    const auto* bytes = static_cast<const uint8_t*>(locked.bits);
    // Every byte of all 32 rows, padding within the pitch included, must be zero, read through a
    // read-only lock that is released afterwards.
    EXPECT_TRUE(std::all_of(bytes, bytes + locked.pitch * 32, [](uint8_t b) { return b == 0; }));
    texture->unlockRect();

    std::unique_ptr<Platform::gpu::iVertexBuffer> vertices;
    // The buffer size is count times stride: 10 x 24 = 240 bytes.
    g->createVertexBuffer(10, 24, Platform::gpu::kFvfSprite, vertices, Platform::gpu::Pool::Managed);
    ASSERT_TRUE(vertices);
    EXPECT_EQ(vertices->getDesc().size, 240u);
    std::unique_ptr<Platform::gpu::iIndexBuffer> indices;
    g->createIndexBuffer(6, indices, Platform::gpu::Pool::Default);
    ASSERT_TRUE(indices);
    // 6 indices take 12 bytes, 2 bytes each.
    EXPECT_EQ(indices->getDesc().size, 12u);

    // Bytes that do not decode and a refused size give no texture.
    const uint8_t png[] = {0x89, 'P', 'N', 'G'};
    // Four signature bytes alone do not decode, and a zero size with no data is refused; each
    // leaves texture empty, and the failed CreateTexture call is noted in the platform string.
    g->createTexture(png, sizeof png, texture, Platform::gpu::Pool::Default, iw, ih, 0, 0);
    EXPECT_FALSE(texture);
    g->createTexture(nullptr, 0, texture, Platform::gpu::Pool::Default, iw, ih, 0, 0);
    EXPECT_FALSE(texture);
    EXPECT_NE(Engine::getPlatformString().find("CreateTexture(...)"), std::string::npos);
}

// A buffer the device refuses for want of video memory in the default pool
// is asked for once more, in the managed pool; one asked for in the managed
// pool, or refused for another reason, is not asked for again.
TEST_F(GraphicsTest, ABufferOutOfVideoMemoryInTheDefaultPoolIsRetriedInTheManagedPool)
{
    using Platform::gpu::Pool;
    using Platform::gpu::Result;
    auto g = make();
    const struct {
        const char* what;
        Pool pool;
        uint32_t refusals;
        Result result;
        bool created;
        std::vector<std::string> pools; // those of the refused requests, in order
    } cases[] = {
        {"default pool, out of memory", Pool::Default, 1, Result::OutOfVideoMemory, true, {"Default"}},
        {"default pool, the managed pool out of memory too", Pool::Default, 2, Result::OutOfVideoMemory, false, {"Default", "Managed"}},
        {"managed pool, out of memory", Pool::Managed, 1, Result::OutOfVideoMemory, false, {"Managed"}},
        {"default pool, another failure", Pool::Default, 1, Result::InvalidCall, false, {"Default"}},
    };
    for (const auto& c : cases) {
        // Each case runs for both buffer kinds, with the device told to refuse the next c.refusals
        // creations with c.result.
        for (const std::string kind : {"vertexBuffer", "indexBuffer"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + kind);
            host.device->clearCalls();
            host.device->failNextCreations(c.refusals, c.result);
            bool created = false;
            if (kind == "vertexBuffer") {
                std::unique_ptr<Platform::gpu::iVertexBuffer> buffer;
                g->createVertexBuffer(4, 24, Platform::gpu::kFvfSprite, buffer, c.pool);
                created = buffer != nullptr;
            } else {
                std::unique_ptr<Platform::gpu::iIndexBuffer> buffer;
                g->createIndexBuffer(6, buffer, c.pool);
                created = buffer != nullptr;
            }
            EXPECT_EQ(created, c.created);
            std::vector<std::string> refused;
            for (const std::string& pool : c.pools)
                refused.push_back("refuse " + kind + " " + pool);
            std::vector<std::string> asked = calls(CallKind::Create);
            // The last create call is the one that succeeded, so only the refusals before it are
            // compared.
            if (created)
                asked.pop_back();
            EXPECT_EQ(asked, refused);
        }
    }
}

TEST_F(GraphicsTest, DecodedImagesGoToTheManagedPoolAndAreCounted)
{
    auto g = make();
    // A real 3 x 2 RGBA PNG built in memory; the profiler is reset so that the count reflects only
    // this texture.
    const fixtures::Bytes png = fixtures::makePng(3, 2, fixtures::kRgba, fixtures::fill(3, 2, {1, 2, 3, 4}));
    Engine::resetFileProfiler();
    std::unique_ptr<Platform::gpu::iTexture> texture;
    uint32_t iw = 0, ih = 0;
    g->createTexture(png.data(), static_cast<uint32_t>(png.size()), texture, Platform::gpu::Pool::Default, iw, ih, 0, 0);
    ASSERT_TRUE(texture);
    // Asked for the default pool, a decoded image still lands in the managed pool, and iw and ih
    // report the image's own size.
    EXPECT_EQ(texture->getDesc().pool, Platform::gpu::Pool::Managed);
    EXPECT_EQ(iw, 3u);
    EXPECT_EQ(ih, 2u);
    EXPECT_EQ(Engine::g_fileProfiler.getResourceCount, 1u);

    EXPECT_TRUE(g->isSupportedImage(png.data(), static_cast<int32_t>(png.size())));
    // "RAW" alone is not recognised; a fourth, format byte is needed.
    EXPECT_FALSE(g->isSupportedImage("RAW", 3));
    EXPECT_TRUE(g->isSupportedImage("RAW\1", 4));
}

TEST_F(GraphicsTest, BorderBarsAboveAndBelowOnATallDisplay)
{
    // 1280 x 1024 is narrower than 4:3, so the bars lie above and below, over rows 0 to 32 and 992
    // to 1024, across the full width.
    host.display = {1280, 1024, 60};
    setFullscreen(true);
    auto g = make();
    host.device->clearCalls();
    g->restoreDevice();
    g->render();
    for (const auto& call : host.device->calls()) {
        if (call.kind != CallKind::Draw)
            continue;
        std::vector<Engine::cSpriteVertex> v(12);
        // Copies at most 12 vertices, so a shorter draw is never read past its end.
        std::memcpy(v.data(), call.vertices.data(), std::min(call.vertices.size(), sizeof(Engine::cSpriteVertex) * 12));
        EXPECT_EQ(v[1].x, 1280.0f);
        EXPECT_EQ(v[2].y, 32.0f);
        EXPECT_EQ(v[8].y, 1024.0f);
    }
}

} // namespace
