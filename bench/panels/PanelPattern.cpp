// The selection of a covering's panels by a diagonal pattern at spacing 1 from one panel, on coverings
// of 150 x 150 and 300 x 300 panels all inside the outline: ours (each cell by a division, each
// candidate looked up in a table) beside the walk as first described (each number's cell searched in its
// quadrant, each candidate searched in the list). The label says whether the two selected the same panels in the same order.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "panels/model/CoveringContext.h"
#include "tests/common/ParamList.h"
#include "tests/panels/layout/PanelWalk.h"

namespace {

struct Covered {
  explicit Covered(int32_t side) {
    const double n = side;
    params.Numbers("dim_matrice", 1, 2, {n, n})
        .Numbers("inizio", 1, 2, {n / 2, n / 2 + 1})
        .Numbers("condizione", side * side, 1, std::vector<double>(static_cast<std::size_t>(side * side), 1.0));
    Covering.accessor.Attach(params.Handle(), true, true);
    Covering.ReadPanelConditions();
  }
  ~Covered() { Covering.accessor.Attach(nullptr, false, true); }
  param_list::Params params;
};

std::vector<int32_t> Ours() {
  Covering.selectedPanels.Clear();
  Covering.selectedPanels.Insert(1, -1);
  Covering.ExtendSelectionByPattern(true, 1, 1);
  std::vector<int32_t> out;
  for (int32_t i = 0; i < Covering.selectedPanels.GetCount(); ++i)
    out.push_back(Covering.selectedPanels[i]);
  return out;
}

void BM_OursDiagonal(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  Covered covering(side);
  for (auto _ : state)
    benchmark::DoNotOptimize(Ours());
  std::string label = "selected " + std::to_string(Ours().size());
  label += Ours() == panel_walk::SearchedWalk(side, side, side / 2, side / 2 + 1, true, 1, 1, 1)
                 ? ", same list as the searched walk"
                 : ", DIFFERENT from the searched walk";
  state.SetLabel(label);
}
BENCHMARK(BM_OursDiagonal)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SearchedWalkDiagonal(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(panel_walk::SearchedWalk(side, side, side / 2, side / 2 + 1, true, 1, 1, 1));
}
BENCHMARK(BM_SearchedWalkDiagonal)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
