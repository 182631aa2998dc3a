// The quad queue, its state caches, clipping, projection and frame statistics on the recording device.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/graphics_fakes.h"
#include "gfx/developermode.h"
#include "graphics/cgraphics.h"
#include "ui/explodingmanager.h"
#include "gfx_fixture.h"
#include "gfx/drawables_fixture.h"
#include "pfxparticles/PfxInterfaces.h"
#include "platform/gpu_recording.h"
#include "timer.h"

using namespace Platform::gpu;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The calls made while building the renderer are cleared, so each test sees only the calls
        // its own steps make.
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        device->clearCalls();
    }
    void TearDown() override { scope.reset(); }

    // The recording device names textures #1, #2, ... in the order they are made; the expected
    // call texts below rely on that numbering.
    std::unique_ptr<Engine::cTexture> makeTexture()
    {
        std::unique_ptr<iTexture> t;
        EXPECT_EQ(device->createTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
        return std::make_unique<Engine::cTexture>(std::move(t));
    }

    /** Quads per recorded draw, in order. */
    std::vector<int> batchSizes() const
    {
        std::vector<int> sizes;
        for (const RecordedCall& c : device->calls())
            if (c.kind == CallKind::Draw) {
                const auto at = c.text.find("prims ");
                // Each quad is two triangles, so a draw of 6 primitives carries 3 quads.
                sizes.push_back(std::stoi(c.text.substr(at + 6)) / 2);
            }
        return sizes;
    }

    gfxRenderer& r() { return *scope->renderer; }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
};

TEST_F(Renderer, EmptyFlushAndFrameEndMakeNoDraw)
{
    // A flush with an empty queue records nothing, and an empty frame records only the
    // beginScene/endScene pair.
    r().flush();
    EXPECT_TRUE(device->calls().empty());
    r().beginFrame();
    r().endFrame();
    EXPECT_THAT(device->callTexts(), ElementsAre("beginScene", "endScene"));
}

TEST_F(Renderer, EqualStateQuadsGoOutInOneDrawAndTextureChangesSplit)
{
    auto a = makeTexture(), b = makeTexture();
    device->clearCalls();
    for (int i = 0; i < 3; ++i)
        r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, a.get()));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, b.get()));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, a.get()));
    r().flush();
    const auto draws = device->callTexts(CallKind::Draw);
    ASSERT_EQ(draws.size(), 3u);
    // The three quads on a share one draw and b starts a new one. The return to a makes a third
    // draw rather than joining the first, so only adjacent quads with equal state are merged.
    EXPECT_THAT(draws[0], HasSubstr("prims 6 tex0 #1"));
    EXPECT_THAT(draws[1], HasSubstr("prims 2 tex0 #2"));
    EXPECT_THAT(draws[2], HasSubstr("prims 2 tex0 #1"));
    // The vertices arrive as queued, six indices per quad.
    const RecordedCall& first = *std::find_if(device->calls().begin(), device->calls().end(), [](const RecordedCall& c) { return c.kind == CallKind::Draw; });
    EXPECT_EQ(first.vertices.size(), 12u * sizeof(gfxVertex));
    // Quad k uses vertices 4k..4k+3, indexed as 4k+0,1,2 and 4k+1,2,3.
    EXPECT_THAT(std::vector<std::uint16_t>(first.indices.begin(), first.indices.begin() + 12), ElementsAre(0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7));
}

// A drawable may go between queueing its quads and the frame's flush, and
// its texture with it: what it queued is drawn while the texture still exists.
TEST_F(Renderer, ATextureDeletedWhileQueuedIsDrawnFirstAndLeavesNoBind)
{
    auto kept = makeTexture();
    auto going = makeTexture();
    device->clearCalls();
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, kept.get()));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, going.get()));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, going.get()));
    // Deleting a texture with quads still queued flushes the queue before reset returns: one draw
    // for the kept quad, one for the two going quads, then stage 0 is unbound.
    going.reset();
    EXPECT_THAT(device->callTexts(CallKind::Draw), ElementsAre(HasSubstr("prims 2 tex0 #1"), HasSubstr("prims 4 tex0 #2")));
    EXPECT_THAT(device->callTexts(CallKind::Texture), ElementsAre("texture 0 #1", "texture 0 #2", "texture 0 null"));
    r().flush();
    // The explicit flush then finds the queue already empty.
    EXPECT_EQ(device->callTexts(CallKind::Draw).size(), 2u) << "the deleted texture's batch is not drawn twice";

    // A texture that is not queued goes without a draw.
    auto idle = makeTexture();
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, kept.get()));
    // idle has no quads queued, so deleting it draws nothing, and the kept quad waits for the
    // explicit flush.
    idle.reset();
    EXPECT_EQ(device->callTexts(CallKind::Draw).size(), 2u);
    r().flush();
    EXPECT_EQ(device->callTexts(CallKind::Draw).size(), 3u);
}

// A picture whose pixels fail when first drawn was laid out over the size its
// header promised: its quads draw nothing rather than a box of their colour.
TEST_F(Renderer, QuadsOfAPictureThatFailsOnItsFirstDrawDrawNothing)
{
    cDrawableResources resources(*device);
    const std::string whole = rawImage(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    // cut.raw holds only the first 20 bytes of a 4 x 4 image. Its header still reports width 4,
    // and decoding its pixels is deferred until it is first drawn.
    resources.addFile("cut.raw", whole.substr(0, 20));
    resources.addFile("whole.raw", whole);
    Engine::cTexture* cut = resources.manager().getTexture("cut.raw");
    Engine::cTexture* good = resources.manager().getTexture("whole.raw");
    ASSERT_TRUE(cut->isDeferred());
    EXPECT_EQ(cut->getImageWidth(), 4);
    device->clearCalls();
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, cut));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, good));
    r().flush();
    EXPECT_TRUE(cut->isUndecodable());
    // The failed decode marks the texture undecodable and drops its quad, so only the good quad's
    // draw of 2 primitives is recorded.
    EXPECT_THAT(device->callTexts(CallKind::Draw), ElementsAre(HasSubstr("prims 2 tex0 #")));
    r().addQuad(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, cut));
    r().flush();
    // A second flush with the cut texture still adds no draw, so the failed texture is not decoded
    // again.
    EXPECT_EQ(device->callTexts(CallKind::Draw).size(), 1u) << "and on every later frame";
}

TEST_F(Renderer, FilterFlagAndBlendPairSplitBatchesAndAllDrawLinear)
{
    gfxQuad plain = makeQuad(0, 0, 4, 4), filtered = plain, additive = plain;
    filtered.useFilter = 1;
    additive.dstBlend = 2; // one
    r().addQuad(plain);
    r().addQuad(filtered);
    r().addQuad(additive);
    r().flush();
    // Changing only the filter flag, or only the blend pair, starts a new batch, which gives three
    // draws of one quad each.
    EXPECT_THAT(batchSizes(), ElementsAre(1, 1, 1));
    const auto stage = device->callTexts(CallKind::StageState);
    // The filter stage states are set once for all three batches, and no further stage calls
    // follow the filtered quad.
    EXPECT_THAT(stage, ElementsAre("stageState 0 MagFilter 2", "stageState 0 MinFilter 2"));
    // Blend factors are counted from 1 by callers and from 0 by the device.
    const auto states = device->callTexts(CallKind::RenderState);
    // This is the only render-state call recorded; the two quads before the additive one send no
    // blend state.
    EXPECT_THAT(states, ElementsAre("renderState DestBlend 1"));
}

// The capacity is passed to resetDevice as its first argument; batches lists the expected quads
// per draw.
struct BatchCase {
    int capacity;
    int quads;
    std::vector<int> batches;
};

class RendererBatches : public Renderer, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RendererBatches, RunsOfEqualStateSplitAtCapacityAndAtTheIndexRange)
{
    const BatchCase& c = GetParam();
    r().resetDevice(c.capacity, -1, -1);
    device->clearCalls();
    for (int i = 0; i < c.quads; ++i)
        r().addQuad(makeQuad(0, 0, 1, 1));
    r().flush();
    EXPECT_EQ(batchSizes(), c.batches);
    for (const RecordedCall& call : device->calls()) {
        if (call.kind == CallKind::Draw) {
            // Each draw stays within 65536 vertices, the range 16-bit indices can address.
            EXPECT_LE(call.vertices.size(), 65536u * sizeof(gfxVertex));
        }
    }
}

// A batch holds two quads fewer than the capacity: 10 gives 8, 8, 4 and 1000 holds at most 998. At
// 20000 the index range of 65536 / 4 = 16384 quads governs, and capacity 16384 still gives 16382
// first.
INSTANTIATE_TEST_SUITE_P(Capacities, RendererBatches,
                         ::testing::Values(BatchCase{10, 20, {8, 8, 4}}, BatchCase{1000, 998, {998}}, BatchCase{1000, 999, {998, 1}},
                                           // 16-bit indices reach 16,384 quads: a longer run is split there.
                                           BatchCase{20000, 20000, {16384, 3616}}, BatchCase{16384, 16383, {16382, 1}}));

TEST_F(Renderer, StencilReferenceCyclesThrough254AndNullLeavesItAlone)
{
    const float rect[4] = {10, 20, 30, 40};
    std::vector<std::uint32_t> refs;
    int wholeClears = 0;
    for (int i = 0; i < 256; ++i) {
        // A single null clip is set between the 100th and 101st rectangle, and it uses up no
        // reference value.
        if (i == 100)
            r().setClipRect(nullptr);
        r().setClipRect(rect);
    }
    for (const RecordedCall& c : device->calls()) {
        if (c.kind != CallKind::Clear)
            continue;
        // Clears of the clip rectangle end with their reference value; any other clear is the
        // whole-target stencil clear.
        if (c.text.find("clear 10 20 30 40 flags 4") == 0) {
            refs.push_back(static_cast<std::uint32_t>(std::stoul(c.text.substr(c.text.rfind(' ') + 1))));
        } else {
            ++wholeClears;
            EXPECT_THAT(c.text, HasSubstr("flags 4"));
            EXPECT_THAT(c.text, HasSubstr("stencil 0"));
        }
    }
    ASSERT_EQ(refs.size(), 256u);
    // The values run 1..254 and then wrap to 1 and 2, so neither 0, the value the whole clear
    // writes, nor 255 is ever used.
    for (int i = 0; i < 254; ++i)
        EXPECT_EQ(refs[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(refs[254], 1u);
    EXPECT_EQ(refs[255], 2u);
    // Over all 256 clips there is exactly one whole-target clear, and it writes stencil 0.
    EXPECT_EQ(wholeClears, 1);
    std::uint32_t func = 0, ref = 0, enabled = 0;
    device->getRenderState(RenderState::StencilFunc, func);
    device->getRenderState(RenderState::StencilRef, ref);
    device->getRenderState(RenderState::StencilEnable, enabled);
    // After the last clip, the stencil test is enabled and compares Equal against that clip's
    // reference, 2.
    EXPECT_EQ(func, value(Compare::Equal));
    EXPECT_EQ(ref, 2u);
    EXPECT_EQ(enabled, 1u);
    r().setClipRect(nullptr);
    // A null clip turns the stencil test off.
    device->getRenderState(RenderState::StencilEnable, enabled);
    EXPECT_EQ(enabled, 0u);
}

TEST_F(Renderer, ClipRectangleIsScaledToTheDisplayMode)
{
    scope->graphics.modeWidth = 1600;
    scope->graphics.modeHeight = 900;
    const float rect[4] = {10.7f, 20.0f, 100.0f, 50.0f};
    // Going from virtual 800 x 600 to the 1600 x 900 mode scales x by 2 and y by 1.5: 10.7 becomes
    // 21.4, truncated to 21; 20 becomes 30; 100 becomes 200; 50 becomes 75.
    r().setClipRect(rect);
    EXPECT_THAT(device->callTexts(CallKind::Clear), ElementsAre(HasSubstr("clear 21 30 200 75 flags 4")));
}

// Through the engine's own renderer in full screen: 1066 virtual pixels at
// scale 1.8 are the display's 1920, not 1066 x 1.8 rounded (1919).
TEST(RendererOverEngineGraphics, ClipScaleComesFromTheDisplayModeSize)
{
    graphicstest::cHostState host;
    graphicstest::cFakeSettings settings;
    settings.values["graphics/fullscreen"] = "1";
    Engine::cGraphics graphics(std::make_unique<graphicstest::cFakeHost>(host));
    ASSERT_EQ(graphics.getWidth(), 1066);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // The engine's own renderer singleton is reset to the graphics object's virtual size of 1066
    // wide.
    renderer->resetDevice(100, graphics.getWidth(), graphics.getHeight());
    host.device->clearCalls();
    const float rect[4] = {0.0f, 0.0f, 1066.0f, 600.0f};
    renderer->setClipRect(rect);
    EXPECT_THAT(host.device->callTexts(CallKind::Clear), ElementsAre(HasSubstr("clear 0 0 1920 1080 flags 4")));
    // The singleton is destroyed and fixed values are written into the screen globals that
    // resetDevice set for this display.
    gfxRenderer::destroyInstance();
    g_screenWidth = 960;
    g_screenHeight = 640;
    g_screenSizeChanged = 0;
}

TEST_F(Renderer, ProjectionFollowsOffsetAndScaleAndIsBuiltOnlyOnChange)
{
    r().addQuad(makeQuad(0, 0, 1, 1));
    r().setViewOffset(100, 50);
    r().setViewScale(2.0f);
    r().applyProjection();
    // The queue is drawn with the old projection first.
    const auto texts = device->callTexts();
    ASSERT_GE(texts.size(), 2u);
    // A projection change with quads queued first draws them under the old projection, so the draw
    // comes just before the transform.
    EXPECT_THAT(texts[texts.size() - 2], HasSubstr("drawIndexedPrimitiveUP"));
    EXPECT_EQ(texts.back(), "transform Projection");
    Matrix m{};
    device->getTransform(Transform::Projection, m);
    // project multiplies (x, y, 0, 1) as a row vector by the matrix and keeps the resulting x and
    // y.
    auto project = [&m](float x, float y) { return std::pair{x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]}; };
    // 800 x 600 at scale 2 from (100, 50): x 100..500, y 50..350 downwards.
    EXPECT_FLOAT_EQ(project(100, 50).first, -1.0f);
    EXPECT_FLOAT_EQ(project(100, 50).second, 1.0f);
    EXPECT_FLOAT_EQ(project(500, 350).first, 1.0f);
    EXPECT_FLOAT_EQ(project(500, 350).second, -1.0f);
    device->clearCalls();
    r().addQuad(makeQuad(0, 0, 1, 1));
    r().applyProjection();
    // Applying an unchanged projection records nothing, not even a flush of the quad queued just
    // before it.
    EXPECT_TRUE(device->calls().empty());
}

class cFakeLibrary final : public PfxParticles::IPfxParticleLibrary {
public:
    PfxParticles::IPfxFile* LoadPfxFile(PfxParticles::IPfxFileIO*) override { return nullptr; }
    PfxParticles::IPfxFile* LoadPfxFile(const char*) override { return nullptr; }
    void Init(PfxParticles::PfxGraphics::IDevice*, PfxParticles::IPfxBitmapsFileLoader*) override {}
    void Shutdown() override {}
    // FlushQuads is the only member that does anything: it counts how often the renderer asks for
    // pending particles to be drawn.
    void FlushQuads() override { ++flushes; }
    int32_t GetBatchSize() override { return 0; }
    int flushes = 0;
};

/** An effects manager over a given library, installed for its lifetime. */
class cLibraryManager final : public cExplodingManager {
public:
    // The manager is built bare, its library is swapped for the test's, and it is installed as
    // g_explodingManager for as long as it lives.
    explicit cLibraryManager(PfxParticles::IPfxParticleLibrary* library) : cExplodingManager(cBare{})
    {
        m_library = library;
        g_explodingManager = this;
    }
    ~cLibraryManager() override
    {
        // The global is cleared first so nothing reaches a manager that is being destroyed; the
        // library is a stack object of the test.
        g_explodingManager = nullptr;
        m_library = nullptr; // the test's own
    }
};

TEST_F(Renderer, PendingParticlesAreDrawnBeforeEachQuadAndProjection)
{
    cFakeLibrary particles;
    cLibraryManager manager(&particles);
    r().addQuad(makeQuad(0, 0, 1, 1));
    r().addQuad(makeQuad(0, 0, 1, 1));
    r().setViewOffset(5, 5);
    r().applyProjection();
    // Pending particles are flushed once for each of the two addQuad calls and once for the
    // projection change, giving 3.
    EXPECT_EQ(particles.flushes, 3);
}

class cFakeTime final : public Engine::iTime {
public:
    void update() override {}
    void resetFrameTime() override {}
    float getDeltaTime() const override { return 0; }
    float getRealDeltaTime() const override { return 0; }
    float getSpeed() const override { return 1; }
    void setSpeed(float) override {}
    float getMinFps() const override { return 15; }
    void setMinFps(float) override {}
    float getScaledDeltaTime() const override { return 0; }
    float getFps() const override { return 0; }
    // getTime returns now, which the test sets before each frame; every other member returns a
    // fixed value.
    float getTime() const override { return now; }
    bool takeRenderFlag() override { return false; }
    bool setRenderFlag(bool) override { return false; }
    float now = 0;
};

TEST_F(Renderer, FrameRateIsMeasuredOverWindowsOfOneSecond)
{
    cFakeTime time;
    const float times[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 3.0f};
    const float fps[] = {21.0f, 21.0f, 21.0f, 4.0f, 4.0f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        time.now = times[i];
        r().beginFrame();
        r().endFrame();
        // The reported rate holds between updates and changes only at 1.0 and 3.0, the frames at
        // which a full second has passed since the last change.
        EXPECT_FLOAT_EQ(r().getFps(), fps[i]) << "frame " << i;
    }
}

TEST_F(Renderer, ScreenSizeChangeIsPublishedForOneFrame)
{
    r().beginFrame();
    EXPECT_EQ(g_screenSizeChanged, 0);
    r().endFrame();
    scope->graphics.width = 1024;
    scope->graphics.height = 768;
    r().beginFrame();
    // In the first frame after the graphics size changes, the flag is 1 and the globals carry the
    // new 1024 x 768.
    EXPECT_EQ(g_screenSizeChanged, 1);
    EXPECT_EQ(g_screenWidth, 1024);
    EXPECT_EQ(g_screenHeight, 768);
    r().endFrame();
    // endFrame clears the flag, and later frames keep it at 0 while the size stays the same.
    EXPECT_EQ(g_screenSizeChanged, 0);
    r().beginFrame();
    EXPECT_EQ(g_screenSizeChanged, 0);
    r().endFrame();
}

TEST_F(Renderer, EndFrameUnbindsTheTextureAndResetSetsBaseStates)
{
    auto tex = makeTexture();
    r().beginFrame();
    r().addQuad(makeQuad(0, 0, 1, 1, 0xFFFFFFFF, tex.get()));
    r().endFrame();
    iTexture* bound = tex->getDeviceTexture();
    device->getTexture(0, bound);
    EXPECT_EQ(bound, nullptr);
    // Stage 0 is bound to #1 for the queued quad and unbound at endFrame.
    EXPECT_THAT(device->callTexts(CallKind::Texture), ElementsAre("texture 0 #1", "texture 0 null"));

    auto fresh = createRecordingDevice(320, 200);
    gfxRenderer::destroyInstance();
    scope->graphics.device = fresh.get();
    // The new singleton picks up the replacement device. resetDevice sends the base render states
    // in this order, then clears the target to opaque black and sets the screen globals to 320 x
    // 200.
    gfxRenderer* again = gfxRenderer::getInstance();
    again->resetDevice(10, 320, 200);
    EXPECT_THAT(fresh->callTexts(), ElementsAre("renderState Lighting 0", "renderState CullMode 0", "renderState AlphaBlendEnable 1", "renderState SrcBlend 4", "renderState DestBlend 5",
                                                HasSubstr("flags 1 color 0xFF000000")));
    EXPECT_TRUE(gfxRenderer::getDeveloperMode()->isActive());
    EXPECT_EQ(g_screenWidth, 320);
}

} // namespace
