// The stair object's arrays written by StairGenerateParams for one straight flight of 10 treads (11 rows a
// side) and for ten columns of 50 rows (ten flights of 49 treads from fills), beside a baseline that
// writes the same cells into std::vectors found once through a std::unordered_map of the array names (no
// library does this job). The elements' nodes are made again for every run of both: the list is put back
// outside the timing. Reports the time per written cell.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "host/io/FileSystem.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/model/StairSettings.h"

namespace {

// A fresh session with the stair library; the stair part's default parameters, null when anything failed.
GSHandle StairList() {
  static const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("selvo-bench-stairs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  if (IO::FileSystem::SetHome(IO::Location::FromNative(home.string())) != NoError)
    return nullptr;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_AddOn = ZR_AddOnConfig{"Tremalto", "Tremalto_10"};
  ZR_LanguageOffset = ZR_EnglishOffset;
  const std::filesystem::path library = home / "Tremalto.Lib";
  std::filesystem::copy(std::filesystem::path(SELVO_SOURCE_DIR) / "resources/stairs/library", library,
                        std::filesystem::copy_options::recursive);
  std::string error;
  if (!HostCore::AddLibraryFolder(library.string(), error))
    return nullptr;
  GSHandle params = nullptr;
  if (!ZR_GetLibPartParams(ZR_FindLibPart(kStairPartName, ZR_LibPartTypeObject), &params, nullptr, nullptr, nullptr))
    return nullptr;
  return params;
}

// The stair of the size: 0 one flight of 10 treads (type 1), 1 ten flights of 49 treads (from fills).
void Prepare(int size) {
  StairTypeSettings = StairTypeSettingsData{};
  StairElementList.Clear();
  if (size == 0) {
    StairTypeSettings.stair_type = 1;
    StairTypeSettings.lunghezze[3] = 1.2;
    StairTypeSettings.lunghezze[4] = 3.0;
    StairTypeSettings.interi[3] = 10;
    StairTypeSettings.stair_height = 1.7;
    return;
  }
  merge_flights = false;
  for (int f = 0; f < 10; ++f) {
    StairElement e;
    e.InitOutline(5, 0);
    const double y = 14.7 * f;
    const API_Coord corners[5] = {{0, y}, {1.2, y}, {1.2, y + 14.7}, {0, y + 14.7}, {0, y}};
    for (int32_t i = 0; i < 5; ++i)
      e.nodes[i] = corners[i];
    for (int32_t k = 0; k < 4; ++k)
      e.arcIndex[k] = -1;
    e.startEdge = 1;
    e.endEdge = 3;
    e.treadCount = 49;
    e.regularSteps = true;
    e.levelDifference = 49 * 0.17;
    StairBuildSides(e);
    StairElementList.Insert(e, -1);
  }
}

// Cells written per run: for each column "enne", "enne2", "tipo_scala", "dislivello" and per row two
// sides of x, y, mask and centre x, y.
int64_t CellsOf(int size) { return size == 0 ? 4 + 11 * 2 * 5 : 10 * (4 + 50 * 2 * 5); }

void BM_GenerateParams(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  GSHandle params = StairList();
  if (params == nullptr) {
    state.SkipWithError("no stair part");
    return;
  }
  ZR_ParamAccessor accessor(params, true, false);
  Prepare(size);
  const ZR_List<StairElement> prepared = StairElementList;
  for (auto _ : state) {
    state.PauseTiming();
    StairElementList = prepared;
    accessor.Attach(params, true, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(StairGenerateParams(accessor));
  }
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(CellsOf(size)), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  StairElementList.Clear();
  HostLibPartParamsFree(&params);
}

// The same cells into vectors found once by name; the nodes are generated as above.
void BM_Baseline(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  GSHandle params = StairList();
  if (params == nullptr) {
    state.SkipWithError("no stair part");
    return;
  }
  std::unordered_map<std::string, std::vector<double>> arrays = {
      {"enne", std::vector<double>(10)},       {"enne2", std::vector<double>(10)},
      {"tipo_scala", std::vector<double>(10)}, {"dislivello", std::vector<double>(10)},
      {"nodes", std::vector<double>(2000)},    {"node_mask", std::vector<double>(1000)},
      {"centri", std::vector<double>(2000)}};
  Prepare(size);
  const ZR_List<StairElement> prepared = StairElementList;
  const bool generated = size == 0;
  for (auto _ : state) {
    state.PauseTiming();
    StairElementList = prepared;
    state.ResumeTiming();
    if (generated) {
      snap_to_corners = true;
      StairGenerateType1();
      StairPreparePivots();
      for (int32_t i = 0; i < StairElementList.GetCount(); ++i)
        StairBuildSides(StairElementList[i]);
    }
    StairGenerateNodes();
    std::vector<double>& enne = arrays.find("enne")->second;
    std::vector<double>& enne2 = arrays.find("enne2")->second;
    std::vector<double>& kinds = arrays.find("tipo_scala")->second;
    std::vector<double>& rises = arrays.find("dislivello")->second;
    std::vector<double>& nodes = arrays.find("nodes")->second;
    std::vector<double>& masks = arrays.find("node_mask")->second;
    std::vector<double>& centres = arrays.find("centri")->second;
    for (int32_t f = 0; f < StairElementList.GetCount(); ++f) {
      const StairElement& e = StairElementList[f];
      enne[f] = e.leftNodes.GetCount();
      enne2[f] = e.rightNodes.GetCount();
      kinds[f] = e.kind;
      rises[f] = e.levelDifference;
      for (int side = 0; side < 2; ++side) {
        const ZR_List<NodePosition>& list = side == 0 ? e.leftNodes : e.rightNodes;
        for (int32_t r = 0; r < list.GetCount(); ++r) {
          nodes[r * 40 + 4 * f + 2 * side] = list[r].position.x;
          nodes[r * 40 + 4 * f + 2 * side + 1] = list[r].position.y;
          masks[r * 20 + 2 * f + side] = list[r].mask;
          centres[r * 40 + 4 * f + 2 * side] = 0.0;
          centres[r * 40 + 4 * f + 2 * side + 1] = 0.0;
        }
      }
    }
    benchmark::DoNotOptimize(arrays);
  }
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(CellsOf(size)), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  StairElementList.Clear();
  HostLibPartParamsFree(&params);
}

BENCHMARK(BM_GenerateParams)->Arg(0)->Arg(1);
BENCHMARK(BM_Baseline)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
