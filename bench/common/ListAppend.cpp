// Appending a million coordinates one by one: ZR_List (one host reallocation per element) against
// std::vector::push_back.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"

namespace {

// Times growing a list to kCount coordinates from empty, once per container. The list is declared
// inside the timed loop, so every pass pays for all its growth and for freeing it.
constexpr int32_t kCount = 1000000;

void BM_ZR_ListAppend(benchmark::State& state) {
  for (auto _ : state) {
    ZR_List<API_Coord> list;
    for (int32_t i = 0; i < kCount; ++i)
      list.Insert(API_Coord{static_cast<double>(i), 1.0}, -1);
    // Using the last element keeps the compiler from dropping the appends as unused work; its
    // index is valid because kCount is above zero.
    benchmark::DoNotOptimize(list[kCount - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ZR_ListAppend)->Unit(benchmark::kMillisecond);

void BM_VectorPushBack(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<API_Coord> list;
    for (int32_t i = 0; i < kCount; ++i)
      list.push_back(API_Coord{static_cast<double>(i), 1.0});
    benchmark::DoNotOptimize(list[kCount - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
