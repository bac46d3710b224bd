// Contour lines cut from a triangulated terrain of about 10^3, 10^4 and 10^5 triangles: the stand-in's
// slicer (the plan drawing of contour-line objects) on several kinds of surface, 50 levels each, against
// the plain marching-triangles loop a user would otherwise write (each triangle cut by the levels its
// height range spans, one segment per level) in the same run. The largest surfaces are also cut by
// matplotlib's tricontour in bench/terrain/ContourSlicing.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "host/parts/terrain/ContourDrawing.h"

namespace {

// Grids of side 24, 72 and 224 points: 1058, 10082 and 99458 triangles.

enum Surface { Hills = 0, Plane = 1, Noise = 2 };

// The same heights as the Python side computes (its `height`).
double Height(Surface kind, double x, double y, std::mt19937_64& random) {
  switch (kind) {
    case Hills: return 100.0 + 10.0 * std::sin(x / 17.0) * std::cos(y / 23.0) + 0.05 * x;
    case Plane: return 100.0 + 0.1 * x;
    default: return 100.0 + 20.0 * std::uniform_real_distribution<double>(0.0, 1.0)(random);
  }
}

std::vector<std::array<API_Coord3D, 3>> Grid(Surface kind, int side) {
  std::mt19937_64 random(7);
  std::vector<double> z(static_cast<std::size_t>(side * side));
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i)
      z[static_cast<std::size_t>(j * side + i)] = Height(kind, i, j, random);
  auto at = [&](int i, int j) { return API_Coord3D{double(i), double(j), z[static_cast<std::size_t>(j * side + i)]}; };
  std::vector<std::array<API_Coord3D, 3>> triangles;
  for (int j = 0; j + 1 < side; ++j)
    for (int i = 0; i + 1 < side; ++i) {
      triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return triangles;
}

struct Levels {
  std::vector<std::array<API_Coord3D, 3>> triangles;
  double first = 0.0, last = 0.0, step = 1.0;
};

Levels Surfaces(const benchmark::State& state) {
  Levels out;
  out.triangles = Grid(static_cast<Surface>(state.range(0)), static_cast<int>(state.range(1)));
  double lo = 1e300, hi = -1e300;
  for (const auto& t : out.triangles)
    for (const API_Coord3D& v : t) {
      lo = std::min(lo, v.z);
      hi = std::max(hi, v.z);
    }
  out.step = (hi - lo) / 51.0;
  out.first = lo + out.step;
  out.last = lo + 50.5 * out.step;
  return out;
}

void BM_StandInSlicer(benchmark::State& state) {
  const Levels input = Surfaces(state);
  std::size_t segments = 0;
  for (auto _ : state) {
    const auto levels = HostCore::SliceContours(input.triangles, input.first, input.last, input.step);
    segments = 0;
    for (const auto& level : levels)
      segments += level.size();
    benchmark::DoNotOptimize(segments);
  }
  state.counters["triangles"] = static_cast<double>(input.triangles.size());
  state.counters["segments"] = static_cast<double>(segments);
}

// Marching triangles: the levels a triangle's range spans, each giving the segment between the two
// edges that cross it (a corner on the level counts as above it).
void BM_MarchingTriangles(benchmark::State& state) {
  const Levels input = Surfaces(state);
  const int count = static_cast<int>(std::floor((input.last - input.first) / input.step)) + 1;
  std::size_t segments = 0;
  for (auto _ : state) {
    std::vector<std::vector<std::array<API_Coord, 2>>> levels(static_cast<std::size_t>(count));
    for (const auto& t : input.triangles) {
      const double lo = std::min({t[0].z, t[1].z, t[2].z}), hi = std::max({t[0].z, t[1].z, t[2].z});
      const int k0 = std::max(0, static_cast<int>(std::floor((lo - input.first) / input.step)));
      const int k1 = std::min(count - 1, static_cast<int>(std::floor((hi - input.first) / input.step)));
      for (int k = k0; k <= k1; ++k) {
        const double z = input.first + k * input.step;
        std::array<API_Coord, 2> segment;
        int found = 0;
        for (int e = 0; e < 3 && found < 2; ++e) {
          const API_Coord3D& a = t[static_cast<std::size_t>(e)];
          const API_Coord3D& b = t[static_cast<std::size_t>((e + 1) % 3)];
          if ((a.z >= z) != (b.z >= z)) {
            const double f = (z - a.z) / (b.z - a.z);
            segment[static_cast<std::size_t>(found++)] = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
          }
        }
        if (found == 2)
          levels[static_cast<std::size_t>(k)].push_back(segment);
      }
    }
    segments = 0;
    for (const auto& level : levels)
      segments += level.size();
    benchmark::DoNotOptimize(segments);
  }
  state.counters["triangles"] = static_cast<double>(input.triangles.size());
  state.counters["segments"] = static_cast<double>(segments);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"surface", "side"});
  for (int kind : {Hills, Plane, Noise})
    for (int side : {24, 72, 224})
      b->Args({kind, side});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StandInSlicer)->Apply(Sizes);
BENCHMARK(BM_MarchingTriangles)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
