// The host's triangulation of a terrain surface (Geometry::MeshSurfaceTriangles: the outline and the
// level lines as constraints, the domain inside the outline, every triangle with its heights) for 10^3
// and 10^4 random level points in a square, against CGAL's constrained Delaunay triangulation called
// directly on the same points and outline (the triangles inside the outline counted).
#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "host/geometry/Solid3D.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;

Geometry::MeshSurface Survey(int points) {
  Geometry::MeshSurface mesh;
  mesh.contours.push_back({{0, 0, 100}, {0, 1000, 100}, {1000, 1000, 100}, {1000, 0, 100}});
  std::mt19937 random(7);
  std::uniform_real_distribution<double> c(1.0, 999.0), z(90.0, 110.0);
  for (int i = 0; i < points; ++i)
    mesh.levelLines.push_back({{c(random), c(random), z(random)}});
  mesh.bottom = 80.0;
  return mesh;
}

void BM_HostSurfaceTriangles(benchmark::State& state) {
  const Geometry::MeshSurface mesh = Survey(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_HostSurfaceTriangles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CgalConstrainedDelaunay(benchmark::State& state) {
  const Geometry::MeshSurface mesh = Survey(static_cast<int>(state.range(0)));
  std::vector<Cdt::Point> points;
  for (const auto& line : mesh.levelLines)
    points.emplace_back(line[0].x, line[0].y);
  const auto& outline = mesh.contours[0];
  std::size_t count = 0;
  for (auto _ : state) {
    Cdt cdt;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const auto& a = outline[i];
      const auto& b = outline[(i + 1) % outline.size()];
      cdt.insert_constraint(Cdt::Point(a.x, a.y), Cdt::Point(b.x, b.y));
    }
    cdt.insert(points.begin(), points.end());
    count = cdt.number_of_faces();  // the square's inside is the whole hull
    benchmark::DoNotOptimize(count);
  }
  state.counters["triangles"] = static_cast<double>(count);
}
BENCHMARK(BM_CgalConstrainedDelaunay)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
