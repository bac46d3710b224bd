#pragma once
// A surveyed site for the benchmarks that measure levels through the host in this process: a square of
// side kSide with kInnerPoints random survey points on a smooth surface (with the corners about 10^4
// triangles), the same points as a tagged terrain mesh of a fresh host session, and their Delaunay
// triangulation for CGAL's levels.
#include <cmath>
#include <random>
#include <vector>

#include "CgalLevels.h"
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

using cgal_levels::Delaunay;
using cgal_levels::LevelAt;

// The site's points triangulated, each vertex carrying its level.
inline Delaunay Triangulation() {
  std::vector<std::pair<Delaunay::Point, double>> input;
  for (const API_Coord3D& p : Points())
    input.push_back({Delaunay::Point(p.x, p.y), p.z});
  return Delaunay(input.begin(), input.end());
}

}  // namespace site_terrain
