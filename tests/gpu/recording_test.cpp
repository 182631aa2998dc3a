// The device's shared half (shadow tables, validation, ordering) seen through the recording device.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gpu_recording.h"

using namespace Platform::gpu;
using ::testing::ElementsAre;

namespace {

// A Vertex is 24 bytes: 12 for position, 4 for colour and 8 for texture coordinates. This matches
// the kFvfSprite stride checked in VertexFormatStrides and the 24-byte stride used elsewhere.
struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

const Vertex kQuad[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 1}, {1, 1, 0, 0xFFFFFFFF, 1, 1}};
// The highest index is 3, so a draw with these indices needs all four vertices of kQuad.
const std::uint16_t kIdx[6] = {0, 1, 2, 1, 2, 3};

class GpuRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createRecordingDevice(320, 240);
        // The vertex format is set before the record is cleared, so each test sees only its own
        // calls.
        device->setVertexShader(kFvfSprite);
        device->clearCalls();
    }

    // With vertexCount below 4, the draw claims fewer vertices than kIdx references. This is how a
    // test builds an out-of-range draw.
    Result drawQuad(std::uint32_t vertexCount = 4)
    {
        return device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, vertexCount, 2, kIdx, IndexFormat::Index16, kQuad, sizeof(Vertex));
    }

    std::unique_ptr<iTexture> makeTexture()
    {
        std::unique_ptr<iTexture> t;
        // EXPECT rather than ASSERT: a failed creation is reported, and the test goes on with a
        // null texture.
        EXPECT_EQ(device->createTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Default, t), Result::Ok);
        return t;
    }

    std::unique_ptr<iRecordingDevice> device;
};

TEST_F(GpuRecording, StateSetTwiceIssuesOneChangeAndGetAnswersFromShadow)
{
    // Setting the same value twice records only one change. Re-setting StencilMask to 0xFFFFFFFF
    // records nothing, so that value is already the shadow's default.
    EXPECT_EQ(device->setRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    EXPECT_EQ(device->setRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    EXPECT_EQ(device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear)), Result::Ok);
    EXPECT_EQ(device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear)), Result::Ok);
    // Setting the default value again is no change either.
    EXPECT_EQ(device->setRenderState(RenderState::StencilMask, 0xFFFFFFFF), Result::Ok);
    EXPECT_THAT(device->callTexts(), ElementsAre("renderState AlphaBlendEnable 1", "stageState 0 MagFilter 2"));
    std::uint32_t v = 0;
    device->getRenderState(RenderState::AlphaBlendEnable, v);
    EXPECT_EQ(v, 1u);
    // These gets answer from the shadow tables' defaults, since neither stage was ever set.
    device->getTextureStageState(1, StageState::ColorOp, v);
    EXPECT_EQ(v, value(TextureOp::Disable));
    device->getTextureStageState(0, StageState::AlphaOp, v);
    EXPECT_EQ(v, value(TextureOp::SelectArg1));
}

TEST_F(GpuRecording, InvalidArgumentsChangeNothing)
{
    // Each refused call returns InvalidCall, and the final check shows none of them recorded
    // anything.
    EXPECT_EQ(device->setRenderState(RenderState::SrcBlend, 99), Result::InvalidCall);
    EXPECT_EQ(device->setRenderState(RenderState::Count, 0), Result::InvalidCall);
    EXPECT_EQ(device->setTextureStageState(2, StageState::ColorOp, 0), Result::InvalidCall);
    EXPECT_EQ(device->setTextureStageState(0, StageState::ColorArg1, 0x40), Result::InvalidCall);
    EXPECT_EQ(device->setTransform(worldMatrix(kWorldMatrixCount), Matrix::identity()), Result::InvalidCall);
    // x 300 plus width 40 reaches past the 320-pixel target.
    EXPECT_EQ(device->setViewport({300, 0, 40, 10, 0, 1}), Result::InvalidCall);
    EXPECT_EQ(device->setVertexShader(3), Result::InvalidCall); // not a handle this device gave out
    std::unique_ptr<iTexture> t;
    EXPECT_EQ(device->createTexture(0, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    // A refused creation leaves the output pointer null.
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(GpuRecording, DrawsAreRecordedInOrderAndNeverMerged)
{
    auto a = makeTexture();
    auto b = makeTexture();
    device->clearCalls();
    device->setTexture(0, a.get());
    // Two identical draws in a row stay two records. Textures appear as #1 and #2 in the order
    // they were created.
    ASSERT_EQ(drawQuad(), Result::Ok);
    ASSERT_EQ(drawQuad(), Result::Ok);
    device->setTexture(0, b.get());
    ASSERT_EQ(device->drawPrimitiveUP(Primitive::TriangleFan, 2, kQuad, sizeof(Vertex)), Result::Ok);
    EXPECT_THAT(device->callTexts(CallKind::Draw), ElementsAre("drawIndexedPrimitiveUP TriangleList prims 2 tex0 #1 tex1 null",
                                                               "drawIndexedPrimitiveUP TriangleList prims 2 tex0 #1 tex1 null",
                                                               "drawPrimitiveUP TriangleFan prims 2 tex0 #2 tex1 null"));
    // Index 0 is the setTexture call, so index 1 is the first draw. It carries its own vertex
    // bytes (4 × 24) and indices.
    const RecordedCall& first = device->calls()[1];
    EXPECT_EQ(first.vertices.size(), 4 * sizeof(Vertex));
    EXPECT_THAT(first.indices, ElementsAre(0, 1, 2, 1, 2, 3));
}

TEST_F(GpuRecording, DrawsReadingOutsideTheirDataAreRefused)
{
    EXPECT_EQ(drawQuad(3), Result::InvalidCall); // index 3 lies outside vertices 0..2
    std::unique_ptr<iVertexBuffer> vb;
    std::unique_ptr<iIndexBuffer> ib;
    device->createVertexBuffer(4 * sizeof(Vertex), UsageWriteOnly, kFvfSprite, Pool::Managed, vb);
    device->createIndexBuffer(sizeof kIdx, UsageWriteOnly, IndexFormat::Index16, Pool::Managed, ib);
    void* p = nullptr;
    // Offset 0 with size 0 locks the whole buffer, and the copy of all twelve index bytes relies
    // on this.
    ib->lock(0, 0, &p, 0);
    std::memcpy(p, kIdx, sizeof kIdx);
    ib->unlock();
    device->setStreamSource(0, vb.get(), sizeof(Vertex));
    device->setIndices(ib.get(), 1); // base vertex 1 leaves three vertices
    device->clearCalls();
    // Four vertices from base vertex 1 would need a fifth vertex, but the buffer holds only four.
    EXPECT_EQ(device->drawIndexedPrimitive(Primitive::TriangleList, 0, 4, 0, 2), Result::InvalidCall);
    // Starting at index 1, two triangles need indices 1 to 6, but the buffer holds six (0 to 5).
    EXPECT_EQ(device->drawIndexedPrimitive(Primitive::TriangleList, 0, 4, 1, 2), Result::InvalidCall); // past the index buffer
    // A triangle from vertex 2 needs vertices 2 to 4, past the four in the stream. A strip from
    // vertex 1 needs only vertices 1 to 3.
    EXPECT_EQ(device->drawPrimitive(Primitive::TriangleList, 2, 1), Result::InvalidCall);
    EXPECT_EQ(device->drawPrimitive(Primitive::TriangleStrip, 1, 1), Result::Ok);
    EXPECT_THAT(device->callTexts(CallKind::Draw), ElementsAre("drawPrimitive TriangleStrip prims 1 tex0 null tex1 null"));
}

TEST_F(GpuRecording, MemoryDrawUnbindsStreamAndIndices)
{
    std::unique_ptr<iVertexBuffer> vb;
    std::unique_ptr<iIndexBuffer> ib;
    device->createVertexBuffer(96, 0, kFvfSprite, Pool::Managed, vb);
    device->createIndexBuffer(12, 0, IndexFormat::Index16, Pool::Managed, ib);
    device->setStreamSource(0, vb.get(), 24);
    device->setIndices(ib.get(), 0);
    // After a draw from memory, both the stream and the indices are unbound, so the buffer draws
    // that follow find nothing to read.
    drawQuad();
    EXPECT_EQ(device->drawPrimitive(Primitive::TriangleList, 0, 1), Result::InvalidCall);
    EXPECT_EQ(device->drawIndexedPrimitive(Primitive::TriangleList, 0, 4, 0, 2), Result::InvalidCall);
}

TEST_F(GpuRecording, DestroyedResourcesAreUnbound)
{
    auto t = makeTexture();
    device->setTexture(1, t.get());
    // Destroying a bound texture clears its stage binding and records a null texture call for that
    // stage.
    t.reset();
    iTexture* bound = nullptr;
    device->getTexture(1, bound);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(device->callTexts(CallKind::Texture).back(), "texture 1 null");
}

TEST_F(GpuRecording, LocksCheckRangesAndNesting)
{
    std::unique_ptr<iVertexBuffer> vb;
    device->createVertexBuffer(48, 0, kFvfSprite, Pool::Managed, vb);
    void* p = nullptr;
    // Offset 24 plus 48 bytes runs past the 48-byte buffer.
    EXPECT_EQ(vb->lock(24, 48, &p, 0), Result::InvalidCall);
    EXPECT_EQ(vb->lock(24, 24, &p, LockDiscard), Result::Ok);
    // A second lock while the buffer is still locked is refused, and so is a second unlock.
    EXPECT_EQ(vb->lock(0, 0, &p, 0), Result::InvalidCall);
    EXPECT_EQ(vb->unlock(), Result::Ok);
    EXPECT_EQ(vb->unlock(), Result::InvalidCall);
    auto t = makeTexture();
    LockedRect r{};
    EXPECT_EQ(t->lockRect(r, LockReadOnly), Result::Ok);
    // 4 texels × 4 bytes give a 16-byte row.
    EXPECT_EQ(r.pitch, 16);
    EXPECT_EQ(static_cast<const std::uint8_t*>(r.bits)[0], 0); // new textures start cleared
    EXPECT_EQ(t->unlockRect(), Result::Ok);
}

// Without GL the pixels loaded from memory are the texture's CPU copy, read
// row by row at the caller's pitch.
TEST_F(GpuRecording, TexturesLoadFromMemoryAtTheCallersPitch)
{
    auto t = makeTexture();
    std::vector<std::uint32_t> rows(6 * 4);
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    // Source rows are 6 texels (24 bytes) apart. A pitch of 12 is shorter than the texture's
    // 16-byte row.
    EXPECT_EQ(t->loadFromMemory(rows.data(), 12), Result::InvalidCall) << "a pitch shorter than a row";
    EXPECT_EQ(t->loadFromMemory(nullptr, 24), Result::InvalidCall);
    ASSERT_EQ(t->loadFromMemory(rows.data(), 24), Result::Ok);
    LockedRect r{};
    ASSERT_EQ(t->lockRect(r, LockReadOnly), Result::Ok);
    EXPECT_EQ(t->loadFromMemory(rows.data(), 24), Result::InvalidCall) << "while locked";
    const auto* texels = static_cast<const std::uint32_t*>(r.bits);
    EXPECT_EQ(texels[3], 3u);
    // Texel 4 is row 1, column 0, read from rows[1 × 6] = 6. Texel 15 is row 3, column 3, read
    // from rows[3 × 6 + 3] = 21.
    EXPECT_EQ(texels[4], 6u);
    EXPECT_EQ(texels[15], 21u);
    EXPECT_EQ(t->unlockRect(), Result::Ok);
}

TEST_F(GpuRecording, ResetRestoresDefaultsAndLostHookDropsDrawing)
{
    device->setRenderState(RenderState::Lighting, 0);
    device->simulateDeviceState(Result::DeviceLost);
    EXPECT_EQ(device->testCooperativeLevel(), Result::DeviceLost);
    // While the device is lost, draws still return Ok but nothing is recorded.
    EXPECT_EQ(drawQuad(), Result::Ok);
    EXPECT_TRUE(device->callTexts(CallKind::Draw).empty());
    EXPECT_EQ(device->reset(PresentParameters{640, 480, true, true}), Result::Ok);
    EXPECT_EQ(device->testCooperativeLevel(), Result::Ok);
    std::uint32_t v = 0;
    device->getRenderState(RenderState::Lighting, v);
    // The reset puts Lighting back to its default of 1, undoing the 0 set earlier. The viewport
    // takes the new width.
    EXPECT_EQ(v, 1u);
    Viewport vp{};
    device->getViewport(vp);
    EXPECT_EQ(vp.width, 640u);
    EXPECT_EQ(device->callTexts().back(), "reset");
}

TEST_F(GpuRecording, VertexFormatStrides)
{
    // kFvfSprite is 24 bytes: position 12, colour 4 and texture 8. The pretransformed format adds
    // the 16-byte position to 4 + 8 for 28. An empty format has no stride.
    EXPECT_EQ(fvfStride(kFvfSprite), 24u);
    EXPECT_EQ(fvfStride(FvfXyz | FvfNormal), 24u);
    EXPECT_EQ(fvfStride(FvfXyz | FvfTex1), 20u);
    EXPECT_EQ(fvfStride(FvfXyz | FvfNormal | FvfTex1), 32u);
    EXPECT_EQ(fvfStride(kFvfSkinned), 48u);
    EXPECT_EQ(fvfStride(FvfXyzRhw | FvfDiffuse | FvfTex1), 28u);
    EXPECT_EQ(fvfStride(0), 0u);
}

} // namespace
