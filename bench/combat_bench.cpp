// Paths and the other hot spots of combat. Enemies look up positions every
// step, but the searches below run whenever a unit changes route (troopers'
// detours, pushed hedgehogs), a bridge is recorded or an obstacle is placed.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/units/path.h"

namespace {

using Engine::cVector2;

// A winding road across a 1280 x 960 level, as long as a real one.
constexpr cVector2 kRoad[] = {{-40, 820}, {120, 700}, {260, 760}, {420, 620}, {380, 430}, {520, 300},
                              {700, 360}, {860, 520}, {1000, 440}, {980, 240}, {1120, 140}, {1320, 180}};

std::unique_ptr<cPath> makeRoad(cVector2 offset = {})
{
    auto path = std::make_unique<cPath>(static_cast<unsigned>(std::size(kRoad)));
    for (const cVector2& p : kRoad)
        path->addBasePoint(p + offset);
    path->build();
    return path;
}

void BM_BuildTwelvePointPath(benchmark::State& state)
{
    for (auto _ : state) {
        const auto path = makeRoad();
        benchmark::DoNotOptimize(path->getPointCount());
    }
}
BENCHMARK(BM_BuildTwelvePointPath);

// A full scan: bridges, constructions placed on the road, level loading.
void BM_FindNearestPoint(benchmark::State& state)
{
    const auto path = makeRoad();
    cVector2 query(700, 380);
    for (auto _ : state) {
        benchmark::DoNotOptimize(path->findNearestPoint(query.x, query.y));
        query.x += 0.25f;
        if (query.x > 1000)
            query.x = 400;
    }
    state.counters["samples"] = path->getPointCount();
}
BENCHMARK(BM_FindNearestPoint);

// The local walk a unit makes when it changes to a neighbouring route.
void BM_FindNearestPointFrom(benchmark::State& state)
{
    const auto path = makeRoad();
    const auto detour = makeRoad({14, -22}); // an alternative lane beside it
    const unsigned n = path->getPointCount();
    unsigned i = 0;
    for (auto _ : state) {
        cVector2 from;
        path->getPoint(i, from);
        benchmark::DoNotOptimize(detour->findNearestPointFrom(from.x, from.y, i));
        i = (i + 37) % n;
    }
}
BENCHMARK(BM_FindNearestPointFrom);

} // namespace
