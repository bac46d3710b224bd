// Building the component tree of a 20,000-component price list and the editor's list of one level,
// against a std::map keyed by the code parts (a node per code prefix, children found by a range
// search), on three shapes of list: one chapter holding everything, 100 chapters of 200 components, and
// codes four parts deep. The tree keeps one node list per level and, built from empty, finds its nodes
// through an index; the level list looks each component row's component up in the component list, so
// it grows about with the square of the list. Last, one code of 10^3, 10^4 and 10^5 parts: the tree of
// a code of many parts grows about linearly with their number.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "takeoff/components/pricelist/PriceListEditor.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int kComponents = 20000;

enum Shape { OneChapter = 0, HundredChapters = 1, FourDeep = 2 };

std::string CodeOf(Shape shape, int i) {
  char code[40];
  switch (shape) {
    case OneChapter: std::snprintf(code, sizeof code, "01.%05d", i); break;
    case HundredChapters: std::snprintf(code, sizeof code, "%03d.%03d", i / 200, i % 200); break;
    case FourDeep:
      std::snprintf(code, sizeof code, "%02d.%02d.%02d.%02d", i / 2000, (i / 200) % 10, (i / 20) % 10, i % 20);
      break;
  }
  return code;
}

// The parent whose level list is measured: the chapter of the list's middle component.
std::vector<std::string> ParentParts(Shape shape) {
  std::vector<std::string> parts;
  std::string code = CodeOf(shape, kComponents / 2);
  for (std::size_t at = code.find('.'); at != std::string::npos; at = code.find('.')) {
    parts.push_back(code.substr(0, at));
    code = code.substr(at + 1);
  }
  return parts;
}

TakeoffData& ModelOf(Shape shape) {
  static TakeoffData models[3];
  TakeoffData& model = models[shape];
  if (model.components.GetCount() == 0)
    for (int i = 0; i < kComponents; ++i) {
      const std::string code = CodeOf(shape, i);
      model.components.Insert(Comp(code.c_str(), ("Component " + code).c_str(), "Brief", "m2", i * 1.5), -1);
    }
  return model;
}

void BM_ComponentTree(benchmark::State& state) {
  TakeoffData& model = ModelOf(static_cast<Shape>(state.range(0)));
  for (auto _ : state) {
    model.tree.Clear();
    model.BuildComponentTree(nullptr);
    benchmark::DoNotOptimize(model.tree.GetCount());
  }
}

void BM_EditorLevelList(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  TakeoffData& model = ModelOf(shape);
  model.tree.Clear();
  model.BuildComponentTree(nullptr);
  CDlgCmpsHdl editor;
  editor.model = &model;
  editor.chapters = &model.chapters;
  for (const std::string& part : ParentParts(shape))
    editor.path.Insert(ZR_String(part.c_str()), -1);
  editor.level = editor.path.GetCount();
  for (auto _ : state) {
    // The rows go to a dialog that is not open: only the level's walk and the lookups are measured.
    editor.FillList();
    benchmark::DoNotOptimize(editor.caption.GetLength());
  }
}

struct MapNode {
  bool chapter = false;
  int component = -1;
};
using PartsMap = std::map<std::vector<std::string>, MapNode>;

std::vector<std::string> Split(const std::string& code) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = code.find('.'); at != std::string::npos; at = code.find('.', start)) {
    parts.push_back(code.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(code.substr(start));
  return parts;
}

PartsMap BuildMap(const TakeoffData& model) {
  PartsMap map;
  for (int32_t i = 0; i < model.components.GetCount(); ++i) {
    std::vector<std::string> parts = Split(model.components[i].code.GetText());
    for (std::size_t k = 1; k < parts.size(); ++k)
      map[std::vector<std::string>(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(k))].chapter = true;
    map[parts].component = i;
  }
  return map;
}

void BM_MapTree(benchmark::State& state) {
  const TakeoffData& model = ModelOf(static_cast<Shape>(state.range(0)));
  for (auto _ : state) {
    PartsMap map = BuildMap(model);
    benchmark::DoNotOptimize(map.size());
  }
}

void BM_MapLevelList(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const TakeoffData& model = ModelOf(shape);
  const PartsMap map = BuildMap(model);
  const std::vector<std::string> parent = ParentParts(shape);
  for (auto _ : state) {
    std::vector<std::string> rows;
    // The children follow their parent in the map's order; deeper keys between them are skipped.
    for (auto it = map.upper_bound(parent); it != map.end(); ++it) {
      const auto& key = it->first;
      if (key.size() <= parent.size() || !std::equal(parent.begin(), parent.end(), key.begin()))
        break;
      if (key.size() != parent.size() + 1)
        continue;
      rows.push_back(it->second.component >= 0 ? model.components[it->second.component].brief.GetText() : "");
    }
    benchmark::DoNotOptimize(rows.size());
  }
}

// One component whose code has n dotted parts, as a price list holding it is opened: the code split
// into its parts and the tree built, a node per level. The parts are one digit each, so the code is a
// line of 2n bytes; the time grows about linearly with n.
void BM_DeepCodeTree(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  std::string code;
  for (int i = 0; i < parts; ++i) {
    if (i > 0)
      code += '.';
    code += static_cast<char>('0' + i % 10);
  }
  for (auto _ : state) {
    TakeoffData model;
    model.components.Insert(Comp(code.c_str(), "Deep item", "Deep", "m2", 1.5), -1);
    model.BuildComponentTree(nullptr);
    benchmark::DoNotOptimize(model.tree.GetCount());
  }
  state.SetComplexityN(parts);
}

void Shapes(benchmark::internal::Benchmark* b) {
  b->Arg(OneChapter)->Arg(HundredChapters)->Arg(FourDeep)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ComponentTree)->Apply(Shapes);
BENCHMARK(BM_MapTree)->Apply(Shapes);
BENCHMARK(BM_EditorLevelList)->Apply(Shapes);
BENCHMARK(BM_MapLevelList)->Apply(Shapes);
BENCHMARK(BM_DeepCodeTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
