// The outline a covering covers: read from its host (a fill or a zone) or from the covering object,
// checked, enclosed in a box with room to spare and the ring between them split into the two perimeter
// regions that mask the panel grid outside the outline.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/glue/HostCalls.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/layout/CoveringOutline.h"
#include "panels/layout/FootprintClassification.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/HostAccess.h"

namespace {

int32_t ContourCount(const ZR_List<ZR_CoordLong>& outline) {
  int32_t count = 0;
  for (int32_t i = 0; i < outline.GetCount(); ++i)
    if (outline[i].code == PointContourEnd)
      ++count;
  return count;
}

void Append(ZR_List<ZR_CoordLong>& to, const ZR_List<ZR_CoordLong>& from) {
  for (int32_t i = 0; i < from.GetCount(); ++i)
    to.Insert(from[i], -1);
}

// The box, the outline (every contour) and the record of a fill or zone.
bool ReadHost(const API_Elem_Head& head, API_Element& host, double box[6], ZR_List<ZR_CoordLong>& outline) {
  outline.Clear();
  return ZR_GetElementByHead(&host, head) == NoError && ZR_GetElementBox3D(box, host) == NoError &&
         ElementOutlinePoints(outline, head, true);
}

double PointSegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether two contours come within `tolerance` of each other (they are known not to cross): then the
// nearest approach is at a vertex of one of them.
bool ContoursTouch(const Poly2D& first, const Poly2D& second, double tolerance) {
  auto vertexNear = [tolerance](const Poly2D& points, const Poly2D& edges) {
    const int32_t n = std::min(edges.count, edges.vertices.GetCount());
    for (int32_t i = 0; i < std::min(points.count, points.vertices.GetCount()); ++i)
      for (int32_t j = 0; j < n; ++j)
        if (PointSegmentDistance(points.vertices[i], edges.vertices[j], edges.vertices[(j + 1) % n]) < tolerance)
          return true;
    return false;
  };
  return vertexNear(first, second) || vertexNear(second, first);
}

}  // namespace

bool OutlineIsDefective(const ZR_List<ZR_CoordLong>& outline) {
  const int32_t count = ContourCount(outline);
  if (count == 0)
    return false;
  ZR_List<ZR_CoordLong> contour;
  if (count == 1) {
    contour = outline;
    return OutlineSelfIntersects(contour);
  }
  for (int32_t k = 1; k <= count; ++k)
    if (CopyContour(outline, contour, k, false) && OutlineSelfIntersects(contour))
      return true;
  // Every hole must lie whole inside the outer contour and apart from the holes after it.
  ZR_List<ZR_CoordLong> others, later;
  ZR_List<Poly2D> othersContours, holeContours;
  for (int32_t k = 2; k <= count; ++k) {
    CopyContour(outline, others, 1, false);
    for (int32_t j = k + 1; j <= count; ++j)
      if (CopyContour(outline, later, j, false))
        Append(others, later);
    CopyContour(outline, contour, k, false);
    othersContours.Clear();
    holeContours.Clear();
    PointsToPoly2DList(others, othersContours, false, 60);
    PointsToPoly2DList(contour, holeContours, false, 60);
    if (ClipElementToOutline(othersContours, holeContours, nullptr, true) != kFootprintWhole)
      return true;
    // Inside and apart is not enough: a hole that touches the outer contour or a later hole splits the
    // covered area or opens it to the outside, which no panel layout can follow.
    for (int32_t h = 0; h < holeContours.GetCount(); ++h)
      for (int32_t o = 0; o < othersContours.GetCount(); ++o)
        if (ContoursTouch(holeContours[h], othersContours[o], 1e-7))
          return true;
  }
  return false;
}

void CoveringContext::EnlargeBox() {
  const double cx = box[0] + std::fabs(box[3] - box[0]) / 2.0;
  const double cy = box[1] + std::fabs(box[4] - box[1]) / 2.0;
  box[0] -= 5.0, box[3] += 5.0;
  box[1] -= 5.0, box[4] += 5.0;
  const double corners[4][2] = {{box[0], box[4]}, {box[3], box[4]}, {box[0], box[1]}, {box[3], box[1]}};
  for (const auto& corner : corners) {
    double x = corner[0], y = corner[1];
    ZR_RotatePoint(x, y, cx, cy, angle);
    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
    box[3] = std::max(box[3], x), box[4] = std::max(box[4], y);
  }
}

void CoveringContext::SplitPerimeter(const ZR_List<ZR_CoordLong>& a, const ZR_List<ZR_CoordLong>& b,
                                     int32_t first, int32_t second) {
  cutRegion1.Clear();
  cutRegion2.Clear();
  const int32_t n = a.GetCount();
  for (int32_t k : {0, 1, 2})
    cutRegion1.Insert(b[k], -1);
  for (int32_t k : {2, 3, 4})
    cutRegion2.Insert(b[k], -1);
  constexpr int32_t none = std::numeric_limits<int32_t>::min();
  // Walks the outer contour backwards from `from` down to `to`; a bridge vertex on an arc (code 0)
  // contributes one half of its arc and takes the arc's centre with it.
  auto walk = [&](ZR_List<ZR_CoordLong>& region, int32_t from, int32_t to, int32_t firstPieceAt,
                  int32_t secondPieceAt) {
    for (int32_t k = from; k >= to; --k) {
      if (k == firstPieceAt && a[k].code == 0) {
        SplitArcFirstPiece(a, region, k);
        --k;
      } else if (k == secondPieceAt && a[k].code == 0) {
        SplitArcSecondPiece(a, region, k);
        --k;
      } else {
        region.Insert(a[k], -1);
      }
    }
  };
  const int32_t ia = first, ib = second;
  if (ib <= ia) {
    walk(cutRegion1, ib, 1, ib, none);
    walk(cutRegion1, n - 1, ia, none, ia);
    walk(cutRegion2, ia, ib, ia, ib);
  } else {
    walk(cutRegion1, ib, ia, ib, ia);
    walk(cutRegion2, ia, 1, ia, none);
    walk(cutRegion2, n - 1, ib, none, ib);
  }
}

bool CoveringContext::BuildOutline() {
  ZR_List<ZR_CoordLong> a;
  CopyFirstContour(outline, a, false);
  int32_t n = a.GetCount();
  if (n >= 2 && std::fabs(a[n - 1].x - a[n - 2].x) < 1e-7 && std::fabs(a[n - 1].y - a[n - 2].y) < 1e-7) {
    a.Delete(n - 1);
    --n;
    a[n - 1].code = PointContourEnd;
  }
  for (int32_t i = 0; i + 1 < n; ++i)
    if (a[i].code == PointArcCentre)
      a[i + 1].code = 0;  // the point on the arc
  EnlargeBox();
  ZR_List<ZR_CoordLong> b;
  BuildBoxContour(true, b);

  // The vertices nearest the box's lower-left (B0) and upper-right (B2) corners bridge the ring.
  auto nearest = [&](const ZR_CoordLong& corner, int32_t excluded) {
    int32_t best = -1;
    double bestDistance = 0.0;
    for (int32_t i = 0; i <= n - 2; ++i) {
      if (a[i].code == PointArcCentre || i == excluded)
        continue;
      const double distance = std::hypot(a[i].x - corner.x, a[i].y - corner.y);
      if (best < 0 || distance < bestDistance)
        best = i, bestDistance = distance;
    }
    return best;
  };
  const int32_t first = nearest(b[0], -1);
  const int32_t second = first < 0 ? -1 : nearest(b[2], first);
  if (first < 0 || second < 0)
    return false;
  SplitPerimeter(a, b, first, second);
  NormalizeOutlinePoints(cutRegion1);
  NormalizeOutlinePoints(cutRegion2);
  return true;
}

bool CoveringContext::SelectHost() {
  ClearBox();
  if (!ReadSelection())
    return false;
  if (selection.GetCount() != 1 ||
      (selection[0].typeID != APIElem::Fill && selection[0].typeID != APIElem::Zone)) {
    selection.Clear();
    CoveringShowError(3, -1);
    return false;
  }
  const API_Elem_Head head = selection[0];
  if (!ReadHost(head, element, box, outline)) {
    outline.Clear();
    selection.Clear();
    CoveringShowError(2, -1);
    return false;
  }
  hostLink = element.header.guid;
  elementHead = element.header;
  HostSelectionSet(nullptr, 0, false);
  selection.Clear();
  return true;
}

bool CoveringContext::RefreshOutline(ZR_ParamAccessor* params, const API_Elem_Head* fillHead, int32_t& found) {
  found = 1;
  if (commandCode == 5) {
    hostLink = API_Guid{};
    if (params == nullptr || !GetElementGuidTag(elementHead, hostLink))
      return false;
    ZR_List<ZR_CoordLong> local;
    int32_t count = 0;
    if (!TransferCoveringOutline(*params, count, local, 0) || ZR_GetElementBox3D(box, element) != NoError)
      return false;
    count = std::min(count, local.GetCount());
    LocalPointsToPlan(element, count, local, &outline);
    return true;
  }
  if (commandCode != 9)
    return true;
  API_Element host{};
  if (params != nullptr) {
    if (!GetElementGuidTag(elementHead, hostLink))
      return false;
    if (ZR_GetElementByGuid(&host, hostLink, APIElem::Fill) != NoError &&
        ZR_GetElementByGuid(&host, hostLink, APIElem::Zone) != NoError) {
      found = 0;
      return false;
    }
  } else {
    if (fillHead == nullptr || ZR_GetElementByHead(&host, *fillHead) != NoError)
      return false;
    hostLink = host.header.guid;
  }
  API_Element read{};
  if (!ReadHost(host.header, read, box, outline))
    return false;
  if (std::fabs(inset) >= 1e-7 && !OffsetOutline(outline, inset, includeHoles, false, true))
    return false;
  return !OutlineIsDefective(outline);
}
