// Meshes and translated vertex programs drawn on the GL device, checked by reading pixels back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "meshfile/meshfile.h"
#include "platform/gpu.h"
#include "resource/mesh.h"
#include "resource/resourcedevice.h"
#include "resource/shader.h"
#include "vsasm/vsasm.h"

using namespace Platform::gpu;

namespace {

// The offscreen target is 64 by 48 pixels. SetUp's projection maps x 0..kW and y 0..kH straight
// onto it, with y growing downward, so vertex coordinates below are pixel coordinates and frame()
// returns kW * kH = 3072 pixels.
constexpr std::uint32_t kW = 64, kH = 48;

// The offset goes in row 3, columns 0 and 1, where a point taken as the row vector (x, y, z, 1)
// times the matrix picks it up; translation(30, 20) moves (0, 0) to (30, 20).
Matrix translation(float x, float y)
{
    Matrix m = Matrix::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

// Fills only position x and y, the texture coordinates and a normal along negative z; every other
// field keeps what Vertex's construction gives it.
meshfile::Vertex corner(float x, float y, float u, float v)
{
    meshfile::Vertex out;
    out.position[0] = x;
    out.position[1] = y;
    out.uv[0] = u;
    out.uv[1] = v;
    out.normal[2] = -1;
    return out;
}

/** A quad from (x1, y1) to (x2, y2) as two triangles. */
meshfile::Mesh quadMesh(std::uint32_t format, float x1, float y1, float x2, float y2)
{
    meshfile::Mesh m;
    m.format = format;
    m.vertices = {corner(x1, y1, 0, 0), corner(x2, y1, 1, 0), corner(x1, y2, 0, 1), corner(x2, y2, 1, 1)};
    // Indices 0,1,2 and 1,3,2 split the quad along the diagonal from (x2, y1) to (x1, y2). u runs
    // 0 to 1 left to right and v top to bottom, and SetUp turns culling off, so winding never
    // hides a triangle.
    m.indices = {0, 1, 2, 1, 3, 2};
    return m;
}

// Interleaved layout drawn with kFvfSprite and the stride sizeof(SpriteVertex), 24 bytes of six
// 4-byte fields; the program in the fixed-pipeline comparison takes position from v0, colour from
// v5 and u, v from v7.
struct SpriteVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

class ModelRender : public ::testing::Test {
protected:
    // Every test starts from the same state: lighting off, no culling, no depth test, stage 0
    // alpha modulated from diffuse and texture, a pixel-space orthographic projection and an
    // opaque black frame.
    void SetUp() override
    {
        device = createOffscreenDevice(kW, kH);
        // Meshes and shaders build their GPU objects on the device registered here; TearDown
        // unregisters it before the fixture's unique_ptr destroys the device.
        Engine::setResourceDevice(device.get());
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::CullMode, value(Cull::None));
        device->setRenderState(RenderState::ZEnable, 0);
        device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
        device->setTextureStageState(0, StageState::ColorArg1, ArgDiffuse);
        device->setTextureStageState(0, StageState::ColorArg2, ArgTexture);
        device->setTextureStageState(0, StageState::AlphaArg1, ArgDiffuse);
        device->setTextureStageState(0, StageState::AlphaArg2, ArgTexture);
        device->setTransform(Transform::Projection, Matrix::orthoOffCenter(0, kW, kH, 0, -8000, 8000));
        clear();
    }
    void TearDown() override { Engine::setResourceDevice(nullptr); }

    // Clears colour only, to opaque black 0xFF000000, which the tests read as nothing drawn there.
    void clear() { ASSERT_EQ(device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0), Result::Ok); }

    std::unique_ptr<Engine::iMesh> load(const meshfile::Mesh& m)
    {
        // Encodes the mesh to its file bytes and loads it back the way a .mesh file is read, so
        // each draw also exercises the file format.
        const std::vector<std::uint8_t> bytes = meshfile::encodeMesh(m);
        return std::unique_ptr<Engine::iMesh>(Engine::createMeshFromMemory("m.mesh", bytes.data(), bytes.size()));
    }

    void draw(Engine::iMesh& mesh)
    {
        // setVertexShader takes the mesh's vertex format here rather than a program handle,
        // selecting fixed-function processing; an ASSERT failure returns from this helper only, so
        // the test carries on to its EXPECTs.
        ASSERT_EQ(device->setStreamSource(0, mesh.getVertexBuffer(), mesh.getVertexSize()), Result::Ok);
        ASSERT_EQ(device->setIndices(mesh.getIndexBuffer(), 0), Result::Ok);
        ASSERT_EQ(device->setVertexShader(mesh.getVertexFormat()), Result::Ok);
        ASSERT_EQ(device->drawIndexedPrimitive(Primitive::TriangleList, 0, mesh.getVertexCount(), 0, mesh.getTriangleCount()), Result::Ok);
    }

    std::unique_ptr<iTexture> texture(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
    {
        std::unique_ptr<iTexture> t;
        EXPECT_EQ(device->createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
        LockedRect r{};
        EXPECT_EQ(t->lockRect(r, 0), Result::Ok);
        // Rows are copied one by one because the locked pitch may be wider than w * 4 bytes; argb
        // is row-major and must hold w * h texels.
        for (std::uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(r.bits) + y * static_cast<std::uint32_t>(r.pitch), &argb[y * w], w * 4);
        EXPECT_EQ(t->unlockRect(), Result::Ok);
        return t;
    }

    std::unique_ptr<Engine::cShader> shader(const std::string& body)
    {
        std::vector<std::uint32_t> tokens;
        std::string error;
        // The version statement is prepended so callers pass only instructions; an assembly error
        // is printed with the failure.
        EXPECT_TRUE(vsasm::assemble("vs.1.1\n" + body, tokens, error)) << error;
        const std::vector<std::uint8_t> bytes = vsasm::toBytes(tokens);
        return std::make_unique<Engine::cShader>("s.vsh", bytes.data(), bytes.size());
    }

    std::vector<std::uint32_t> frame()
    {
        std::vector<std::uint32_t> pixels(kW * kH);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }

    // Pixels are row-major with kW per row, so (x, y) sits at y * kW + x.
    static std::uint32_t at(const std::vector<std::uint32_t>& f, int x, int y) { return f[static_cast<std::size_t>(y) * kW + x]; }

    std::unique_ptr<iDevice> device;
};

} // namespace

TEST_F(ModelRender, MeshDrawnFromItsDeviceBuffers)
{
    // The two-texel texture is red on the left and green on the right across the 8..40 quad: x =
    // 12 gives u = (12 - 8) / 32 = 0.125, on the red side, and x = 36 gives 0.875, on the green
    // side. The points (4, 4) and (44, 20) lie outside the quad and stay black.
    const auto mesh = load(quadMesh(258, 8, 8, 40, 40));
    auto t = texture(2, 1, {0xFFFF0000, 0xFF00FF00});
    device->setTexture(0, t.get());
    draw(*mesh);
    const auto f = frame();
    EXPECT_EQ(at(f, 12, 20), 0xFFFF0000u);
    EXPECT_EQ(at(f, 36, 20), 0xFF00FF00u);
    EXPECT_EQ(at(f, 4, 4), 0xFF000000u);
    EXPECT_EQ(at(f, 44, 20), 0xFF000000u);

    // After a device loss the mesh makes its buffers again from the kept bytes.
    mesh->unload();
    mesh->reload();
    // Clearing before the second draw means the green pixel can only come from the reloaded
    // buffers, not from the first frame.
    clear();
    draw(*mesh);
    EXPECT_EQ(at(frame(), 36, 20), 0xFF00FF00u);
}

TEST_F(ModelRender, SkinnedMeshFollowsItsBoneMatrix)
{
    meshfile::Mesh m = quadMesh(4380, 0, 0, 16, 16);
    for (meshfile::Vertex& v : m.vertices) {
        v.weights[0] = 1.0f;
        v.bones[0] = 1; // all of the vertex on world matrix 1
    }
    const auto mesh = load(m);
    // These two states turn on indexed vertex blending, so each vertex follows world matrix 1,
    // translation(30, 20). The 0..16 quad lands on 30..46 by 20..36, covering (38, 28) and leaving
    // (8, 8) black.
    device->setRenderState(RenderState::VertexBlend, value(VertexBlend::Weights3));
    device->setRenderState(RenderState::IndexedVertexBlendEnable, 1);
    device->setTransform(worldMatrix(1), translation(30, 20));
    draw(*mesh);
    const auto f = frame();
    EXPECT_EQ(at(f, 38, 28), 0xFFFFFFFFu);
    EXPECT_EQ(at(f, 8, 8), 0xFF000000u);
}

TEST_F(ModelRender, VertexProgramTransformsAQuadAsTheFixedPipeline)
{
    // The 16 texels carry a red ramp i * 16 and a blue ramp 255 - i * 16 over a fixed green of
    // 0x40, so with linear filtering any difference in interpolated texture coordinates between
    // the two paths changes pixel values.
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) | 0x4000;
    auto t = texture(4, 4, texels);
    device->setTexture(0, t.get());
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear));
    device->setTextureStageState(0, StageState::MinFilter, value(Filter::Linear));
    // Half-pixel positions and four different vertex colours make the comparison sensitive to
    // rasterisation and colour interpolation, not just coverage.
    const SpriteVertex v[4] = {{6.5f, 5.5f, 0, 0xFFFFFFFF, 0, 0},
                               {50.5f, 9.5f, 0, 0xFF80FF40, 1, 0},
                               {9.5f, 40.5f, 0, 0xFF4080FF, 0, 1},
                               {55.5f, 43.5f, 0, 0xFFFF8080, 1, 1}};
    const std::uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
    // The world moves the quad; the program gets world x view x projection, transposed, in c0..c3.
    const Matrix world = translation(2, 1);
    device->setTransform(Transform::World, world);
    // The first draw uses the fixed-function pipeline, and its frame is the reference for the
    // program.
    ASSERT_EQ(device->setVertexShader(kFvfSprite), Result::Ok);
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(SpriteVertex)), Result::Ok);
    const auto fixed = frame();

    clear();
    const auto program = shader("m4x4 oPos, v0, c0\nmov oD0, v5\nmov oT0.xy, v7\n");
    ASSERT_NE(program->getHandle(), 0u);
    // The test takes view as identity, so world times projection is the whole product. product
    // starts zeroed, and the loops form product[i][j] as the sum over k of world[i][k] * p[k][j].
    Matrix wvp = world;
    const Matrix p = Matrix::orthoOffCenter(0, kW, kH, 0, -8000, 8000);
    Matrix product{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                product.m[i][j] += wvp.m[i][k] * p.m[k][j];
    // m4x4 dots v0 with c0..c3 in turn, one output component each, so each constant must be a
    // column of the row-vector product; hence the transpose.
    float constants[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            constants[i][j] = product.m[j][i];
    ASSERT_EQ(device->setVertexShaderConstant(0, constants, 4), Result::Ok);
    ASSERT_EQ(device->setVertexShader(program->getHandle()), Result::Ok);
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(SpriteVertex)), Result::Ok);
    const auto programmed = frame();

    // A channel may differ by 1 between the paths; covered counts the non-black pixels of the
    // fixed frame.
    int covered = 0, differing = 0;
    for (int y = 0; y < static_cast<int>(kH); ++y) {
        for (int x = 0; x < static_cast<int>(kW); ++x) {
            const std::uint32_t a = at(fixed, x, y), b = at(programmed, x, y);
            covered += a != 0xFF000000u;
            // Shifts 0, 8, 16 and 24 cover blue, green, red and alpha of 0xAARRGGBB. One bad
            // channel reports its pixel once, and the test stops after the sixth reported pixel.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) {
                    ADD_FAILURE() << x << "," << y << std::hex << " fixed " << a << " program " << b;
                    if (++differing > 5)
                        return;
                    break;
                }
        }
    }
    // More than 1000 covered pixels shows the quad really drew, so two matching frames are not two
    // blank ones.
    EXPECT_GT(covered, 1000);

    // Fixed-function drawing works again after a program.
    clear();
    ASSERT_EQ(device->setVertexShader(kFvfSprite), Result::Ok);
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(SpriteVertex)), Result::Ok);
    // The frame must equal the first one exactly, so nothing left from the program affects
    // fixed-function drawing.
    EXPECT_EQ(frame(), fixed);
}

TEST_F(ModelRender, EveryInstructionCompilesAndRelativeConstantsAddress)
{
    // Every instruction and register kind at once: the driver must accept the translated program.
    const auto all = shader("mov r0, v0\nadd r1, r0, c1\nsub r2, r1, -c2.yzxw\nmad r3, r2, c3, r1\nmul r4, r3, r2\n"
                            "rcp r5.x, r4.w\nrsq r5.y, r4.z\ndp3 r6.x, r5, r4\ndp4 r6.y, r5, r4\nmin r7, r6, r5\nmax r8, r7, r6\n"
                            "slt r9, r8, r7\nsge r10, r9, r8\nexp r11.x, r10.x\nlog r11.y, r10.y\nlit r0, r11\ndst r1, r0, r11\n"
                            "frc r2, r1\nm4x3 r3.xyz, r2, c4\nm3x4 r4, r3, c8\nm3x3 r5.xyz, r4, c12\nm3x2 r6.xy, r5, c16\n"
                            "expp r7, r6.x\nlogp r8, r7.y\nmov a0.x, r8.x\nmov r9, c[a0.x + 90]\nmov oFog, r9.x\nmov oPts, r9.y\n"
                            "mov oD1, r9\nmov oT7, r9\nm4x4 oPos, v0, c0\nmov oD0, v5\n");
    // Only a non-zero handle is required; nothing is drawn with this program.
    EXPECT_NE(all->getHandle(), 0u);

    // a0.x is loaded from c8.x = 2, so c[a0.x + 70] reads c72, which holds blue. Red sits in c70,
    // so an index that was ignored would show red.
    const auto relative = shader("m4x4 oPos, v0, c0\nmov a0.x, c8.x\nmov oD0, c[a0.x + 70]\n");
    ASSERT_NE(relative->getHandle(), 0u);
    // These rows already have the shape m4x4 dots with. Pixel (20, 20) maps to x = 40 / 64 - 1 =
    // -0.375 and y = -40 / 48 + 1 ≈ 0.167, inside the 10..30 quad.
    const float constants[][4] = {{2.0f / kW, 0, 0, -1}, {0, -2.0f / kH, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float index[4] = {2, 0, 0, 0};
    const float blue[4] = {0, 0, 1, 1}, red[4] = {1, 0, 0, 1};
    ASSERT_EQ(device->setVertexShaderConstant(0, constants, 4), Result::Ok);
    ASSERT_EQ(device->setVertexShaderConstant(8, index, 1), Result::Ok);
    ASSERT_EQ(device->setVertexShaderConstant(72, blue, 1), Result::Ok);
    ASSERT_EQ(device->setVertexShaderConstant(70, red, 1), Result::Ok);
    ASSERT_EQ(device->setVertexShader(relative->getHandle()), Result::Ok);
    const SpriteVertex v[4] = {{10, 10, 0, 0, 0, 0}, {30, 10, 0, 0, 0, 0}, {10, 30, 0, 0, 0, 0}, {30, 30, 0, 0, 0, 0}};
    const std::uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, 4, 2, idx, IndexFormat::Index16, v, sizeof(SpriteVertex)), Result::Ok);
    // The vertex colour fields are 0 and unused; the pixel shows the constant the program picked.
    EXPECT_EQ(at(frame(), 20, 20), 0xFF0000FFu);

    // A deleted shader's handle is no longer accepted.
    const std::uint32_t handle = relative->getHandle();
    relative->unload();
    EXPECT_EQ(device->setVertexShader(handle), Result::InvalidCall);
}
