// Textured, tinted, rotated sprites in an 800x600 window, drawn three ways:
// through the GPU device (one batched draw, as the game's renderer issues it),
// through the game's renderer (gfxRenderer) and through SDL's own renderer,
// the last twice: as any program of its own runs it (sdl, the C library's
// heap defaults) and like for like (sdl_same_heap, with the heap thresholds
// the platform sets for its own windows); and, when SFML was found at
// configure time, through SFML's sprites the same two ways (sfml,
// sfml_same_heap), which need an X display (xvfb-run). Loads: 2,000 and
// 10,000 sprites of 32 px, 20,000 of 8 px.
//
// Each renderer runs in a process of its own (the program starts itself once
// per renderer with --renderer=NAME), so that what one leaves in the GL
// driver and the heap cannot speed up or slow down the next; --rounds=N runs
// the renderers N times in turn (A B A B ...) and keeps each figure's median.
// Counters: fps (frames per wall-clock second), cpu_ms (CPU time of the whole
// process per frame, the software rasteriser's threads included: the figure
// to read on a loaded machine) and main_cpu_ms (the drawing thread's alone).
// At the end the ratios of gfxRenderer to each peer run are printed, above 1
// where gfxRenderer is ahead: frames per second as the minimum, median and
// maximum of the rounds' ratios (each round's runs side by side), with the
// goal's column against the faster like-for-like peer of each round, and CPU
// per frame as the ratio of medians. Without SDL_VIDEODRIVER the device and
// SDL draw through SDL's offscreen driver.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "gfx/graphicssource.h"
#include "gfx/renderer.h"
#include "platform/gpu.h"
#include "resource/texture.h"
#include "../platform/src/gpu/sdlreference.h"
#ifdef BRAX_BENCH_SFML
#include "sfmlreference.h"
#endif

extern char** environ;

using namespace Platform::gpu;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kTextureSize = 32;

struct Load {
    std::size_t sprites;
    float size;
};
constexpr Load kLoads[] = {{2000, 32.0f}, {10000, 32.0f}, {20000, 8.0f}};

std::vector<reference::Sprite> makeSprites(const Load& load)
{
    std::vector<reference::Sprite> sprites(load.sprites);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) & 0xFFFF;
    };
    for (auto& s : sprites) {
        s.x = static_cast<float>(next() % kWidth);
        s.y = static_cast<float>(next() % kHeight);
        s.size = load.size;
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

/** The four corners of a rotated sprite, in the quad order top-left, top-right, bottom-left, bottom-right. */
template <class V>
void corners(const reference::Sprite& s, V* out)
{
    const float a = s.angleDegrees * 0.0174532925f, c = std::cos(a) * s.size * 0.5f, sn = std::sin(a) * s.size * 0.5f;
    const float cx[4] = {-1, 1, -1, 1}, cy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
        out[k] = {s.x + cx[k] * c - cy[k] * sn, s.y + cx[k] * sn + cy[k] * c, 0.0f, s.tint, (cx[k] + 1) * 0.5f, (cy[k] + 1) * 0.5f};
}

std::unique_ptr<iTexture> makeChecker(iDevice& device)
{
    std::unique_ptr<iTexture> texture;
    device.createTexture(kTextureSize, kTextureSize, 1, 0, Format::A8R8G8B8, Pool::Managed, texture);
    LockedRect rect{};
    texture->lockRect(rect, 0);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            static_cast<std::uint32_t*>(rect.bits)[y * kTextureSize + x] = ((x / 8 + y / 8) % 2) != 0 ? 0xFFFFFFFF : 0xC0808080;
    texture->unlockRect();
    return texture;
}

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

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/** Runs the frames of one benchmark and sets its counters; `frame` draws and waits for one frame. */
template <class Frame>
void runFrames(benchmark::State& state, const Load& load, Frame&& frame)
{
    // The first frames compile the driver's shader variants: not what a frame costs.
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        frame();
    const double threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state)
        frame();
    const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = frames > 0 ? process * 1000.0 / frames : 0.0;
    state.counters["main_cpu_ms"] = frames > 0 ? thread * 1000.0 / frames : 0.0;
    state.counters["sprites"] = static_cast<double>(load.sprites);
}

void deviceSprites(benchmark::State& state, Load load)
{
    auto device = createOffscreenDevice(kWidth, kHeight);
    const auto sprites = makeSprites(load);
    const auto texture = makeChecker(*device);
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
    // 16-bit indices reach 16,384 quads: larger loads draw in several runs,
    // as the game's renderer splits its queue.
    constexpr std::size_t kRun = 16384;
    std::vector<std::uint16_t> indices(kRun * 6);
    for (std::size_t q = 0; q < kRun; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                       static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    std::vector<Vertex> vertices(sprites.size() * 4);
    std::uint32_t pixel = 0;
    runFrames(state, load, [&] {
        for (std::size_t q = 0; q < sprites.size(); ++q)
            corners(sprites[q], &vertices[q * 4]);
        device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0);
        device->beginScene();
        for (std::size_t first = 0; first < sprites.size(); first += kRun) {
            const auto quads = static_cast<std::uint32_t>(std::min(kRun, sprites.size() - first));
            device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, quads * 4, quads * 2, indices.data(), IndexFormat::Index16,
                                           &vertices[first * 4], sizeof(Vertex));
        }
        device->endScene();
        device->readBackBuffer(&pixel, 1, 1); // waits for the frame, as the SDL side does
        device->present();
    });
    benchmark::DoNotOptimize(pixel);
}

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

void gfxRendererSprites(benchmark::State& state, Load load)
{
    auto device = createOffscreenDevice(kWidth, kHeight);
    cBenchGraphics graphics(device.get());
    gfxSetGraphicsSource(&graphics);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->resetDevice(static_cast<std::int32_t>(load.sprites), kWidth, kHeight);
    const auto sprites = makeSprites(load);
    Engine::cTexture texture(makeChecker(*device));
    device->setRenderState(RenderState::ZEnable, 0);
    device->setTextureStageState(0, StageState::AlphaOp, value(TextureOp::Modulate));
    device->setTextureStageState(0, StageState::AlphaArg2, ArgDiffuse);
    device->setTextureStageState(0, StageState::ColorArg2, ArgDiffuse);
    renderer->applyProjection();
    std::uint32_t pixel = 0;
    gfxQuad quad;
    quad.texture = &texture;
    runFrames(state, load, [&] {
        renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
        renderer->beginFrame();
        for (const auto& s : sprites) {
            corners(s, quad.vertices);
            renderer->addQuad(quad);
        }
        renderer->endFrame();
        device->readBackBuffer(&pixel, 1, 1);
        device->present();
    });
    benchmark::DoNotOptimize(pixel);
    gfxRenderer::destroyInstance();
    gfxSetGraphicsSource(nullptr);
}

void sdlSprites(benchmark::State& state, Load load, bool sameHeap)
{
    reference::cSdlSpriteRenderer sdl(kWidth, kHeight, sameHeap);
    const auto sprites = makeSprites(load);
    runFrames(state, load, [&] { sdl.drawFrame(sprites.data(), sprites.size()); });
    state.SetLabel(sdl.rendererName());
}

#ifdef BRAX_BENCH_SFML
void sfmlSprites(benchmark::State& state, Load load, bool sameHeap)
{
    bench::cSfmlSpriteRenderer sfml(kWidth, kHeight, sameHeap);
    const auto sprites = makeSprites(load);
    runFrames(state, load, [&] { sfml.drawFrame(sprites.data(), sprites.size()); });
}
#endif

struct Renderer {
    const char* name;
    void (*run)(benchmark::State&, Load);
};
constexpr Renderer kRenderers[] = {{"device", deviceSprites},
                                   {"gfxRenderer", gfxRendererSprites},
                                   {"sdl", [](benchmark::State& state, Load load) { sdlSprites(state, load, false); }},
                                   {"sdl_same_heap", [](benchmark::State& state, Load load) { sdlSprites(state, load, true); }},
#ifdef BRAX_BENCH_SFML
                                   {"sfml", [](benchmark::State& state, Load load) { sfmlSprites(state, load, false); }},
                                   {"sfml_same_heap", [](benchmark::State& state, Load load) { sfmlSprites(state, load, true); }},
#endif
};

/** The peers, as shipped and like for like; the goal is read against the faster like-for-like one. */
constexpr const char* kPeers[] = {"sdl", "sdl_same_heap",
#ifdef BRAX_BENCH_SFML
                                  "sfml", "sfml_same_heap",
#endif
};
constexpr const char* kSameHeapPeers[] = {"sdl_same_heap",
#ifdef BRAX_BENCH_SFML
                                          "sfml_same_heap",
#endif
};

std::string loadName(const Load& load)
{
    return std::to_string(load.sprites) + "x" + std::to_string(static_cast<int>(load.size)) + "px";
}

void registerRenderer(const Renderer& renderer)
{
    for (const Load& load : kLoads) {
        const std::string name = std::string(renderer.name) + "/" + loadName(load);
        auto run = [&renderer, load](benchmark::State& state) {
            // A renderer that cannot start (no GL context, no SDL renderer) is reported, not fatal.
            try {
                renderer.run(state, load);
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
            }
        };
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

/** Each figure's values, by "renderer/load" and counter name, one value per round. */
using Figures = std::map<std::string, std::map<std::string, std::vector<double>>>;

/** Adds the counters of a benchmark's JSON report; a missing or unreadable report adds nothing. */
void readReport(const std::string& path, Figures& figures)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document report;
    if (report.Parse(text.c_str()).HasParseError() || !report.IsObject() || !report.HasMember("benchmarks") || !report["benchmarks"].IsArray())
        return;
    for (const auto& run : report["benchmarks"].GetArray()) {
        if (!run.IsObject() || !run.HasMember("name") || !run["name"].IsString() || run.HasMember("error_occurred"))
            continue;
        std::string name = run["name"].GetString();
        name = name.substr(0, name.find("/real_time"));
        for (const char* counter : {"fps", "cpu_ms"})
            if (run.HasMember(counter) && run[counter].IsNumber())
                figures[name][counter].push_back(run[counter].GetDouble());
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

/** "min / median / max" of the values, "-" without any. */
std::string spread(std::vector<double> values)
{
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    char text[48];
    std::snprintf(text, sizeof text, "%.2f/%.2f/%.2f", values.front(), median(values), values.back());
    return text;
}

/**
 * The ratios of gfxRenderer to each peer, per load, above 1 where gfxRenderer is ahead: frames per second per
 * round (the runs of one round ran side by side, so they saw the same load), and CPU per frame from the medians.
 */
void printRatios(const Figures& figures, int rounds)
{
    auto values = [&figures](const std::string& renderer, const Load& load, const char* counter) {
        const auto run = figures.find(renderer + "/" + loadName(load));
        if (run == figures.end())
            return std::vector<double>{};
        const auto found = run->second.find(counter);
        return found == run->second.end() ? std::vector<double>{} : found->second;
    };
    // A run that failed in some round leaves its figures shorter: rounds are paired only as far as both reach.
    auto perRound = [](const std::vector<double>& ours, const std::vector<double>& theirs) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
            if (ours[i] > 0.0 && theirs[i] > 0.0)
                ratios.push_back(ours[i] / theirs[i]);
        return ratios;
    };
    std::printf("\ngfxRenderer against its peers, %d round%s (above 1: gfxRenderer ahead)\n", rounds, rounds == 1 ? "" : "s");
    std::printf("fps ratio per round, min/median/max; goal: against the faster same-heap peer of each round\n");
    std::printf("%-12s", "load");
    for (const char* peer : kPeers)
        std::printf(" %16s", peer);
    std::printf(" %16s\n", "goal");
    for (const Load& load : kLoads) {
        const auto ours = values("gfxRenderer", load, "fps");
        std::printf("%-12s", loadName(load).c_str());
        for (const char* peer : kPeers)
            std::printf(" %16s", spread(perRound(ours, values(peer, load, "fps"))).c_str());
        std::vector<double> best;
        for (const char* peer : kSameHeapPeers) {
            const auto theirs = values(peer, load, "fps");
            for (std::size_t i = 0; i < theirs.size(); ++i) {
                if (best.size() <= i)
                    best.resize(i + 1, 0.0);
                best[i] = std::max(best[i], theirs[i]);
            }
        }
        std::printf(" %16s\n", spread(perRound(ours, best)).c_str());
    }
    std::printf("CPU per frame, ratio of medians\n");
    for (const Load& load : kLoads) {
        const double cpu = median(values("gfxRenderer", load, "cpu_ms"));
        std::printf("%-12s", loadName(load).c_str());
        for (const char* peer : kPeers) {
            const double theirs = median(values(peer, load, "cpu_ms"));
            char text[16] = "-";
            if (cpu > 0.0 && theirs > 0.0)
                std::snprintf(text, sizeof text, "%.2f", theirs / cpu);
            std::printf(" %16s", text);
        }
        std::printf("\n");
    }
}

/** Starts this program once per renderer and round, the renderers in turn; false when a run failed. */
bool runEachInItsOwnProcess(int argc, char** argv, int rounds)
{
    char folder[] = "/tmp/bench_gpu-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    bool ok = true;
    Figures figures;
    for (int round = 0; round < rounds; ++round)
        for (const Renderer& renderer : kRenderers) {
            std::string flag = std::string("--renderer=") + renderer.name;
            const std::string report = std::string(folder) + "/" + renderer.name + ".json";
            std::string out = "--benchmark_out=" + report, format = "--benchmark_out_format=json";
            std::vector<char*> args{argv[0], flag.data()};
            args.insert(args.end(), argv + 1, argv + argc);
            args.push_back(out.data());
            args.push_back(format.data());
            args.push_back(nullptr);
            std::fflush(stdout);
            pid_t child = 0;
            if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
                std::perror("posix_spawn");
                ok = false;
                break;
            }
            int status = 0;
            if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "the %s run failed\n", renderer.name);
                ok = false;
            }
            readReport(report, figures);
            std::remove(report.c_str());
        }
    rmdir(folder);
    printRatios(figures, rounds);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* chosen = nullptr;
    if (argc > 1 && std::strncmp(argv[1], "--renderer=", 11) == 0) {
        chosen = argv[1] + 11;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    int rounds = 1;
    if (argc > 1 && std::strncmp(argv[1], "--rounds=", 9) == 0) {
        rounds = std::clamp(std::atoi(argv[1] + 9), 1, 20);
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    if (chosen == nullptr)
        return runEachInItsOwnProcess(argc, argv, rounds) ? 0 : 1;
    bool known = false;
    for (const Renderer& renderer : kRenderers)
        if (std::strcmp(renderer.name, chosen) == 0) {
            registerRenderer(renderer);
            known = true;
        }
    if (!known) {
        std::fprintf(stderr, "unknown renderer '%s'; known:", chosen);
        for (const Renderer& renderer : kRenderers)
            std::fprintf(stderr, " %s", renderer.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
