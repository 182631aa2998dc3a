// 1,000 tweens, every transition in every form, stepped frame after frame by
// one tweener with a listener: the per-frame cost of the mission's moving
// pictures. Finished tweens are handed back at once, so the tweener always
// holds 1,000. Reports tweens stepped per second.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "gui/easing.h"
#include "gui/tweener.h"

namespace {

constexpr std::int32_t kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

/** Counts the steps and hands every finished tween back for another run. */
class cRestarter final : public tween::TweenerListener {
public:
    explicit cRestarter(tween::Tweener& tweener) : m_tweener(tweener) {}
    void onStart(tween::TweenerParam&) override {}
    void onStep(tween::TweenerParam&) override { ++steps; }
    void onComplete(tween::TweenerParam& p) override { finished.push_back(&p); }

    void restart()
    {
        for (tween::TweenerParam* p : finished) {
            p->started = false;
            p->elapsed = 0.0f;
            p->delayFinished = p->delay <= 0.0f;
            m_tweener.addTween(p);
        }
        finished.clear();
    }

    std::int64_t steps = 0;
    std::vector<tween::TweenerParam*> finished;

private:
    tween::Tweener& m_tweener;
};

void BM_TweensOfEveryCurveStepped(benchmark::State& state)
{
    std::vector<float> values(static_cast<std::size_t>(kTweens) * 2);
    std::vector<tween::TweenerParam> tweens;
    tweens.reserve(kTweens);
    for (std::int32_t i = 0; i < kTweens; ++i) {
        // Durations of 0.5 to 2 s and a few short delays keep runs ending on different frames.
        tween::TweenerParam& p = tweens.emplace_back(0.5f + static_cast<float>(i % 7) * 0.25f, i % tween::kTransitionCount,
                                                     (i / tween::kTransitionCount) % 3, static_cast<float>(i % 5) * 0.1f);
        p.properties.push_back({&values[static_cast<std::size_t>(i) * 2], 100.0f + static_cast<float>(i), static_cast<float>(i)});
        p.properties.push_back({&values[static_cast<std::size_t>(i) * 2 + 1], -50.0f, 50.0f});
    }
    tween::Tweener tweener;
    cRestarter restarter(tweener);
    tweener.addListener(&restarter);
    for (tween::TweenerParam& p : tweens)
        tweener.addTween(&p);
    for (auto _ : state) {
        tweener.step(kFrame);
        restarter.restart();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["steps/frame"] = benchmark::Counter(static_cast<double>(restarter.steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweensOfEveryCurveStepped);

} // namespace
