// Number printing: every counter, price and income text of the HUD goes through it each time it changes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Counted.h"
#include "game/numbers/PrettyPrint.h"

namespace {

std::vector<double> Values() {
    std::vector<double> values;
    for (int e = -2; e <= 30; ++e)
        for (double m : {1.0, 1.5, 2.345, 9.999}) values.push_back(m * std::pow(10.0, e));
    return values;
}

void BM_PrettyPrint(benchmark::State& state) {
    const std::vector<double> values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::PrettyPrint::ToFormattedString(values[i], "0.##"));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_PrettyPrint)->Apply(bench::Counted);

// The peer: the plain two-decimal text of the same values, no suffixes.
void BM_PlainFormat(benchmark::State& state) {
    const std::vector<double> values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{:.2f}", values[i]));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_PlainFormat)->Apply(bench::Counted);

}  // namespace
