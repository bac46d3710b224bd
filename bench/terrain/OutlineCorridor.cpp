// The terrain outline's corridor: collecting the survey points of a project of 10^4 points (every hotspot
// read from the host with its tag, then tested against both corridor lines) and tracing them along a
// drawn polygon of 200 nodes, against Boost.Geometry `within` over the same points given as plain
// coordinates (outer corridor line minus inner one, prepared outside the timing). Then the drawn
// polygon's check (every pair of edges, as the outline does it) at 10^3 nodes against GEOS isValid on
// the same ring.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "terrain/model/ElementTag.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/shell/CommandManager.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;  // clockwise, closed

constexpr int kPoints = 10000;
constexpr double kRadius = 100.0;

// A wavy closed ring around the origin, clockwise, of n nodes (not repeated).
std::vector<API_Coord> Ring(int n, double radius) {
  std::vector<API_Coord> out;
  for (int i = 0; i < n; ++i) {
    const double a = -2.0 * std::numbers::pi * i / n;
    const double r = radius * (1.0 + 0.05 * std::sin(7.0 * a));
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

struct Project {
  std::vector<API_Coord> points;
  std::vector<API_Coord> drawn;
};

// 10^4 survey points: half near the drawn ring (in its corridor), half scattered over its box.
const Project& SetUp() {
  static Project project;
  if (!project.points.empty())
    return project;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  project.drawn = Ring(200, kRadius);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < kPoints; ++i) {
    API_Coord p;
    if (i % 2 == 0) {
      const double a = -2.0 * std::numbers::pi * unit(random);
      const double r = kRadius * (1.0 + 0.05 * std::sin(7.0 * a)) + (unit(random) - 0.5) * 3.0;
      p = {r * std::cos(a), r * std::sin(a)};
    } else {
      p = {(unit(random) - 0.5) * 2.4 * kRadius, (unit(random) - 0.5) * 2.4 * kRadius};
    }
    API_Element e{};
    e.header.typeID = APIElem::Hotspot;
    HostElementGetDefaults(&e, nullptr);
    e.hotspot.pos = p;
    HostElementCreate(&e, nullptr);
    ElementTag tag;
    tag.code = "P";
    tag.number = i;
    tag.hasNumber = 1;
    tag.Write(1, e.header);
    project.points.push_back(p);
  }
  return project;
}

void FillDrawn(OutlineTool& tool, const std::vector<API_Coord>& ring) {
  tool.drawn.Clear();
  for (const API_Coord& c : ring)
    tool.drawn.Insert(c, -1);
  tool.drawn.Insert(ring.front(), -1);
}

void BM_OutlineCollectAndTrace(benchmark::State& state) {
  const Project& project = SetUp();
  CommandManager manager;
  int32_t count = 0;
  HostElementGetCount(APIElem::Hotspot, &count);
  int64_t kept = 0, traced = 0;
  for (auto _ : state) {
    OutlineTool tool(manager, nullptr);
    tool.halfWidth = 2.0;
    FillDrawn(tool, project.drawn);
    tool.OffsetCorridorSide(1);
    tool.OffsetCorridorSide(0);
    tool.CutLoops(1);
    tool.CutLoops(0);
    tool.CollectCorridorPoints(count);
    kept = tool.corridorPoints.GetCount();
    tool.TracePoints();
    traced = tool.result.GetCount();
    benchmark::DoNotOptimize(traced);
  }
  state.counters["corridor"] = static_cast<double>(kept);
  state.counters["outline"] = static_cast<double>(traced);
}
BENCHMARK(BM_OutlineCollectAndTrace)->Unit(benchmark::kMillisecond);

// The same corridor (our corridor lines) as a Boost.Geometry polygon with the inner line as its hole.
void BM_BoostWithinCorridor(benchmark::State& state) {
  const Project& project = SetUp();
  CommandManager manager;
  OutlineTool tool(manager, nullptr);
  tool.halfWidth = 2.0;
  FillDrawn(tool, project.drawn);
  tool.OffsetCorridorSide(1);
  tool.OffsetCorridorSide(0);
  BPolygon corridor;
  for (int32_t i = 0; i < tool.leftLine.GetCount(); ++i)
    corridor.outer().push_back({tool.leftLine[i].x, tool.leftLine[i].y});
  corridor.inners().resize(1);
  for (int32_t i = tool.rightLine.GetCount() - 1; i >= 0; --i)
    corridor.inners()[0].push_back({tool.rightLine[i].x, tool.rightLine[i].y});
  bg::correct(corridor);
  std::vector<BPoint> points;
  for (const API_Coord& p : project.points)
    points.push_back({p.x, p.y});
  int64_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (const BPoint& p : points)
      kept += bg::within(p, corridor) ? 1 : 0;
    benchmark::DoNotOptimize(kept);
  }
  state.counters["corridor"] = static_cast<double>(kept);
}
BENCHMARK(BM_BoostWithinCorridor)->Unit(benchmark::kMillisecond);

void BM_OutlineCheckPolygon(benchmark::State& state) {
  const std::vector<API_Coord> ring = Ring(static_cast<int>(state.range(0)), kRadius);
  CommandManager manager;
  bool ok = false;
  for (auto _ : state) {
    OutlineTool tool(manager, nullptr);
    FillDrawn(tool, ring);
    ok = tool.CheckPolygon();
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(ok ? "valid" : "invalid");
}
BENCHMARK(BM_OutlineCheckPolygon)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GeosIsValid(benchmark::State& state) {
  const std::vector<API_Coord> ring = Ring(static_cast<int>(state.range(0)), kRadius);
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(ring.size() + 1), 2);
  for (std::size_t i = 0; i <= ring.size(); ++i) {
    const API_Coord& c = ring[i % ring.size()];
    GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), c.x, c.y);
  }
  GEOSGeometry* polygon = GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, sequence), nullptr, 0);
  char valid = 0;
  for (auto _ : state) {
    valid = GEOSisValid_r(geos, polygon);
    benchmark::DoNotOptimize(valid);
  }
  state.SetLabel(valid == 1 ? "valid" : "invalid");
  GEOSGeom_destroy_r(geos, polygon);
  GEOS_finish_r(geos);
}
BENCHMARK(BM_GeosIsValid)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
