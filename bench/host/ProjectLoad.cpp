// Loading a saved project of 1,000 to 100,000 plan elements, against nlohmann-json's parse of the same
// text into a document: the parse any reader built on that library starts with. Loading parses the text
// the same way, then checks and stores every value; that part must stay small. Three families: drawn
// elements (walls, slabs with their outlines, lines, hotspots, polylines), placed library objects,
// each with its own parameter values (numbers, texts, a table), and contour lines of 64 vertices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/elements/ElementDatabase.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/io/IOTesting.h"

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

constexpr const char* kPart = R"({"name": "DESK", "parameters": [
  {"name": "A", "type": "length", "value": 1.6}, {"name": "B", "type": "length", "value": 0.8},
  {"name": "ZZYZX", "type": "length", "value": 0.75}, {"name": "legs", "type": "integer", "value": 4},
  {"name": "topMat", "type": "material", "value": 12}, {"name": "frameMat", "type": "material", "value": 3},
  {"name": "code", "type": "string", "value": ""}, {"name": "finish", "type": "string", "value": "oak"},
  {"name": "drawers", "type": "boolean", "value": 1}, {"name": "angle", "type": "angle", "value": 0},
  {"name": "shelves", "type": "length", "dim": [4, 2], "value": [0, 0, 0, 0, 0, 0, 0, 0]}]})";

void PlaceObjects(int elements) {
  std::string folder;
  IOTesting::NewTestFolder().ToPath(folder);
  std::ofstream(folder + "/DESK.gsm") << kPart;
  std::string error;
  HostCore::AddLibraryFolder(folder, error);
  const int32_t part = HostCore::FindLibraryPart("DESK");
  for (int i = 0; i < elements; ++i) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.object.libInd = part;
    e.object.pos = {(i % 317) * 2.0, (i / 317) * 1.5};
    e.object.angle = (i % 4) * 1.5707963267948966;
    API_ElementMemo memo{};
    HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params);
    ZR_ParamAccessor params(memo.params, true, true);
    params.SetDouble("A", 1.2 + (i % 5) * 0.1);
    params.SetString("code", ("D-" + std::to_string(i)).c_str());
    params.SetArrayDouble("shelves", 1 + i % 4, 1, 0.3 + (i % 7) * 0.05);
    HostElementCreate(&e, &memo);
    HostElementMemoFree(&memo);
  }
}

// A drawn contour line of 64 vertices: site plans hold thousands of them.
HostCore::StoredElement ContourLine(int i) {
  HostCore::StoredElement e{};
  e.record.header.typeID = APIElem::PolyLine;
  e.record.header.layer = 1;
  e.memo.coords.push_back({0, 0});
  for (int k = 0; k < 64; ++k)
    e.memo.coords.push_back({k * 1.25 + (i % 13) * 0.01, (i % 500) * 0.75 + (k % 7) * 0.125});
  e.memo.pends = {0, 64};
  e.record.polyLine.poly = {64, 1, 0};
  return e;
}

// Each size of each family is built once and kept as its saved text.
const std::string& SavedProject(int elements, int family) {
  static std::map<std::pair<int, int>, std::string> saved;
  std::string& text = saved[{elements, family}];
  if (!text.empty())
    return text;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  auto& db = HostCore::ElementDatabase::Instance();
  if (family == 0)
    for (int i = 0; i < elements; ++i)
      db.Add(HostCore::DatabaseKey{}, PlanElement(i), 0);
  else if (family == 1)
    PlaceObjects(elements);
  else
    for (int i = 0; i < elements; ++i)
      db.Add(HostCore::DatabaseKey{}, ContourLine(i), 0);
  db.CloseAnyStep();
  text = HostCore::SaveProject();
  std::string error;
  if (!HostCore::LoadProject(text, error)) {
    std::fprintf(stderr, "the generated project does not load: %s\n", error.c_str());
    std::abort();
  }
  return text;
}

const std::string& EmptyProject() {
  static const std::string text = [] {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    return HostCore::SaveProject();
  }();
  return text;
}

void Counters(benchmark::State& state, const std::string& text) {
  state.counters["elements"] = static_cast<double>(state.range(0));
  static const char* const kFamilies[] = {"drawn elements", "placed objects", "contour lines"};
  state.SetLabel(kFamilies[state.range(1)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadProject(benchmark::State& state) {
  const std::string& text = SavedProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::string error;
  for (auto _ : state)
    if (!HostCore::LoadProject(text, error))
      state.SkipWithError(error.c_str());
  Counters(state, text);
  // The next run starts from an empty project, as the peer's does.
  HostCore::LoadProject(EmptyProject(), error);
}

// The peer: nlohmann-json parsing the same text into its document, as its users call it.
void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = SavedProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  Counters(state, text);
}

}  // namespace

// Each size runs beside its peer, so that both meet the same heap.
int main(int argc, char** argv) {
  for (int family : {0, 1, 2})
    for (int elements : {1000, 10000, 100000}) {
      benchmark::RegisterBenchmark("BM_LoadProject", BM_LoadProject)
          ->Args({elements, family})
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BM_NlohmannParse", BM_NlohmannParse)
          ->Args({elements, family})
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
