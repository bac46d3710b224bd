// A road's edge line densified into its road edge (DensifyEdgeLine: eight points per segment, arcs along
// the arc), for a 500-segment axis, against Boost.Geometry's densify of the same straight line (each
// segment cut into pieces no longer than an eighth of it) and against a plain loop writing the same
// points.
//
// The whole densify-and-level path (RoadCls::BuildRoadEdges: both edge lines of a 10 m wide road on a
// 500-segment axis densified, then given their levels by one measurement of the host in this process on
// a terrain of about 10^4 triangles), against the same points densified by the plain loop and levelled
// by CGAL point location with barycentric interpolation on a Delaunay triangulation of the terrain's
// points, with the triangulation built inside the timing and outside it.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "SiteTerrain.h"
#include "terrain/tools/objects/Roads.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;

// A wandering axis of straight segments 5..15 long; with arcs, every third segment is a gentle arc.
ZR_List<ZR_Coord3DLong> Axis(int segments, bool arcs) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> length(5, 15), turn(-0.4, 0.4);
  ZR_List<ZR_Coord3DLong> line;
  double x = 0, y = 0, heading = 0;
  line.Insert({x, y, 100, 0}, -1);
  for (int s = 0; s < segments; ++s) {
    const double l = length(random);
    const double t = turn(random);
    if (arcs && s % 3 == 2) {
      // The middle node of an arc turning by t over the segment.
      const double mid = heading + t / 2;
      line.Insert({x + l / 2 * std::cos(mid), y + l / 2 * std::sin(mid), 0, 2}, -1);
      heading += t;
    } else {
      heading += t;
    }
    x += l * std::cos(heading);
    y += l * std::sin(heading);
    line.Insert({x, y, 100, 0}, -1);
  }
  return line;
}

void Ours(benchmark::State& state) {
  const ZR_List<ZR_Coord3DLong> axis = Axis(500, state.range(0) != 0);
  ZR_List<API_Coord3D> out;
  for (auto _ : state) {
    DensifyEdgeLine(axis, out);
    benchmark::DoNotOptimize(out.GetCount());
  }
  state.counters["points"] = out.GetCount();
}
BENCHMARK(Ours)->Arg(0)->Arg(1)->ArgNames({"arcs"})->Unit(benchmark::kMicrosecond);

void BoostDensify(benchmark::State& state) {
  const ZR_List<ZR_Coord3DLong> axis = Axis(500, false);
  BLine line;
  for (int32_t i = 0; i < axis.GetCount(); ++i)
    line.push_back(BPoint(axis[i].x, axis[i].y));
  BLine out;
  for (auto _ : state) {
    out.clear();
    // Boost takes one longest piece for the whole line: a segment's eighth only for the shortest ones.
    bg::densify(line, out, 5.0 / 8.0 + 1e-9);
    benchmark::DoNotOptimize(out.size());
  }
  state.counters["points"] = static_cast<double>(out.size());
}
BENCHMARK(BoostDensify)->Unit(benchmark::kMicrosecond);

void PlainLoop(benchmark::State& state) {
  const ZR_List<ZR_Coord3DLong> axis = Axis(500, false);
  std::vector<API_Coord3D> out;
  for (auto _ : state) {
    out.clear();
    for (int32_t i = 0; i + 1 < axis.GetCount(); ++i) {
      const ZR_Coord3DLong &a = axis[i], &b = axis[i + 1];
      out.push_back({a.x, a.y, a.z});
      for (int k = 1; k < 8; ++k)
        out.push_back({a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8, 0.0});
    }
    const ZR_Coord3DLong& last = axis[axis.GetCount() - 1];
    out.push_back({last.x, last.y, last.z});
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points"] = static_cast<double>(out.size());
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

// The edge lines of a road 10 wide along a 500-segment axis that winds across the site: the left line
// forwards, the right one backwards, as a road stores them.
void RoadEdgeLines(ZR_List<ZR_Coord3DLong>& left, ZR_List<ZR_Coord3DLong>& right) {
  left.Clear();
  right.Clear();
  constexpr int kSegments = 500;
  for (int s = 0; s <= kSegments; ++s) {
    const double x = 20.0 + (site_terrain::kSide - 40.0) * s / kSegments;
    const double y = 500.0 + 300.0 * std::sin(x / 97.0);
    left.Insert({x, y + 5.0, 0.0, 0}, -1);
    right.Insert({x, y - 5.0, 0.0, 0}, 0);
  }
}

void DensifyAndLevelInHost(benchmark::State& state) {
  const API_Element terrain = site_terrain::MakeTerrain();
  CommandSettings settings;
  RoadCls tool(settings, nullptr);
  if (!tool.LoadTerrain(terrain, false)) {
    state.SkipWithError("terrain not loaded");
    return;
  }
  RoadEdgeLines(tool.leftEdge, tool.rightEdge);
  for (auto _ : state) {
    if (!tool.BuildRoadEdges()) {
      state.SkipWithError("levels not measured");
      return;
    }
    benchmark::DoNotOptimize(tool.leftRoad.GetCount());
  }
  state.counters["points"] = tool.leftRoad.GetCount() + tool.rightRoad.GetCount();
}
BENCHMARK(DensifyAndLevelInHost)->Unit(benchmark::kMillisecond);

// The plain loop's points levelled through CGAL; with build, the triangulation is made in every run.
void DensifyAndLevelCgal(benchmark::State& state) {
  ZR_List<ZR_Coord3DLong> left, right;
  RoadEdgeLines(left, right);
  const bool build = state.range(0) != 0;
  site_terrain::Delaunay prepared = site_terrain::Triangulation();
  std::vector<API_Coord3D> out;
  for (auto _ : state) {
    site_terrain::Delaunay built;
    if (build)
      built = site_terrain::Triangulation();
    const site_terrain::Delaunay& dt = build ? built : prepared;
    out.clear();
    for (const ZR_List<ZR_Coord3DLong>* line : {&left, &right}) {
      for (int32_t i = 0; i + 1 < line->GetCount(); ++i) {
        const ZR_Coord3DLong &a = (*line)[i], &b = (*line)[i + 1];
        for (int k = 0; k < 8; ++k)
          out.push_back({a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8, 0.0});
      }
      const ZR_Coord3DLong& last = (*line)[line->GetCount() - 1];
      out.push_back({last.x, last.y, 0.0});
    }
    site_terrain::Delaunay::Face_handle hint;
    for (API_Coord3D& p : out)
      site_terrain::LevelAt(dt, hint, p.x, p.y, p.z);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points"] = static_cast<double>(out.size());
}
BENCHMARK(DensifyAndLevelCgal)->Arg(0)->Arg(1)->ArgNames({"build"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
