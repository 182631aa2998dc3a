// 10,000 textured, tinted, rotated quads per frame: through the GPU device (one batched
// draw, as the game's renderer issues it), through the game's renderer (gfxRenderer)
// and through SDL's own accelerated renderer.
// Run with SDL_VIDEODRIVER=offscreen for a headless GL context.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "platform/gpu.h"
#include "../platform/src/gpu/sdlreference.h"

using namespace Platform::gpu;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr std::size_t kQuads = 10000;

std::vector<reference::Sprite> makeSprites()
{
    std::vector<reference::Sprite> sprites(kQuads);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) & 0xFFFF;
    };
    for (auto& s : sprites) {
        s.x = static_cast<float>(next() % kWidth);
        s.y = static_cast<float>(next() % kHeight);
        s.size = 16.0f + static_cast<float>(next() % 32);
        s.angleDegrees = static_cast<float>(next() % 360);
        s.tint = 0xC0000000u | (next() << 8 & 0xFF0000u) | (next() & 0xFF00u) | (next() & 0xFFu);
    }
    return sprites;
}

struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

Matrix ortho(float w, float h)
{
    Matrix m{};
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = -2.0f / h;
    m.m[2][2] = 1.0f / 16000.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.0f;
    return m;
}

std::map<std::string, double> g_fps;

void BM_DeviceQuads(benchmark::State& state)
{
    auto device = createOffscreenDevice(kWidth, kHeight);
    const auto sprites = makeSprites();
    std::unique_ptr<iTexture> texture;
    device->createTexture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed, texture);
    LockedRect rect{};
    texture->lockRect(rect, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            static_cast<std::uint32_t*>(rect.bits)[y * 32 + x] = ((x / 8 + y / 8) % 2) != 0 ? 0xFFFFFFFF : 0xC0808080;
    texture->unlockRect();
    device->setRenderState(RenderState::Lighting, 0);
    device->setRenderState(RenderState::CullMode, value(Cull::None));
    device->setRenderState(RenderState::ZEnable, 0);
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    device->setRenderState(RenderState::SrcBlend, value(Blend::SrcAlpha));
    device->setRenderState(RenderState::DestBlend, value(Blend::InvSrcAlpha));
    device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
    device->setTextureStageState(0, StageState::AlphaArg2, ArgDiffuse);
    device->setTextureStageState(0, StageState::ColorArg2, ArgDiffuse);
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Linear));
    device->setTextureStageState(0, StageState::MinFilter, value(Filter::Linear));
    device->setTransform(Transform::Projection, ortho(kWidth, kHeight));
    device->setVertexShader(kFvfSprite);
    device->setTexture(0, texture.get());
    std::vector<std::uint16_t> indices(kQuads * 6);
    for (std::size_t q = 0; q < kQuads; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                       static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    std::vector<Vertex> vertices(kQuads * 4);
    std::uint32_t pixel = 0;
    for (auto _ : state) {
        for (std::size_t q = 0; q < kQuads; ++q) {
            const auto& s = sprites[q];
            const float a = s.angleDegrees * 0.0174532925f, c = std::cos(a) * s.size * 0.5f, sn = std::sin(a) * s.size * 0.5f;
            const float cx[4] = {-1, 1, -1, 1}, cy[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                vertices[q * 4 + k] = {s.x + cx[k] * c - cy[k] * sn, s.y + cx[k] * sn + cy[k] * c, 0.0f, s.tint, (cx[k] + 1) * 0.5f,
                                       (cy[k] + 1) * 0.5f};
        }
        device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0);
        device->beginScene();
        device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, kQuads * 4, kQuads * 2, indices.data(), IndexFormat::Index16,
                                       vertices.data(), sizeof(Vertex));
        device->endScene();
        device->readBackBuffer(&pixel, 1, 1); // waits for the frame, as the SDL side does
        device->present();
    }
    benchmark::DoNotOptimize(pixel);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_DeviceQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

/** The game's renderer over the device: its quad queue, state caches and projection. */
class cBenchGraphics final : public gfxGraphicsSource {
public:
    explicit cBenchGraphics(iDevice* device) : m_device(device) {}
    iDevice* getDevice() const override { return m_device; }
    std::int32_t getWidth() const override { return kWidth; }
    std::int32_t getHeight() const override { return kHeight; }
    std::int32_t getModeWidth() const override { return kWidth; }
    std::int32_t getModeHeight() const override { return kHeight; }
    std::int32_t getOrientation() const override { return 0; }
    float getScale() const override { return 1.0f; }

private:
    iDevice* m_device;
};

void BM_GfxRendererQuads(benchmark::State& state)
{
    auto device = createOffscreenDevice(kWidth, kHeight);
    cBenchGraphics graphics(device.get());
    gfxSetGraphicsSource(&graphics);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->resetDevice(20000, kWidth, kHeight);
    const auto sprites = makeSprites();
    std::unique_ptr<iTexture> texture;
    device->createTexture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed, texture);
    LockedRect rect{};
    texture->lockRect(rect, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            static_cast<std::uint32_t*>(rect.bits)[y * 32 + x] = ((x / 8 + y / 8) % 2) != 0 ? 0xFFFFFFFF : 0xC0808080;
    texture->unlockRect();
    device->setRenderState(RenderState::ZEnable, 0);
    device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
    device->setTextureStageState(0, StageState::AlphaArg2, ArgDiffuse);
    device->setTextureStageState(0, StageState::ColorArg2, ArgDiffuse);
    renderer->applyProjection();
    std::uint32_t pixel = 0;
    gfxQuad quad;
    quad.texture = texture.get();
    for (auto _ : state) {
        renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
        renderer->beginFrame();
        for (const auto& s : sprites) {
            const float a = s.angleDegrees * 0.0174532925f, c = std::cos(a) * s.size * 0.5f, sn = std::sin(a) * s.size * 0.5f;
            const float cx[4] = {-1, 1, -1, 1}, cy[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                quad.vertices[k] = {s.x + cx[k] * c - cy[k] * sn, s.y + cx[k] * sn + cy[k] * c, 0.0f, s.tint, (cx[k] + 1) * 0.5f, (cy[k] + 1) * 0.5f};
            renderer->addQuad(quad);
        }
        renderer->endFrame();
        device->readBackBuffer(&pixel, 1, 1);
        device->present();
    }
    benchmark::DoNotOptimize(pixel);
    gfxRenderer::destroyInstance();
    gfxSetGraphicsSource(nullptr);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_GfxRendererQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlRenderCopyEx(benchmark::State& state)
{
    reference::cSdlSpriteRenderer sdl(kWidth, kHeight);
    const auto sprites = makeSprites();
    for (auto _ : state)
        sdl.drawFrame(sprites.data(), sprites.size());
    state.SetLabel(sdl.rendererName());
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_SdlRenderCopyEx)->Unit(benchmark::kMillisecond)->UseRealTime();

/** Prints as usual and keeps each benchmark's frames per second for the ratio. */
class cFpsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.real_accumulated_time > 0.0)
                g_fps[r.run_name.function_name] = static_cast<double>(r.iterations) / r.real_accumulated_time;
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    cFpsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double device = g_fps["BM_DeviceQuads"], renderer = g_fps["BM_GfxRendererQuads"], sdl = g_fps["BM_SdlRenderCopyEx"];
    std::printf("frames per second: device %.1f, gfxRenderer %.1f, SDL_RenderCopyEx %.1f", device, renderer, sdl);
    if (sdl > 0.0)
        std::printf(", ratio device/SDL %.2f, ratio gfxRenderer/SDL %.2f", device / sdl, renderer / sdl);
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
