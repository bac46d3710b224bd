// The self-crossing test of a covering outline at 10^3 and 10^4 segments, ours against GEOS isSimple and
// Boost.Geometry's self-intersection test of a ring (its is_simple only looks for spikes and repeated
// points on a ring), each on the same closed outline in its own input form prepared outside the
// timing. Two kinds: a simple star (every answer "does not cross") and the same star with one vertex
// pulled across the opposite side (every answer "crosses"). The label holds the answer.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/ring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

#include "panels/geometry/ClipperContours.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint, false, true>;  // counter-clockwise, closed, as the stars run

std::vector<API_Coord> Star(int n, bool crossing) {
  std::vector<API_Coord> points;
  uint64_t state = 12345;
  auto unit = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * (i + 0.5 * unit()) / n;
    const double radius = 1000.0 * (1.0 + 0.05 * unit());
    points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  if (crossing)
    points[static_cast<std::size_t>(n / 4)] = {-points[static_cast<std::size_t>(n / 4)].x * 1.2,
                                                -points[static_cast<std::size_t>(n / 4)].y * 1.2};
  points.push_back(points.front());
  return points;
}

void Ours(benchmark::State& state) {
  const auto points = Star(static_cast<int>(state.range(0)), state.range(1) != 0);
  ZR_List<ZR_CoordLong> list;
  for (std::size_t i = 0; i < points.size(); ++i)
    list.Insert({points[i].x, points[i].y, i + 1 == points.size() ? -1 : 15}, -1);
  bool answer = false;
  for (auto _ : state)
    benchmark::DoNotOptimize(answer = OutlineSelfIntersects(list));
  state.SetLabel(answer ? "crosses" : "simple");
}

void Geos(benchmark::State& state) {
  const auto points = Star(static_cast<int>(state.range(0)), state.range(1) != 0);
  GEOSContextHandle_t context = GEOS_init_r();
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context, static_cast<unsigned>(points.size()), 2);
  for (std::size_t i = 0; i < points.size(); ++i)
    GEOSCoordSeq_setXY_r(context, sequence, static_cast<unsigned>(i), points[i].x, points[i].y);
  GEOSGeometry* line = GEOSGeom_createLineString_r(context, sequence);
  bool answer = false;
  for (auto _ : state)
    benchmark::DoNotOptimize(answer = GEOSisSimple_r(context, line) == 0);
  state.SetLabel(answer ? "crosses" : "simple");
  GEOSGeom_destroy_r(context, line);
  GEOS_finish_r(context);
}

void Boost(benchmark::State& state) {
  const auto points = Star(static_cast<int>(state.range(0)), state.range(1) != 0);
  BRing line;
  for (const API_Coord& p : points)
    line.push_back(BPoint(p.x, p.y));
  bool answer = false;
  for (auto _ : state)
    benchmark::DoNotOptimize(answer = bg::intersects(line));
  state.SetLabel(answer ? "crosses" : "simple");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1000, 10000})
    for (int64_t crossing : {0, 1})
      b->Args({n, crossing});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Ours)->Apply(Sizes);
BENCHMARK(Geos)->Apply(Sizes);
BENCHMARK(Boost)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
