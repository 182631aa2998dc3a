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
// A verdict between renderers that differ by a few per cent needs runs long
// enough to average out the machine, and no renderer favoured by its place in
// the sequence. So every run of one renderer over one load is a process of
// its own (what one leaves in the GL driver and the heap cannot speed up or
// slow down the next), lasts at least 3 s and at least 200 frames after its
// warm-up, and the runs of one load follow each other one way and back within
// a round (A B C D D C B A), the first way reversed from one round to the
// next, so that each renderer takes each place equally often, a drift of the
// machine during the round weighs on all alike and the runs compared were
// side by side. A renderer's figure in a round pools its two runs (frames over
// seconds): one process's figure varies by some per cent from the next on a
// software rasteriser, and two halve what that does to a round.
//
// Counters: fps (frames per wall-clock second), cpu_ms (CPU time of the whole
// process per frame, the software rasteriser's threads included: the figure
// to read on a loaded machine) and main_cpu_ms (the drawing thread's alone).
// Every round's figures are printed as they come, with the ratio of
// gfxRenderer to the faster like-for-like peer of that round (the goal, above
// 1 where gfxRenderer is ahead); at the end, per load, each renderer's
// frames per second and the ratios against each peer as minimum, median and
// maximum over the rounds. Without SDL_VIDEODRIVER the device and SDL draw
// through SDL's offscreen driver.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
// The quad queue the game reserves at start-up: a frame's batches split where the game's would.
constexpr std::int32_t kGameQuadCapacity = 20000;
// A run's exit status when its renderer cannot run here (no X display for SFML): reported once, not a failure.
constexpr int kSkipped = 77;

struct Load {
    std::size_t sprites;
    float size;
};
constexpr Load kLoads[] = {{2000, 32.0f}, {10000, 32.0f}, {20000, 8.0f}};

std::string loadName(const Load& load)
{
    return std::to_string(load.sprites) + "x" + std::to_string(static_cast<int>(load.size)) + "px";
}

/** How long each run lasts: both limits must be reached. */
struct Length {
    double seconds = 3.0;
    long frames = 200;
};

/** What one run measured. */
struct Figures {
    double fps = 0.0, cpuMs = 0.0, mainCpuMs = 0.0;
    long frames = 0;
    double seconds = 0.0;
    std::string label; ///< which driver drew, where the renderer says
};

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

double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/** Draws frames until the run is long enough; `frame` draws one frame and waits until it is really drawn. */
template <class Frame>
Figures runFrames(const Length& length, Frame&& frame)
{
    // The first frames compile the driver's shader variants and fault in its
    // buffers: not what a frame costs. A short warm-up also lets the clocks of
    // the cores settle under the load.
    const double warmUpEnd = clockSeconds(CLOCK_MONOTONIC) + 0.25;
    for (int warmUp = 0; warmUp < 3 || clockSeconds(CLOCK_MONOTONIC) < warmUpEnd; ++warmUp)
        frame();
    const double wallBefore = clockSeconds(CLOCK_MONOTONIC);
    const double threadBefore = clockSeconds(CLOCK_THREAD_CPUTIME_ID), processBefore = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Figures f;
    double wall = 0.0;
    while (f.frames < length.frames || wall < length.seconds) {
        frame();
        ++f.frames;
        wall = clockSeconds(CLOCK_MONOTONIC) - wallBefore;
    }
    const auto frames = static_cast<double>(f.frames);
    f.seconds = wall;
    f.fps = frames / wall;
    f.cpuMs = (clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * 1000.0 / frames;
    f.mainCpuMs = (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore) * 1000.0 / frames;
    return f;
}

Figures deviceSprites(const Load& load, const Length& length)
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
    return runFrames(length, [&] {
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

Figures gfxRendererSprites(const Load& load, const Length& length)
{
    auto device = createOffscreenDevice(kWidth, kHeight);
    cBenchGraphics graphics(device.get());
    gfxSetGraphicsSource(&graphics);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->resetDevice(kGameQuadCapacity, kWidth, kHeight);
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
    const Figures figures = runFrames(length, [&] {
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
    gfxRenderer::destroyInstance();
    gfxSetGraphicsSource(nullptr);
    return figures;
}

Figures sdlSprites(const Load& load, const Length& length, bool sameHeap)
{
    reference::cSdlSpriteRenderer sdl(kWidth, kHeight, sameHeap);
    const auto sprites = makeSprites(load);
    Figures figures = runFrames(length, [&] { sdl.drawFrame(sprites.data(), sprites.size()); });
    figures.label = sdl.rendererName();
    return figures;
}

#ifdef BRAX_BENCH_SFML
Figures sfmlSprites(const Load& load, const Length& length, bool sameHeap)
{
    bench::cSfmlSpriteRenderer sfml(kWidth, kHeight, sameHeap);
    const auto sprites = makeSprites(load);
    return runFrames(length, [&] { sfml.drawFrame(sprites.data(), sprites.size()); });
}
#endif

struct Renderer {
    const char* name;
    Figures (*run)(const Load&, const Length&);
    bool sameHeapPeer; ///< a like-for-like peer: the goal is read against the faster of these
};
constexpr Renderer kRenderers[] = {
    {"device", deviceSprites, false},
    {"gfxRenderer", gfxRendererSprites, false},
    {"sdl", [](const Load& load, const Length& length) { return sdlSprites(load, length, false); }, false},
    {"sdl_same_heap", [](const Load& load, const Length& length) { return sdlSprites(load, length, true); }, true},
#ifdef BRAX_BENCH_SFML
    {"sfml", [](const Load& load, const Length& length) { return sfmlSprites(load, length, false); }, false},
    {"sfml_same_heap", [](const Load& load, const Length& length) { return sfmlSprites(load, length, true); }, true},
#endif
};
constexpr const char* kOurs = "gfxRenderer";

const Renderer* findRenderer(const std::string& name)
{
    for (const Renderer& r : kRenderers)
        if (name == r.name)
            return &r;
    return nullptr;
}

const Load* findLoad(const std::string& name)
{
    for (const Load& load : kLoads)
        if (name == loadName(load))
            return &load;
    return nullptr;
}

// ---- one run, in the process the driver started ----

/** The line a run prints and the driver reads back. */
constexpr const char* kFiguresFormat = "fps %lf cpu_ms %lf main_cpu_ms %lf frames %ld seconds %lf";

int runOne(const Renderer& renderer, const Load& load, const Length& length)
{
    try {
        const Figures f = renderer.run(load, length);
        std::printf("fps %.4f cpu_ms %.4f main_cpu_ms %.4f frames %ld seconds %.4f\n", f.fps, f.cpuMs, f.mainCpuMs, f.frames, f.seconds);
        if (!f.label.empty())
            std::printf("label %s\n", f.label.c_str());
        return 0;
    } catch (const std::exception& e) {
        // A renderer that cannot start (no GL context, no SDL renderer, no X display) is reported, not fatal.
        std::fprintf(stderr, "%s/%s skipped: %s\n", renderer.name, loadName(load).c_str(), e.what());
        return kSkipped;
    }
}

// ---- the driver: every run in a process of its own ----

std::optional<Figures> readFigures(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (in == nullptr)
        return std::nullopt;
    std::optional<Figures> found;
    std::string label;
    char line[512];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        Figures f;
        if (!found && std::sscanf(line, kFiguresFormat, &f.fps, &f.cpuMs, &f.mainCpuMs, &f.frames, &f.seconds) == 5 && f.fps > 0.0)
            found = f;
        else if (std::strncmp(line, "label ", 6) == 0)
            label.assign(line + 6, std::strcspn(line + 6, "\n"));
    }
    std::fclose(in);
    if (found)
        found->label = label;
    return found;
}

enum class Outcome { Measured, Skipped, Failed };

/** Starts this program for one renderer over one load; its figures go to `figures`. */
Outcome spawnRun(const char* self, const std::vector<std::string>& passOn, const Renderer& renderer, const Load& load,
                 const std::string& output, Figures& figures)
{
    std::vector<std::string> words{self, std::string("--run=") + renderer.name + "/" + loadName(load)};
    words.insert(words.end(), passOn.begin(), passOn.end());
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::fflush(stdout);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start the %s run: %s\n", renderer.name, std::strerror(spawned));
        return Outcome::Failed;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::optional<Figures> read = readFigures(output);
    std::remove(output.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped)
        return Outcome::Skipped;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read) {
        std::fprintf(stderr, "the %s/%s run failed\n", renderer.name, loadName(load).c_str());
        return Outcome::Failed;
    }
    figures = *read;
    return Outcome::Measured;
}

/** One load's figures of every round, by renderer; a round a renderer missed has none (fps 0). */
using Rounds = std::map<std::string, std::vector<Figures>>;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

/** "min/median/max" of the values, "-" without any. */
std::string spread(std::vector<double> values)
{
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.3f/%.3f/%.3f", values.front(), median(values), values.back());
    return text;
}

/** Frames per second of the faster like-for-like peer in round `round`, 0 when none ran then. */
double bestPeer(const Rounds& rounds, std::size_t round, const char** name = nullptr)
{
    double best = 0.0;
    for (const Renderer& r : kRenderers) {
        const auto found = rounds.find(r.name);
        if (!r.sameHeapPeer || found == rounds.end() || round >= found->second.size() || found->second[round].fps <= best)
            continue;
        best = found->second[round].fps;
        if (name != nullptr)
            *name = r.name;
    }
    return best;
}

/** Our fps over theirs, round by round, where both ran. */
std::vector<double> ratios(const std::vector<Figures>& ours, const std::vector<double>& theirs)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        if (ours[i].fps > 0.0 && theirs[i] > 0.0)
            out.push_back(ours[i].fps / theirs[i]);
    return out;
}

void printRoundLine(int round, const Load& load, const std::vector<const Renderer*>& order, const Rounds& rounds)
{
    std::printf("round %d %-11s", round + 1, loadName(load).c_str());
    for (const Renderer* r : order) {
        const auto& runs = rounds.at(r->name);
        const auto i = static_cast<std::size_t>(round);
        if (i < runs.size() && runs[i].fps > 0.0)
            std::printf("  %s %.2f", r->name, runs[i].fps);
        else
            std::printf("  %s -", r->name);
    }
    const char* peer = nullptr;
    const double best = bestPeer(rounds, static_cast<std::size_t>(round), &peer);
    const auto ours = rounds.find(kOurs);
    if (best > 0.0 && ours != rounds.end() && static_cast<std::size_t>(round) < ours->second.size() && ours->second[round].fps > 0.0)
        std::printf("  | goal %.3f (against %s)", ours->second[round].fps / best, peer);
    std::printf("\n");
}

void printSummary(const std::vector<Load>& loads, const std::vector<const Renderer*>& chosen, const std::map<std::string, Rounds>& all,
                  int rounds)
{
    std::printf("\n%d round%s; min/median/max over the rounds\n", rounds, rounds == 1 ? "" : "s");
    for (const Load& load : loads) {
        const Rounds& byRenderer = all.at(loadName(load));
        std::printf("\n%s\n%-15s %26s %10s %12s\n", loadName(load).c_str(), "renderer", "fps", "cpu_ms", "main_cpu_ms");
        for (const Renderer* r : chosen) {
            std::vector<double> fps, cpu, mainCpu;
            std::string label;
            for (const Figures& f : byRenderer.at(r->name))
                if (f.fps > 0.0) {
                    fps.push_back(f.fps);
                    cpu.push_back(f.cpuMs);
                    mainCpu.push_back(f.mainCpuMs);
                    label = f.label;
                }
            if (fps.empty())
                std::printf("%-15s %26s %10s %12s\n", r->name, "-", "-", "-");
            else
                std::printf("%-15s %26s %10.2f %12.2f  %s\n", r->name, spread(fps).c_str(), median(cpu), median(mainCpu), label.c_str());
        }
        const auto ours = byRenderer.find(kOurs);
        if (ours == byRenderer.end())
            continue;
        std::printf("gfxRenderer's fps over each peer's, round by round (above 1: gfxRenderer ahead)\n");
        for (const Renderer* r : chosen) {
            if (std::strcmp(r->name, kOurs) == 0)
                continue;
            std::vector<double> theirs;
            for (const Figures& f : byRenderer.at(r->name))
                theirs.push_back(f.fps);
            std::printf("  against %-15s %26s\n", r->name, spread(ratios(ours->second, theirs)).c_str());
        }
        std::vector<double> best;
        for (std::size_t i = 0; i < ours->second.size(); ++i)
            best.push_back(bestPeer(byRenderer, i));
        std::printf("  goal (faster same-heap peer) %18s\n", spread(ratios(ours->second, best)).c_str());
    }
}

/** Adds run `f` to `sum`, the figures of the runs so far of one renderer over one load in one round. */
void pool(Figures& sum, const Figures& f)
{
    const long frames = sum.frames + f.frames;
    const double seconds = sum.seconds + f.seconds;
    if (frames <= 0 || seconds <= 0.0)
        return;
    const auto weigh = [&](double ours, double theirs) {
        return (ours * static_cast<double>(sum.frames) + theirs * static_cast<double>(f.frames)) / static_cast<double>(frames);
    };
    sum.cpuMs = weigh(sum.cpuMs, f.cpuMs);
    sum.mainCpuMs = weigh(sum.mainCpuMs, f.mainCpuMs);
    sum.frames = frames;
    sum.seconds = seconds;
    sum.fps = static_cast<double>(frames) / seconds;
    sum.label = f.label;
}

/** Runs every chosen renderer over every chosen load, each run in its own process; false when a run failed. */
bool runRounds(const char* self, const std::vector<std::string>& passOn, const std::vector<const Renderer*>& chosen,
               const std::vector<Load>& loads, int rounds, const Length& length)
{
    char folder[] = "/tmp/bench_gpu-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    const std::string output = std::string(folder) + "/run.txt";
    std::printf("each run: a process of its own, at least %.1f s and %ld frames after its warm-up; %d round%s, "
                "each running the renderers one way and back (a renderer's figure pools its two runs), "
                "the order reversed every other round\n",
                length.seconds, length.frames, rounds, rounds == 1 ? "" : "s");
    bool ok = true;
    std::set<std::string> skipped;
    std::map<std::string, Rounds> all;
    for (const Load& load : loads)
        for (const Renderer* r : chosen)
            all[loadName(load)][r->name].resize(static_cast<std::size_t>(rounds));
    const double start = clockSeconds(CLOCK_MONOTONIC);
    for (int round = 0; round < rounds; ++round) {
        std::vector<const Renderer*> order = chosen;
        if (round % 2 == 1)
            std::reverse(order.begin(), order.end());
        for (const Load& load : loads) {
            Rounds& byRenderer = all[loadName(load)];
            // One way and back (A B C D D C B A): a drift of the machine during the round weighs on every
            // renderer alike, and each renderer's figure pools two processes.
            std::vector<const Renderer*> legs = order;
            legs.insert(legs.end(), order.rbegin(), order.rend());
            for (const Renderer* r : legs) {
                if (skipped.count(r->name) != 0)
                    continue;
                Figures f;
                switch (spawnRun(self, passOn, *r, load, output, f)) {
                case Outcome::Measured: pool(byRenderer[r->name][static_cast<std::size_t>(round)], f); break;
                case Outcome::Skipped: skipped.insert(r->name); break;
                case Outcome::Failed: ok = false; break;
                }
            }
            printRoundLine(round, load, order, byRenderer);
        }
    }
    rmdir(folder);
    printSummary(loads, chosen, all, rounds);
    std::printf("\n%.0f s in all\n", clockSeconds(CLOCK_MONOTONIC) - start);
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_gpu [--rounds=N] [--renderer=NAME]... [--load=LOAD]... [--seconds=S] [--frames=N]\n"
                         "       bench_gpu --run=NAME/LOAD [--seconds=S] [--frames=N]   (one run in this process)\n"
                         "renderers:");
    for (const Renderer& r : kRenderers)
        std::fprintf(stderr, " %s", r.name);
    std::fprintf(stderr, "\nloads:");
    for (const Load& load : kLoads)
        std::fprintf(stderr, " %s", loadName(load).c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

/** The value of `--name=value`, or null when the argument is another one. */
const char* option(const char* arg, const char* name)
{
    const std::size_t n = std::strlen(name);
    return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int rounds = 1;
    Length length;
    std::vector<const Renderer*> chosen;
    std::vector<Load> loads;
    std::string run;
    std::vector<std::string> passOn; // what every run is told: how long it lasts
    for (int i = 1; i < argc; ++i) {
        const char* v = nullptr;
        char* end = nullptr;
        if ((v = option(argv[i], "--rounds")) != nullptr) {
            rounds = static_cast<int>(std::strtol(v, &end, 10));
            if (*end != '\0' || rounds < 1 || rounds > 20)
                return usage();
        } else if ((v = option(argv[i], "--seconds")) != nullptr) {
            length.seconds = std::strtod(v, &end);
            if (*end != '\0' || !(length.seconds >= 0.0 && length.seconds <= 600.0))
                return usage();
            passOn.emplace_back(argv[i]);
        } else if ((v = option(argv[i], "--frames")) != nullptr) {
            length.frames = std::strtol(v, &end, 10);
            if (*end != '\0' || length.frames < 1 || length.frames > 1000000)
                return usage();
            passOn.emplace_back(argv[i]);
        } else if ((v = option(argv[i], "--renderer")) != nullptr) {
            const Renderer* r = findRenderer(v);
            if (r == nullptr)
                return usage();
            if (std::find(chosen.begin(), chosen.end(), r) == chosen.end())
                chosen.push_back(r);
        } else if ((v = option(argv[i], "--load")) != nullptr) {
            const Load* load = findLoad(v);
            if (load == nullptr)
                return usage();
            loads.push_back(*load);
        } else if ((v = option(argv[i], "--run")) != nullptr) {
            run = v;
        } else {
            return usage();
        }
    }
    if (!run.empty()) {
        const std::size_t slash = run.find('/');
        const Renderer* r = findRenderer(run.substr(0, slash));
        const Load* load = slash == std::string::npos ? nullptr : findLoad(run.substr(slash + 1));
        if (r == nullptr || load == nullptr)
            return usage();
        return runOne(*r, *load, length);
    }
    // The table keeps the renderers' own order, whatever order they were named in.
    if (chosen.empty())
        for (const Renderer& r : kRenderers)
            chosen.push_back(&r);
    else
        std::sort(chosen.begin(), chosen.end());
    if (loads.empty())
        loads.assign(std::begin(kLoads), std::end(kLoads));
    return runRounds(argv[0], passOn, chosen, loads, rounds, length) ? 0 : 1;
}
