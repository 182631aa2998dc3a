// Decoding the data set's own images, as a screen's loading does before the
// upload: the main menu's background (1024 x 768) and a 512 x 512 sheet.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/source_dir.h"
#include "image.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector, which
// decodeFile reports as a missing image instead of timing nothing.
std::vector<std::uint8_t> readData(const std::string& name)
{
    std::ifstream file(testpaths::sourceDir() / "data" / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The file is read once, outside the loop. Each iteration decodes the same bytes into a fresh
// image, so only decoding is timed.
void decodeFile(benchmark::State& state, const char* name)
{
    const std::vector<std::uint8_t> bytes = readData(name);
    if (bytes.empty()) {
        state.SkipWithError("the data set's image is missing");
        return;
    }
    for (auto _ : state) {
        Engine::cImage image;
        const bool decoded = Engine::decodeTextureImage(bytes.data(), bytes.size(), image);
        // Keeping both the result and the pixel buffer observable stops the decode from being
        // optimized away.
        benchmark::DoNotOptimize(decoded);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // Throughput counts the encoded input bytes. For example, a 400,000-byte file decoded 25 times
    // reports 10,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeMenuBackground(benchmark::State& state) { decodeFile(state, "mainmenu/background.png"); }
void BM_DecodeMenuPanels(benchmark::State& state) { decodeFile(state, "mainmenu/panels.png"); }

} // namespace

BENCHMARK(BM_DecodeMenuBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMenuPanels)->Unit(benchmark::kMillisecond);
