/*
 * Times each approximation in Engine against its standard-library counterpart over the same input
 * range, so the pairs can be compared directly. One template drives every benchmark, and the
 * BENCHMARK lines register each pair next to each other.
 */
#include "mathutil.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

// Angles spread over the range the approximations are meant for.
template <float (*F)(float)>
void runOver(benchmark::State& state, float lo, float hi)
{
    float x = lo;
    // The argument walks from lo to hi in 1024 steps and then wraps, so no two neighbouring calls
    // repeat an input. For sine, (1.5 - (-1.5)) / 1024 ≈ 0.00293 per iteration.
    const float step = (hi - lo) / 1024.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(x));
        x += step;
        if (x > hi)
            x = lo;
    }
}

// Each wrapper gives an overloaded std function the float(float) signature that the template
// parameter needs.
float stdSin(float x) { return std::sin(x); }
float stdCos(float x) { return std::cos(x); }
float stdAtan(float x) { return std::atan(x); }
float stdInvSqrt(float x) { return 1.0f / std::sqrt(x); }
float stdSqrt(float x) { return std::sqrt(x); }

void BM_StdSin(benchmark::State& s) { runOver<stdSin>(s, -1.5f, 1.5f); }
void BM_FastSin(benchmark::State& s) { runOver<Engine::fastSin>(s, -1.5f, 1.5f); }
void BM_ApproxSin0(benchmark::State& s) { runOver<Engine::approxSin0>(s, -1.5f, 1.5f); }
void BM_ApproxSin1(benchmark::State& s) { runOver<Engine::approxSin1>(s, -1.5f, 1.5f); }
void BM_StdCos(benchmark::State& s) { runOver<stdCos>(s, -1.5f, 1.5f); }
void BM_ApproxCos1(benchmark::State& s) { runOver<Engine::approxCos1>(s, -1.5f, 1.5f); }
void BM_StdAtan(benchmark::State& s) { runOver<stdAtan>(s, -1.0f, 1.0f); }
void BM_ApproxAtan1(benchmark::State& s) { runOver<Engine::approxAtan1>(s, -1.0f, 1.0f); }
// Square-root inputs start at 0.01 rather than zero, where 1/sqrt diverges.
void BM_StdInvSqrt(benchmark::State& s) { runOver<stdInvSqrt>(s, 0.01f, 100.0f); }
void BM_InvSqrt(benchmark::State& s) { runOver<Engine::invSqrt>(s, 0.01f, 100.0f); }
void BM_StdSqrt(benchmark::State& s) { runOver<stdSqrt>(s, 0.01f, 100.0f); }
void BM_FastSqrt(benchmark::State& s) { runOver<Engine::fastSqrt>(s, 0.01f, 100.0f); }

} // namespace

BENCHMARK(BM_StdSin);
BENCHMARK(BM_FastSin);
BENCHMARK(BM_ApproxSin0);
BENCHMARK(BM_ApproxSin1);
BENCHMARK(BM_StdCos);
BENCHMARK(BM_ApproxCos1);
BENCHMARK(BM_StdAtan);
BENCHMARK(BM_ApproxAtan1);
BENCHMARK(BM_StdInvSqrt);
BENCHMARK(BM_InvSqrt);
BENCHMARK(BM_StdSqrt);
BENCHMARK(BM_FastSqrt);
