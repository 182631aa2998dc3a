// The engine's frame with sprites and meshes on the GL device, checked by reading the frame back.

#include "graphics/cgraphics.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gl_host.h"
#include "graphics_fakes.h"
#include "meshfile/meshfile.h"
#include "platform/gpu.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/shader.h"
#include "vsasm/vsasm.h"

namespace {

namespace gpu = Platform::gpu;
using Engine::cSpriteRecord;

// The frame size matches the host and the size written into the settings in SetUp.
constexpr int kW = 160, kH = 120;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kYellow = 0xFFFFFF00;

// Corners go top-left, top-right, bottom-left, bottom-right, all in one colour.
cSpriteRecord quad(float x1, float y1, float x2, float y2, uint32_t color)
{
    cSpriteRecord r;
    r.corners[0] = {x1, y1, color};
    r.corners[1] = {x2, y1, color};
    r.corners[2] = {x1, y2, color};
    r.corners[3] = {x2, y2, color};
    return r;
}

/** A 10 x 10 square from the origin; skinned vertices follow bone 0 alone. */
std::unique_ptr<Engine::iMesh> squareMesh(uint32_t format)
{
    meshfile::Mesh m;
    m.format = format;
    m.vertices.resize(4);
    const float corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int i = 0; i < 4; ++i) {
        m.vertices[i].position[0] = corners[i][0];
        m.vertices[i].position[1] = corners[i][1];
        // A weight of 1 on the first bone ties each vertex wholly to bone 0.
        m.vertices[i].weights[0] = 1.0f;
        m.vertices[i].normal[2] = -1.0f;
    }
    // Two triangles, (0,1,2) and (1,3,2), cover the square.
    m.indices = {0, 1, 2, 1, 3, 2};
    if (format == Engine::kMeshSkinned)
        m.bones = {meshfile::kIdentity};
    const std::vector<uint8_t> bytes = meshfile::encodeMesh(m);
    return std::unique_ptr<Engine::iMesh>(Engine::createMeshFromMemory("square.mesh", bytes.data(), bytes.size()));
}

class BatchRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.values["graphics/width"] = std::to_string(kW);
        settings.values["graphics/height"] = std::to_string(kH);
        g = std::make_unique<Engine::cGraphics>(std::make_unique<cGlHost>(kW, kH));
    }

    std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
        EXPECT_EQ(g->m_device->readBackBuffer(pixels.data(), kW, kH), gpu::Result::Ok);
        return pixels;
    }
    // Alpha is forced to 0xFF so comparisons look only at the colour channels.
    static uint32_t at(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * kW + x] | 0xFF000000; }

    // A 2 x 2 texture whose rows are green then blue. Stretched over a sprite, its left half is
    // green and its right half blue.
    std::unique_ptr<gpu::iTexture> stripes()
    {
        std::unique_ptr<gpu::iTexture> t;
        EXPECT_EQ(g->m_device->createTexture(2, 2, 1, 0, gpu::Format::A8R8G8B8, gpu::Pool::Managed, t), gpu::Result::Ok);
        gpu::LockedRect r{};
        EXPECT_EQ(t->lockRect(r, 0), gpu::Result::Ok);
        for (int y = 0; y < 2; ++y) {
            const uint32_t row[2] = {kGreen, kBlue};
            // Rows are placed by the pitch the lock reports, which may be wider than two pixels.
            std::memcpy(static_cast<uint8_t*>(r.bits) + y * r.pitch, row, sizeof row);
        }
        EXPECT_EQ(t->unlockRect(), gpu::Result::Ok);
        return t;
    }

    graphicstest::cFakeSettings settings;
    graphicstest::cFakeConstants constants;
    std::unique_ptr<Engine::cGraphics> g;
};

TEST_F(BatchRender, SpritesStencilMasksAndMeshesReachTheFrame)
{
    auto texture = stripes();
    auto plain = squareMesh(Engine::kMeshPositionTexture);
    auto skinned = squareMesh(Engine::kMeshSkinned);
    meshfile::Animation anim;
    meshfile::Track track;
    meshfile::Key key;
    key.matrix[12] = 20.0f; // bone 0 moves the square 20 to the right
    track.keys = {key};
    anim.tracks = {track};
    const std::vector<uint8_t> animBytes = meshfile::encodeAnimation(anim);
    Engine::cAnimation animation("move.anim", animBytes.data(), animBytes.size());

    Engine::cMeshInstance still;
    still.mesh = plain.get();
    // The still square covers x 100..110, y 10..20, which puts pixel (105,15) inside it.
    still.world = Engine::cMatrix4::translation(Engine::cVector3(100, 10, 0));
    Engine::cMeshInstance moving;
    moving.mesh = skinned.get();
    moving.animation = &animation;
    // Placed at (100,50) and moved 20 by the bone, this square covers x 120..130, so (125,55) is
    // white and (105,55) stays black.
    moving.world = Engine::cMatrix4::translation(Engine::cVector3(100, 50, 0));

    // Room for two sprites: the later ones make the batch draw what it holds first.
    g->reserveSprites(2);
    g->restoreDevice();
    g->addDeviceSprite(quad(10, 10, 40, 30, kRed), nullptr, 1, 1, 0);
    g->addDeviceSprite(quad(50, 10, 90, 30, kWhite), texture.get(), 1, 1, 0);
    // The yellow sprite writes the stencil over x 10..30. The white sprite tests it across x
    // 10..60, so it shows at (20,60) but not at (45,60).
    g->addDeviceSprite(quad(10, 50, 30, 70, kYellow), nullptr, 1, 1, Engine::kFlagStencilWrite);
    g->addDeviceSprite(quad(10, 50, 60, 70, kWhite), nullptr, 1, 1, Engine::kFlagStencilTest);
    g->addMesh(&still, 0);
    g->addMesh(&moving, 0);
    g->addDeviceSprite(quad(10, 90, 20, 100, kBlue), nullptr, 1, 1, Engine::kFlagNoBlend);
    g->render();
    const auto f = frame();

    // Red spans x 10..40 and y 10..30. The textured sprite at 50..90 shows green at 60 and blue at
    // 80.
    EXPECT_EQ(at(f, 25, 20), kRed);
    EXPECT_EQ(at(f, 60, 20), kGreen);
    EXPECT_EQ(at(f, 80, 20), kBlue);
    // (5,5) lies outside every sprite and keeps the black clear colour.
    EXPECT_EQ(at(f, 5, 5), kBlack);
    // The masked sprite only covers where the stencil sprite was.
    EXPECT_EQ(at(f, 20, 60), kWhite);
    EXPECT_EQ(at(f, 45, 60), kBlack);
    EXPECT_EQ(at(f, 105, 15), kWhite);
    EXPECT_EQ(at(f, 125, 55), kWhite);
    EXPECT_EQ(at(f, 105, 55), kBlack);
    EXPECT_EQ(at(f, 15, 95), kBlue);
}

TEST_F(BatchRender, GridSpriteBlendsItsCornerColours)
{
    cSpriteRecord sprite = quad(0, 0, 100, 100, kBlack);
    // Only the bottom-right corner is white, and gridSize splits the sprite into cells that
    // interpolate the corner colours.
    sprite.corners[3].color = kWhite;
    sprite.gridSize = 8;
    g->restoreDevice();
    g->addDeviceSprite(sprite, nullptr, 1, 1, 0);
    g->render();
    const auto f = frame();
    const auto grey = [](uint32_t c) { return static_cast<int>(c & 0xFF); };
    EXPECT_LT(grey(at(f, 5, 5)), 10);
    EXPECT_GT(grey(at(f, 95, 95)), 200);
    // Bilinear in both directions: the centre takes a quarter of the white corner.
    EXPECT_NEAR(grey(at(f, 50, 50)), 64, 8);
    // Near the top-right corner the white corner's weight is 0.9 x 0.1, about 23, which is below
    // the centre's value.
    EXPECT_LT(grey(at(f, 90, 10)), grey(at(f, 50, 50)));
}

TEST_F(BatchRender, ShaderSpritesUseTheViewProjectionAndTheirConstantRecords)
{
    std::vector<uint32_t> tokens;
    std::string error;
    // c0..c3 transform the position, c4 gives the colour and v7 the texture coordinates. So each
    // sprite's colour comes from its constant record.
    ASSERT_TRUE(vsasm::assemble("vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, c4\nmov oT0, v7\n", tokens, error)) << error;
    const std::vector<uint8_t> bytes = vsasm::toBytes(tokens);
    auto* shader = new Engine::cShader("tint.vsh", bytes.data(), bytes.size());
    ASSERT_NE(shader->getHandle(), 0u);
    const float magenta[4] = {1, 0, 1, 1};
    const float cyan[4] = {0, 1, 1, 1};
    // Record a sets c4 to magenta, record b sets it to cyan.
    const Engine::cShaderConstantList first{{4, magenta, 1}};
    const Engine::cShaderConstantList second{{4, cyan, 1}};
    {
        cSpriteRecord a = quad(10, 10, 50, 40, kWhite);
        a.setShader(shader); // the record holds the only reference
        a.constants = &first;
        // The copy shares the shader, which gives the count of 2 checked after render.
        cSpriteRecord b = a;
        b.constants = &second;
        // b is moved to x 70..110, leaving a black gap at x 60 between the two sprites.
        b.corners[0].x = b.corners[2].x = 70;
        b.corners[1].x = b.corners[3].x = 110;
        g->restoreDevice();
        g->addDeviceSprite(a, nullptr, 1, 1, 0);
        g->addDeviceSprite(b, nullptr, 1, 1, 0);
        g->addDeviceSprite(quad(10, 60, 50, 90, kRed), nullptr, 1, 1, 0);
        g->render();
        EXPECT_EQ(g->getBatch().size(), 3u);
        EXPECT_EQ(shader->getRefCount(), 2);
    }
    // Both records have gone out of scope, which brings the count to 0 before the shader is
    // deleted.
    EXPECT_EQ(shader->getRefCount(), 0);
    delete shader;
    const auto f = frame();
    EXPECT_EQ(at(f, 30, 25), 0xFFFF00FFu);
    EXPECT_EQ(at(f, 90, 25), 0xFF00FFFFu);
    EXPECT_EQ(at(f, 60, 25), kBlack);
    EXPECT_EQ(at(f, 5, 25), kBlack);
    // The plain sprite after them is drawn in the fixed format again.
    EXPECT_EQ(at(f, 30, 75), kRed);
}

} // namespace
