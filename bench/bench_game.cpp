// The whole game headless: one frame of the full city, the background catch-up, the save and its load,
// and the start-up to Finished.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Counted.h"
#include "BenchCity.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/Time.h"

namespace {

using bench::BenchCity;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The value below which 99 of every 100 samples fall.
double P99(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(samples.size() * 0.99));
    return samples[at];
}

bool Prepared(benchmark::State& state, BenchCity& city, int walkers, int level = BenchCity::LATE_LEVEL) {
    if (!city.Loaded()) {
        state.SkipWithError("the game did not load");
        return false;
    }
    city.TakeAll(level);
    city.AddWalkers(walkers);
    if (city.Taken() != 12) {
        state.SkipWithError("not every building is taken");
        return false;
    }
    return true;
}

// One frame at the fixed step with the twelve buildings taken and N marauders walking. The periodic save is
// measured on its own below, so it is off here.
void BM_Frame(benchmark::State& state) {
    BenchCity city;
    if (!Prepared(state, city, static_cast<int>(state.range(0)))) return;
    game::GameSave::SetSaveDelay(0);
    for (auto _ : state) city.Runner().RunFrames(1);
    state.counters["marauders"] = city.Walking();
    // Seconds per marauder per frame, the frame's own cost included.
    state.counters["per_marauder"] = benchmark::Counter(
        std::max(1, city.Walking()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

// Focus lost, the clock moved on, focus back: the loader simulates the time away over five frames.
// Arguments: hours away, marauders walking, the buildings' level, and whether the balance's offline cap holds
// (1: only the capped part is stepped, the rest taken in closed form) or is raised to the whole period (0).
void BM_BackgroundCatchUp(benchmark::State& state) {
    BenchCity city;
    if (!Prepared(state, city, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) return;
    if (city.Level() != state.range(2)) {
        state.SkipWithError("the buildings did not reach their level");
        return;
    }
    const double seconds = static_cast<double>(state.range(0)) * 3600.0;
    if (state.range(3) == 0) city.SetMaxOfflineTime(seconds + 60.0);
    long long frames = 0;
    for (auto _ : state) {
        engine::Application::SetFocus(false);
        city.Runner().RunFrames(1);
        engine::Clock::Advance(seconds);
        engine::Application::SetFocus(true);
        city.Runner().RunFrames(1);
        while (city.Runner().Loader()->State() != game::LoaderState::Finished && frames < 1000000) {
            city.Runner().RunFrames(1);
            ++frames;
        }
    }
    state.counters["hours"] = static_cast<double>(state.range(0));
    state.counters["marauders"] = city.Walking();
    state.counters["level"] = static_cast<double>(city.Level());
}
// 27 walkers is the shipped balance's highest capacity: the most a finished city keeps on the streets.
BENCHMARK(BM_BackgroundCatchUp)
    ->ArgNames({"hours", "walkers", "level", "capped"})
    ->Args({1, 0, BenchCity::LATE_LEVEL, 0})
    ->Args({24, 0, BenchCity::LATE_LEVEL, 0})
    ->Args({1, 27, BenchCity::LATE_LEVEL, 0})
    ->Args({24, 27, BenchCity::LATE_LEVEL, 0})
    ->Args({24, 27, BenchCity::LATE_LEVEL, 1})
    ->Args({1, 27, BenchCity::CAPPED_LEVEL, 0})
    ->Args({24, 27, BenchCity::CAPPED_LEVEL, 0})
    ->Args({1, 100, BenchCity::LATE_LEVEL, 0})
    ->Unit(benchmark::kMillisecond)->Apply(bench::Counted);

// The whole save: the snapshot of the live models, its JSON text, the store write.
void BM_Save(benchmark::State& state) {
    BenchCity city;
    if (!Prepared(state, city, static_cast<int>(state.range(0)))) return;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        game::GameSave::Save();
        samples.push_back(Micros(Clock::now() - start));
    }
    state.counters["p99_us"] = P99(samples);
    state.counters["bytes"] = static_cast<double>(engine::Storage::GetString(game::GameSave::KEY).size());
}
// Two seconds of saves give the 99th percentile a couple of thousand samples.
BENCHMARK(BM_Save)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->Apply(bench::CountedOrMinTime<20>);

// Reading the stored text back into a snapshot, as the loader does at start.
void BM_Load(benchmark::State& state) {
    BenchCity city;
    if (!Prepared(state, city, static_cast<int>(state.range(0)))) return;
    game::GameSave::Save();
    for (auto _ : state) benchmark::DoNotOptimize(game::GameSave::Load());
    state.counters["bytes"] = static_cast<double>(engine::Storage::GetString(game::GameSave::KEY).size());
}
BENCHMARK(BM_Load)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

// A new headless game from nothing to the loader's Finished: the work only, frames at the fixed step.
void BM_StartUp(benchmark::State& state) {
    long long frames = 0;
    for (auto _ : state) {
        auto city = std::make_unique<BenchCity>();
        if (!city->Loaded()) {
            state.SkipWithError("the game did not load");
            return;
        }
        frames = engine::Time::FrameCount();
        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(bench::Counted);

}  // namespace
