// Reading an element by GUID from a project of 100,000 elements, through the function table, against a
// plain std::unordered_map lookup of the same records: the host finds GUIDs by hashing, not scanning.
#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"

namespace {

constexpr int kElements = 100000;

// The constructor fills the host's database and the plain map with the same records under the same
// GUIDs, so both benchmarks look up identical keys.
struct Project {
  std::vector<API_Guid> guids;
  std::unordered_map<API_Guid, API_Element> plain;
  Project() {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    auto& db = HostCore::ElementDatabase::Instance();
    for (int i = 0; i < kElements; ++i) {
      HostCore::StoredElement e{};
      // Indices 0, 3, 6 and so on become lines, the rest hotspots: 33,334 against 66,666.
      e.record.header.typeID = i % 3 == 0 ? APIElem::Line : APIElem::Hotspot;
      e.record.hotspot.pos = {i * 1.0, i * 2.0};
      // The GUID is read back from the stored record, because e never had one set here and has
      // been moved from.
      const API_Element& stored = db.Find(db.Add(HostCore::DatabaseKey{}, std::move(e), 0))->record;
      guids.push_back(stored.header.guid);
      plain.emplace(stored.header.guid, stored);
    }
    db.CloseAnyStep();
    // The fixed seed gives a repeatable order that doesn't follow insertion.
    std::shuffle(guids.begin(), guids.end(), std::mt19937(7));
  }
};

Project& TheProject() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static Project project;
  return project;
}

void BM_HostElementGetByGuid(benchmark::State& state) {
  Project& p = TheProject();
  std::size_t i = 0;
  for (auto _ : state) {
    API_Element element{};
    // The index wraps after the last GUID, so any iteration count works.
    element.header.guid = p.guids[i++ % p.guids.size()];
    benchmark::DoNotOptimize(HostElementGet(&element));
    benchmark::DoNotOptimize(element);
  }
}
BENCHMARK(BM_HostElementGetByGuid);

void BM_UnorderedMapLookup(benchmark::State& state) {
  Project& p = TheProject();
  std::size_t i = 0;
  for (auto _ : state) {
    API_Element element{};
    auto it = p.plain.find(p.guids[i++ % p.guids.size()]);
    if (it != p.plain.end())
      element = it->second;
    benchmark::DoNotOptimize(element);
  }
}
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();
