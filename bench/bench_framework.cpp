// The per-frame cost of the framework's walks: the model registry and event raising.
#include <benchmark/benchmark.h>

#include "Counted.h"
#include "engine/Event.h"
#include "framework/model/Models.h"

namespace {

struct Ticking : framework::BaseModel {
    double total = 0;
    void Update(float dt) override { total += dt; }
};

// Each N is a type of its own, which lets AddAll register many models through Add, whose only
// input is the type.
template <int N>
struct Slot : Ticking {};

template <int... I>
void AddAll(std::integer_sequence<int, I...>) {
    (framework::Models::Add<Slot<I>>(), ...);
}

void BM_ModelsUpdate(benchmark::State& state) {
    // The registry outlives a benchmark, so it is emptied before, to time just these 18 models,
    // and again after the loop, to leave none behind.
    framework::Models::Clear();
    AddAll(std::make_integer_sequence<int, 18>{});
    for (auto _ : state) framework::Models::Update(1.0f / 60.0f);
    framework::Models::Clear();
}
BENCHMARK(BM_ModelsUpdate)->Apply(bench::Counted);

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> e;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    // Keeps the handlers' additions from being optimized away; with 16 subscribers each Raise adds
    // 16.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(16)->Apply(bench::Counted);

}  // namespace
