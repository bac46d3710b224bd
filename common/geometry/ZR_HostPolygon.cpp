/*
 * Turns a list of coded points into a host polygon record with one contour. The list is first read
 * into vertex and arc vectors, so that the counts are known before the record's handles are
 * allocated. The arrays are then filled from index 1, and the host computes the box, orients the
 * contour and checks the result. Each step that reports an error returns through Fail, which frees
 * the record.
 */
#include "common/geometry/ZR_HostPolygon.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/geometry/ZR_Arc.h"
#include "host/gsroot/MemoryManager.h"

namespace {

constexpr int32_t kCodeArcOpen = 1;
constexpr GSSize kUserDataSize = 4;

bool Fail(Geometry::Polygon2DData& poly) {
  Geometry::FreePolygon2DData(&poly);
  return false;
}

// A handle of `slots` user-data cells of four spaces each.
GSHandle SpaceCells(int32_t slots) {
  // May answer null; the caller tests all five handles together once they have been requested.
  GSHandle cells = BMAllocateHandle(slots * kUserDataSize, ALLCLEAR, 0);
  if (cells != nullptr)
    std::memset(*cells, ' ', static_cast<std::size_t>(slots * kUserDataSize));
  return cells;
}

}  // namespace

bool ZR_PointsToPolygon2DData(Geometry::Polygon2DData& poly, const ZR_List<ZR_CoordLong>& points) {
  // Releases what the record held, so it must arrive in a state the host's free function accepts.
  Geometry::FreePolygon2DData(&poly);
  if (Geometry::InitPolygon2DData(&poly, kUserDataSize, kUserDataSize, kUserDataSize) != NoError)
    return Fail(poly);

  // Vertices in order; each arc from the vertex before its opening record to the vertex after its point.
  std::vector<API_Coord> vertices;
  std::vector<Geometry::PolyArcRec> arcs;
  const int32_t count = points.GetCount();
  for (int32_t r = 0; r < count; ++r) {
    const ZR_CoordLong& record = points[r];
    if (record.code != kCodeArcOpen) {
      vertices.push_back({record.x, record.y});
      continue;
    }
    // An arc needs a vertex to start from and two records after its opening one: of five records,
    // the last that can open an arc is r = 2.
    if (vertices.empty() || r + 2 >= count)
      return Fail(poly);
    const API_Coord begin = vertices.back();
    const API_Coord onArc = {points[r + 1].x, points[r + 1].y};
    const API_Coord end = {points[r + 2].x, points[r + 2].y};
    ZR_Arc arc{};
    // Without a given direction the sweep is chosen to pass the middle point, and its sign goes
    // into the arc record below.
    arc.SetFromThreePoints(begin, end, onArc, nullptr);
    vertices.push_back(end);
    // The size after the push is the end vertex's 1-based index: an arc straight after the first
    // vertex joins 1 and 2.
    const int32_t k = static_cast<int32_t>(vertices.size());
    arcs.push_back({k - 1, k, arc.endAngle - arc.beginAngle});
    // Together with the loop's own step this passes all three records of the arc.
    r += 2;
  }

  const int32_t n = static_cast<int32_t>(vertices.size());
  const int32_t nArcs = static_cast<int32_t>(arcs.size());
  // One entry more than the count, because the record's arrays are used from index 1.
  poly.vertices = BMAllocateHandle((n + 1) * static_cast<GSSize>(sizeof(API_Coord)), ALLCLEAR, 0);
  poly.contourEnds = BMAllocateHandle(2 * static_cast<GSSize>(sizeof(int32_t)), ALLCLEAR, 0);
  poly.arcs = BMAllocateHandle((nArcs + 1) * static_cast<GSSize>(sizeof(Geometry::PolyArcRec)), ALLCLEAR, 0);
  poly.vertexInfos = SpaceCells(n + 1);
  poly.contourInfos = SpaceCells(2);
  if (poly.vertices == nullptr || poly.contourEnds == nullptr || poly.arcs == nullptr ||
      poly.vertexInfos == nullptr || poly.contourInfos == nullptr)
    return Fail(poly);
  poly.nVertices = n;
  poly.nContours = 1;
  poly.nArcs = nArcs;
  std::copy(vertices.begin(), vertices.end(), Geometry::VertexArray(poly) + 1);
  Geometry::ContourEndArray(poly)[1] = n;
  std::copy(arcs.begin(), arcs.end(), Geometry::ArcArray(poly) + 1);

  // Box and orientation are computed only where the status bits do not already mark them as done;
  // the integrity check runs last, on the finished record.
  if ((poly.status & Geometry::Polygon2DBoxValid) == 0 && Geometry::GetPolygon2DDataBoundBox(&poly) != NoError)
    return Fail(poly);
  if ((poly.status & Geometry::Polygon2DOriented) == 0 && Geometry::OrientPolygon2DData(&poly) != NoError)
    return Fail(poly);
  if (Geometry::CheckPolygon2DDataIntegrity(&poly) != NoError)
    return Fail(poly);
  return true;
}
