// Whether a polygon crosses itself, on simple polygons of 1,000 and 10,000 edges of two kinds (a wavy star
// and a comb of long thin teeth): ZR_Poly::IsSelfCrossing against Boost.Geometry's intersects of one
// geometry and GEOS's isSimple on the same rings.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "common/geometry/ZR_Poly.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

// Counter-clockwise rings that do not cross themselves.
std::vector<API_Coord> Ring(int kind, int edges) {
  std::vector<API_Coord> ring;
  std::mt19937 random(7);
  if (kind == 0) {
    // A wavy star whose radius wanders a little from vertex to vertex.
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    for (int i = 0; i < edges; ++i) {
      double a = 2 * M_PI * i / edges;
      double r = 75 + 20 * std::sin(7 * a) + noise(random);
      ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
  } else {
    // Teeth one unit wide and 100 long along the x axis, closed by a base below them.
    int teeth = (edges - 2) / 4;
    for (int t = 0; t < teeth; ++t) {
      double x = 2.0 * t;
      ring.push_back({x, 0});
      ring.push_back({x + 1, 0});
      ring.push_back({x + 1, 100});
      ring.push_back({x + 2 - 1e-3, 100});
    }
    ring.push_back({2.0 * teeth, -10});
    ring.push_back({0, -10});
    std::reverse(ring.begin(), ring.end());
  }
  return ring;
}

void BM_ZR_PolyIsSelfCrossing(benchmark::State& state) {
  std::vector<API_Coord> ring = Ring(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
  ZR_List<API_Coord> points;
  for (const API_Coord& p : ring)
    points.Insert(p, -1);
  ZR_Poly poly(points, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(poly.IsSelfCrossing());
  if (poly.IsSelfCrossing())
    state.SkipWithError("a simple ring reported crossing");
}

// Boost's is_simple of a polygon does not look for crossings; intersects of one geometry does.
void BM_BoostIntersectsItself(benchmark::State& state) {
  std::vector<API_Coord> ring = Ring(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
  BoostPolygon polygon;
  for (const API_Coord& p : ring)
    bg::append(polygon.outer(), BoostPoint(p.x, p.y));
  bg::append(polygon.outer(), BoostPoint(ring.front().x, ring.front().y));
  bg::correct(polygon);
  for (auto _ : state)
    benchmark::DoNotOptimize(bg::intersects(polygon));
  if (bg::intersects(polygon))
    state.SkipWithError("a simple ring reported crossing");
}

void BM_GeosIsSimple(benchmark::State& state) {
  std::vector<API_Coord> ring = Ring(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(ring.size() + 1), 2);
  for (std::size_t i = 0; i <= ring.size(); ++i)
    GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
  GEOSGeometry* line = GEOSGeom_createLineString_r(geos, sequence);
  for (auto _ : state)
    benchmark::DoNotOptimize(GEOSisSimple_r(geos, line));
  if (GEOSisSimple_r(geos, line) != 1)
    state.SkipWithError("a simple ring reported crossing");
  GEOSGeom_destroy_r(geos, line);
  GEOS_finish_r(geos);
}

// (edges, kind: 0 star, 1 comb)
void Sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1})
    for (int edges : {1000, 10000})
      b->Args({edges, kind});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ZR_PolyIsSelfCrossing)->Apply(Sizes);
BENCHMARK(BM_BoostIntersectsItself)->Apply(Sizes);
BENCHMARK(BM_GeosIsSimple)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
