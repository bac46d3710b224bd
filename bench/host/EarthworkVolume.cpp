// The host's volume of a terrain under plateau cut and fill bodies (Geometry::MeshVolume over the
// bodies SlopedSurfaces gives), against CGAL's corefinement of closed surface meshes (exact
// constructions) and against the plain integration over the surface's triangles that the tests use.
// Terrains of about 10^3, 10^4 and 10^5 triangles with one and with ten plateaus, 60-degree slopes; the
// host's volume from its first call on the surface (the triangulation included), not from its kept
// columns.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
// CGAL's self-intersection test trips GCC's uninitialised-use analysis in its own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#pragma GCC diagnostic pop

#include <malloc.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/geometry/SlopedBody.h"

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Exact::Point_3>;

constexpr double kSide = 700.0;
constexpr double kBottom = -20.0;
constexpr double kSlope = 1.0471975511965976;  // 60 degrees

double Ground(double x, double y) { return 20 + 5 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0); }

struct PlateauShape {
  std::vector<API_Coord> outline;  // convex, counter-clockwise
  double level;
};

struct Fixture {
  Geometry::MeshSurface surface;
  std::vector<std::array<API_Coord3D, 3>> triangles;
  std::vector<PlateauShape> plateaus;
  double top = 0.0;
};

// A terrain of about twice `points` triangles.
const Fixture& Get(int plateaus, int points) {
  static std::map<std::pair<int, int>, Fixture> cache;
  auto [it, added] = cache.try_emplace({plateaus, points});
  Fixture& f = it->second;
  if (!added)
    return f;
  f.surface.contours = {{{0, 0, Ground(0, 0)}, {kSide, 0, Ground(kSide, 0)}, {kSide, kSide, Ground(kSide, kSide)},
                         {0, kSide, Ground(0, kSide)}}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(1.0, kSide - 1.0);
  for (int i = 0; i < points; ++i) {
    const double x = at(random), y = at(random);
    f.surface.levelLines.push_back({{x, y, Ground(x, y)}});
  }
  f.surface.bottom = kBottom;
  std::string error;
  Geometry::MeshSurfaceTriangles(f.surface, f.triangles, error);
  for (const auto& t : f.triangles)
    for (const auto& p : t)
      f.top = std::max(f.top, p.z);
  // Plateaus on a grid, far enough apart that their bodies never meet, levels about the ground's.
  for (int i = 0; i < plateaus; ++i) {
    const double cx = 100 + 120 * (i % 5), cy = 150 + 300 * (i / 5);
    f.plateaus.push_back({{{cx - 20, cy - 15}, {cx + 22, cy - 12}, {cx + 18, cy + 16}, {cx - 17, cy + 19}},
                          Ground(cx, cy) + (i % 2 == 0 ? 1.5 : -1.5)});
  }
  return f;
}

std::vector<Geometry::SolidOperator> Operators(const Fixture& f) {
  std::vector<Geometry::SolidOperator> operators;
  for (const PlateauShape& p : f.plateaus)
    for (bool cut : {true, false}) {
      Geometry::SlopedOutline body{p.outline, {0, 0, p.level}, kSlope, cut, cut ? f.top + 1.0 : kBottom};
      std::vector<std::vector<Geometry::SurfacePiece>> parts;
      std::string error;
      Geometry::SlopedSurfaces(body, parts, error);
      for (auto& part : parts) {
        Geometry::SolidOperator op;
        op.operation = cut ? Geometry::SolidOperation::SubtractUpward : Geometry::SolidOperation::Add;
        op.bottom = kBottom;
        op.surface = std::move(part);
        operators.push_back(std::move(op));
      }
    }
  return operators;
}

void HostVolume(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto operators = Operators(f);
  // The host keeps the surfaces it triangulated last; each call is the first for its surface when the
  // calls cycle through more surfaces (bottoms a micrometre apart) than it keeps.
  std::vector<Geometry::MeshSurface> surfaces(8, f.surface);
  for (std::size_t k = 0; k < surfaces.size(); ++k)
    surfaces[k].bottom -= 1e-6 * static_cast<double>(k);
  // One count for all runs: a run that starts where the one before stopped would find its first
  // surfaces kept.
  static std::size_t call = 0;
  for (auto _ : state) {
    double volume = 0.0;
    std::string error;
    Geometry::MeshVolume(surfaces[call++ % surfaces.size()], operators, volume, error);
    benchmark::DoNotOptimize(volume);
  }
  state.counters["triangles"] = static_cast<double>(f.triangles.size());
  double volume = 0.0;
  std::string error;
  Geometry::MeshVolume(f.surface, operators, volume, error);
  state.SetLabel("volume=" + std::to_string(volume));
}

// The triangulation alone that both the host and the plain integration start from (the latter is
// given its triangles): the share of the host's first call that is not the volume query.
void SurfaceTriangulation(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::vector<std::array<API_Coord3D, 3>> triangles;
    std::string error;
    Geometry::MeshSurfaceTriangles(f.surface, triangles, error);
    benchmark::DoNotOptimize(triangles.data());
  }
}

// --- CGAL corefinement ------------------------------------------------------------------------------

Mesh FromSoup(std::vector<Exact::Point_3> points, std::vector<std::vector<std::size_t>> faces) {
  PMP::orient_polygon_soup(points, faces);
  Mesh mesh;
  PMP::polygon_soup_to_polygon_mesh(points, faces, mesh);
  // Corefinement works on triangle meshes only.
  PMP::triangulate_faces(mesh);
  if (PMP::volume(mesh) < 0)
    PMP::reverse_face_orientations(mesh);
  return mesh;
}

Mesh TerrainBody(const Fixture& f) {
  std::vector<Exact::Point_3> points;
  std::vector<std::vector<std::size_t>> faces;
  std::map<std::pair<double, double>, std::size_t> index;
  auto vertex = [&](const API_Coord3D& p) {
    auto [it, added] = index.try_emplace({p.x, p.y}, points.size());
    if (added)
      points.emplace_back(p.x, p.y, p.z);
    return it->second;
  };
  for (const auto& t : f.triangles)
    faces.push_back({vertex(t[0]), vertex(t[1]), vertex(t[2])});
  const auto& c = f.surface.contours[0];
  std::vector<std::size_t> bottom;
  for (const API_Coord3D& p : c) {
    bottom.push_back(points.size());
    points.emplace_back(p.x, p.y, kBottom);
  }
  for (std::size_t i = 0; i < c.size(); ++i) {
    const std::size_t j = (i + 1) % c.size();
    faces.push_back({vertex(c[i]), vertex(c[j]), bottom[j], bottom[i]});
  }
  faces.push_back({bottom[3], bottom[2], bottom[1], bottom[0]});
  return FromSoup(std::move(points), std::move(faces));
}

// The outline at `base` and its mitred widening by `reach` at `far`.
Mesh Frustum(const std::vector<API_Coord>& outline, double base, double far, double reach) {
  std::vector<Exact::Point_3> points;
  const std::size_t n = outline.size();
  for (const API_Coord& p : outline)
    points.emplace_back(p.x, p.y, base);
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& prev = outline[(i + n - 1) % n];
    const API_Coord& p = outline[i];
    const API_Coord& next = outline[(i + 1) % n];
    auto normal = [](const API_Coord& a, const API_Coord& b) {
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      return API_Coord{(b.y - a.y) / l, -(b.x - a.x) / l};
    };
    const API_Coord n1 = normal(prev, p), n2 = normal(p, next);
    const double k = reach / (1.0 + n1.x * n2.x + n1.y * n2.y);
    points.emplace_back(p.x + k * (n1.x + n2.x), p.y + k * (n1.y + n2.y), far);
  }
  std::vector<std::vector<std::size_t>> faces;
  std::vector<std::size_t> low, high;
  for (std::size_t i = 0; i < n; ++i) {
    low.push_back(i);
    high.push_back(n + i);
    faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
  }
  faces.push_back(low);
  faces.push_back(high);
  return FromSoup(std::move(points), std::move(faces));
}

void CgalCorefinement(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const double t = std::tan(kSlope);
  for (auto _ : state) {
    Mesh body = TerrainBody(f);
    for (const PlateauShape& p : f.plateaus) {
      Mesh cut = Frustum(p.outline, p.level, f.top + 1.0, (f.top + 1.0 - p.level) / t);
      Mesh fill = Frustum(p.outline, p.level, kBottom, (p.level - kBottom) / t);
      PMP::corefine_and_compute_difference(body, cut, body);
      PMP::corefine_and_compute_union(body, fill, body);
    }
    benchmark::DoNotOptimize(CGAL::to_double(PMP::volume(body)));
  }
}

// --- The plain integration --------------------------------------------------------------------------

using Poly = std::vector<API_Coord>;

Poly KeepWhere(const Poly& polygon, double a, double b, double c) {
  Poly out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const API_Coord& p = polygon[i];
    const API_Coord& q = polygon[(i + 1) % polygon.size()];
    const double fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
    if (fp >= 0)
      out.push_back(p);
    if ((fp >= 0) != (fq >= 0))
      out.push_back({p.x + fp / (fp - fq) * (q.x - p.x), p.y + fp / (fp - fq) * (q.y - p.y)});
  }
  return out.size() >= 3 ? out : Poly{};
}

double Integral(const Poly& polygon, double a, double b, double c) {
  double sum = 0;
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    const API_Coord &p = polygon[0], &q = polygon[i], &r = polygon[i + 1];
    const double area = ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    sum += area * (a * (p.x + q.x + r.x) / 3 + b * (p.y + q.y + r.y) / 3 + c);
  }
  return sum;
}

struct Lin {
  double a, b, c;
};

double Earthwork(const std::vector<std::array<API_Coord3D, 3>>& terrain, const Poly& outline, double level, bool cut) {
  const double k = (cut ? 1 : -1) * std::tan(kSlope);
  std::vector<Lin> planes{{0, 0, level}};
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const API_Coord& a = outline[i];
    const API_Coord& b = outline[(i + 1) % outline.size()];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = (b.y - a.y) / l, ny = -(b.x - a.x) / l;
    planes.push_back({k * nx, k * ny, level - k * (nx * a.x + ny * a.y)});
  }
  const double s = cut ? 1 : -1;
  double total = 0;
  for (const auto& t : terrain) {
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
    const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
    const double det = ux * vy - uy * vx;
    const double ga = (uz * vy - uy * vz) / det, gb = (ux * vz - uz * vx) / det;
    const Lin ground{ga, gb, t[0].z - ga * t[0].x - gb * t[0].y};
    for (std::size_t j = 0; j < planes.size(); ++j) {
      Poly piece{{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
      for (std::size_t m = 0; m < planes.size() && !piece.empty(); ++m)
        if (m != j)
          piece = KeepWhere(piece, s * (planes[j].a - planes[m].a), s * (planes[j].b - planes[m].b),
                            s * (planes[j].c - planes[m].c));
      const Lin d{s * (ground.a - planes[j].a), s * (ground.b - planes[j].b), s * (ground.c - planes[j].c)};
      if (!piece.empty())
        piece = KeepWhere(piece, d.a, d.b, d.c);
      if (!piece.empty())
        total += Integral(piece, d.a, d.b, d.c);
    }
  }
  return total;
}

void PlainIntegration(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double volume = 0.0;
  for (auto _ : state) {
    volume = 0.0;
    for (const auto& t : f.triangles) {
      const double area = std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x)) / 2;
      volume += area * ((t[0].z + t[1].z + t[2].z) / 3 - kBottom);
    }
    for (const PlateauShape& p : f.plateaus)
      volume += Earthwork(f.triangles, p.outline, p.level, false) - Earthwork(f.triangles, p.outline, p.level, true);
    benchmark::DoNotOptimize(volume);
  }
  state.SetLabel("volume=" + std::to_string(volume));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"plateaus", "points"});
  for (int plateaus : {1, 10})
    for (int points : {500, 5000, 50000})
      b->Args({plateaus, points});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(HostVolume)->Apply(Sizes);
BENCHMARK(PlainIntegration)->Apply(Sizes);
BENCHMARK(SurfaceTriangulation)->Apply(Sizes);
// Exact corefinement takes seconds from the middle size on: once each, on the two smaller terrains.
BENCHMARK(CgalCorefinement)
    ->ArgNames({"plateaus", "points"})
    ->Args({1, 500})
    ->Args({10, 500})
    ->Args({1, 5000})
    ->Args({10, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
