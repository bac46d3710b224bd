// Contour lines cut from a triangulated terrain of about 10^5 triangles: the stand-in's slicer (the
// plan drawing of contour-line objects) on several kinds of surface, 50 levels each. The same surfaces
// are cut by matplotlib's tricontour in bench/terrain/ContourSlicing.py, run beside this one (the figures side
// by side are in the terrain notes).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "host/parts/terrain/ContourDrawing.h"

namespace {

constexpr int kSide = 224;  // 2 * 223 * 223 = 99458 triangles

enum Surface { Hills = 0, Plane = 1, Noise = 2 };

// The same heights as the Python side computes (its `height`).
double Height(Surface kind, double x, double y, std::mt19937_64& random) {
  switch (kind) {
    case Hills: return 100.0 + 10.0 * std::sin(x / 17.0) * std::cos(y / 23.0) + 0.05 * x;
    case Plane: return 100.0 + 0.1 * x;
    default: return 100.0 + 20.0 * std::uniform_real_distribution<double>(0.0, 1.0)(random);
  }
}

std::vector<std::array<API_Coord3D, 3>> Grid(Surface kind) {
  std::mt19937_64 random(7);
  std::vector<double> z(static_cast<std::size_t>(kSide * kSide));
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i)
      z[static_cast<std::size_t>(j * kSide + i)] = Height(kind, i, j, random);
  auto at = [&](int i, int j) { return API_Coord3D{double(i), double(j), z[static_cast<std::size_t>(j * kSide + i)]}; };
  std::vector<std::array<API_Coord3D, 3>> triangles;
  for (int j = 0; j + 1 < kSide; ++j)
    for (int i = 0; i + 1 < kSide; ++i) {
      triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return triangles;
}

void BM_StandInSlicer(benchmark::State& state) {
  const Surface kind = static_cast<Surface>(state.range(0));
  const auto triangles = Grid(kind);
  double lo = 1e300, hi = -1e300;
  for (const auto& t : triangles)
    for (const API_Coord3D& v : t) {
      lo = std::min(lo, v.z);
      hi = std::max(hi, v.z);
    }
  const double step = (hi - lo) / 51.0;
  std::size_t segments = 0;
  for (auto _ : state) {
    const auto levels = HostCore::SliceContours(triangles, lo + step, lo + 50.5 * step, step);
    segments = 0;
    for (const auto& level : levels)
      segments += level.size();
    benchmark::DoNotOptimize(segments);
  }
  state.counters["triangles"] = static_cast<double>(triangles.size());
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_StandInSlicer)->Arg(Hills)->Arg(Plane)->Arg(Noise)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
