// The levels of a map of spot heights (MarkerCls::ComputeGridLevels: one host level measurement per grid
// row, every point of the row a corner of one measured polygon) on a terrain of about 10^4 triangles made
// in the host in this process, against CGAL point location with barycentric interpolation on a Delaunay
// triangulation of the same points (what a plain linear interpolator on the terrain's triangulation
// costs). 6 x 6 and 300 x 300 maps.
#include <benchmark/benchmark.h>

#include <vector>

#include "SiteTerrain.h"
#include "common/geometry/ZR_Poly.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/tools/SpotHeights.h"

namespace {

using site_terrain::Delaunay;
using site_terrain::kSide;

void BM_MarkerGridLevelsInHost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const API_Element terrain = site_terrain::MakeTerrain();
  CommandSettings settings;
  MarkerCls tool(settings, nullptr);
  ZR_Poly outline;
  if (!tool.LoadTerrain(terrain, false) || !outline.SetFromElement(terrain.header, 1)) {
    state.SkipWithError("terrain not loaded");
    return;
  }
  tool.settings.stepX = tool.settings.stepY = kSide / (n + 1);
  tool.originX = tool.originY = kSide / (n + 1);
  tool.columns = tool.rows = n;
  for (auto _ : state) {
    tool.ComputeGridLevels(outline);
    benchmark::DoNotOptimize(tool.levels.GetCount());
  }
  state.counters["points"] = n * n;
  state.counters["per_point_ms"] = benchmark::Counter(n * n * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void BM_CgalLinearInterpolation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Delaunay dt = site_terrain::Triangulation();
  state.counters["triangles"] = static_cast<double>(dt.number_of_faces());
  const double step = kSide / (n + 1);
  std::vector<double> levels;
  for (auto _ : state) {
    levels.clear();
    Delaunay::Face_handle hint;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        double level = kNoSpotLevel;  // kept outside the triangulation
        site_terrain::LevelAt(dt, hint, step * (i + 1), step * (j + 1), level);
        levels.push_back(level);
      }
    benchmark::DoNotOptimize(levels.data());
  }
  state.counters["points"] = n * n;
  state.counters["per_point_ms"] = benchmark::Counter(n * n * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_MarkerGridLevelsInHost)->Arg(6)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalLinearInterpolation)->Arg(6)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
