// The gallery of every widget kind (tests/gui/fixtures/gallery.xml): built
// from its parsed XML, and updated and drawn per frame through the renderer
// to the recording device, its masked effect through the stencil steps.
// Reports widgets per second.

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "common/source_dir.h"
#include "gfx/texturesregistry.h"
#include "gfx/drawables_fixture.h"
#include "gui/gallery_fixture.h"
#include "platform/gpu_recording.h"

namespace {

constexpr std::int32_t kWidth = 480, kHeight = 320;

/** The effects world with the gallery's files, the texture creator and the string table. */
struct cGalleryBench {
    cGalleryBench()
        : device(Platform::gpu::createRecordingDevice(kWidth, kHeight)), world(device.get(), kWidth, kHeight),
          doc((addGalleryFiles(world, testpaths::sourceDir()), readGallery(testpaths::sourceDir())))
    {
        world.start();
        Engine::registerTextureKind(*Engine::iResourceManager::s_instance);
        creator = std::make_unique<cTestTextureCreator>(*device);
    }
    ~cGalleryBench() { TexturesRegistry::destroyInstance(); }

    std::unique_ptr<Platform::gpu::iRecordingDevice> device;
    effects_test::cEffectsWorld world;
    Engine::cXML doc;
    std::unique_ptr<cTestTextureCreator> creator;
    cTestStrings strings;
};

void BM_GalleryBuiltFromXml(benchmark::State& state)
{
    cGalleryBench bench;
    // Keeps the textures and the effect file loaded, as a screen's other widgets would.
    const cGallery keeper(bench.doc);
    for (auto _ : state) {
        cGallery gallery(bench.doc);
        benchmark::DoNotOptimize(gallery.everything.get());
    }
    state.counters["widgets"] =
        benchmark::Counter(static_cast<double>(state.iterations() * keeper.widgetCount()), benchmark::Counter::kIsRate);
}

void BM_GalleryFrame(benchmark::State& state)
{
    cGalleryBench bench;
    cGallery gallery(bench.doc);
    gallery.dialog->setActive(true);
    gfxRenderer& renderer = bench.world.renderer();
    for (auto _ : state) {
        renderer.beginFrame();
        bench.world.manager->update(1.0f / 60.0f);
        gallery.update(1.0f / 60.0f);
        gallery.render();
        renderer.endFrame();
        bench.world.manager->flushQuads();
        bench.device->clearCalls();
    }
    state.counters["widgets"] =
        benchmark::Counter(static_cast<double>(state.iterations() * gallery.widgetCount()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GalleryBuiltFromXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMicrosecond);
