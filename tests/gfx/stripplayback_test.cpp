// Strip animations: frames along and below a texture row, and playback.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "drawables_fixture.h"
#include "gfx/animation2.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"

namespace {

// Each test gets a fresh 800×600 recording device, a renderer scope and a drawable resource set on
// that device, with a 256×256 all-white raw image registered under "strip.raw" for the animations
// to cut frames from.
class StripPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device is made first because the scope and the resources both take it.
        device = Platform::gpu::createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("strip.raw", rawImage(256, 256, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        // The teardown runs in reverse order of setup: the registry instance goes first, then the
        // resources, then the scope. The device, declared first, is destroyed last with the
        // fixture.
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }
    std::unique_ptr<gfxAnimation2> load(const std::string& attributes)
    {
        // Every animation reads the same "strip.raw" texture, and the test adds only rect, frames,
        // fps and mode.
        const Engine::cXML node = parseXml("<a texture=\"strip.raw\" " + attributes + "/>");
        return std::make_unique<gfxAnimation2>(node);
    }
    // Returns the current frame rectangle's top-left corner as a vector, so that one EXPECT_EQ
    // compares x and y together.
    static std::vector<float> corner(const gfxAnimation2& a)
    {
        gfxRect r;
        a.getRect(r);
        return {r.x, r.y};
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST_F(StripPlayback, FramesWrapToTheNextRow)
{
    // Frames step right by the rect's width of 64. From x 128, frame 2 would start at 256, the
    // texture's full width, so it drops to x 0 on the next row, y 64, as the expected corners
    // show.
    auto a = load(R"(rect="128,0,64,64" frames="4")");
    const std::vector<std::vector<float>> expected = {{128, 0}, {192, 0}, {0, 64}, {64, 64}};
    for (int f = 0; f < 4; ++f) {
        a->setFrame(f);
        EXPECT_EQ(corner(*a), expected[static_cast<size_t>(f)]) << f;
    }
    // A frame of -1 lands on the last of the 4 frames.
    a->setFrame(-1);
    EXPECT_EQ(a->getCurrentFrame(), 3);
}

// At 10 fps with steps of 0.1 s, each update advances exactly one frame. Mode 0 loops forward,
// mode 2 loops backward, and mode 4 bounces back and forth. Mode 1 stops on the last frame and is
// no longer playing.
TEST_F(StripPlayback, PlaybackByMode)
{
    struct Case {
        const char* mode;
        std::vector<int> frames;
        bool playingAfter;
    } const cases[] = {
        {"0", {1, 2, 3, 0, 1, 2, 3, 0}, true},
        {"2", {3, 2, 1, 0, 3, 2, 1, 0}, true},
        {"4", {1, 2, 3, 2, 1, 0, 1, 2}, true},
        {"1", {1, 2, 3, 3, 3, 3, 3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto a = load(std::string("rect=\"0,0,64,64\" frames=\"4\" fps=\"10\" mode=\"") + c.mode + "\"");
        a->setPlaying(true);
        std::vector<int> seen;
        for (int i = 0; i < 8; ++i) {
            a->update(0.1f);
            seen.push_back(a->getCurrentFrame());
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(a->isPlaying(), c.playingAfter);
    }
}

TEST_F(StripPlayback, LongStepsPassSeveralFramesAndBadRatesNone)
{
    auto a = load(R"(rect="0,0,64,64" frames="4" fps="10")");
    a->setPlaying(true);
    // A step of 0.35 s covers three 0.1 s frame periods, so frame 0 moves to frame 3 and 0.05 s
    // stays in the timer.
    a->update(0.35f);
    EXPECT_EQ(a->getCurrentFrame(), 3);
    EXPECT_NEAR(a->getTimer(), 0.05f, 1e-5f);

    // A single frame, a zero rate and a negative rate all leave the animation on frame 0, even
    // after a 100 s step.
    for (const char* attributes : {R"(rect="0,0,64,64" frames="1")", R"(rect="0,0,64,64" frames="4" fps="0")",
                                   R"(rect="0,0,64,64" frames="4" fps="-3")"}) {
        auto still = load(attributes);
        still->setPlaying(true);
        still->update(100.0f);
        EXPECT_EQ(still->getCurrentFrame(), 0) << attributes;
    }
}

} // namespace
