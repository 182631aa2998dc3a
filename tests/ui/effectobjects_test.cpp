// Effect objects on the recording device: where a particle-effect widget
// places its effect, the keys of a background's effects, the stages of a
// burn, and the stencil states of a mask.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "gfx/quad.h"
#include "platform/gpu_recording.h"
#include "ui/background.h"
#include "ui/burn.h"
#include "ui/emitter.h"
#include "gui/particleeffect.h"
#include "gfx/stencilmask.h"
#include "xmldocument.h"

using namespace effects_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Point = std::pair<float, float>;

// Each test gets a 1024 x 768 recording device and an effects world whose list maps three names,
// dot, big and small, to the same one-particle file, all with loop -1.
class EffectObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device's size matches the world's, so the screen-relative anchors below are measured
        // against 1024 x 768.
        device = Platform::gpu::createRecordingDevice(1024, 768);
        world = std::make_unique<cEffectsWorld>(device.get(), 1024, 768);
        // One still particle per effect, emitted at the effect's origin.
        world->addEffect("fx/dot.pfx", {.burst = 1, .lifeTicks = 1000});
        world->addList(R"(<effect name="dot" filename="fx/dot.pfx" loop="-1"/><effect name="big" filename="fx/dot.pfx" loop="-1"/>)"
                       R"(<effect name="small" filename="fx/dot.pfx" loop="-1"/>)");
        // start() reads the files added so far, so addEffect and addList have to come before it.
        world->start();
    }
    void TearDown() override
    {
        // The world was built over device.get(), so it is reset first and the device outlives
        // everything that draws through it.
        world.reset();
        device.reset();
    }

    static Engine::cXML document(const std::string& text) { return Engine::cXML(text.data(), text.size()); }

    // Builds the widget from a document with a single <fx> element carrying the given attributes;
    // parent, when given, is a two-float position handed to the widget.
    std::unique_ptr<cParticleEffect> effect(const std::string& attributes, const float* parent = nullptr)
    {
        const Engine::cXML doc = document("<root><fx " + attributes + "/></root>");
        Engine::iXML* node = nullptr;
        doc.getChild("fx", node);
        return std::make_unique<cParticleEffect>(1, *node, parent, false);
    }

    /** The centres of the particle quads the widget draws after one step of the effects. */
    std::vector<Point> drawnAt(guiObject& widget)
    {
        // One 0.02 s step, so the burst of one particle exists before the widget renders.
        world->manager->update(0.02f);
        // Clearing first leaves only this render's calls to be read.
        device->clearCalls();
        widget.render();
        // Drawn quads wait in a batch, so without the flush no Draw call would be recorded.
        world->manager->flushQuads();
        std::vector<Point> centres;
        for (const auto& call : device->calls()) {
            if (call.kind != Platform::gpu::CallKind::Draw)
                continue;
            // The recorded vertex bytes are copied back into gfxVertex values; a trailing partial
            // vertex is dropped by the division.
            std::vector<gfxVertex> v(call.vertices.size() / sizeof(gfxVertex));
            std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(gfxVertex));
            // Every four vertices make one quad, and its centre is the rounded mean of the
            // corners, which for a single still particle is where it was emitted.
            for (std::size_t q = 0; q + 4 <= v.size(); q += 4)
                centres.emplace_back(std::round((v[q].x + v[q + 1].x + v[q + 2].x + v[q + 3].x) / 4),
                                     std::round((v[q].y + v[q + 1].y + v[q + 2].y + v[q + 3].y) / 4));
        }
        return centres;
    }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    std::unique_ptr<cEffectsWorld> world;
};

TEST_F(EffectObjects, AParticleEffectIsPlacedByItsAnchorAndFollowsTheScreen)
{
    const auto corner = effect(R"(name="dot" anchor="2" position="100 50")");
    ASSERT_NE(corner->getEmitter(), nullptr);
    // Anchor 2 measures from the bottom-right corner: 1024 - 100 = 924 and 768 - 50 = 718.
    EXPECT_THAT(drawnAt(*corner), ElementsAre(Point{924, 718})) << "measured from the bottom-right corner of 1024 x 768";

    // A new screen size goes through the globals. The changed flag is raised only for the next
    // frame and cleared after it, so later frames do not see it.
    g_screenWidth = 800;
    g_screenHeight = 600;
    g_screenSizeChanged = 1;
    // The same widget re-placed for 800 x 600: 800 - 100 = 700 and 600 - 50 = 550.
    EXPECT_THAT(drawnAt(*corner), ElementsAre(Point{700, 550}));
    g_screenSizeChanged = 0;

    world->renderer().setViewOffset(30, 40);
    const float parent[2] = {5, 6};
    const auto plain = effect(R"(name="dot" position="100 50")", parent);
    // 30 + 5 + 100 = 135 and 40 + 6 + 50 = 96.
    EXPECT_THAT(drawnAt(*plain), ElementsAre(Point{135, 96})) << "anchor 0 still adds the view offset, and the parent position";
    world->renderer().setViewOffset(0, 0);

    plain->setAnchorRelativeParent(true);
    plain->setOffset(20, 10);
    // With the view offset back at 0, the result is position + parent + offset: 100 + 5 + 20 = 125
    // and 50 + 6 + 10 = 66.
    EXPECT_THAT(drawnAt(*plain), ElementsAre(Point{125, 66})) << "placed relative to the parent: no anchor, the parent's offset";

    const auto hidden = effect(R"(name="dot" visible="0")");
    EXPECT_THAT(drawnAt(*hidden), IsEmpty());
    const auto unknown = effect(R"(name="nothing")");
    EXPECT_EQ(unknown->getEmitter(), nullptr);
    EXPECT_THAT(drawnAt(*unknown), IsEmpty());
}

TEST_F(EffectObjects, BackgroundKeysTakeACountWhenTakenAndAStillCollidingKeyReplacesItsEffect)
{
    // Each case lists the <effect> entries of a background and the keys it must end up with. A
    // repeated key gets a number appended: fire1 for the second entry of the first case and dot2
    // for the third entry of the second. An entry with an unknown name leaves no key.
    const struct {
        const char* entries;
        std::vector<std::string> keys;
    } cases[] = {
        {R"(<effect name="dot" id="fire"/><effect name="dot" id="fire"/>)", {"fire", "fire1"}},
        {R"(<effect name="dot"/><effect name="big"/><effect name="dot"/>)", {"big", "dot", "dot2"}},
        {R"(<effect name="nothing" id="gone"/><effect name="dot" id="fire"/>)", {"fire"}},
        {R"(<effect name="dot" id="fire"/><effect name="dot" id="fire2"/><effect name="dot" id="fire" position="7 7"/>)", {"fire", "fire2"}},
    };
    for (const auto& c : cases) {
        cBackground background;
        const Engine::cXML doc = document(std::string("<root><particles>") + c.entries + "</particles></root>");
        // Loaded with no parent and false as the last argument, just as in every case here.
        background.load(&doc, nullptr, false);
        EXPECT_EQ(background.getEffectCount(), c.keys.size()) << c.entries;
        for (const std::string& key : c.keys)
            EXPECT_NE(background.getEmitter(key), nullptr) << c.entries << ": " << key;
        // Each kept key owns one external emitter, so in the fourth case the effect replaced under
        // fire2 is gone from the global list.
        EXPECT_EQ(g_extEmitters.size(), c.keys.size()) << c.entries << ": no effect outlives its entry";
    }
    // Each background went out of scope at the end of its iteration, so by now all of their
    // emitters are released.
    EXPECT_THAT(g_extEmitters, IsEmpty());

    cBackground background;
    const Engine::cXML doc = document(std::string("<root><particles>") + cases[3].entries + "</particles></root>");
    background.load(&doc, nullptr, false);
    // Only the third entry of the fourth case is placed at 7 7. Finding that position under fire2
    // shows that its counted key collided with the second entry's id and took it over.
    EXPECT_EQ(background.getEffect("fire2")->getPosition(), Engine::cVector2(7, 7)) << "the third entry took the key";
}

TEST_F(EffectObjects, ABurnRunsTheEffectOfTheStageItsValueFallsInto)
{
    // The stages run from the highest threshold down: big covers values from 0.75 down to 0.25,
    // and small covers values below that.
    const Engine::cXML doc =
        document(R"(<root><burn><stage threshold="0.75" effect="big"/><stage threshold="0.25" effect="small"/></burn></root>)");
    Engine::iXML* node = nullptr;
    doc.getChild("burn", node);
    cBurn burn(node);
    const struct {
        float value;
        const char* effect;
    } steps[] = {{0.9f, nullptr}, {0.6f, "big"}, {0.2f, "small"}, {0.8f, nullptr}};
    for (const auto& s : steps) {
        burn.update(s.value);
        if (s.effect == nullptr) {
            EXPECT_EQ(burn.getEmitter(), nullptr) << s.value;
            EXPECT_EQ(burn.getStage(), -1) << s.value;
        } else {
            ASSERT_NE(burn.getEmitter(), nullptr) << s.value;
            EXPECT_EQ(burn.getEmitter()->getName(), s.effect) << s.value;
        }
        // At most one emitter is alive at a time: moving from big to small replaces it, and
        // leaving the stages deletes it.
        EXPECT_EQ(g_extEmitters.size(), s.effect != nullptr ? 1u : 0u) << s.value;
    }
}

TEST_F(EffectObjects, TheStencilMaskSetsItsStatesInOrder)
{
    using namespace Platform::gpu;
    // Values that every step changes, so that each of its sets reaches the device.
    device->setRenderState(RenderState::AlphaRef, 50);
    device->setRenderState(RenderState::StencilEnable, 1);
    device->setRenderState(RenderState::StencilFunc, value(Compare::Never));
    device->setRenderState(RenderState::StencilRef, 7);
    device->setRenderState(RenderState::StencilMask, 0);
    device->setRenderState(RenderState::StencilWriteMask, 0);
    for (RenderState op : {RenderState::StencilZFail, RenderState::StencilFail, RenderState::StencilPass})
        device->setRenderState(op, value(StencilOp::Zero));
    device->setRenderState(RenderState::AlphaFunc, value(Compare::Less));
    device->setRenderState(RenderState::ColorWriteEnable, 7);
    // Blending starts on, so that beginMask's AlphaBlendEnable 0 is a change and gets recorded.
    world->renderer().setAlphaBlend(true);

    cStencilMask mask;
    std::vector<std::vector<std::string>> steps;
    // Records the device calls made by just one mask step, through a pointer to the member
    // function.
    auto run = [&](void (cStencilMask::*step)()) {
        device->clearCalls();
        (mask.*step)();
        steps.push_back(device->callTexts());
    };
    run(&cStencilMask::clear);
    run(&cStencilMask::beginMask);
    run(&cStencilMask::endMask);
    // endMask leaves the reference at 1. Setting it to 7 here lets beginMasked's own StencilRef 1
    // show up in the record.
    device->setRenderState(RenderState::StencilRef, 7);
    run(&cStencilMask::beginMasked);
    // endMask already set AlphaRef to 0. Restoring 50 here makes endMasked's reset of it visible.
    device->setRenderState(RenderState::AlphaRef, 50);
    run(&cStencilMask::endMasked);

    // A clear of the whole 1024 x 768 target that sets the stencil to 0.
    const std::string clearStencil = "clear 0 0 1024 768 flags 4 color 0x0 z 0.000000 stencil 0";
    EXPECT_THAT(steps[0], ElementsAre("renderState AlphaRef 0", "renderState StencilEnable 0", clearStencil));
    // beginMask turns the stencil on and clears it. It then sets reference 1 with full read and
    // write masks, turns alpha testing on, and turns colour writes and blending off, so only the
    // stencil takes the shape.
    EXPECT_THAT(steps[1],
                ElementsAre("renderState StencilEnable 1", clearStencil, "renderState StencilFunc 7", "renderState StencilRef 1",
                            "renderState StencilMask 4294967295", "renderState StencilWriteMask 4294967295",
                            "renderState StencilZFail 0", "renderState StencilFail 0", "renderState StencilPass 2",
                            "renderState AlphaTestEnable 1", "renderState AlphaFunc 4", "renderState AlphaRef 136",
                            "renderState ColorWriteEnable 0", "renderState AlphaBlendEnable 0"));
    // endMask undoes the mask pass: the alpha reference goes back to 0, stencil and alpha test go
    // off, and colour writes come back on.
    EXPECT_THAT(steps[2], ElementsAre("renderState AlphaRef 0", "renderState StencilEnable 0", "renderState AlphaTestEnable 0",
                                      "renderState ColorWriteEnable 15"));
    // beginMasked turns the stencil back on against reference 1, so later drawing is limited to
    // the masked area.
    EXPECT_THAT(steps[3], ElementsAre("renderState StencilEnable 1", "renderState StencilRef 1", "renderState StencilFunc 2",
                                      "renderState StencilPass 0"));
    // endMasked resets both references to 0 and turns the stencil off.
    EXPECT_THAT(steps[4], ElementsAre("renderState AlphaRef 0", "renderState StencilRef 0", "renderState StencilEnable 0"));

    // setEnabled(false) makes every step skip the device entirely.
    mask.setEnabled(false);
    run(&cStencilMask::beginMask);
    EXPECT_THAT(steps.back(), IsEmpty()) << "a disabled mask does nothing";
}

} // namespace
