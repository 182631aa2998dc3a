// The particle device on the recording GPU device: formats, blend factors,
// quad batches and the renderer's state caches.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gfx/pfxdevice.h"
#include "gfx_fixture.h"
#include "platform/gpu_recording.h"

using namespace Platform::gpu;
using PfxParticles::CGraphicsDevice_D3D8;
using namespace PfxParticles::PfxGraphics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The particle device is built with 2048, the quad count of the full batch in
// AFullBatchFromQuadFDrawsItsTrianglesFromBaseVertex4F. Calls logged while constructing are
// cleared, so each test sees only its own.
class PfxDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(800, 600);
        scope = std::make_unique<cRendererScope>(device.get(), 800, 600);
        particles = std::make_unique<CGraphicsDevice_D3D8>(device.get(), 2048);
        device->clearCalls();
    }

    std::unique_ptr<IVertexBuffer2> vertexBuffer(std::uint32_t vertices)
    {
        IVertexBuffer2* vb = nullptr;
        // Buffers hold 24-byte vertices in kit format 0x10009, which mapVertexFormat turns into
        // the renderer's sprite format.
        EXPECT_EQ(particles->CreateVertexBuffer2(&vb, vertices, 24, 0x10009, 0), 0);
        return std::unique_ptr<IVertexBuffer2>(vb);
    }

    std::unique_ptr<ITexture> texture(std::uint32_t w, std::uint32_t h, std::vector<std::uint32_t> pixels)
    {
        // kBitmapPixels marks the data as decoded pixels, w × h 32-bit values row by row.
        CBitmap bitmap(pixels.data(), w, h, kBitmapPixels);
        ITexture* out = nullptr;
        EXPECT_GE(particles->CreateTexture(&out, &bitmap, 0), 0);
        return std::unique_ptr<ITexture>(out);
    }

    std::uint32_t renderState(RenderState s) const
    {
        std::uint32_t v = 0;
        // Reads the value last set on the device, so tests check effects without parsing call
        // texts.
        device->getRenderState(s, v);
        return v;
    }

    std::unique_ptr<iRecordingDevice> device;
    std::unique_ptr<cRendererScope> scope;
    std::unique_ptr<CGraphicsDevice_D3D8> particles;
};

TEST(PfxDeviceFormats, KitFormatBitsBecomeDeviceVertexFormats)
{
    struct Case {
        std::uint32_t bits, fvf;
    } const cases[] = {
        {0x10009, 322},       // the renderer's own sprite format
        {0x1000D, 324},       // pre-transformed: rhw wins over xyz
        {0x00001, 0x002},
        {0x80008, 0x440},
        {0x20000 | 0x40000, 0x300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphicsDevice_D3D8::mapVertexFormat(c.bits), c.fvf) << std::hex << c.bits;
}

TEST_F(PfxDevice, BlendFactorsMapThroughTheRendererAndUnknownOnesChangeNothing)
{
    // Kit factor -> the device's blend value (zero, one, dest colour, inverse dest colour,
    // src alpha, inverse src alpha, dest alpha, inverse dest alpha, saturated src alpha).
    const Blend expected[9] = {Blend::Zero,      Blend::One,         Blend::DestColor,  Blend::InvDestColor, Blend::SrcAlpha,
                               Blend::InvSrcAlpha, Blend::DestAlpha, Blend::InvDestAlpha, Blend::SrcAlphaSat};
    // Source k pairs with destination 8 − k, so both slots go through all nine factors in one
    // loop.
    for (std::uint32_t k = 0; k < 9; ++k) {
        EXPECT_EQ(particles->SetBlendFunc(k, 8 - k), 0);
        EXPECT_EQ(renderState(RenderState::SrcBlend), value(expected[k])) << k;
        EXPECT_EQ(renderState(RenderState::DestBlend), value(expected[8 - k])) << k;
    }
    particles->SetBlendFunc(4, 1);
    device->clearCalls();
    scope->renderer->addQuad(makeQuad(0, 0, 4, 4));
    // With SrcAlpha/One set and a sprite queued, factor 9 or 200 returns 0 but records no call, so
    // the sprite stays queued and DestBlend stays One.
    EXPECT_EQ(particles->SetBlendFunc(9, 1), 0);
    EXPECT_EQ(particles->SetBlendFunc(1, 200), 0);
    EXPECT_TRUE(device->calls().empty()) << "a pair outside the table neither flushes nor sets";
    EXPECT_EQ(renderState(RenderState::DestBlend), value(Blend::One));
}

TEST_F(PfxDevice, AlphaStateFlushesSpritesFirstAndOtherStatesAreIgnored)
{
    scope->renderer->addQuad(makeQuad(0, 0, 4, 4));
    // State 1 neither records nor flushes. State 0 with value 0 becomes AlphaBlendEnable 0,
    // recorded after the queued sprite's draw.
    EXPECT_EQ(particles->SetRenderState(1, 1), 0);
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(particles->SetRenderState(0, 0), 0);
    const auto texts = device->callTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_THAT(texts[texts.size() - 2], HasSubstr("drawIndexedPrimitiveUP")) << "the queued sprite goes first";
    EXPECT_EQ(texts.back(), "renderState AlphaBlendEnable 0");
}

TEST_F(PfxDevice, ZeroQuadsDrawNothingAndDoNotFlushTheSprites)
{
    auto vb = vertexBuffer(16);
    scope->renderer->addQuad(makeQuad(0, 0, 4, 4));
    device->clearCalls();
    // Zero quads return 0 and record nothing, leaving the queued sprite queued.
    EXPECT_EQ(particles->RenderQuads2(vb.get(), 0, 0, 0), 0);
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(PfxDevice, AFullBatchFromQuadFDrawsItsTrianglesFromBaseVertex4F)
{
    // The batch starts at quad 3 and spans 2048 quads, so the buffer holds 2051. Byte i holds i ×
    // 7 (mod 256), so a copy from the wrong offset fails the memcmp.
    constexpr std::uint32_t f = 3, n = 2048;
    auto vb = vertexBuffer(4 * (f + n));
    std::vector<std::uint8_t> bytes(std::size_t{4} * (f + n) * 24);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(vb->CopyData(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), true), 0);
    scope->renderer->addQuad(makeQuad(0, 0, 4, 4));
    device->clearCalls();

    EXPECT_EQ(particles->RenderQuads2(vb.get(), f, n, 0), 0);

    const auto draws = device->callTexts(CallKind::Draw);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_THAT(draws[0], HasSubstr("drawIndexedPrimitiveUP")) << "sprites queued before the batch are drawn before it";
    // 4096 triangles are two per quad. The index call names base vertex 12, which is 4 × f.
    EXPECT_THAT(draws[1], HasSubstr("drawIndexedPrimitive TriangleList prims 4096"));
    EXPECT_THAT(device->callTexts(CallKind::Indices), ElementsAre(HasSubstr(" 12")));
    EXPECT_THAT(device->callTexts(CallKind::VertexShader).back(), HasSubstr("142"));
    const RecordedCall& batch = device->calls().back();
    ASSERT_EQ(batch.kind, CallKind::Draw);
    ASSERT_EQ(batch.indices.size(), 6u * n);
    // Each quad's six indices are 0, 2, 3, 0, 1, 2 plus four times its place in the batch. The
    // last is 4 × 2047 + 2 = 8190.
    EXPECT_THAT(std::vector<std::uint16_t>(batch.indices.begin(), batch.indices.begin() + 12), ElementsAre(0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6));
    EXPECT_EQ(batch.indices.back(), 4 * (n - 1) + 2);
    ASSERT_EQ(batch.vertices.size(), std::size_t{4} * n * 24) << "8192 vertices";
    // The drawn vertices start at byte 4 × 3 × 24 = 288 of the source, the first vertex of quad f.
    EXPECT_EQ(std::memcmp(batch.vertices.data(), bytes.data() + std::size_t{4} * f * 24, batch.vertices.size()), 0);
}

TEST_F(PfxDevice, NullTextureUnbindsTheStageThroughTheRenderersCache)
{
    auto tex = texture(1, 1, {0xFFFFFFFF});
    device->clearCalls();
    // Only the first set and the first null reach the device; each repeat of the same binding is
    // dropped.
    particles->SetTexture(0, tex.get());
    particles->SetTexture(0, tex.get());
    particles->SetTexture(0, nullptr);
    particles->SetTexture(0, nullptr);
    EXPECT_THAT(device->callTexts(CallKind::Texture), ElementsAre(HasSubstr("texture 0 #"), "texture 0 null"));
}

TEST_F(PfxDevice, TexturesTakeDecodedPixelsRowByRowAndRefuseImageFiles)
{
    auto tex = texture(2, 2, {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00});
    ASSERT_NE(tex, nullptr);
    iTexture* own = static_cast<PfxParticles::CTexture_D3D8*>(tex.get())->getTexture();
    EXPECT_EQ(own->getDesc().format, Format::A8R8G8B8);
    LockedRect rect{};
    ASSERT_EQ(own->lockRect(rect, LockReadOnly), Result::Ok);
    // Row 1 starts pitch bytes after row 0, using the stride the lock reports rather than 2 × 4.
    const auto* row1 = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rect.bits) + rect.pitch);
    EXPECT_EQ(static_cast<const std::uint32_t*>(rect.bits)[1], 0x55667788u);
    EXPECT_EQ(row1[0], 0x99AABBCCu);
    own->unlockRect();

    std::uint8_t file[4] = {0x89, 'P', 'N', 'G'};
    CBitmap undecoded(file, sizeof(file), 0, kBitmapImageFile);
    ITexture* out = nullptr;
    // Bytes flagged kBitmapImageFile are refused with a negative result and no texture.
    EXPECT_LT(particles->CreateTexture(&out, &undecoded, 0), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(PfxDeviceConstruction, NoQuadIndexBufferIsAGraphicsError)
{
    try {
        // Without a device the constructor throws. FAIL runs only if it returns.
        CGraphicsDevice_D3D8 broken(nullptr, 2048);
        FAIL() << "constructed without a device";
    } catch (const CPfxGraphicsException& e) {
        EXPECT_STREQ(e.GetMessage(), "Can't create quad index buffer");
        EXPECT_LT(e.GetCode(), 0);
    }
}

} // namespace
