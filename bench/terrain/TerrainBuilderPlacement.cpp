// The terrain builder's assignment of survey points to a 100-corner outline (OutlinePlacement: the
// first free corner a point lies on, else on an edge or inside, else outside) for 10^4 points, against
// Boost.Geometry's covered_by (inside or on the boundary) over the same points; the points lie around
// and inside a star-shaped outline (about half inside), or all within its box (the box test decides
// nothing), or one in ten on a corner or an edge. Then the builder's whole step as it runs in the host
// (TerrainBuilder::AssignCornerLevels over 10^4 tagged hotspots of a project in this process) against
// the same reading loop deciding with covered_by.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "host/core/InProcessHost.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/ElementTag.h"
#include "terrain/tools/TerrainBuilder.h"

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false>;

constexpr int kCorners = 100;

struct Site {
  ZR_List<API_Coord3D> outline;  // closed
  Polygon polygon;
  std::vector<API_Coord> points;
};

// Kind 0: points over twice the outline's box; 1: points within its box; 2: one in ten on a corner or an
// edge's midpoint, the rest within the box.
Site MakeSite(int kind, int count) {
  Site site;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> radius(400.0, 1000.0);
  std::vector<API_Coord> corners;
  for (int i = 0; i < kCorners; ++i) {
    const double angle = 2.0 * 3.14159265358979 * i / kCorners, r = radius(random);
    corners.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  for (const API_Coord& c : corners) {
    site.outline.Insert(API_Coord3D{c.x, c.y, 0.0}, -1);
    bg::append(site.polygon.outer(), Point(c.x, c.y));
  }
  site.outline.Insert(API_Coord3D{corners[0].x, corners[0].y, 0.0}, -1);
  bg::append(site.polygon.outer(), Point(corners[0].x, corners[0].y));
  const double span = kind == 0 ? 2000.0 : 1000.0;
  std::uniform_real_distribution<double> coordinate(-span, span);
  std::uniform_int_distribution<int> corner(0, kCorners - 1);
  for (int k = 0; k < count; ++k) {
    if (kind == 2 && k % 10 == 0) {
      const int c = corner(random);
      const API_Coord& a = corners[static_cast<std::size_t>(c)];
      const API_Coord& b = corners[static_cast<std::size_t>((c + 1) % kCorners)];
      site.points.push_back(k % 20 == 0 ? a : API_Coord{(a.x + b.x) / 2, (a.y + b.y) / 2});
    } else {
      site.points.push_back({coordinate(random), coordinate(random)});
    }
  }
  return site;
}

void BM_BuilderPlacement(benchmark::State& state) {
  const Site site = MakeSite(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::vector<uint8_t> taken(kCorners + 1, 0);
  int inner = 0;
  for (auto _ : state) {
    // Built per run, as the builder builds it per terrain.
    const OutlinePlacement placement(site.outline);
    inner = 0;
    for (const API_Coord& p : site.points)
      inner += placement.Place(p, taken.data()) != OutlinePlacement::Outside ? 1 : 0;
    benchmark::DoNotOptimize(inner);
  }
  state.counters["covered"] = inner;
}

void BM_BoostCoveredBy(benchmark::State& state) {
  const Site site = MakeSite(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int inner = 0;
  for (auto _ : state) {
    inner = 0;
    for (const API_Coord& p : site.points)
      inner += bg::covered_by(Point(p.x, p.y), site.polygon) ? 1 : 0;
    benchmark::DoNotOptimize(inner);
  }
  state.counters["covered"] = inner;
}

// A project of the site's points as tagged survey points (their index as altitude).
void MakeProject(const Site& site) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  for (std::size_t i = 0; i < site.points.size(); ++i) {
    API_Element hotspot{};
    hotspot.header.typeID = APIElem::Hotspot;
    HostElementGetDefaults(&hotspot, nullptr);
    hotspot.header.layer = 1;
    hotspot.hotspot.pos = site.points[i];
    HostElementCreate(&hotspot, nullptr);
    ElementTag tag;
    tag.Clear();
    tag.level = static_cast<double>(i);
    tag.Write(1, hotspot.header);
  }
}

void BM_BuilderAssignInHost(benchmark::State& state) {
  const Site site = MakeSite(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MakeProject(site);
  CommandSettings settings;
  TerrainBuilder builder(settings, nullptr);
  for (auto _ : state) {
    builder.outlinePoints = site.outline;
    bool missing = false;
    builder.AssignCornerLevels(missing);
    benchmark::DoNotOptimize(builder.innerPoints.GetCount());
  }
  state.counters["inner"] = builder.innerPoints.GetCount();
}

void BM_HostReadsWithBoost(benchmark::State& state) {
  const Site site = MakeSite(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MakeProject(site);
  int inner = 0;
  for (auto _ : state) {
    inner = 0;
    int32_t count = 0;
    HostElementGetCount(APIElem::Hotspot, &count);
    for (int32_t index = 1; index <= count; ++index) {
      bool passes = false;
      if (HostElementFilter(APIElem::Hotspot, index, APIFilt_OnVisLayer | APIFilt_OnActStory, 0, &passes) != NoError ||
          !passes)
        continue;
      API_Element hotspot{};
      hotspot.header.typeID = APIElem::Hotspot;
      hotspot.header.index = index;
      ElementTag tag;
      if (HostElementGet(&hotspot) != NoError || !tag.ReadFromHead(1, hotspot.header))
        continue;
      inner += bg::covered_by(Point(hotspot.hotspot.pos.x, hotspot.hotspot.pos.y), site.polygon) ? 1 : 0;
    }
    benchmark::DoNotOptimize(inner);
  }
  state.counters["inner"] = inner;
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1, 2})
    b->Args({kind, 10000});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BuilderPlacement)->Apply(Cases);
BENCHMARK(BM_BoostCoveredBy)->Apply(Cases);
BENCHMARK(BM_BuilderAssignInHost)->Apply(Cases);
BENCHMARK(BM_HostReadsWithBoost)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
