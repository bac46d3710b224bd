/*
 * Copies single contours out of outline point lists, builds closed ones, halves arcs and carries
 * points from an object's system into the plan. Nothing is kept between calls: the status codes in
 * the lists passed in mark the arcs and the contour ends. Both copying functions empty their
 * output before reading, so it must not be the list being read. They share one optional last step,
 * which removes the -1 entry where an arc already ends on the first vertex.
 */
#include "panels/geometry/OutlinePoints.h"

#include <cmath>
#include <algorithm>
#include <utility>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Segment2D.h"

namespace {

bool Coincide(const ZR_CoordLong& a, const ZR_CoordLong& b) {
  return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7;
}

// After the drop the contour ends on its 3015 entry and holds no -1, so a later search for the
// closing status finds none.
void DropArcClosing(ZR_List<ZR_CoordLong>& out, bool dropClosing) {
  if (dropClosing && ContourEndsWithArcClosing(out))
    out.Delete(out.GetCount() - 1);
}

}  // namespace

bool ContourEndsWithArcClosing(const ZR_List<ZR_CoordLong>& points) {
  const int32_t n = points.GetCount();
  return n >= 3 && Coincide(points[n - 1], points[n - 2]) && points[n - 2].code == PointArcEnd &&
         points[n - 1].code == PointContourEnd;
}

void CopyFirstContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, bool dropClosing) {
  out.Clear();
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    out.Insert(points[i], -1);
    if (points[i].code == PointContourEnd)
      break;
  }
  DropArcClosing(out, dropClosing);
}

bool CopyContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t n, bool dropClosing) {
  out.Clear();
  int32_t ends = 0;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    // Tested before the end is counted, so the -1 of contour n - 1 stays out and that of contour n
    // goes in: for n = 2, ends is still 0 at the first -1.
    if (ends == n - 1)
      out.Insert(points[i], -1);
    if (points[i].code == PointContourEnd && ++ends == n) {
      DropArcClosing(out, dropClosing);
      return true;
    }
  }
  // Entries after the last -1 may have been copied by now; an unclosed tail does not count as a
  // contour.
  out.Clear();
  return false;
}

void NormalizeOutlinePoints(ZR_List<ZR_CoordLong>& points) {
  const int32_t n = points.GetCount();
  if (n == 0)
    return;
  for (int32_t i = 0; i < n; ++i)
    if (points[i].code == PointContourEnd)
      points[i].code = PointVertex;
  // Must run before the next loop, which overwrites the 0 statuses: 15, 0, 900, 0 becomes 15, 900,
  // 0, 0 here and 15, 900, 3015, 3015 there.
  for (int32_t i = 1; i < n; ++i)
    if (points[i].code == PointArcCentre && points[i - 1].code == 0)
      std::swap(points[i], points[i - 1]);
  for (int32_t i = 0; i < n; ++i) {
    if (points[i].code != PointArcCentre) {
      points[i].code = PointVertex;
      continue;
    }
    for (int32_t k = i + 1; k <= i + 2 && k < n; ++k)
      points[k].code = PointArcEnd;
    i += 2;
  }
  // If the last edge is an arc ending on the first vertex, this copy forms the closing pair that
  // ContourEndsWithArcClosing recognises.
  ZR_CoordLong closing = points[0];
  points.Insert(closing, -1);
  points[points.GetCount() - 1].code = PointContourEnd;
}

void BuildBoxContour(const double box[6], bool clockwise, ZR_List<ZR_CoordLong>& out) {
  const double x0 = box[0], y0 = box[1], x1 = box[3], y1 = box[4];
  out.Clear();
  out.Insert({x0, y0, PointVertex}, -1);
  if (clockwise) {
    out.Insert({x0, y1, PointVertex}, -1);
    out.Insert({x1, y1, PointVertex}, -1);
    out.Insert({x1, y0, PointVertex}, -1);
  } else {
    out.Insert({x1, y0, PointVertex}, -1);
    out.Insert({x1, y1, PointVertex}, -1);
    out.Insert({x0, y1, PointVertex}, -1);
  }
  out.Insert({x0, y0, PointContourEnd}, -1);
}

namespace {

API_Coord At(const ZR_CoordLong& p) { return API_Coord{p.x, p.y}; }

// The middle of the half-arc that ends at `towards`, seen from the arc's centre entry.
ZR_CoordLong HalfArcMiddle(const ZR_List<ZR_CoordLong>& points, int32_t i, const ZR_CoordLong& towards) {
  ZR_Arc arc{};
  arc.SetFromThreePoints(At(points[i - 2]), At(points[i + 1]), At(points[i]), nullptr);
  const double direction = ZR_Segment2D{At(points[i - 1]), At(towards)}.GetAngle(1e-7);
  // A quarter of the whole sweep is half of one half-arc. For an arc from 0 to 90 degrees with
  // entry i at 45, the first piece gets 45 - 22.5 = 22.5 and the second 90 - 22.5 = 67.5; this is
  // the middle only if entry i halves the arc.
  const double angle = direction - (arc.endAngle - arc.beginAngle) / 4.0;
  return {arc.centreX + arc.radius * std::cos(angle), arc.centreY + arc.radius * std::sin(angle), PointArcEnd};
}

}  // namespace

void SplitArcFirstPiece(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t i) {
  if (i < 2 || i + 1 >= points.GetCount())
    return;  // entry i is not the point of an arc
  ZR_CoordLong start = points[i];
  start.code = PointVertex;
  ZR_CoordLong centre = points[i - 1];
  centre.code = PointArcCentre;
  out.Insert(start, -1);
  out.Insert(centre, -1);
  out.Insert(HalfArcMiddle(points, i, points[i]), -1);
}

void SplitArcSecondPiece(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t i) {
  if (i < 2 || i + 1 >= points.GetCount())
    return;
  ZR_CoordLong end = points[i];
  end.code = PointArcEnd;
  out.Insert(points[i - 1], -1);
  // The piece begins at the arc's end vertex, which is not appended here, so `out` must already
  // end with it.
  out.Insert(HalfArcMiddle(points, i, points[i + 1]), -1);
  out.Insert(end, -1);
}

void LocalPointsToPlan(const API_Element& object, int32_t count, ZR_List<ZR_CoordLong>& points,
                       ZR_List<ZR_CoordLong>* out) {
  count = std::min(count, points.GetCount());
  ZR_List<ZR_CoordLong>& target = out != nullptr ? *out : points;
  if (out != nullptr)
    out->SetSize(count);
  for (int32_t i = 0; i < count; ++i) {
    API_Coord plan{};
    ZR_LocalToPlan(plan, At(points[i]), object.object.pos, object.object.angle, object.object.reflected, 1.0, 1.0);
    // The status and order are kept, so arcs stay arcs, while a mirrored contour turns the other
    // way.
    target[i] = {plan.x, plan.y, points[i].code};
  }
}
