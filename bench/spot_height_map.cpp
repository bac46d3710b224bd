// The levels of a map of spot heights (MarkerCls::ComputeGridLevels: one host level measurement per grid
// row, every point of the row a corner of one measured polygon) on a terrain of about 10^4 triangles made
// in the host in this process, against CGAL point location with barycentric interpolation on a Delaunay
// triangulation of the same points (what a plain linear interpolator on the terrain's triangulation
// costs). 6 x 6 and 300 x 300 maps.
#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/geometry/ZR_Poly.h"
#include "host/core/InProcessHost.h"
#include "terrain/model/CommandSettings.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/SpotHeights.h"
#include "terrain/tools/TerrainMesh.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

constexpr double kSide = 1000.0;
// The inner points lie strictly inside the square, so the hull is the four corners: 2 * 5004 - 2 -
// 4 = 10002 triangles when no point repeats.
constexpr int kInnerPoints = 5000;  // with the corners about 10^4 triangles

// Two waves on a slight slope along x; over the site the level stays between 92 and 118.
double Surface(double x, double y) { return 100 + 5 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0) + 0.01 * x; }

struct Site {
  std::vector<API_Coord3D> points;  // corners first
};

// Built on the first call and kept; the fixed seed gives both benchmarks the same points in every
// run.
const Site& TheSite() {
  static Site site = [] {
    Site s;
    // The corners go round the square in order, because MakeTerrain joins them one after another
    // as the outline.
    for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, kSide}, API_Coord{kSide, kSide}, API_Coord{kSide, 0}})
      s.points.push_back({c.x, c.y, Surface(c.x, c.y)});
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(1.0, kSide - 1.0);
    for (int i = 0; i < kInnerPoints; ++i) {
      const double x = coordinate(random), y = coordinate(random);
      s.points.push_back({x, y, Surface(x, y)});
    }
    return s;
  }();
  return site;
}

// The terrain as a tagged mesh of the host in this process.
API_Element MakeTerrain() {
  // The benchmark function runs again for each map size, so every call starts from a reset session
  // before it makes its mesh.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  const Site& site = TheSite();
  ZR_List<API_Coord3D> corners;
  for (int i = 0; i < 4; ++i)
    corners.Insert(site.points[static_cast<std::size_t>(i)], -1);
  // The first corner again closes the outline: five co-ordinates for four corners.
  corners.Insert(site.points[0], -1);
  ZR_List<TerrainLevelLine> lines;
  // Skips the four corners, already in the outline; each inner point becomes a level line of its
  // own with a single point.
  for (std::size_t i = 4; i < site.points.size(); ++i) {
    TerrainLevelLine point;
    point.Insert(site.points[i], -1);
    lines.Insert(point, -1);
  }
  API_Element mesh{};
  mesh.header.typeID = APIElem::Mesh;
  HostElementGetDefaults(&mesh, nullptr);
  API_ElementMemo memo{};
  BuildTerrainMemo(corners, lines, mesh, memo);
  mesh.mesh.skirtLevel = -80.0;
  mesh.header.layer = 1;
  HostElementCreate(&mesh, &memo);
  HostElementMemoFree(&memo);
  WriteTerrainTag(mesh.header);
  return mesh;
}

void BM_MarkerGridLevelsInHost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const API_Element terrain = MakeTerrain();
  CommandSettings settings;
  MarkerCls tool(settings, nullptr);
  ZR_Poly outline;
  if (!tool.LoadTerrain(terrain, false) || !outline.SetFromElement(terrain.header, 1)) {
    state.SkipWithError("terrain not loaded");
    return;
  }
  // n points a step apart leave one step free at either end: for n = 6 they run from 142.86 to
  // 857.14, so none falls on the outline. The CGAL loop visits the same positions.
  tool.settings.stepX = tool.settings.stepY = kSide / (n + 1);
  tool.originX = tool.originY = kSide / (n + 1);
  tool.columns = tool.rows = n;
  for (auto _ : state) {
    tool.ComputeGridLevels(outline);
    benchmark::DoNotOptimize(tool.levels.GetCount());
  }
  state.counters["points"] = n * n;
  // The inverted rate is seconds / (iterations * n * n * 1e-3), which is milliseconds per point:
  // for n = 300, a pass of 0.9 s gives 0.9 / 90 = 0.01.
  state.counters["per_point_ms"] = benchmark::Counter(n * n * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void BM_CgalLinearInterpolation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Site& site = TheSite();
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (const API_Coord3D& p : site.points)
    input.push_back({Delaunay::Point(p.x, p.y), p.z});
  // Built before the timed loop, so only location and interpolation are measured; each point's z
  // becomes its vertex's info.
  Delaunay dt(input.begin(), input.end());
  state.counters["triangles"] = static_cast<double>(dt.number_of_faces());
  const double step = kSide / (n + 1);
  std::vector<double> levels;
  for (auto _ : state) {
    levels.clear();
    Delaunay::Face_handle hint;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const Delaunay::Point p(step * (i + 1), step * (j + 1));
        // The search walks from the face found last, which is close by within a row; only the step
        // to a new row crosses the site.
        hint = dt.locate(p, hint);
        double level = kNoSpotLevel;
        // An infinite face has a vertex without real co-ordinates, so a point outside the hull
        // keeps kNoSpotLevel.
        if (!dt.is_infinite(hint)) {
          const auto& a = hint->vertex(0)->point();
          const auto& b = hint->vertex(1)->point();
          const auto& c = hint->vertex(2)->point();
          // Each weight is the area left when p replaces that vertex; at the centroid all three
          // are equal, so levels 100, 103 and 106 give 103.
          const double w0 = CGAL::area(p, b, c), w1 = CGAL::area(a, p, c), w2 = CGAL::area(a, b, p);
          level = (w0 * hint->vertex(0)->info() + w1 * hint->vertex(1)->info() + w2 * hint->vertex(2)->info()) /
                  (w0 + w1 + w2);
        }
        levels.push_back(level);
      }
    benchmark::DoNotOptimize(levels.data());
  }
  state.counters["points"] = n * n;
  state.counters["per_point_ms"] = benchmark::Counter(n * n * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

}  // namespace

// One timed pass per map size here, whereas the library picks the number of passes for CGAL.
BENCHMARK(BM_MarkerGridLevelsInHost)->Arg(6)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalLinearInterpolation)->Arg(6)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
