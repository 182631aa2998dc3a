// Real pixels through the GL device on an offscreen context.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <malloc.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gpu.h"

using namespace Platform::gpu;

#if defined(__SANITIZE_ADDRESS__)
#define BRAX_NEW_UNCOUNTED 1
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr std::uint32_t kW = 64, kH = 48;

struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

class GpuRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kW, kH);
        std::uint32_t w = 0, h = 0;
        device->getBackBufferSize(w, h);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        // The sprite set-up the callers use.
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::CullMode, value(Cull::None));
        device->setRenderState(RenderState::ZEnable, 0);
        device->setRenderState(RenderState::ZWriteEnable, 0);
        device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
        device->setTextureStageState(0, StageState::ColorArg1, ArgDiffuse);
        device->setTextureStageState(0, StageState::ColorArg2, ArgTexture);
        device->setTextureStageState(0, StageState::AlphaArg1, ArgDiffuse);
        device->setTextureStageState(0, StageState::AlphaArg2, ArgTexture);
        device->setTransform(Transform::Projection, Matrix::orthoOffCenter(0, kW, kH, 0, -8000, 8000));
        device->setVertexShader(kFvfSprite);
        clear(0xFF000000);
    }

    void clear(std::uint32_t color) { ASSERT_EQ(device->clear(0, nullptr, ClearTarget | ClearZBuffer | ClearStencil, color, 0.0f, 0), Result::Ok); }

    /** A sprite quad with corners (x1, y1) and (x2, y2) drawn the callers' way. */
    void quad(float x1, float y1, float x2, float y2, std::uint32_t color, float u1 = 0, float v1 = 0, float u2 = 1, float v2 = 1, float z = 0)
    {
        const Vertex v[4] = {{x1, y1, z, color, u1, v1}, {x2, y1, z, color, u2, v1}, {x1, y2, z, color, u1, v2}, {x2, y2, z, color, u2, v2}};
        const std::uint16_t idx[6] = {0, 1, 2, 1, 2, 3};
        ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(Vertex)), Result::Ok);
    }

    std::unique_ptr<iTexture> texture(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
    {
        std::unique_ptr<iTexture> t;
        EXPECT_EQ(device->createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
        LockedRect r{};
        EXPECT_EQ(t->lockRect(r, 0), Result::Ok);
        for (std::uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(r.bits) + y * static_cast<std::uint32_t>(r.pitch), &argb[y * w], w * 4);
        EXPECT_EQ(t->unlockRect(), Result::Ok);
        return t;
    }

    std::vector<std::uint32_t> frame()
    {
        std::vector<std::uint32_t> pixels(kW * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }

    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y) { return f[static_cast<std::size_t>(y) * kW + x]; }

    std::unique_ptr<iDevice> device;
};

TEST_F(GpuRender, ClearsWholeTargetAndRectanglesClippedToViewport)
{
    clear(0xFF336699);
    const Rect rects[2] = {{10, 5, 20, 8}, {60, 40, 100, 100}};
    ASSERT_EQ(device->clear(2, rects, ClearTarget, 0xFFFFFFFF, 0.0f, 0), Result::Ok);
    const auto f = frame();
    EXPECT_EQ(at(f, 0, 0), 0xFF336699u);
    EXPECT_EQ(at(f, 10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at(f, 19, 7), 0xFFFFFFFFu);
    EXPECT_EQ(at(f, 20, 7), 0xFF336699u);
    EXPECT_EQ(at(f, 19, 8), 0xFF336699u);
    EXPECT_EQ(at(f, 63, 47), 0xFFFFFFFFu);
}

TEST_F(GpuRender, NullTextureDrawsVertexColourWithRedAndBlueInPlace)
{
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF123456};
    for (std::uint32_t c : colours) {
        clear(0xFF000000);
        quad(10, 10, 30, 30, c);
        EXPECT_EQ(at(frame(), 20, 20), c) << std::hex << c;
    }
}

TEST_F(GpuRender, TexturedSpriteCoversExactlyItsPixelsTexelForTexel)
{
    // Four distinct texels per row; the callers shift integer corners by half a pixel.
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) | 0x4000;
    auto t = texture(4, 4, texels);
    device->setTexture(0, t.get());
    quad(10 - 0.5f, 20 - 0.5f, 14 - 0.5f, 24 - 0.5f, 0xFFFFFFFF);
    const auto f = frame();
    for (int y = 19; y <= 24; ++y) {
        for (int x = 9; x <= 14; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 20 && y < 24;
            const std::uint32_t want = inside ? texels[(y - 20) * 4 + (x - 10)] : 0xFF000000;
            EXPECT_EQ(at(f, x, y), want) << x << "," << y;
        }
    }
}

TEST_F(GpuRender, SpriteOnIntegerCoordinatesCoversExactlyItsPixels)
{
    quad(10, 20, 14, 23, 0xFFFFFFFF);
    const auto f = frame();
    for (int y = 18; y <= 25; ++y)
        for (int x = 8; x <= 16; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 20 && y < 23;
            EXPECT_EQ(at(f, x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(GpuRender, SourceAlphaBlendMixesWithBackground)
{
    clear(0xFF0000FF);
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    device->setRenderState(RenderState::SrcBlend, value(Blend::SrcAlpha));
    device->setRenderState(RenderState::DestBlend, value(Blend::InvSrcAlpha));
    quad(0, 0, 32, 32, 0x80FF0000);
    const std::uint32_t p = at(frame(), 16, 16);
    EXPECT_NEAR(channel(p, 16), 128, 1);
    EXPECT_NEAR(channel(p, 8), 0, 0);
    EXPECT_NEAR(channel(p, 0), 127, 1);
}

TEST_F(GpuRender, AlphaTestDropsPixelsAtOrBelowReference)
{
    auto t = texture(3, 1, {0x40FFFFFF, 0x88FFFFFF, 0xC0FFFFFF});
    device->setTexture(0, t.get());
    device->setRenderState(RenderState::AlphaTestEnable, 1);
    device->setRenderState(RenderState::AlphaFunc, value(Compare::Greater));
    device->setRenderState(RenderState::AlphaRef, 0x88);
    quad(-0.5f, -0.5f, 2.5f, 0.5f, 0xFFFFFFFF);
    const auto f = frame();
    EXPECT_EQ(at(f, 0, 0), 0xFF000000u);
    EXPECT_EQ(at(f, 1, 0), 0xFF000000u);
    EXPECT_EQ(channel(at(f, 2, 0), 0), 0xFF);
}

TEST_F(GpuRender, StencilMaskThenEqualTestClipsSecondQuad)
{
    // Write a mask without touching colour, as the stencil-mask effect does.
    device->setRenderState(RenderState::StencilEnable, 1);
    device->setRenderState(RenderState::StencilFunc, value(Compare::Always));
    device->setRenderState(RenderState::StencilRef, 1);
    device->setRenderState(RenderState::StencilPass, value(StencilOp::Replace));
    device->setRenderState(RenderState::ColorWriteEnable, 0);
    quad(0, 0, 16, 48, 0xFFFF0000);
    // A rectangle clear of the stencil writes another reference, as the clip rectangles do.
    const Rect r{40, 0, 48, 48};
    device->clear(1, &r, ClearStencil, 0, 0.0f, 1);
    device->setRenderState(RenderState::ColorWriteEnable, ColorWriteAll);
    device->setRenderState(RenderState::StencilFunc, value(Compare::Equal));
    device->setRenderState(RenderState::StencilPass, value(StencilOp::Keep));
    quad(0, 0, 64, 48, 0xFF00FF00);
    const auto f = frame();
    EXPECT_EQ(at(f, 8, 8), 0xFF00FF00u);
    EXPECT_EQ(at(f, 24, 8), 0xFF000000u);
    EXPECT_EQ(at(f, 44, 8), 0xFF00FF00u);
}

TEST_F(GpuRender, DepthRunsFromZeroToOneWithGreaterTest)
{
    device->setRenderState(RenderState::ZEnable, 1);
    device->setRenderState(RenderState::ZWriteEnable, 1);
    device->setRenderState(RenderState::ZFunc, value(Compare::Greater));
    device->setTransform(Transform::Projection, Matrix::orthoOffCenter(0, kW, kH, 0, 0, 1));
    quad(0, 0, 32, 32, 0xFFFF0000, 0, 0, 1, 1, 0.5f);
    quad(0, 0, 32, 32, 0xFF00FF00, 0, 0, 1, 1, 0.25f);
    EXPECT_EQ(at(frame(), 16, 16), 0xFFFF0000u);
    quad(0, 0, 32, 32, 0xFF0000FF, 0, 0, 1, 1, 0.99f);
    EXPECT_EQ(at(frame(), 16, 16), 0xFF0000FFu);
}

TEST_F(GpuRender, AddressAndFilterAreStageStatesAppliedToWhateverTextureIsBound)
{
    auto a = texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    auto b = texture(2, 1, {0xFF00FF00, 0xFFFFFFFF});
    // Set before binding: the state belongs to the stage, not to a texture.
    device->setTextureStageState(0, StageState::AddressU, value(Address::Clamp));
    device->setTexture(0, a.get());
    // u runs 0..2 over 8 pixels: clamped, the right half repeats the last texel.
    quad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1);
    device->setTexture(0, b.get());
    quad(-0.5f, 0.5f, 7.5f, 1.5f, 0xFFFFFFFF, 0, 0, 2, 1);
    device->setTexture(0, a.get());
    device->setTextureStageState(0, StageState::AddressU, value(Address::Wrap));
    quad(-0.5f, 1.5f, 7.5f, 2.5f, 0xFFFFFFFF, 0, 0, 2, 1);
    device->setTextureStageState(0, StageState::AddressU, value(Address::Mirror));
    quad(-0.5f, 2.5f, 7.5f, 3.5f, 0xFFFFFFFF, 0, 0, 2, 1);
    const auto f = frame();
    const std::uint32_t r = 0xFFFF0000, bl = 0xFF0000FF, g = 0xFF00FF00, w = 0xFFFFFFFF;
    const std::uint32_t want[4][8] = {{r, r, bl, bl, bl, bl, bl, bl}, {g, g, w, w, w, w, w, w}, {r, r, bl, bl, r, r, bl, bl}, {r, r, bl, bl, bl, bl, r, r}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(f, x, y), want[y][x]) << x << "," << y;

    // Magnified 2x1 texels over 8x4 pixels: point keeps pure texels, linear mixes them.
    clear(0xFF000000);
    device->setTextureStageState(0, StageState::AddressU, value(Address::Clamp));
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear));
    quad(-0.5f, -0.5f, 7.5f, 3.5f, 0xFFFFFFFF);
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
    quad(-0.5f, 3.5f, 7.5f, 7.5f, 0xFFFFFFFF);
    const auto g2 = frame();
    const std::uint32_t mixed = at(g2, 3, 1);
    EXPECT_GT(channel(mixed, 16), 0x20);
    EXPECT_GT(channel(mixed, 0), 0x20);
    EXPECT_EQ(at(g2, 3, 5), r);
    EXPECT_EQ(at(g2, 4, 5), bl);
}

TEST_F(GpuRender, SixteenBitFormatsUploadInTheirChannelOrder)
{
    struct Case {
        Format format;
        std::uint16_t texel;
        std::uint32_t want;
    } const cases[] = {
        {Format::R5G6B5, 0xF800, 0xFFFF0000},
        {Format::R5G6B5, 0x001F, 0xFF0000FF},
        {Format::A4R4G4B4, 0xF0F0, 0xFF00FF00},
        {Format::A1R5G5B5, 0x801F, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        std::unique_ptr<iTexture> t;
        ASSERT_EQ(device->createTexture(1, 1, 1, 0, c.format, Pool::Managed, t), Result::Ok);
        LockedRect r{};
        ASSERT_EQ(t->lockRect(r, 0), Result::Ok);
        EXPECT_EQ(r.pitch, 2);
        std::memcpy(r.bits, &c.texel, 2);
        t->unlockRect();
        device->setTexture(0, t.get());
        quad(0, 0, 4, 4, 0xFFFFFFFF);
        EXPECT_EQ(at(frame(), 1, 1), c.want) << std::hex << c.texel;
        device->setTexture(0, nullptr);
    }
}

TEST_F(GpuRender, StageOneAddsTextureFactorAndDisabledStageOneChangesNothing)
{
    device->setRenderState(RenderState::TextureFactor, 0xFF3F723F);
    device->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Add));
    device->setTextureStageState(1, StageState::ColorArg1, ArgCurrent);
    device->setTextureStageState(1, StageState::ColorArg2, ArgTextureFactor);
    quad(0, 0, 8, 8, 0xFF202020);
    device->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Disable));
    quad(8, 0, 16, 8, 0xFF202020);
    const auto f = frame();
    const std::uint32_t lit = at(f, 4, 4);
    EXPECT_NEAR(channel(lit, 16), 0x5F, 1);
    EXPECT_NEAR(channel(lit, 8), 0x92, 1);
    EXPECT_NEAR(channel(lit, 0), 0x5F, 1);
    EXPECT_EQ(at(f, 12, 4), 0xFF202020u);
}

TEST_F(GpuRender, BufferedDrawsHonourBaseVertexAndStartVertex)
{
    std::unique_ptr<iVertexBuffer> vb;
    std::unique_ptr<iIndexBuffer> ib;
    ASSERT_EQ(device->createVertexBuffer(8 * sizeof(Vertex), UsageWriteOnly, kFvfSprite, Pool::Managed, vb), Result::Ok);
    ASSERT_EQ(device->createIndexBuffer(6 * 2, UsageWriteOnly, IndexFormat::Index16, Pool::Managed, ib), Result::Ok);
    void* p = nullptr;
    ASSERT_EQ(vb->lock(0, 0, &p, LockDiscard), Result::Ok);
    const Vertex v[8] = {{0, 0, 0, 0xFFFF0000, 0, 0},  {8, 0, 0, 0xFFFF0000, 0, 0},  {0, 8, 0, 0xFFFF0000, 0, 0},  {8, 8, 0, 0xFFFF0000, 0, 0},
                         {16, 0, 0, 0xFF00FF00, 0, 0}, {24, 0, 0, 0xFF00FF00, 0, 0}, {16, 8, 0, 0xFF00FF00, 0, 0}, {24, 8, 0, 0xFF00FF00, 0, 0}};
    std::memcpy(p, v, sizeof v);
    vb->unlock();
    ASSERT_EQ(ib->lock(0, 0, &p, LockDiscard), Result::Ok);
    const std::uint16_t idx[6] = {0, 1, 2, 1, 2, 3};
    std::memcpy(p, idx, sizeof idx);
    ib->unlock();
    device->setStreamSource(0, vb.get(), sizeof(Vertex));
    device->setIndices(ib.get(), 4);
    ASSERT_EQ(device->drawIndexedPrimitive(Primitive::TriangleList, 0, 4, 0, 2), Result::Ok);
    auto f = frame();
    EXPECT_EQ(at(f, 4, 4), 0xFF000000u);
    EXPECT_EQ(at(f, 20, 4), 0xFF00FF00u);
    ASSERT_EQ(device->drawPrimitive(Primitive::TriangleStrip, 0, 2), Result::Ok);
    EXPECT_EQ(at(frame(), 4, 4), 0xFFFF0000u);
}

// The common sprite state (texture times vertex colour) takes a path of its
// own; draws under other stage states, pre-transformed vertices and buffered
// vertices in between must come out as if it did not exist.
TEST_F(GpuRender, SpriteDrawsAndOtherStatesTakeTurnsWithoutLeakingState)
{
    auto t = texture(1, 1, {0xFF804020});
    device->setTexture(0, t.get());
    quad(0, 0, 16, 16, 0xFF808080); // texture times colour
    device->setTextureStageState(0, StageState::ColorOp, value(TextureOp::Add));
    quad(16, 0, 32, 16, 0xFF101010); // texture plus colour
    device->setTextureStageState(0, StageState::ColorOp, value(TextureOp::Modulate));
    device->setTextureStageState(0, StageState::ColorArg1, ArgTexture);
    device->setTextureStageState(0, StageState::ColorArg2, ArgCurrent); // the device's own default: current is diffuse on stage 0
    quad(32, 0, 48, 16, 0xFFFFFFFF);
    struct Rhw {
        float x, y, z, rhw;
        std::uint32_t color;
        float u, v;
    };
    const Rhw screen[4] = {{48, 0, 0, 1, 0xFF808080, 0, 0}, {64, 0, 0, 1, 0xFF808080, 1, 0}, {48, 16, 0, 1, 0xFF808080, 0, 1},
                           {64, 16, 0, 1, 0xFF808080, 1, 1}};
    device->setVertexShader(FvfXyzRhw | FvfDiffuse | FvfTex1);
    ASSERT_EQ(device->drawPrimitiveUP(Primitive::TriangleStrip, 2, screen, sizeof(Rhw)), Result::Ok);
    device->setVertexShader(kFvfSprite);
    device->setTexture(0, nullptr);
    quad(0, 16, 16, 32, 0xFF00FF00); // no texture: the vertex colour
    const auto f = frame();
    auto near = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {16, 8, 0})
            if (std::abs(channel(got, shift) - channel(want, shift)) > 2)
                return false;
        return true;
    };
    EXPECT_PRED2(near, at(f, 8, 8), 0xFF402010u);
    EXPECT_PRED2(near, at(f, 24, 8), 0xFF905030u);
    EXPECT_PRED2(near, at(f, 40, 8), 0xFF804020u);
    EXPECT_PRED2(near, at(f, 56, 8), 0xFF402010u);
    EXPECT_PRED2(near, at(f, 8, 24), 0xFF00FF00u);
}

// Sprites draw their colour once per triangle where all its corners agree,
// and without perspective correction where every w is 1: neither may show.
TEST_F(GpuRender, SpriteColoursBlendBetweenCornersAndStayExactWhereCornersAgree)
{
    const std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // One draw: a red triangle and a blue one, each of one colour.
    const Vertex two[6] = {{0, 0, 0, red, 0, 0},   {16, 0, 0, red, 0, 0},  {0, 16, 0, red, 0, 0},
                           {16, 0, 0, blue, 0, 0}, {32, 0, 0, blue, 0, 0}, {16, 16, 0, blue, 0, 0}};
    ASSERT_EQ(device->drawPrimitiveUP(Primitive::TriangleList, 2, two, sizeof(Vertex)), Result::Ok);
    // Red on the left corners, blue on the right: as a list and as a strip.
    const Vertex list[4] = {{0, 20, 0, red, 0, 0}, {64, 20, 0, blue, 0, 0}, {0, 30, 0, red, 0, 0}, {64, 30, 0, blue, 0, 0}};
    const std::uint16_t idx[6] = {0, 1, 2, 1, 2, 3};
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, list, sizeof(Vertex)), Result::Ok);
    const Vertex strip[4] = {{0, 34, 0, red, 0, 0}, {64, 34, 0, blue, 0, 0}, {0, 44, 0, red, 0, 0}, {64, 44, 0, blue, 0, 0}};
    ASSERT_EQ(device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex)), Result::Ok);
    const auto f = frame();
    EXPECT_EQ(at(f, 2, 2), red);
    EXPECT_EQ(at(f, 18, 2), blue);
    for (int y : {25, 39}) {
        EXPECT_GT(channel(at(f, 1, y), 16), 0xF0) << y;
        EXPECT_LT(channel(at(f, 1, y), 0), 0x10) << y;
        EXPECT_NEAR(channel(at(f, 32, y), 16), 0x80, 8) << y;
        EXPECT_NEAR(channel(at(f, 32, y), 0), 0x80, 8) << y;
        EXPECT_GT(channel(at(f, 62, y), 0), 0xF0) << y;
    }
}

TEST_F(GpuRender, PerspectiveProjectionKeepsPerspectiveCorrectTexturing)
{
    // A flat sprite first, so that the program without perspective correction
    // is in use when the perspective-correct one is first needed.
    auto white = texture(1, 1, {0xFFFFFFFF});
    device->setTexture(0, white.get());
    quad(0, 0, 16, 16, 0xFF00FF00);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF00FF00u);

    // w = z, depth 0.5..10 to 0..1: a quad whose right edge lies three times as far as its left.
    Matrix perspective{};
    perspective.m[0][0] = 1.0f;
    perspective.m[1][1] = 1.0f;
    perspective.m[2][2] = 10.0f / 9.5f;
    perspective.m[2][3] = 1.0f;
    perspective.m[3][2] = -0.5f * 10.0f / 9.5f;
    device->setTransform(Transform::Projection, perspective);
    auto t = texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    device->setTexture(0, t.get());
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
    device->setTextureStageState(0, StageState::MinFilter, value(Filter::Point));
    const Vertex v[4] = {{-1, 1, 1, 0xFFFFFFFF, 0, 0}, {1, 1, 3, 0xFFFFFFFF, 1, 0}, {-1, -1, 1, 0xFFFFFFFF, 0, 1}, {1, -1, 3, 0xFFFFFFFF, 1, 1}};
    const std::uint16_t idx[6] = {0, 1, 2, 1, 2, 3};
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(Vertex)), Result::Ok);
    const auto f = frame();
    // The texels meet where the quad's middle lands, x = 0 (pixel 32); screen-space
    // interpolation would put them near pixel 21.
    EXPECT_EQ(at(f, 4, 24), 0xFFFF0000u);
    EXPECT_EQ(at(f, 26, 24), 0xFFFF0000u);
    EXPECT_EQ(at(f, 38, 24), 0xFF0000FFu);
}

// Bytes the heap has handed out: what the driver and the device hold. The
// sanitizers' allocator keeps its own count, which mallinfo2 does not see.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// GL holds a texture's pixels: the device keeps no second copy in the heap
// once they are uploaded, and a later lock still reads what was written.
TEST_F(GpuRender, TexturesKeepNoCpuCopyAfterUploadAndLocksReadThemBack)
{
    constexpr std::uint32_t kSide = 256, kCount = 16;
    constexpr std::size_t kBytes = std::size_t{kSide} * kSide * 4 * kCount;
    std::vector<std::uint32_t> texels(kSide * kSide);
    for (std::uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | i * 2654435761u >> 8;
    std::vector<std::unique_ptr<iTexture>> textures;
    const std::size_t before = heapInUse();
    for (std::uint32_t i = 0; i < kCount; ++i)
        textures.push_back(texture(kSide, kSide, texels));
    const std::size_t grown = heapInUse() - before;
    // The driver's own store may live in the heap too (a software rasteriser's does): one copy, not two.
    EXPECT_LT(grown, kBytes * 3 / 2) << "grew by " << grown << " for " << kBytes << " bytes of pixels";

    LockedRect r{};
    ASSERT_EQ(textures[3]->lockRect(r, LockReadOnly), Result::Ok);
    EXPECT_EQ(std::memcmp(r.bits, texels.data(), texels.size() * 4), 0) << "a reading lock sees the uploaded pixels";
    ASSERT_EQ(textures[3]->unlockRect(), Result::Ok);
    ASSERT_EQ(textures[3]->lockRect(r, 0), Result::Ok);
    static_cast<std::uint32_t*>(r.bits)[0] = 0xFF00FF00u; // one texel changed, the rest kept
    ASSERT_EQ(textures[3]->unlockRect(), Result::Ok);
    device->setTexture(0, textures[3].get());
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
    quad(0, 0, kW, kH, 0xFFFFFFFF, 0, 0, 2.0f / kSide, 1.0f / kSide);
    const auto f = frame();
    EXPECT_EQ(at(f, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(at(f, kW - 5, 5), texels[1]);
}

// The bytes the program holds through operator new, counted only while a test
// asks: the device's own CPU copies are made that way, the driver's are not.
std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_live{0}, g_peak{0};

std::int64_t countNewBytes(const std::function<void()>& work)
{
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_peak;
}

// A picture loaded into a new texture goes to GL from the caller's memory: on
// the way the device holds no image-sized copy of its own (neither the zeros
// a new texture starts with nor a lock's copy), and rows at a wider pitch land
// where they belong.
TEST_F(GpuRender, TexturesLoadFromMemoryWithoutACopyOfTheirOwn)
{
    constexpr std::uint32_t kSide = 512, kPitch = kSide + 16;
    std::vector<std::uint32_t> rows(std::size_t{kPitch} * kSide, 0xFFFF00FFu);
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x)
            rows[std::size_t{y} * kPitch + x] = x < kSide / 2 ? 0xFF2040C0u : 0xFFC04020u;
    std::unique_ptr<iTexture> t;
    const std::int64_t peak = countNewBytes([&] {
        ASSERT_EQ(device->createTexture(kSide, kSide, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
        ASSERT_EQ(t->loadFromMemory(rows.data(), kPitch * 4), Result::Ok);
    });
#ifndef BRAX_NEW_UNCOUNTED
    EXPECT_LT(peak, std::int64_t{kSide} * kSide * 4 / 8) << "the device held " << peak << " bytes on the way";
#else
    (void)peak;
#endif

    EXPECT_EQ(t->loadFromMemory(rows.data(), kSide * 4 - 4), Result::InvalidCall) << "a pitch shorter than a row";
    LockedRect r{};
    ASSERT_EQ(t->lockRect(r, LockReadOnly), Result::Ok);
    EXPECT_EQ(t->loadFromMemory(rows.data(), kPitch * 4), Result::InvalidCall) << "while locked";
    EXPECT_EQ(static_cast<const std::uint32_t*>(r.bits)[kSide - 1], 0xFFC04020u);
    EXPECT_EQ(static_cast<const std::uint32_t*>(r.bits)[std::size_t{kSide} * kSide - kSide], 0xFF2040C0u);
    ASSERT_EQ(t->unlockRect(), Result::Ok);
    device->setTexture(0, t.get());
    quad(0, 0, kW, kH, 0xFFFFFFFF);
    const auto f = frame();
    EXPECT_EQ(at(f, 4, kH / 2), 0xFF2040C0u);
    EXPECT_EQ(at(f, kW - 4, kH / 2), 0xFFC04020u);
}

// A picture the caller drops right after goes up without both copies
// standing whole: the pages of the rows already sent go back to the system on
// the way, and the rows, at a wider pitch, still land where they belong.
TEST_F(GpuRender, TexturesTakenFromMemoryGiveTheCallersPagesBack)
{
    constexpr std::uint32_t kSide = 512, kPitch = kSide + 64;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = std::size_t{kPitch} * kSide * 4;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* rows = static_cast<std::uint32_t*>(mapped);
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kPitch; ++x)
            rows[std::size_t{y} * kPitch + x] = x < kSide / 2 ? 0xFF2040C0u : 0xFFC04020u;
    std::unique_ptr<iTexture> t;
    ASSERT_EQ(device->createTexture(kSide, kSide, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    EXPECT_EQ(t->takeFromMemory(rows, kSide * 4 - 4), Result::InvalidCall) << "a pitch shorter than a row";
    ASSERT_EQ(t->takeFromMemory(rows, kPitch * 4), Result::Ok);
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    ASSERT_EQ(mincore(mapped, bytes, resident.data()), 0);
    std::size_t kept = 0;
    for (const unsigned char r : resident)
        kept += r & 1u;
    EXPECT_LE(kept, resident.size() / 16) << kept << " of " << resident.size() << " pages still resident";
    munmap(mapped, bytes);

    device->setTexture(0, t.get());
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
    quad(0, 0, kW, kH, 0xFFFFFFFF);
    const auto f = frame();
    EXPECT_EQ(at(f, 4, kH / 2), 0xFF2040C0u);
    EXPECT_EQ(at(f, kW - 4, kH / 2), 0xFFC04020u);
}

// A new texture reads as zeros until something is sent to it, whether a lock
// reads it or a draw samples it; sampled on stage 1 it leaves stage 0's
// texture in place.
TEST_F(GpuRender, NewTexturesReadAsZerosUntilFilled)
{
    auto first = texture(4, 4, std::vector<std::uint32_t>(16, 0xFF406080u));
    std::unique_ptr<iTexture> fresh;
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, fresh), Result::Ok);
    device->setTexture(0, first.get());
    device->setTexture(1, fresh.get());
    device->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Add));
    device->setTextureStageState(1, StageState::ColorArg1, ArgCurrent);
    device->setTextureStageState(1, StageState::ColorArg2, ArgTexture);
    quad(0, 0, 8, 8, 0xFFFFFFFF);
    device->setTextureStageState(1, StageState::ColorOp, value(TextureOp::Disable));
    device->setTexture(1, nullptr);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF406080u) << "stage 0 kept its texture and stage 1 added zeros";

    std::unique_ptr<iTexture> unread;
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, unread), Result::Ok);
    LockedRect r{};
    ASSERT_EQ(unread->lockRect(r, LockReadOnly), Result::Ok);
    const auto* texels = static_cast<const std::uint32_t*>(r.bits);
    EXPECT_TRUE(std::all_of(texels, texels + 64, [](std::uint32_t v) { return v == 0; }));
    ASSERT_EQ(unread->unlockRect(), Result::Ok);
}

// Textures drawn and then destroyed, as a screen's pictures are when the
// player leaves it, give their pixels back: a software driver otherwise keeps
// the store of a texture deleted while draws that read it were in flight.
TEST_F(GpuRender, DestroyedTexturesGiveTheirPixelsBack)
{
    // Large enough that the driver's own growth (its first draws' programs and bins) stays far below.
    constexpr std::uint32_t kSide = 1024, kCount = 4;
    constexpr std::size_t kBytes = std::size_t{kSide} * kSide * 4 * kCount;
    const std::vector<std::uint32_t> texels(std::size_t{kSide} * kSide, 0xFF305070u);
    auto kept = texture(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu));
    const std::size_t before = heapInUse();
    std::vector<std::unique_ptr<iTexture>> textures;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        textures.emplace_back();
        ASSERT_EQ(device->createTexture(kSide, kSide, 1, 0, Format::A8R8G8B8, Pool::Managed, textures.back()), Result::Ok);
        ASSERT_EQ(textures.back()->loadFromMemory(texels.data(), kSide * 4), Result::Ok);
        device->setTexture(0, textures.back().get());
        quad(0, 0, kW, kH, 0xFFFFFFFF);
    }
    ASSERT_EQ(device->present(), Result::Ok);
    textures.clear();
    device->setTexture(0, kept.get());
    quad(0, 0, kW, kH, 0xFFFFFFFF);
    ASSERT_EQ(device->present(), Result::Ok);
    const std::size_t after = heapInUse();
    EXPECT_LT(after, before + kBytes / 4) << "kept " << (after - before) << " of " << kBytes << " bytes of destroyed textures";
    EXPECT_EQ(at(frame(), kW / 2, kH / 2), 0xFFFFFFFFu) << "the texture drawn last is the one kept";
}

TEST_F(GpuRender, TriangleFanFromMemory)
{
    const Vertex fan[4] = {{10, 10, 0, 0xFF00FFFF, 0, 0}, {10, 0, 0, 0xFF00FFFF, 0, 0}, {20, 10, 0, 0xFF00FFFF, 0, 0}, {10, 20, 0, 0xFF00FFFF, 0, 0}};
    ASSERT_EQ(device->drawPrimitiveUP(Primitive::TriangleFan, 2, fan, sizeof(Vertex)), Result::Ok);
    const auto f = frame();
    EXPECT_EQ(at(f, 12, 10), 0xFF00FFFFu);
    EXPECT_EQ(at(f, 8, 10), 0xFF000000u);
}

TEST_F(GpuRender, LostDeviceHookAndResetReturnToDefaults)
{
    device->simulateDeviceState(Result::DeviceNotReset);
    EXPECT_EQ(device->testCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(device->present(), Result::DeviceLost);
    ASSERT_EQ(device->reset(PresentParameters{kW, kH, true, false}), Result::Ok);
    EXPECT_EQ(device->testCooperativeLevel(), Result::Ok);
    std::uint32_t lighting = 0;
    device->getRenderState(RenderState::Lighting, lighting);
    EXPECT_EQ(lighting, 1u);
    EXPECT_EQ(device->present(), Result::Ok);
}

} // namespace

// The sanitizer's allocator keeps its own operator new: the count is left to the normal build.
#ifndef BRAX_NEW_UNCOUNTED
namespace {

void countAllocated(void* p)
{
    if (p != nullptr && g_counting) {
        const std::int64_t live = g_live += static_cast<std::int64_t>(malloc_usable_size(p));
        std::int64_t peak = g_peak;
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
}

} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    countAllocated(p);
    return p;
}

void operator delete(void* p) noexcept
{
    if (p != nullptr && g_counting)
        g_live -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#endif
