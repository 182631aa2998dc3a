// A PNG from a data folder, through the file manager, the resource manager,
// the texture resource and the renderer, drawn on a real GL context and read back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "file/cfilemanager.h"
#include "graphics/cgraphics.h"
#include "graphics_fakes.h"
#include "platform/gpu.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textconv.h"

namespace fs = std::filesystem;
using namespace Platform::gpu;

namespace {

// The back buffer's size in pixels. The quad, the projection and the readback all use it, and each
// texel of a 2 × 2 texture covers a 32 × 32 block of it.
constexpr uint32_t kW = 64, kH = 64;

// The per-vertex layout passed to drawPrimitiveUP with a stride of sizeof(Vertex): position, a
// packed colour, then texture coordinates.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // Parent folders are created first, so nested paths under the temporary root can be written.
    std::ofstream(path, std::ios::binary) << bytes;
}

Matrix ortho(float width, float height)
{
    // Maps x in [0, width] to [-1, 1] and y in [0, height] to [1, -1], with the translation in the
    // fourth row. With width 64, x = 0 gives -1 and x = 64 gives 2 × 64 / 64 - 1 = 1, and y = 0
    // lands at the top.
    Matrix m{};
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[2][2] = 1.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][3] = 1.0f;
    return m;
}

class TextureRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place and creates the folder, so each test gets its own
        // root.
        char pattern[] = "/tmp/brax-texture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // User data written under XDG_DATA_HOME then lands inside the temporary root, which
        // TearDown removes.
        setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
        writeFile(m_root / "data/sys/constants.xml", R"(<constants><game app_directory="BraxTextureTest"/></constants>)");
    }
    void TearDown() override
    {
        // Objects are released in the reverse of start()'s construction order, so the graphics
        // object goes last, and the folder is removed only after everything that used it is gone.
        m_textures.reset();
        m_files.reset();
        m_graphics.reset();
        fs::remove_all(m_root);
    }

    void start()
    {
        // Every device the graphics object creates is offscreen and sized from the back-buffer
        // parameters, so no window is needed.
        m_host.makeDevice = [](const PresentParameters& params) {
            return createOffscreenDevice(params.backBufferWidth, params.backBufferHeight);
        };
        // These are set before the graphics object is built; frame() reads back a kW × kH buffer.
        m_settings.values["graphics/width"] = std::to_string(kW);
        m_settings.values["graphics/height"] = std::to_string(kH);
        m_graphics = std::make_unique<Engine::cGraphics>(std::make_unique<graphicstest::cFakeHost>(m_host));
        // A raw pointer into m_graphics, valid only until TearDown resets it.
        m_device = m_graphics->m_device.get();
        m_files = std::make_unique<Engine::cFileManager>(toWString(m_root.string()), "pack");
        m_textures = std::make_unique<Engine::cResourceManager>();
    }

    // A textured quad over the whole back buffer, texels picked by nearest point.
    void drawFullScreen(iTexture* texture)
    {
        // With lighting off the vertices stay white, and modulating white with the texture leaves
        // each texel unchanged. With no culling, depth test or blending, the quad's pixels are
        // exactly the texels.
        m_device->setRenderState(RenderState::Lighting, 0);
        m_device->setRenderState(RenderState::CullMode, value(Cull::None));
        m_device->setRenderState(RenderState::ZEnable, 0);
        m_device->setRenderState(RenderState::AlphaBlendEnable, 0);
        m_device->setTextureStageState(0, StageState::ColorOp, value(TextureOp::Modulate));
        m_device->setTextureStageState(0, StageState::ColorArg1, ArgDiffuse);
        m_device->setTextureStageState(0, StageState::ColorArg2, ArgTexture);
        m_device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
        // Point filtering keeps each texel a flat block. Texel (0, 0) fills pixels 0 to 31 in both
        // directions, so pixel (16, 16) is pure red with nothing blended in from its neighbours.
        m_device->setTextureStageState(0, StageState::MinFilter, value(Filter::Point));
        m_device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
        Matrix identity{};
        for (int i = 0; i < 4; ++i)
            identity.m[i][i] = 1.0f;
        m_device->setTransform(Transform::World, identity);
        m_device->setTransform(Transform::View, identity);
        m_device->setTransform(Transform::Projection, ortho(float(kW), float(kH)));
        m_device->setVertexShader(kFvfSprite);
        m_device->setTexture(0, texture);
        // The buffer is cleared to opaque black, so any pixel the quad misses reads 0xFF000000 and
        // fails the colour checks.
        ASSERT_EQ(m_device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0), Result::Ok);
        const float w = float(kW), h = float(kH);
        // The strip order top-left, top-right, bottom-left, bottom-right gives two triangles that
        // cover the whole buffer, with u and v running from 0 to 1 across it.
        const Vertex quad[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {w, 0, 0, 0xFFFFFFFF, 1, 0}, {0, h, 0, 0xFFFFFFFF, 0, 1}, {w, h, 0, 0xFFFFFFFF, 1, 1}};
        ASSERT_EQ(m_device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
    }

    std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> pixels(kW * kH);
        // EXPECT rather than ASSERT, so the vector is still returned when the readback fails.
        EXPECT_EQ(m_device->readBackBuffer(pixels.data(), kW, kH), Result::Ok);
        return pixels;
    }

    fs::path m_root;
    graphicstest::cHostState m_host;
    graphicstest::cFakeSettings m_settings;
    std::unique_ptr<Engine::cGraphics> m_graphics;
    iDevice* m_device = nullptr;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_textures;
};

TEST_F(TextureRender, PngFromTheDataFolderDrawsItsPixels)
{
    // Red, green / blue, white, opaque.
    const fixtures::Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const fixtures::Bytes png = fixtures::makePng(2, 2, fixtures::kRgba, rgba);
    // The file is stored as Textures/Quads.PNG but requested below as textures/quads.png, so the
    // lookup has to match it regardless of case.
    writeFile(m_root / "data/Textures/Quads.PNG", std::string(png.begin(), png.end()));
    ASSERT_NO_FATAL_FAILURE(start());

    Engine::cTexture* texture = m_textures->getTexture("textures/quads.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getDeviceTexture(), nullptr);
    EXPECT_EQ(texture->getImageWidth(), 2);
    // 2 × 2 pixels × 4 bytes = 16.
    EXPECT_EQ(m_graphics->getTextureMemory(), 16u);

    ASSERT_NO_FATAL_FAILURE(drawFullScreen(texture->getDeviceTexture()));
    const auto pixels = frame();
    auto at = [&](uint32_t x, uint32_t y) { return pixels[y * kW + x]; };
    // Pixels read back as 0xAARRGGBB, so 0xFFFF0000 is opaque red; sampling at 16 and 48 hits the
    // centre of each quadrant.
    EXPECT_EQ(at(16, 16), 0xFFFF0000u);
    EXPECT_EQ(at(48, 16), 0xFF00FF00u);
    EXPECT_EQ(at(16, 48), 0xFF0000FFu);
    EXPECT_EQ(at(48, 48), 0xFFFFFFFFu);
}

TEST_F(TextureRender, RawTextureDrawsInItsOwnFormat)
{
    // R5G6B5: red, green / blue, white.
    const fixtures::Bytes raw = fixtures::makeRaw(1, 2, 2, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF});
    // Format 1 pixels are little-endian 16-bit values: 0x00, 0xF8 is 0xF800 with red's 5 bits set,
    // 0xE0, 0x07 is 0x07E0 with green's 6, 0x1F, 0x00 is 0x001F with blue's 5, and 0xFF, 0xFF is
    // white. Each expands to a full 0xFF channel in the readback.
    writeFile(m_root / "data/quads.raw", std::string(raw.begin(), raw.end()));
    ASSERT_NO_FATAL_FAILURE(start());

    Engine::cTexture* texture = m_textures->getTexture("quads.raw");
    ASSERT_NE(texture->getDeviceTexture(), nullptr);
    ASSERT_NO_FATAL_FAILURE(drawFullScreen(texture->getDeviceTexture()));
    const auto pixels = frame();
    EXPECT_EQ(pixels[16 * kW + 16], 0xFFFF0000u);
    EXPECT_EQ(pixels[16 * kW + 48], 0xFF00FF00u);
    EXPECT_EQ(pixels[48 * kW + 16], 0xFF0000FFu);
    EXPECT_EQ(pixels[48 * kW + 48], 0xFFFFFFFFu);
}

} // namespace
