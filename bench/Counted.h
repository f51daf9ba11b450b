#pragma once
// MARAUDERS_BENCH_ITERATIONS=N runs a benchmark exactly N iterations, so that the instruction counts of two
// runs under callgrind (bench/instructions) differ by the work of the extra iterations alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

inline void Counted(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("MARAUDERS_BENCH_ITERATIONS"); n && std::atoll(n) > 0) b->Iterations(std::atoll(n));
}

// Counted, or else at least the given tenths of a second of iterations (a benchmark takes one of the two).
template <int TENTHS>
void CountedOrMinTime(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("MARAUDERS_BENCH_ITERATIONS"); n && std::atoll(n) > 0)
        b->Iterations(std::atoll(n));
    else
        b->MinTime(TENTHS / 10.0);
}

}  // namespace bench
