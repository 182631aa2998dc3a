// Steps and draws an effect holding about 10,000 live particles through a
// recording device; items per second are particles stepped and drawn per second.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "pfxparticles/PfxInterfaces.h"
#include "pfxwriter/pfxwriter.h"
#include "pfxwriter/recording_device.h"

namespace {

using namespace PfxParticles;

// Serves the written effect to the library from memory. Reads advance position, and writes store
// nothing.
struct BytesIO final : IPfxFileIO {
    std::vector<uint8_t> bytes;
    int32_t position = 0;
    int32_t Read(void* buffer, int32_t count) override
    {
        // The read is clamped to the bytes that remain. With 100 bytes, position 90 and a request
        // for 32, it copies 10. At or past the end it returns 0 and copies nothing.
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(bytes.size()) - position);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        position += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override
    {
        // Origin 0 sets an absolute position and origin 1 moves relative to the current one. Any
        // other origin jumps to the end and ignores the offset. The new position is returned.
        return position = origin == 0 ? offset : origin == 1 ? position + offset : static_cast<int32_t>(bytes.size());
    }
    int32_t Tell() override { return position; }
};

/** 5,000 particles a second living 2 s: a steady 10,000, with gravity, noise, curves and a gradient. */
PfxWriter::Effect fountain()
{
    PfxWriter::Emitter e;
    e.name = "fountain";
    e.emitShape = 4;
    for (int i : {0, 1, 2, 5, 8, 10})
        e.lists[static_cast<size_t>(i)] = PfxWriter::constant(1.0f);
    e.lists[6] = PfxWriter::constant(1.0f);
    e.lists[11] = PfxWriter::constant(1.0f);
    e.lists[12] = PfxWriter::constant(-1.57f);
    e.lists[13] = PfxWriter::constant(0.6f);
    e.lists[15] = PfxWriter::constant(200.0f);
    e.lists[16] = PfxWriter::constant(20.0f);
    PfxWriter::Layer l;
    l.name = "drops";
    l.lists[0] = PfxWriter::constant(100.0f);
    l.lists[1] = PfxWriter::constant(5000.0f);
    l.lists[2] = PfxWriter::constant(1.0f);
    l.lists[4] = PfxWriter::constant(2.0f);
    l.lists[6] = PfxWriter::constant(300.0f);
    l.lists[7] = PfxWriter::constant(0.1f);
    l.lists[9] = PfxWriter::constant(0.1f);
    l.lists[10] = PfxWriter::constant(20.0f);
    l.lists[20] = PfxWriter::constant(0.3f);
    l.lists[30] = PfxWriter::keys({{0, 0.5f}, {0.3f, 1.0f}, {1, 0.2f}}, true);
    for (int i : {32, 33, 35, 37})
        l.lists[static_cast<size_t>(i)] = PfxWriter::constant(1.0f);
    l.lists[39] = PfxWriter::keys({{0, 1}, {1, 0}});
    l.colors = {{0, 1, 0.9f, 0.5f, 1}, {0.5f, 1, 0.4f, 0.1f, 1}, {1, 0.3f, 0.1f, 0.1f, 0.5f}};
    e.layers.push_back(l);
    PfxWriter::Effect effect;
    effect.emitters.push_back(e);
    return effect;
}

void BM_StepAndDraw10000Particles(benchmark::State& state)
{
    PfxTest::RecordingGraphicsDevice device;
    // Per-call logging is turned off. Only quadsDrawn is read from the device, at the end.
    device.keepLog = false;
    IPfxParticleLibrary* library = CreateParticleLibrary(kPfxKitVersion, PFX_FLAG_UNTRANSFORMED);
    library->Init(&device, nullptr);
    BytesIO io;
    // The effect is serialized by PfxWriter and loaded back through BytesIO, so it goes through
    // the same LoadPfxFile path as a file on disk.
    io.bytes = PfxWriter::write(fountain());
    std::unique_ptr<IPfxFile> file(library->LoadPfxFile(&io));
    // Textures are created before the emitter is made from the loaded file.
    file->CreateTextures();
    std::unique_ptr<IPfxParticleEmitter> emitter(file->CreateEmitter("fountain"));

    constexpr float dt = 1.0f / 60.0f;
    float time = 0.0f;
    // The warm-up runs 150 steps of 1/60 s, which is 2.5 s of effect time. That is longer than the
    // 2 s lifetime in the comment above, so the population is steady before timing starts.
    for (int i = 0; i < 150; ++i, time += dt)
        emitter->Move(time, dt, 400, 300, 0, 1);

    int64_t particles = 0;
    for (auto _ : state) {
        // Time continues from the end of the warm-up, so the emitter never steps backwards.
        emitter->Move(time, dt, 400, 300, 0, 1);
        time += dt;
        // RenderAll returns how many particles it drew. Their sum feeds the items processed.
        const int32_t drawn = emitter->RenderAll();
        // Flushing each frame pushes the batched quads to the device inside the timing.
        library->FlushQuads();
        particles += drawn;
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(particles);
    state.counters["live"] = emitter->GetNumParticles();
    // Quads drawn are averaged over the timed frames.
    state.counters["quads"] = static_cast<double>(device.quadsDrawn) / static_cast<double>(state.iterations());

    // The emitter and the file are released before the library that created them is shut down and
    // destroyed.
    emitter.reset();
    file.reset();
    library->Shutdown();
    DestroyParticleLibrary(library);
}
BENCHMARK(BM_StepAndDraw10000Particles)->Unit(benchmark::kMicrosecond);

} // namespace
