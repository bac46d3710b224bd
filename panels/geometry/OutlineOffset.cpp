#include "panels/geometry/OutlineOffset.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Poly.h"
#include "host/geometry/Resize.h"
#include "host/gsroot/MemoryManager.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/model/CoveringContext.h"

namespace {

constexpr int32_t kResultRoom = 50;

// The edges of the record's first contour: from each vertex to the next, and from the last back to the
// first when the contour does not repeat its first vertex. Calls edge(begin, end, arc turn or 0).
template <typename EdgeFn>
void ForEachEdge(const Geometry::Polygon2DData& poly, EdgeFn edge) {
  const API_Coord* v = Geometry::VertexArray(poly);
  const int32_t* ends = Geometry::ContourEndArray(poly);
  const Geometry::PolyArcRec* arcs = Geometry::ArcArray(poly);
  if (v == nullptr || ends == nullptr || poly.nContours < 1)
    return;
  const int32_t first = ends[0] + 1, last = ends[1];
  auto turnAt = [&](int32_t i) {
    const int32_t a = Geometry::FindArc(arcs, poly.nArcs, i);
    return a > 0 ? arcs[a].arcAngle : 0.0;
  };
  for (int32_t i = first; i < last; ++i)
    edge(v[i], v[i + 1], turnAt(i));
  if (last > first && (v[last].x != v[first].x || v[last].y != v[first].y))
    edge(v[last], v[first], turnAt(last));
}

// The working record of one contour: its vertices (an arc's centre entry and the arc point after it
// stand for no vertex) and its arcs, each from the vertex before the centre to the arc's end vertex.
bool ContourToPolygon(const ZR_List<ZR_CoordLong>& points, Geometry::Polygon2DData& poly) {
  std::vector<API_Coord> vertices{{0.0, 0.0}};
  std::vector<Geometry::PolyArcRec> arcs{{0, 0, 0.0}};
  const int32_t count = points.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (points[i].code != PointArcCentre) {
      vertices.push_back({points[i].x, points[i].y});
      continue;
    }
    // An arc needs its start vertex before the marker and its two points after it.
    if (vertices.size() < 2 || i + 2 >= count)
      return false;
    const API_Coord begin = vertices.back();
    const API_Coord through{points[i + 1].x, points[i + 1].y};
    const API_Coord end{points[i + 2].x, points[i + 2].y};
    ZR_Arc arc{};
    arc.SetFromThreePoints(begin, end, through, nullptr);
    const int32_t k = static_cast<int32_t>(vertices.size());
    vertices.push_back(end);
    arcs.push_back({k - 1, k, arc.endAngle - arc.beginAngle});
    i += 2;
  }
  const int32_t n = static_cast<int32_t>(vertices.size()) - 1;
  if (Geometry::InitPolygon2DData(&poly) != NoError)
    return false;
  const int32_t contourEnds[2] = {0, n};
  poly.vertices = BMAllocateHandle(static_cast<GSSize>(vertices.size() * sizeof(API_Coord)), ALLCLEAR, 0);
  poly.contourEnds = BMAllocateHandle(static_cast<GSSize>(sizeof contourEnds), ALLCLEAR, 0);
  poly.arcs = BMAllocateHandle(static_cast<GSSize>(arcs.size() * sizeof(Geometry::PolyArcRec)), ALLCLEAR, 0);
  if (poly.vertices == nullptr || poly.contourEnds == nullptr || poly.arcs == nullptr)
    return false;
  std::memcpy(*poly.vertices, vertices.data(), vertices.size() * sizeof(API_Coord));
  std::memcpy(*poly.contourEnds, contourEnds, sizeof contourEnds);
  std::memcpy(*poly.arcs, arcs.data(), arcs.size() * sizeof(Geometry::PolyArcRec));
  poly.nVertices = n;
  poly.nContours = 1;
  poly.nArcs = static_cast<int32_t>(arcs.size()) - 1;
  return true;
}

// Frees the working record and the results whatever happened.
struct ResizeWork {
  Geometry::Polygon2DData poly{};
  GS::VAArray<Geometry::Polygon2DData> results{kResultRoom};
  ~ResizeWork() {
    for (int32_t r = 0; r < results.GetSize(); ++r)
      Geometry::FreePolygon2DData(&results[r]);
    results.Clear();
    Geometry::FreePolygon2DData(&poly);
  }
};

}  // namespace

bool IsPolygon2DClockwise(const Geometry::Polygon2DData& poly) {
  double sum = 0.0;
  auto chord = [&sum](const API_Coord& a, const API_Coord& b) { sum += (b.x - a.x) * (a.y + b.y) / 2.0; };
  ForEachEdge(poly, [&](const API_Coord& a, const API_Coord& b, double turn) {
    if (turn == 0.0) {
      chord(a, b);
      return;
    }
    ZR_Arc arc{};
    arc.SetFromChord(a, b, turn);
    // As many equal chords as keep each within 0.001 of the arc; one for an arc smaller than that.
    int32_t pieces = 1;
    if (arc.radius > 0.0005)
      pieces = static_cast<int32_t>(std::fabs(turn) / (2.0 * std::acos(1.0 - 0.001 / arc.radius)) + 1.0);
    API_Coord from = a;
    for (int32_t k = 1; k <= pieces; ++k) {
      const API_Coord to = k == pieces ? b : arc.PointAt(arc.beginAngle + turn * k / pieces);
      chord(from, to);
      from = to;
    }
  });
  return sum > 0.0;
}

void Polygon2DToContour(const Geometry::Polygon2DData& poly, ZR_List<ZR_CoordLong>& out) {
  const bool clockwise = IsPolygon2DClockwise(poly);
  ZR_List<ZR_CoordLong> contour;
  contour.Insert({0.0, 0.0, 0}, -1);  // the first vertex: known once the last is
  ForEachEdge(poly, [&contour](const API_Coord& a, const API_Coord& b, double turn) {
    if (turn == 0.0) {
      contour.Insert({b.x, b.y, PointVertex}, -1);
      return;
    }
    ZR_Arc arc{};
    arc.SetFromChord(a, b, turn);
    const API_Coord middle = arc.PointAt(arc.beginAngle + turn / 2.0);
    contour.Insert({arc.centreX, arc.centreY, PointArcCentre}, -1);
    contour.Insert({middle.x, middle.y, PointArcEnd}, -1);
    contour.Insert({b.x, b.y, PointArcEnd}, -1);
  });
  const int32_t last = contour.GetCount() - 1;
  if (last < 1)
    return;
  contour[0] = contour[last];
  contour[last].code = PointContourEnd;
  if (contour[0].code == PointArcEnd) {
    // The last edge is an arc ending on the first vertex: the arc keeps its end, a separate entry closes.
    contour[0].code = PointVertex;
    contour[last].code = PointArcEnd;
    const ZR_CoordLong closing{contour[last].x, contour[last].y, PointContourEnd};
    contour.Insert(closing, -1);
  }
  if (!clockwise) {
    ZR_Poly turned;
    turned.FromGdlPoints(contour, 2);
    turned.Orient(1);
    contour.Clear();
    turned.ToGdlPoints(contour, 2);
  }
  for (int32_t i = 0; i < contour.GetCount(); ++i)
    out.Insert(contour[i], -1);
}

bool OffsetContour(ZR_List<ZR_CoordLong>& contour, double distance) {
  ZR_List<ZR_CoordLong> points = contour;
  if (ContourEndsWithArcClosing(points))
    points.Delete(points.GetCount() - 1);
  ResizeWork work;
  if (!ContourToPolygon(points, work.poly) || Geometry::GetPolygon2DDataBoundBox(&work.poly) != NoError ||
      Geometry::OrientPolygon2DData(&work.poly) != NoError ||
      Geometry::CheckPolygon2DDataIntegrity(&work.poly) != NoError)
    return false;
  if (Geometry::ResizePolygon2DDataContour(&work.poly, 1, distance, &work.results, kResultRoom) != NoError)
    return false;
  // One polygon of one contour: a contour that split, vanished or closed around a hole is no offset of it.
  if (work.results.GetSize() != 1 || work.results[0].nContours != 1)
    return false;
  ZR_List<ZR_CoordLong> moved;
  Polygon2DToContour(work.results[0], moved);
  if (moved.GetCount() < 4)
    return false;
  contour = moved;
  return contour.GetCount() == moved.GetCount();
}

namespace {

// Each contour of the list through offset(n, contour) in order; the list replaced by the results only
// when every one succeeded. A list without a closing entry holds no contour and ends empty.
template <typename OffsetFn>
bool OffsetContours(ZR_List<ZR_CoordLong>& points, OffsetFn offset) {
  ZR_List<ZR_CoordLong> collected;
  ZR_List<ZR_CoordLong> contour;
  for (int32_t n = 1; CopyContour(points, contour, n, false); ++n) {
    if (!offset(n, contour))
      return false;
    for (int32_t i = 0; i < contour.GetCount(); ++i)
      if (!collected.Insert(contour[i], -1))
        return false;
  }
  points = collected;
  return points.GetCount() == collected.GetCount();
}

double Signed(double distance, bool positive) { return positive ? distance : -distance; }

}  // namespace

bool CoveringContext::OffsetOutline(ZR_List<ZR_CoordLong>& points, double distance, int32_t holeMode, bool outerSign,
                                    bool holeSign) {
  return OffsetContours(points, [&](int32_t n, ZR_List<ZR_CoordLong>& contour) {
    if (n == 1)
      return OffsetContour(contour, Signed(distance, outerSign));
    return holeMode != 1 || OffsetContour(contour, Signed(distance, holeSign));
  });
}

bool CoveringContext::OffsetOuterContour(ZR_List<ZR_CoordLong>& points, double distance, bool sign) {
  return OffsetContours(points, [&](int32_t n, ZR_List<ZR_CoordLong>& contour) {
    return n != 1 || OffsetContour(contour, Signed(distance, sign));
  });
}

bool CoveringContext::OffsetHoles(ZR_List<ZR_CoordLong>& points, double distance, bool sign) {
  return OffsetContours(points, [&](int32_t n, ZR_List<ZR_CoordLong>& contour) {
    return n == 1 || OffsetContour(contour, Signed(distance, sign));
  });
}
