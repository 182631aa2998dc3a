/*
 * Measures one crtRand call after seeding it with a fixed seed.
 */
#include "crtrand.h"

#include <benchmark/benchmark.h>

static void BM_CrtRand(benchmark::State& state)
{
    Engine::crtSrand(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::crtRand());
}
BENCHMARK(BM_CrtRand);
