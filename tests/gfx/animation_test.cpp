// Frame animations: the playback rule both kinds share (modes, long updates,
// bad frame rates), and the frame list of gfxAnimation read from its entries.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/texturesregistry.h"
#include "drawables_fixture.h"
#include "gfx/animation.h"
#include "gfx/animation2.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"

using namespace Platform::gpu;

namespace {

class Animations : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        resources = std::make_unique<cDrawableResources>(*device);
        resources->addFile("strip.raw", rawImage(256, 256, [](int, int) { return 0xFFFFFFFFu; }));
        resources->addFile("other.raw", rawImage(64, 64, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        TexturesRegistry::destroyInstance();
        resources.reset();
        scope.reset();
    }

    /** A four-frame strip of the given keys. */
    static std::unique_ptr<gfxAnimation2> strip(const std::string& keys)
    {
        // Four 64-wide frames fit in one row of the 256-wide texture, so frame i is at x = 64 i.
        const Engine::cXML node = parseXml(R"(<anim texture="strip.raw" rect="0,0,64,64" frames="4" )" + keys + "/>");
        return std::make_unique<gfxAnimation2>(node);
    }
    /** Four entries, each with its own rectangle. */
    static std::unique_ptr<gfxAnimation> frames(const std::string& keys)
    {
        // Only the first entry names a texture, and entry i has its rectangle at x = 8 i.
        const Engine::cXML node = parseXml("<anim " + keys + R"(><f texture="strip.raw" rect="0,0,8,8"/><f rect="8,0,8,8"/>)" +
                                           R"(<f rect="16,0,8,8"/><f rect="24,0,8,8"/></anim>)");
        return std::make_unique<gfxAnimation>(node);
    }

    /** The frames shown after each of `steps` updates of dt. */
    template <class A>
    static std::vector<int> play(A& a, int steps, float dt)
    {
        // Recording the frame after each update lets a whole sequence be compared at once.
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            a.update(dt);
            shown.push_back(a.getCurrentFrame());
        }
        return shown;
    }

    static gfxRect rectOf(const gfxSprite& s)
    {
        gfxRect r;
        s.getRect(r);
        return r;
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<cDrawableResources> resources;
};

TEST_F(Animations, EachModePlaysItsSequenceInBothKinds)
{
    // At 10 fps each 0.1 s update moves one frame. Mode 0 loops forward, mode 2 loops backward,
    // mode 4 turns back at each end, and mode 1 runs forward once, stays on the last frame and
    // stops playing.
    struct Case {
        const char* mode;
        std::vector<int> shown;
        bool playingAfter;
    } cases[] = {
        {"0", {1, 2, 3, 0, 1, 2, 3, 0}, true},
        {"2", {3, 2, 1, 0, 3, 2, 1, 0}, true},
        {"4", {1, 2, 3, 2, 1, 0, 1, 2}, true},
        {"1", {1, 2, 3, 3, 3, 3, 3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        const std::string keys = std::string(R"(fps="10" mode=")") + c.mode + "\"";
        auto a2 = strip(keys);
        a2->setPlaying(true);
        EXPECT_EQ(play(*a2, 8, 0.1f), c.shown);
        EXPECT_EQ(a2->isPlaying(), c.playingAfter);

        auto a1 = frames(keys);
        a1->setPlaying(true);
        EXPECT_EQ(play(*a1, 8, 0.1f), c.shown);
        EXPECT_EQ(a1->isPlaying(), c.playingAfter);
        // The frame shown is the entry's rectangle.
        EXPECT_EQ(rectOf(*a1).x, static_cast<float>(8 * c.shown.back()));
    }
}

TEST_F(Animations, ALongUpdatePassesSeveralFramesAndKeepsTheRest)
{
    auto a = strip(R"(fps="10")");
    a->setPlaying(true);
    // At 10 fps, 0.35 s covers three frame times of 0.1 s and reaches frame 3, and the 0.05 s left
    // over stays in the timer rather than being dropped.
    a->update(0.35f);
    EXPECT_EQ(a->getCurrentFrame(), 3);
    EXPECT_NEAR(a->getTimer(), 0.05f, 1e-5f);
    EXPECT_EQ(rectOf(*a).x, 192.0f);

    auto b = frames(R"(fps="10")");
    b->setPlaying(true);
    // The entry list follows the same rule: 0.25 s passes two frames.
    b->update(0.25f);
    EXPECT_EQ(b->getCurrentFrame(), 2);
}

TEST_F(Animations, AFrameRateThatIsNoPositiveNumberNeverAdvances)
{
    // The last one is positive but so high that a frame time cannot change the timer.
    for (const char* fps : {"0", "-5", "nan", "inf", "1e38"}) {
        SCOPED_TRACE(fps);
        const std::string keys = std::string("fps=\"") + fps + "\"";
        auto a2 = strip(keys);
        a2->setPlaying(true);
        // A second update of 1e30 s still must not move the frame, and none of these rates stops
        // the strip's playback.
        a2->update(1.0f);
        a2->update(1e30f);
        auto a1 = frames(keys);
        a1->setPlaying(true);
        a1->update(1.0f);
        EXPECT_EQ(a2->getCurrentFrame(), 0);
        EXPECT_EQ(a1->getCurrentFrame(), 0);
        EXPECT_TRUE(a2->isPlaying());
    }
}

TEST_F(Animations, OneFrameNeverAdvances)
{
    const Engine::cXML node = parseXml(R"(<anim texture="strip.raw" rect="0,0,64,64" frames="1" fps="10"/>)");
    // The strip form refuses to start with a single frame, while the entry form below starts but
    // has nothing to move to.
    gfxAnimation2 single(node);
    single.setPlaying(true);
    EXPECT_FALSE(single.isPlaying()) << "a single frame does not start";
    single.update(5.0f);
    EXPECT_EQ(single.getCurrentFrame(), 0);

    const Engine::cXML one = parseXml(R"(<anim fps="10"><f texture="strip.raw" rect="0,0,8,8"/></anim>)");
    gfxAnimation still(one);
    still.setPlaying(true);
    EXPECT_TRUE(still.isPlaying());
    still.update(5.0f);
    EXPECT_EQ(still.getCurrentFrame(), 0);
}

TEST_F(Animations, SetModeSetsTheStep)
{
    auto a = strip(R"(fps="10")");
    a->setMode(2);
    a->setPlaying(true);
    EXPECT_EQ(play(*a, 2, 0.1f), (std::vector<int>{3, 2}));
    a->setMode(0);
    EXPECT_EQ(play(*a, 2, 0.1f), (std::vector<int>{3, 0}));
}

TEST_F(Animations, EntriesCarryKeysOverAndTheNodeAddsHotspotAndPosition)
{
    // Attributes of the node are no frames; entries count in name order ("a" before "b").
    const Engine::cXML node = parseXml(R"(<anim fps="5" mode="0" position="100 50" hotspot="1 2">)"
                                       R"(<b rect="8,0,8,8" hotspot="3 3"/><a texture="strip.raw" rect="0,0,16,16"/>)"
                                       R"(<c texture="other.raw"/></anim>)");
    // Sorted by name, entry a comes first, so frame 0 is its 16 x 16 rectangle; the node's
    // position applies to every frame.
    gfxAnimation a(node);
    ASSERT_EQ(a.getFrameCount(), 3);
    EXPECT_EQ(a.getCurrentFrame(), 0);
    EXPECT_EQ(rectOf(a).width, 16.0f);
    EXPECT_EQ(a.getPosition().x, 100.0f);

    a.setFrame(1);
    EXPECT_EQ(rectOf(a).x, 8.0f);
    // Entry b names no texture and keeps strip.raw from entry a.
    EXPECT_EQ(a.getQuad().texture, resources->manager().getTexture("strip.raw")) << "the texture carries over";
    resources->manager().releaseResource("strip.raw");
    // The hotspot is the node's (1, 2) plus entry b's (3, 3).
    EXPECT_EQ(a.getHotspot().x, 4);
    EXPECT_EQ(a.getHotspot().y, 5);

    // The last entry names another texture and keeps the rectangle before it.
    a.setFrame(-1);
    // -1 selects the last entry, c.
    EXPECT_EQ(a.getCurrentFrame(), 2);
    EXPECT_EQ(rectOf(a).x, 8.0f);
    EXPECT_EQ(a.getTexture(), resources->manager().getTexture("other.raw"));
    resources->manager().releaseResource("other.raw");
    EXPECT_EQ(a.getPosition().y, 50.0f);

    a.setFrameFilter(true);
    // Unlike the strip form, which wraps, an index past the end stays on the last frame, and the
    // filter flag set above reaches the quad.
    a.setFrame(5);
    EXPECT_EQ(a.getCurrentFrame(), 2);
    EXPECT_EQ(a.getQuad().useFilter, 1);
}

TEST_F(Animations, FramesGiveTheirTexturesBackWhenTheAnimationGoes)
{
    {
        // Frame 1 is drawn, so other.raw is in use while the animation lives; once the animation
        // leaves this block, neither texture remains in the manager.
        const Engine::cXML node = parseXml(R"(<anim texture="strip.raw" rect="0,0,8,8"><f texture="strip.raw"/>)"
                                           R"(<f texture="other.raw"/><f texture="strip.raw"/></anim>)");
        gfxAnimation a(node);
        a.setFrame(1);
        a.drawAt(0, 0);
        scope->renderer->flush();
        EXPECT_NE(resources->manager().findResource("other.raw"), nullptr);
    }
    EXPECT_EQ(resources->manager().findResource("strip.raw"), nullptr);
    EXPECT_EQ(resources->manager().findResource("other.raw"), nullptr);
}

TEST_F(Animations, WithoutEntriesOrWithoutItsElementNothingIsShown)
{
    const Engine::cXML node = parseXml(R"(<root><anim fps="10" mode="4"/></root>)");
    // An element with no entries gives zero frames, and setting frames, playing and updating all
    // leave frame 0 without failing.
    gfxAnimation empty(&node, "anim");
    EXPECT_EQ(empty.getFrameCount(), 0);
    empty.setFrame(0);
    empty.setFrame(-1);
    empty.setPlaying(true);
    empty.update(1.0f);
    EXPECT_EQ(empty.getCurrentFrame(), 0);

    // The load failure may or may not be printed, so the message is only checked when something
    // reached stderr.
    testing::internal::CaptureStderr();
    gfxAnimation missing(&node, "nothing");
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing.getFrameCount(), 1) << "the defaults stay";
    missing.setFrame(0);
    if (!traced.empty()) {
        EXPECT_NE(traced.find("Can't load 'nothing' animation"), std::string::npos);
    }
}

} // namespace
