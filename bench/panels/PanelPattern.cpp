// The selection of a covering's panels by a diagonal pattern at spacing 1 from one panel, on coverings
// of 150 x 150 and 300 x 300 panels all inside the outline. Ours (each cell by a division, each candidate
// looked up in a table) beside the peer a user would write: a breadth-first flood over the panel grid
// with a visited grid, each reached cell numbered by the covering's numbering. The walk as first
// described (each number's cell searched in its quadrant, each candidate searched in the list) runs
// once, as the reference the label compares with: whether the three selected the same panels in the
// same order.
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

// The peer: the same pattern as a flood over the grid, cells marked in a visited grid instead of searched
// in the list; the same neighbours in the same order, so the same list.
std::vector<int32_t> PlainFlood(int32_t side, int32_t rs, int32_t cs, int32_t start) {
  const int32_t originRow = side / 2, originColumn = side / 2 + 1;
  const MatrixRecord m = MatrixRecordFrom(side, side, originRow, originColumn);
  TCell first;
  first.quadrant = 1;  // panel 1 lies in the first quadrant
  CellFromPanelNumber(first, start, m.m[0], m.m[3], m, false);
  std::vector<char> seen(static_cast<std::size_t>(side + 1) * static_cast<std::size_t>(side + 1), 0);
  std::vector<std::pair<int32_t, int32_t>> queue{{first.row, first.column}};
  seen[static_cast<std::size_t>(first.row) * static_cast<std::size_t>(side + 1) + static_cast<std::size_t>(first.column)] = 1;
  auto add = [&](int32_t r, int32_t c) {
    char& mark = seen[static_cast<std::size_t>(r) * static_cast<std::size_t>(side + 1) + static_cast<std::size_t>(c)];
    if (!mark) {
      mark = 1;
      queue.push_back({r, c});
    }
  };
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const auto [r, c] = queue[i];
    if (r - rs >= 1 && c + cs <= side) add(r - rs, c + cs);
    if (r - rs >= 1 && c - cs >= 1) add(r - rs, c - cs);
    if (r + rs <= side && c + cs <= side) add(r + rs, c + cs);
    if (r + rs <= side && c - cs >= 1) add(r + rs, c - cs);
  }
  std::vector<int32_t> list;
  list.reserve(queue.size());
  for (const auto& [r, c] : queue) {
    TCell cell{0, r, c};
    const bool lower = r > originRow;
    cell.quadrant = c >= originColumn ? (lower ? 2 : 1) : (lower ? 4 : 3);
    int32_t number = -1;
    PanelNumberFromCell(number, cell, 0, 0, m, false);
    list.push_back(number);
  }
  return list;
}

void BM_PlainFloodDiagonal(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(PlainFlood(side, 1, 1, 1));
  state.SetLabel(PlainFlood(side, 1, 1, 1) == panel_walk::SearchedWalk(side, side, side / 2, side / 2 + 1, true, 1, 1, 1)
                     ? "same list as the searched walk"
                     : "DIFFERENT from the searched walk");
}
BENCHMARK(BM_PlainFloodDiagonal)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

// The reference walk, once: its time shows what the first description costs, not a peer.
void BM_SearchedWalkDiagonal(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(panel_walk::SearchedWalk(side, side, side / 2, side / 2 + 1, true, 1, 1, 1));
}
BENCHMARK(BM_SearchedWalkDiagonal)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
