// Walking every placed object of a project for the free-form add-on's objects: CollectShapeObjects (the
// headers of the objects of the add-on's parts but the 3D polyline) and GetShapeType over every object
// (the twenty parts' indices looked up once per walk), beside a walk written for the bench that looks each
// object's part up in a std::unordered_map from part index to type, built once before the walks. Projects
// of 10^3, 10^4 and 10^5 objects: all free-form, one in ten free-form, and one in ten with 2,000 other
// parts loaded before the add-on's library. The counter "found" is the number of free-form objects each
// walk finds, the same on both sides.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>

#include "common/addon/ToolboxPalette.h"
#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/model/ShapeTypes.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "host/io/FileSystem.h"

// The palette's menu texts are the add-on's own; no palette opens here.
void ToolboxPalette::UpdateMenuTexts() {}

namespace {

enum Mix { kAllFreeForm = 0, kOneInTen = 1, kOneInTenManyParts = 2 };

// Makes the project of the size and mix current (a fresh session each time the configuration changes).
void Prepare(int64_t size, int64_t mix) {
  static std::pair<int64_t, int64_t> current{-1, -1};
  if (current == std::pair{size, mix})
    return;
  current = {size, mix};
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("selvo-bench-walk-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  IO::FileSystem::SetHome(IO::Location::FromNative(home.string()));
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_AddOn = ZR_AddOnConfig{"Quorvale", "Quorvale_20"};
  ZR_Language = 1;
  ZR_LanguageOffset = ZR_EnglishOffset;
  std::string error;
  // Other parts: one, or 2,000 loaded before the add-on's library.
  const std::filesystem::path others = home / "Others";
  std::filesystem::create_directories(others);
  const int32_t otherCount = mix == kOneInTenManyParts ? 2000 : 1;
  for (int32_t k = 0; k < otherCount; ++k)
    std::ofstream(others / ("Other_" + std::to_string(k) + ".gsm")) << R"({"A": 1.0, "B": 1.0})";
  HostCore::AddLibraryFolder(others.string(), error);
  HostCore::AddLibraryFolder(std::string(SELVO_SOURCE_DIR) + "/resources/freeform/library", error);
  const int32_t other = HostCore::FindLibraryPart("Other_0");
  for (int64_t k = 0; k < size; ++k) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    const bool freeForm = mix == kAllFreeForm || k % 10 == 0;
    e.object.libInd = freeForm ? GetShapePartIndex(static_cast<int16_t>(1 + k % kShapeTypeCount)) : other;
    e.object.pos = {static_cast<double>(k % 1000), static_cast<double>(k / 1000)};
    e.object.xRatio = e.object.yRatio = 1.0;
    HostElementCreate(&e, nullptr);
  }
}

void Configure(benchmark::State& state) {
  Prepare(state.range(0), state.range(1));
  const char* mixes[] = {"all free-form", "one in ten", "one in ten, 2000 other parts"};
  state.SetLabel(mixes[state.range(1)]);
}

void CollectObjects(benchmark::State& state) {
  Configure(state);
  int64_t found = 0;
  for (auto _ : state) {
    ZR_List<API_Elem_Head> heads;
    CollectShapeObjects(heads);
    found = heads.GetCount();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

// Reads every object and classifies it; `classify` answers the type (0 for none).
template <typename Classify>
int64_t WalkTypes(Classify classify, bool skipPolylines) {
  int32_t count = 0;
  HostElementGetCount(APIElem::Object, &count);
  int64_t found = 0;
  for (int32_t index = 1; index <= count; ++index) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.index = index;
    if (HostElementGet(&element) != NoError)
      continue;
    const int16_t type = classify(element);
    found += type != 0 && !(skipPolylines && type == kShapePolyline3D);
  }
  return found;
}

void ShapeTypes(benchmark::State& state) {
  Configure(state);
  int64_t found = 0;
  for (auto _ : state) {
    const ShapePartIndices parts = LookUpShapeParts();
    found = WalkTypes([&parts](const API_Element& e) { return GetShapeType(e, parts); }, true);
  }
  state.counters["found"] = static_cast<double>(found);
}

void MapTypes(benchmark::State& state) {
  Configure(state);
  std::unordered_map<int32_t, int16_t> types;
  for (int16_t type = 1; type <= kShapeTypeCount; ++type)
    types.emplace(GetShapePartIndex(type), type);
  int64_t found = 0;
  for (auto _ : state) {
    found = WalkTypes(
        [&types](const API_Element& e) {
          const auto it = types.find(e.object.libInd);
          return it == types.end() ? int16_t{0} : it->second;
        },
        true);
  }
  state.counters["found"] = static_cast<double>(found);
}

// Each project once, with the three walks over it one after another.
const bool registered = [] {
  for (int64_t size : {1000, 10000, 100000})
    for (int64_t mix : {kAllFreeForm, kOneInTen, kOneInTenManyParts}) {
      benchmark::RegisterBenchmark("CollectObjects", CollectObjects)->Args({size, mix})->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("ShapeTypes", ShapeTypes)->Args({size, mix})->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("MapTypes", MapTypes)->Args({size, mix})->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
