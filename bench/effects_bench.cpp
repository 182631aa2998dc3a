// 200 running effects of the data set (smoke, flames, sparks, explosions),
// stepped by the effects manager and drawn through the particle device on an
// offscreen GL device, with sprites queued before and after them as a screen
// would. Reports frames per second and particles drawn per second.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/source_dir.h"
#include "image.h"
#include "platform/gpu.h"
#include "ui/effects_fixture.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kEffects = 200;

std::string sourceFile(const std::string& relative)
{
    std::ifstream in(testpaths::sourceDir() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_EffectsFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto device = Platform::gpu::createOffscreenDevice(kWidth, kHeight);
    setBaseStates(*device);
    PfxParticles::SetPfxImageDecoder(&Engine::decodeEmbeddedImage);
    {
        effects_test::cEffectsWorld world(device.get(), kWidth, kHeight);
        for (const char* name : {"smoke.pfx", "flame.pfx", "flame.bmf", "sparks.pfx", "explosion_a.pfx", "explosion_b.pfx"})
            world.files.add(std::string("particles/") + name, sourceFile(std::string("data/particles/") + name));
        // Every effect repeats, so the load stays the same from frame to frame.
        world.addList(R"(<effect name="smoke" filename="particles/smoke.pfx" loop="-1"/>)"
                      R"(<effect name="flame" filename="particles/flame.pfx" loop="-1"/>)"
                      R"(<effect name="sparks" filename="particles/sparks.pfx" loop="-1"/>)"
                      R"(<effect name="explosion" filename="particles/explosion_a.pfx" loop="-1"/>)"
                      R"(<effect name="explosion" filename="particles/explosion_b.pfx" loop="-1"/>)");
        cExplodingManager& manager = world.start();
        const char* names[] = {"smoke", "flame", "sparks", "explosion"};
        // Endless effects never end, so holding them is safe while the manager lives.
        std::vector<cEmitter*> running;
        for (int i = 0; i < kEffects; ++i) {
            const float point[2] = {40.0f + static_cast<float>(i % 20) * 38.0f, 60.0f + static_cast<float>(i / 20) * 52.0f};
            running.push_back(manager.createEffect(names[i % 4], point));
        }
        gfxRenderer& renderer = world.renderer();
        renderer.applyProjection();
        constexpr float kStep = 1.0f / 60.0f;
        for (int i = 0; i < 120; ++i)
            manager.update(kStep);
        std::int64_t particles = 0;
        std::uint32_t pixel = 0;
        for (auto _ : state) {
            renderer.clear(0.1f, 0.1f, 0.15f, 1.0f);
            renderer.beginFrame();
            for (int i = 0; i < 40; ++i) // the ground under the effects
                renderer.addQuad(makeQuad(static_cast<float>(i % 8) * 100.0f, static_cast<float>(i / 8) * 120.0f,
                                          static_cast<float>(i % 8) * 100.0f + 96.0f, static_cast<float>(i / 8) * 120.0f + 116.0f,
                                          0xFF304020));
            manager.update(kStep);
            manager.render();
            for (int i = 0; i < 20; ++i) // a panel over them
                renderer.addQuad(makeQuad(static_cast<float>(i) * 40.0f, 560.0f, static_cast<float>(i) * 40.0f + 38.0f, 598.0f, 0xC0202020));
            renderer.endFrame();
            device->readBackBuffer(&pixel, 1, 1); // waits for the frame
            device->present();
            for (const cEmitter* e : running)
                particles += e->getNumParticles();
        }
        benchmark::DoNotOptimize(pixel);
        state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["particles"] = benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate);
        state.counters["effects"] = manager.getEmitterCount();
    }
    PfxParticles::SetPfxImageDecoder(nullptr);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
