// Terrain levels at many points: the spot-height map's levels (MarkerCls::ComputeGridLevels, the add-on's
// bulk level read, one host measurement per row of points) on a terrain made in the host in this process,
// against what a user would otherwise pick: CGAL locating the same points, row by row from the last
// triangle found, on a Delaunay triangulation of the same survey that already exists, with barycentric
// interpolation. Our terrain is measured once before timing, so its triangulation is kept as a level read
// finds it. Three survey families (random points, contour lines of many points each, clustered points),
// terrains of 10^3, 10^4 and 10^5 vertices, 10^3 to 10^5 points (CGAL also 10^6). The counter
// "deviation" is the largest difference between our levels and CGAL's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "CgalLevels.h"
#include "common/geometry/ZR_Poly.h"
#include "host/core/InProcessHost.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/tools/SpotHeights.h"
#include "terrain/tools/TerrainMesh.h"

namespace {

using cgal_levels::Delaunay;

enum Family { RandomPoints = 0, ContourLines = 1, Clusters = 2 };
const char* const kFamilyNames[] = {"random points", "contour lines", "clustered points"};

double Surface(double x, double y) { return 100 + 5 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0) + 0.01 * x; }

// A survey: the square's side, its corners and its level lines (a line of one point is a level point).
struct Survey {
  double side = 0.0;
  std::vector<API_Coord3D> corners;
  std::vector<std::vector<API_Coord3D>> lines;
};

Survey MakeSurvey(Family family, int vertices) {
  Survey s;
  s.side = std::sqrt(static_cast<double>(vertices)) * 10.0;
  const double side = s.side;
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, side}, API_Coord{side, side}, API_Coord{side, 0}})
    s.corners.push_back({c.x, c.y, Surface(c.x, c.y)});
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(1.0, side - 1.0);
  auto point = [&](double x, double y) { return std::vector<API_Coord3D>{{x, y, Surface(x, y)}}; };
  switch (family) {
    case RandomPoints:
      for (int i = 0; i < vertices; ++i)
        s.lines.push_back(point(coordinate(random), coordinate(random)));
      break;
    case ContourLines: {
      // Wavy lines from edge to edge, twice as many points along a line as there are lines.
      const int lines = std::max(2, static_cast<int>(std::sqrt(vertices / 2.0)));
      const int along = vertices / lines;
      for (int k = 0; k < lines; ++k) {
        std::vector<API_Coord3D> line;
        const double y0 = side * (k + 0.5) / lines, amplitude = 0.3 * side / lines;
        for (int i = 0; i < along; ++i) {
          const double x = 1.0 + (side - 2.0) * i / (along - 1);
          const double y = y0 + amplitude * std::sin(x / (0.05 * side) + k);
          line.push_back({x, y, Surface(x, y)});
        }
        s.lines.push_back(std::move(line));
      }
      break;
    }
    case Clusters: {
      // Dense spots round a few centres, a thin scatter elsewhere.
      const int centres = std::max(4, vertices / 500);
      std::vector<API_Coord> at;
      for (int c = 0; c < centres; ++c)
        at.push_back({coordinate(random), coordinate(random)});
      std::normal_distribution<double> spread(0.0, side / 40.0);
      for (int i = 0; i < vertices; ++i) {
        double x, y;
        if (i % 10 == 0) {
          x = coordinate(random), y = coordinate(random);
        } else {
          const API_Coord& c = at[static_cast<std::size_t>(i) % at.size()];
          x = std::clamp(c.x + spread(random), 1.0, side - 1.0);
          y = std::clamp(c.y + spread(random), 1.0, side - 1.0);
        }
        s.lines.push_back(point(x, y));
      }
      break;
    }
  }
  return s;
}

// The survey as a tagged terrain mesh in a fresh session of the host in this process.
API_Element MakeTerrain(const Survey& s) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_List<API_Coord3D> corners;
  for (const API_Coord3D& c : s.corners)
    corners.Insert(c, -1);
  corners.Insert(s.corners.front(), -1);
  ZR_List<TerrainLevelLine> lines;
  for (const auto& line : s.lines) {
    TerrainLevelLine levelLine;
    for (const API_Coord3D& p : line)
      levelLine.Insert(p, -1);
    lines.Insert(levelLine, -1);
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

Delaunay Triangulation(const Survey& s) {
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (const API_Coord3D& p : s.corners)
    input.push_back({Delaunay::Point(p.x, p.y), p.z});
  for (const auto& line : s.lines)
    for (const API_Coord3D& p : line)
      input.push_back({Delaunay::Point(p.x, p.y), p.z});
  return Delaunay(input.begin(), input.end());
}

const Survey& SurveyOf(Family family, int vertices) {
  static std::map<std::pair<int, int>, Survey> surveys;
  auto [it, added] = surveys.try_emplace({family, vertices});
  if (added)
    it->second = MakeSurvey(family, vertices);
  return it->second;
}

// n x n points spaced evenly inside the square, row by row.
int GridSide(int points) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(points)))); }

std::vector<double> CgalGridLevels(const Delaunay& dt, double side, int n) {
  std::vector<double> levels;
  levels.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const double step = side / (n + 1);
  Delaunay::Face_handle hint;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double level = kNoSpotLevel;  // kept outside the triangulation
      cgal_levels::LevelAt(dt, hint, step * (i + 1), step * (j + 1), level);
      levels.push_back(level);
    }
  return levels;
}

void SetCounters(benchmark::State& state, int n, Family family) {
  state.counters["points"] = static_cast<double>(n) * n;
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(kFamilyNames[family]);
}

void BM_OurLevels(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  const int vertices = static_cast<int>(state.range(1));
  const int n = GridSide(static_cast<int>(state.range(2)));
  const Survey& survey = SurveyOf(family, vertices);
  const API_Element terrain = MakeTerrain(survey);
  CommandSettings settings;
  MarkerCls tool(settings, nullptr);
  ZR_Poly outline;
  if (!tool.LoadTerrain(terrain, false) || !outline.SetFromElement(terrain.header, 1)) {
    state.SkipWithError("terrain not loaded");
    return;
  }
  const double step = survey.side / (n + 1);
  // One level read first: the host triangulates the terrain once and keeps it.
  tool.settings.stepX = tool.settings.stepY = step;
  tool.originX = tool.originY = step;
  tool.columns = tool.rows = 1;
  tool.ComputeGridLevels(outline);
  tool.columns = tool.rows = n;
  for (auto _ : state) {
    tool.ComputeGridLevels(outline);
    benchmark::DoNotOptimize(tool.levels.GetCount());
  }
  const std::vector<double> theirs = CgalGridLevels(Triangulation(survey), survey.side, n);
  double deviation = 0.0;
  for (int i = 0; i < tool.levels.GetCount() && static_cast<std::size_t>(i) < theirs.size(); ++i)
    deviation = std::max(deviation, std::fabs(tool.levels[i] - theirs[static_cast<std::size_t>(i)]));
  state.counters["deviation"] = deviation;
  SetCounters(state, n, family);
}

void BM_CgalLocate(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  const int n = GridSide(static_cast<int>(state.range(2)));
  const Survey& survey = SurveyOf(family, static_cast<int>(state.range(1)));
  const Delaunay dt = Triangulation(survey);
  for (auto _ : state)
    benchmark::DoNotOptimize(CgalGridLevels(dt, survey.side, n).data());
  SetCounters(state, n, family);
}

void OurSizes(benchmark::internal::Benchmark* b) {
  for (int family : {RandomPoints, ContourLines, Clusters})
    for (int vertices : {1000, 10000, 100000})
      for (int points : {1000, 10000, 100000})
        b->Args({family, vertices, points});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

void CgalSizes(benchmark::internal::Benchmark* b) {
  for (int family : {RandomPoints, ContourLines, Clusters})
    for (int vertices : {1000, 10000, 100000})
      for (int points : {1000, 10000, 100000, 1000000})
        b->Args({family, vertices, points});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_OurLevels)->Apply(OurSizes);
BENCHMARK(BM_CgalLocate)->Apply(CgalSizes);

BENCHMARK_MAIN();
