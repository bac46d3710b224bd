// Loading a saved project of 1,000 to 100,000 plan elements (walls, slabs with their outlines, lines,
// hotspots and polylines, each with a name where it has one), against nlohmann-json's parse
// of the same text into a document: the parse any reader built on that library starts with. Loading
// parses the text the same way, then checks and stores every value; that part must stay small.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "host/core/project/Project.h"

namespace {

HostCore::StoredElement PlanElement(int i) {
  HostCore::StoredElement e{};
  API_Element& r = e.record;
  double x = (i % 317) * 3.25, y = (i / 317) * 2.5;
  r.header.layer = 1;
  switch (i % 5) {
    case 0:
      r.header.typeID = APIElem::Wall;
      r.wall.pen = 3;
      r.wall.thickness = 0.3;
      r.wall.height = 2.7 + (i % 3) * 0.1;
      r.wall.begC = {x, y};
      r.wall.endC = {x + 2.75, y + 0.5};
      std::snprintf(r.wall.idText, sizeof r.wall.idText, "W-%d", i);
      break;
    case 1: {
      r.header.typeID = APIElem::Slab;
      r.slab.thickness = 0.25;
      r.slab.level = 3.0;
      std::snprintf(r.slab.idText, sizeof r.slab.idText, "S-%d", i);
      e.memo.coords = {{0, 0}, {x, y}, {x + 3, y}, {x + 3, y + 2}, {x + 1.5, y + 2.75}, {x, y + 2}, {x, y}};
      e.memo.pends = {0, 6};
      r.slab.poly = {6, 1, 0};
      break;
    }
    case 2:
      r.header.typeID = APIElem::Line;
      r.line.pen = 1 + i % 20;
      r.line.begC = {x, y};
      r.line.endC = {x + 1.125, y - 0.875};
      break;
    case 3:
      r.header.typeID = APIElem::Hotspot;
      r.hotspot.pos = {x + 0.5, y + 0.5};
      r.hotspot.height = 101.25 + i * 0.001;
      break;
    default:
      r.header.typeID = APIElem::PolyLine;
      r.polyLine.pen = 2;
      e.memo.coords = {{0, 0}, {x, y}, {x + 1, y + 0.5}, {x + 2, y}, {x + 3, y + 0.5}};
      e.memo.pends = {0, 4};
      r.polyLine.poly = {4, 1, 0};
      break;
  }
  return e;
}

// Each size is built once and kept as its saved text.
const std::string& SavedProject(int elements) {
  static std::map<int, std::string> saved;
  std::string& text = saved[elements];
  if (!text.empty())
    return text;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  auto& db = HostCore::ElementDatabase::Instance();
  for (int i = 0; i < elements; ++i)
    db.Add(HostCore::DatabaseKey{}, PlanElement(i), 0);
  db.CloseAnyStep();
  text = HostCore::SaveProject();
  std::string error;
  if (!HostCore::LoadProject(text, error)) {
    std::fprintf(stderr, "the generated project does not load: %s\n", error.c_str());
    std::abort();
  }
  return text;
}

void Counters(benchmark::State& state, const std::string& text) {
  state.counters["elements"] = static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadProject(benchmark::State& state) {
  const std::string& text = SavedProject(static_cast<int>(state.range(0)));
  std::string error;
  for (auto _ : state)
    if (!HostCore::LoadProject(text, error))
      state.SkipWithError(error.c_str());
  Counters(state, text);
}

// The peer: nlohmann-json parsing the same text into its document, as its users call it.
void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = SavedProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  Counters(state, text);
}

BENCHMARK(BM_LoadProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
