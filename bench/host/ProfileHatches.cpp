// A profile hatch's outline made a polygon and reduced to its outer contour, as the skin chooser does for
// each fill: Geometry::HatchToPolygon2DData with RemovePolygon2DDataHoles against GEOS's MakeValid with
// its exterior ring and Boost.Geometry's correct with its outer ring, on the same contours. Inputs: a
// wavy outer contour of 100 or 1,000 vertices with four square holes, straight (kind 0) or with every
// tenth edge an arc (kind 1; the libraries get the arcs as the same fine chords our conversion uses).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <vector>

#include "host/geometry/ArcChords.h"
#include "host/geometry/HatchPolygon.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

struct Hatch {
  std::vector<API_Coord> coords;
  std::vector<int32_t> ends;
  std::vector<Geometry::PolyArcRec> arcs;
  std::vector<std::vector<API_Coord>> rings;  // the same contours with arcs as chords, for the libraries
};

// The points strictly between a and b of an arc turning by `turn`, as our conversion lays them down.
void Chords(std::vector<API_Coord>& ring, const API_Coord& a, const API_Coord& b, double turn) {
  const Geometry::ArcChords::Circle c = Geometry::ArcChords::CircleOf(a, b, turn);
  Geometry::ArcChords::AppendChords(ring, c.centre, c.radius, std::atan2(a.y - c.centre.y, a.x - c.centre.x), turn);
}

Hatch MakeHatch(int vertices, int kind) {
  Hatch h;
  std::vector<API_Coord> outer;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2 * M_PI * i / vertices;
    const double r = 100 + 10 * std::sin(9 * a);
    h.coords.push_back({r * std::cos(a), r * std::sin(a)});
    outer.push_back(h.coords.back());
    if (kind == 1 && i % 10 == 0) {
      const double b = 2 * M_PI * (i + 1) / vertices;
      const double rb = 100 + 10 * std::sin(9 * b);
      const double turn = 0.3;  // bulging outward, counter-clockwise
      h.arcs.push_back({i, i + 1 < vertices ? i + 1 : 0, turn});
      Chords(outer, h.coords.back(), {rb * std::cos(b), rb * std::sin(b)}, turn);
    }
  }
  h.ends.push_back(vertices);
  h.rings.push_back(outer);
  for (const API_Coord& at : {API_Coord{-40, -40}, API_Coord{20, -40}, API_Coord{-40, 20}, API_Coord{20, 20}}) {
    std::vector<API_Coord> hole = {at, {at.x, at.y + 20}, {at.x + 20, at.y + 20}, {at.x + 20, at.y}};
    h.coords.insert(h.coords.end(), hole.begin(), hole.end());
    h.ends.push_back(static_cast<int32_t>(h.coords.size()));
    h.rings.push_back(hole);
  }
  return h;
}

void BM_HatchToPolygonOuterContour(benchmark::State& state) {
  const Hatch h = MakeHatch(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    Geometry::Polygon2DData poly{};
    if (Geometry::HatchToPolygon2DData(h.coords, h.ends, h.arcs, &poly) != NoError ||
        Geometry::RemovePolygon2DDataHoles(&poly) != NoError)
      state.SkipWithError("the hatch did not convert");
    benchmark::DoNotOptimize(poly.nVertices);
    Geometry::FreePolygon2DData(&poly);
  }
}

void BM_GeosMakeValidExteriorRing(benchmark::State& state) {
  const Hatch h = MakeHatch(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  GEOSContextHandle_t geos = GEOS_init_r();
  for (auto _ : state) {
    std::vector<GEOSGeometry*> rings;
    for (const auto& ring : h.rings) {
      GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(ring.size() + 1), 2);
      for (std::size_t i = 0; i <= ring.size(); ++i)
        GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
      rings.push_back(GEOSGeom_createLinearRing_r(geos, sequence));
    }
    GEOSGeometry* figure = GEOSGeom_createPolygon_r(geos, rings[0], rings.data() + 1, static_cast<unsigned>(rings.size() - 1));
    GEOSGeometry* valid = GEOSMakeValid_r(geos, figure);
    const GEOSGeometry* outer = GEOSGetExteriorRing_r(geos, valid);
    if (outer == nullptr)
      state.SkipWithError("no single polygon");
    else
      benchmark::DoNotOptimize(GEOSGeomGetNumPoints_r(geos, outer));
    GEOSGeom_destroy_r(geos, valid);
    GEOSGeom_destroy_r(geos, figure);
  }
  GEOS_finish_r(geos);
}

void BM_BoostCorrectOuterRing(benchmark::State& state) {
  const Hatch h = MakeHatch(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    BoostPolygon polygon;
    for (const API_Coord& p : h.rings[0])
      bg::append(polygon.outer(), BoostPoint(p.x, p.y));
    polygon.inners().resize(h.rings.size() - 1);
    for (std::size_t k = 1; k < h.rings.size(); ++k)
      for (const API_Coord& p : h.rings[k])
        bg::append(polygon.inners()[k - 1], BoostPoint(p.x, p.y));
    bg::correct(polygon);
    if (!bg::is_valid(polygon))
      state.SkipWithError("not a valid polygon");
    BoostPolygon::ring_type outer = polygon.outer();
    benchmark::DoNotOptimize(outer.size());
  }
}

void Inputs(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1})
    for (int vertices : {100, 1000})
      b->Args({vertices, kind});
}

BENCHMARK(BM_HatchToPolygonOuterContour)->Apply(Inputs);
BENCHMARK(BM_GeosMakeValidExteriorRing)->Apply(Inputs);
BENCHMARK(BM_BoostCorrectOuterRing)->Apply(Inputs);

}  // namespace

BENCHMARK_MAIN();
