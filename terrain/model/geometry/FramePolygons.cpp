#include "terrain/model/geometry/FramePolygons.h"

#include <cmath>

#include "common/geometry/ZR_Arc.h"

namespace {

constexpr int32_t kPoint = 15;
constexpr int32_t kCentre = 900;
constexpr int32_t kArcPoint = 3015;
constexpr int32_t kEnd = -1;
constexpr int32_t kArcMiddle = 0;  // the point after a centre, once the outline is read

void Append(ZR_List<ZR_CoordLong>& list, const ZR_CoordLong& point) { list.Insert(point, -1); }

void Append(ZR_List<ZR_CoordLong>& list, const API_Coord& p, int32_t code) { list.Insert({p.x, p.y, code}, -1); }

API_Coord At(const ZR_CoordLong& point) { return {point.x, point.y}; }

// The usable outline point nearest to the corner, skipping one; -1 when there is none. The first of
// equally near points wins.
int32_t Nearest(const ZR_List<ZR_CoordLong>& outline, double x, double y, int32_t skip) {
  int32_t best = -1;
  double bestDistance = 0.0;
  for (int32_t i = 0; i <= outline.GetCount() - 2; ++i) {
    if (i == skip || outline[i].code == kCentre)
      continue;
    const double distance = std::hypot(outline[i].x - x, outline[i].y - y);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

bool FramePolygons::Build(const API_Box3D& terrainBox, const ZR_Poly& terrain, double margin) {
  step = margin;
  box = terrainBox;
  rectangle.Clear();
  outline.Clear();
  first.Clear();
  second.Clear();

  terrain.ToGdlPoints(outline, 2);
  int32_t n = outline.GetCount();
  if (n >= 2 && std::fabs(outline[n - 1].x - outline[n - 2].x) < ZR_POINT_EPS &&
      std::fabs(outline[n - 1].y - outline[n - 2].y) < ZR_POINT_EPS) {
    outline.Delete(n - 1);
    --n;
    outline[n - 1].code = kEnd;
  }
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (outline[i].code == kCentre)
      outline[i + 1].code = kArcMiddle;
  }

  box.xMin -= step;
  box.yMin -= step;
  box.xMax += step;
  box.yMax += step;
  MakeRectangle();

  const int32_t a = Nearest(outline, box.xMin, box.yMin, -1);
  const int32_t b = a < 0 ? -1 : Nearest(outline, box.xMax, box.yMax, a);
  if (a < 0 || b < 0)
    return false;
  SplitOutline(a, b);
  FinishGdlPolygon(first);
  FinishGdlPolygon(second);
  return true;
}

void FramePolygons::MakeRectangle() {
  rectangle.Clear();
  Append(rectangle, {box.xMin, box.yMin}, kPoint);
  Append(rectangle, {box.xMin, box.yMax}, kPoint);
  Append(rectangle, {box.xMax, box.yMax}, kPoint);
  Append(rectangle, {box.xMax, box.yMin}, kPoint);
  Append(rectangle, {box.xMin, box.yMin}, kEnd);
}

int32_t FramePolygons::Previous(int32_t index) const {
  // Outline point 0 is never walked: the last point repeats it.
  return index <= 1 ? outline.GetCount() - 1 : index - 1;
}

void FramePolygons::SplitOutline(int32_t a, int32_t b) {
  const int32_t last = outline.GetCount() - 1;
  if (a == 0)
    a = last;
  if (b == 0)
    b = last;
  first.Clear();
  for (int32_t i = 0; i <= 2; ++i)
    Append(first, rectangle[i]);
  Walk(first, b, a);
  second.Clear();
  for (int32_t i = 2; i <= 4; ++i)
    Append(second, rectangle[i]);
  Walk(second, a, b);
}

// Appends the outline from `from` back to `to`, both included, going down through point 1 to the last.
void FramePolygons::Walk(ZR_List<ZR_CoordLong>& polygon, int32_t from, int32_t to) {
  int32_t i = from;
  if (outline[i].code == kArcMiddle && i != to) {
    ArcAtChainStart(polygon, i);
    i = Previous(Previous(i));  // past the anchor and its centre
  }
  for (;;) {
    if (i == to) {
      if (outline[i].code == kArcMiddle)
        ArcAtChainEnd(polygon, i);
      else
        Append(polygon, outline[i]);
      return;
    }
    Append(polygon, outline[i]);
    i = Previous(i);
  }
}

ZR_Arc FramePolygons::ArcThrough(int32_t middle) const {
  // The arc from the point before its centre, through the anchor, to the point after the anchor.
  const int32_t centre = Previous(middle);
  const int32_t start = Previous(centre);
  ZR_Arc arc{};
  arc.SetFromThreePoints(At(outline[start]), At(outline[middle + 1]), At(outline[middle]), nullptr);
  return arc;
}

void FramePolygons::ArcAtChainStart(ZR_List<ZR_CoordLong>& polygon, int32_t index) {
  // The chain goes back from the anchor to the arc's start: the first half of the arc, drawn around its
  // centre through the point at a quarter of the span.
  const ZR_Arc arc = ArcThrough(index);
  const double span = arc.endAngle - arc.beginAngle;
  Append(polygon, At(outline[index]), kPoint);
  Append(polygon, At(outline[Previous(index)]), kCentre);
  Append(polygon, arc.PointAt(arc.beginAngle + 0.25 * span), kArcPoint);
}

void FramePolygons::ArcAtChainEnd(ZR_List<ZR_CoordLong>& polygon, int32_t index) {
  // The chain came down from the arc's end: the second half of the arc, ending at the anchor.
  const ZR_Arc arc = ArcThrough(index);
  const double span = arc.endAngle - arc.beginAngle;
  Append(polygon, At(outline[Previous(index)]), kCentre);
  Append(polygon, arc.PointAt(arc.beginAngle + 0.75 * span), kArcPoint);
  Append(polygon, At(outline[index]), kPoint);
}

void FinishGdlPolygon(ZR_List<ZR_CoordLong>& points) {
  const int32_t n = points.GetCount();
  if (n == 0)
    return;
  for (int32_t i = 0; i < n; ++i) {
    if (points[i].code == kEnd)
      points[i].code = kPoint;
  }
  // Walking an arc backwards meets its middle point before its centre.
  for (int32_t i = 1; i < n; ++i) {
    if (points[i].code == kCentre && points[i - 1].code == kArcMiddle) {
      const ZR_CoordLong centre = points[i];
      points[i] = points[i - 1];
      points[i - 1] = centre;
    }
  }
  for (int32_t i = 0; i < n;) {
    if (points[i].code == kCentre) {
      if (i + 1 < n)
        points[i + 1].code = kArcPoint;
      if (i + 2 < n)
        points[i + 2].code = kArcPoint;
      i += 3;
    } else {
      points[i].code = kPoint;
      ++i;
    }
  }
  ZR_CoordLong closing = points[0];
  closing.code = kEnd;
  points.Insert(closing, -1);
}
