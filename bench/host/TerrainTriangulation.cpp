// The host's triangulation of a terrain surface (Geometry::MeshSurfaceTriangles: the outline and the
// level lines as constraints, the domain inside the outline, every triangle with its heights) against
// CGAL's constrained Delaunay triangulation called directly on the same points, outline and lines (the
// points and constraints given at once, as its users do). Two families of 10^3 to 10^5 points in a
// square: random level points, and a contour-line survey (closed contour rings round four hills).
#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "host/geometry/Solid3D.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;

Geometry::MeshSurface Survey(int family, int points) {
  Geometry::MeshSurface mesh;
  mesh.contours.push_back({{0, 0, 100}, {0, 1000, 100}, {1000, 1000, 100}, {1000, 0, 100}});
  mesh.bottom = 80.0;
  if (family == 1) {
    // Twenty rings round each hill, 2 m apart in height, each point repeating the first at its end.
    const int perRing = std::max(8, points / 80);
    for (const API_Coord& c : {API_Coord{250, 250}, API_Coord{750, 250}, API_Coord{250, 750}, API_Coord{750, 750}})
      for (int k = 1; k <= 20; ++k) {
        std::vector<API_Coord3D> ring;
        for (int i = 0; i <= perRing; ++i) {
          const double a = 2 * M_PI * (i % perRing) / perRing;
          const double r = 11.5 * k * (1 + 0.05 * std::sin(3 * a + k));
          ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), 140.0 - 2.0 * k});
        }
        mesh.levelLines.push_back(std::move(ring));
      }
    return mesh;
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<double> c(1.0, 999.0), z(90.0, 110.0);
  for (int i = 0; i < points; ++i)
    mesh.levelLines.push_back({{c(random), c(random), z(random)}});
  return mesh;
}

void BM_HostSurfaceTriangles(benchmark::State& state) {
  const Geometry::MeshSurface mesh = Survey(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t count = 0;
  for (auto _ : state) {
    std::vector<std::array<API_Coord3D, 3>> triangles;
    std::string error;
    Geometry::MeshSurfaceTriangles(mesh, triangles, error);
    count = triangles.size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["triangles"] = static_cast<double>(count);
}
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"family", "points"});
  for (int family : {0, 1})
    for (int points : {1000, 10000, 100000})
      b->Args({family, points});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_HostSurfaceTriangles)->Apply(Sizes);

void BM_CgalConstrainedDelaunay(benchmark::State& state) {
  const Geometry::MeshSurface mesh = Survey(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The points once each and the constraints as pairs of their indices.
  std::vector<Cdt::Point> points;
  std::vector<std::pair<std::size_t, std::size_t>> constraints;
  const auto& outline = mesh.contours[0];
  for (std::size_t i = 0; i < outline.size(); ++i) {
    points.emplace_back(outline[i].x, outline[i].y);
    constraints.push_back({i, (i + 1) % outline.size()});
  }
  for (const auto& line : mesh.levelLines) {
    const std::size_t at = points.size();
    const bool closed = line.size() > 2 && line.front().x == line.back().x && line.front().y == line.back().y;
    const std::size_t n = closed ? line.size() - 1 : line.size();
    for (std::size_t i = 0; i < n; ++i)
      points.emplace_back(line[i].x, line[i].y);
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      constraints.push_back({at + i, at + (i + 1) % n});
  }
  std::size_t count = 0;
  for (auto _ : state) {
    Cdt cdt;
    cdt.insert_constraints(points.begin(), points.end(), constraints.begin(), constraints.end());
    count = cdt.number_of_faces();  // the square's inside is the whole hull
    benchmark::DoNotOptimize(count);
  }
  state.counters["triangles"] = static_cast<double>(count);
}
BENCHMARK(BM_CgalConstrainedDelaunay)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // glibc serves large blocks by mmap and raises that threshold only after freeing one, so whichever
  // benchmark ran first would pay fresh pages on every call. Every one runs with blocks kept instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
