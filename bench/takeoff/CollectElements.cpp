// Collecting the elements of a list from projects of 10,000 and 100,000 elements, against the same
// reading loop that drops repeated elements through a std::unordered_set of GUIDs, once counting the
// elements only and once keeping their records in a std::vector as the take-off keeps them. Two kinds
// of project: lines only, and a mix of walls, lines, objects and fills with every kind listed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

enum Shape { LinesOnly = 0, Mixed = 1 };

void MakeProject(int64_t count, Shape shape) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  auto& db = HostCore::ElementDatabase::Instance();
  static const int32_t mixed[] = {APIElem::Wall, APIElem::Line, APIElem::Object, APIElem::Fill};
  for (int64_t i = 0; i < count; ++i) {
    HostCore::StoredElement e{};
    e.record.header.typeID = shape == LinesOnly ? APIElem::Line : mixed[i % 4];
    e.record.header.layer = 1;
    db.Add(HostCore::DatabaseKey{}, std::move(e), 0);
  }
  db.CloseAnyStep();
  TakeoffSettings = CTakeoffSettings();
  TakeoffModel = TakeoffData();
}

// The collection's reading loop with hashed de-duplication; with `kept`, the collected records are
// kept as the take-off keeps them (a vector built anew each time), else only counted.
int64_t CollectWithHashSet(std::vector<API_Element>* kept = nullptr) {
  std::unordered_set<API_Guid> seen;
  int64_t collected = 0;
  for (int32_t s = 0; s < TakeoffElementKindCount; ++s) {
    if (TakeoffSettings.elementKinds[s] != 1)
      continue;
    const int32_t type = ListKindToElemType(s);
    int32_t count = 0;
    if (HostElementGetCount(type, &count) != NoError)
      continue;
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      if (HostElementFilter(type, i, APIFilt_OnVisLayer, 0, &passes) != NoError || !passes)
        continue;
      API_Element element;
      std::memset(static_cast<void*>(&element), 0, sizeof element);
      element.header.typeID = type;
      element.header.index = i;
      if (HostElementGet(&element) != NoError ||
          ElementKindIndex(element.header.typeID, element.header.variationID) != s)
        continue;
      if (seen.insert(element.header.guid).second) {
        ++collected;
        if (kept != nullptr)
          kept->push_back(element);
      }
    }
  }
  return collected;
}

void BM_TakeoffCollectElements(benchmark::State& state) {
  MakeProject(state.range(0), static_cast<Shape>(state.range(1)));
  for (auto _ : state) {
    TakeoffModel.CollectElements();
    benchmark::DoNotOptimize(TakeoffModel.elements.GetCount());
  }
  state.counters["collected"] = TakeoffModel.elements.GetCount();
  if (TakeoffModel.elements.GetCount() != CollectWithHashSet())
    state.SkipWithError("the two collections differ");
}

void BM_HashSetCollect(benchmark::State& state) {
  MakeProject(state.range(0), static_cast<Shape>(state.range(1)));
  int64_t collected = 0;
  for (auto _ : state) {
    collected = CollectWithHashSet();
    benchmark::DoNotOptimize(collected);
  }
  state.counters["collected"] = static_cast<double>(collected);
}

void BM_HashSetCollectKeepingRecords(benchmark::State& state) {
  MakeProject(state.range(0), static_cast<Shape>(state.range(1)));
  int64_t collected = 0;
  for (auto _ : state) {
    std::vector<API_Element> kept;
    collected = CollectWithHashSet(&kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["collected"] = static_cast<double>(collected);
}

}  // namespace

BENCHMARK(BM_TakeoffCollectElements)->Args({10000, LinesOnly})->Args({10000, Mixed})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeoffCollectElements)->Args({100000, LinesOnly})->Args({100000, Mixed})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashSetCollect)->Args({10000, LinesOnly})->Args({10000, Mixed})->Args({100000, LinesOnly})->Args({100000, Mixed})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashSetCollectKeepingRecords)->Args({10000, LinesOnly})->Args({10000, Mixed})->Args({100000, LinesOnly})->Args({100000, Mixed})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
