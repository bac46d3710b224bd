// Sorting a million random doubles: ZR_QuickSort (comparator through a function pointer, elements
// moved through a swap buffer) against std::sort, on the same numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/text/ZR_List.h"

namespace {

// Times two sorts on equal input: the generator's seed is fixed, so each benchmark draws the same
// sequence. Every pass sorts a new copy of it, made while the clock is stopped.
constexpr int32_t kCount = 1000000;

std::vector<double> RandomDoubles() {
  std::mt19937_64 generator(20240611);
  std::uniform_real_distribution<double> distribution(-1e6, 1e6);
  std::vector<double> values(kCount);
  for (double& v : values)
    v = distribution(generator);
  return values;
}

bool DoubleLess(const void* a, const void* b, void*) {
  return *static_cast<const double*>(a) < *static_cast<const double*>(b);
}

void BM_ZR_QuickSort(benchmark::State& state) {
  const std::vector<double> input = RandomDoubles();
  for (auto _ : state) {
    // Without a fresh copy, every pass after the first would sort numbers already in order; the
    // pause keeps the copying out of the result.
    state.PauseTiming();
    std::vector<double> values = input;
    state.ResumeTiming();
    double swap = 0.0;
    ZR_SortDesc desc{&swap, DoubleLess, values.data(), static_cast<int32_t>(sizeof(double))};
    // The bounds count from one, 1 to kCount, although the descriptor's base pointer is element 0.
    ZR_QuickSort(1, kCount, &desc, nullptr);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_ZR_QuickSort)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state) {
  const std::vector<double> input = RandomDoubles();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> values = input;
    state.ResumeTiming();
    std::sort(values.begin(), values.end());
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
