#pragma once
// A surveyed site for the benchmarks that measure levels through the host in this process: a square of
// side kSide with kInnerPoints random survey points on a smooth surface (with the corners about 10^4
// triangles), the same points as a tagged terrain mesh of a fresh host session, and the plain linear
// interpolation a user would otherwise pick: CGAL point location on a Delaunay triangulation of them.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/core/InProcessHost.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainMesh.h"

namespace site_terrain {

constexpr double kSide = 1000.0;
constexpr int kInnerPoints = 5000;

inline double Surface(double x, double y) { return 100 + 5 * std::sin(x / 37.0) + 3 * std::cos(y / 23.0) + 0.01 * x; }

// The corners first, then the inner points.
inline const std::vector<API_Coord3D>& Points() {
  static const std::vector<API_Coord3D> points = [] {
    std::vector<API_Coord3D> p;
    for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, kSide}, API_Coord{kSide, kSide}, API_Coord{kSide, 0}})
      p.push_back({c.x, c.y, Surface(c.x, c.y)});
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(1.0, kSide - 1.0);
    for (int i = 0; i < kInnerPoints; ++i) {
      const double x = coordinate(random), y = coordinate(random);
      p.push_back({x, y, Surface(x, y)});
    }
    return p;
  }();
  return points;
}

// The site as a tagged terrain mesh in a fresh session of the host in this process.
inline API_Element MakeTerrain() {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  const std::vector<API_Coord3D>& points = Points();
  ZR_List<API_Coord3D> corners;
  for (int i = 0; i < 4; ++i)
    corners.Insert(points[static_cast<std::size_t>(i)], -1);
  corners.Insert(points[0], -1);
  ZR_List<TerrainLevelLine> lines;
  for (std::size_t i = 4; i < points.size(); ++i) {
    TerrainLevelLine point;
    point.Insert(points[i], -1);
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

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

// The site's points triangulated, each vertex carrying its level.
inline Delaunay Triangulation() {
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (const API_Coord3D& p : Points())
    input.push_back({Delaunay::Point(p.x, p.y), p.z});
  return Delaunay(input.begin(), input.end());
}

// The level at (x, y) by barycentric interpolation in the triangle that holds it; the hint is the last
// triangle found. False outside the triangulation.
inline bool LevelAt(const Delaunay& dt, Delaunay::Face_handle& hint, double x, double y, double& level) {
  const Delaunay::Point p(x, y);
  hint = dt.locate(p, hint);
  if (dt.is_infinite(hint))
    return false;
  const auto& a = hint->vertex(0)->point();
  const auto& b = hint->vertex(1)->point();
  const auto& c = hint->vertex(2)->point();
  const double w0 = CGAL::area(p, b, c), w1 = CGAL::area(a, p, c), w2 = CGAL::area(a, b, p);
  level = (w0 * hint->vertex(0)->info() + w1 * hint->vertex(1)->info() + w2 * hint->vertex(2)->info()) / (w0 + w1 + w2);
  return true;
}

}  // namespace site_terrain
