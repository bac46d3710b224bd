#include "panels/geometry/ClipperContours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_ElementPolygon.h"
#include "common/geometry/ZR_Segment2D.h"
#include "host/glue/HostCalls.h"
#include "panels/geometry/OutlinePoints.h"

namespace {

constexpr double kCoincide = 1e-7;
constexpr double kSameVertex = 0.0001;
// Chords of an arc keep within 1 mm of it.
constexpr double kSagitta = 0.001;

API_Coord At(const ZR_CoordLong& p) { return API_Coord{p.x, p.y}; }

bool Coincide(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kCoincide && std::fabs(a.y - b.y) < kCoincide;
}

int32_t ChordCount(double sweep, double radius) {
  if (radius <= kSagitta)
    return 1;
  return static_cast<int32_t>(std::fabs(sweep) / (2.0 * std::acos(1.0 - kSagitta / radius)) + 1.0);
}

void Append(ZR_List<API_Coord>& list, const API_Coord& p) { list.Insert(p, -1); }

bool IsOutlineType(int32_t type) {
  return type == APIElem::Mesh || type == APIElem::Zone || type == APIElem::Fill || type == APIElem::PolyLine;
}

// An outline element read by type and GUID with its memo (freed with the object) and polygon counts.
struct OutlineElement {
  API_Element element{};
  API_ElementMemo memo{};
  int32_t nCoords = 0, nContours = 0, nArcs = 0;
  bool read = false;  // false for another type or a host failure

  explicit OutlineElement(const API_Elem_Head& head) {
    if (!IsOutlineType(head.typeID) || ZR_GetElementByGuid(&element, head.guid, head.typeID) != NoError ||
        ZR_GetElementMemo(&memo, element) != NoError)
      return;
    read = true;
    ZR_GetElementPolygonCounts(element, nCoords, nContours, nArcs);
  }
  ~OutlineElement() { HostElementMemoFree(&memo); }
  OutlineElement(const OutlineElement&) = delete;
  OutlineElement& operator=(const OutlineElement&) = delete;
};

const API_PolyArc* ArcBeginningAt(const API_PolyArc* arcs, int32_t arcCount, int32_t index) {
  for (int32_t k = 0; k < arcCount; ++k)
    if (arcs[k].begIndex == index)
      return &arcs[k];
  return nullptr;
}

// Whether two of the segments v(j)-v(j+1) cross (CrossPoint: segments sharing an end point do not count).
// The same answer as testing every pair: each segment is listed in every cell of a uniform grid that its
// box touches, and two segments that cross meet in a cell both are listed in, so only pairs sharing a cell
// are tested, each once. The caller needs only yes or no, so the search stops at the first crossing, and
// the few segments that cover the most cells (on an outline with a vertex pulled astray, the likeliest to
// cross) are tried first, against every segment sharing a cell with them, before the grid is filled.
bool AnySegmentsCross(const std::vector<API_Coord>& v) {
  if (v.size() < 3)
    return false;
  const std::size_t segments = v.size() - 1;
  double minX = v[0].x, minY = v[0].y, maxX = v[0].x, maxY = v[0].y;
  for (const API_Coord& p : v) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return false;
    minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
  }
  // About twice as many cells as segments: an outline runs along a band of cells, a few segments each.
  const auto side = static_cast<uint32_t>(std::clamp(std::sqrt(2.0 * static_cast<double>(segments)), 1.0, 2048.0));
  const double cellX = (maxX - minX) / side > 0.0 ? (maxX - minX) / side : 1.0;
  const double cellY = (maxY - minY) / side > 0.0 ? (maxY - minY) / side : 1.0;
  auto column = [&](double x) { return std::min(side - 1, static_cast<uint32_t>(std::max(0.0, (x - minX) / cellX))); };
  auto row = [&](double y) { return std::min(side - 1, static_cast<uint32_t>(std::max(0.0, (y - minY) / cellY))); };
  // The cells of a segment form a rectangle of columns and rows: two segments share a cell exactly when
  // their rectangles overlap.
  struct Cells {
    uint32_t c0, c1, r0, r1;
  };
  std::vector<Cells> cells(segments);
  for (std::size_t j = 0; j < segments; ++j)
    cells[j] = {column(std::min(v[j].x, v[j + 1].x)), column(std::max(v[j].x, v[j + 1].x)),
                row(std::min(v[j].y, v[j + 1].y)), row(std::max(v[j].y, v[j + 1].y))};
  auto cross = [&v](std::size_t j, std::size_t k) {
    API_Coord at{};
    if (j > k)
      std::swap(j, k);
    return ZR_Segment2D{v[j], v[j + 1]}.CrossPoint(ZR_Segment2D{v[k], v[k + 1]}, at);
  };

  // A segment is done once every pair with it has been tested.
  std::vector<char> done(segments, 0);
  constexpr std::size_t kFirst = 4;
  if (segments > 4 * kFirst) {
    auto area = [&cells](std::size_t j) {
      return uint64_t{cells[j].c1 - cells[j].c0 + 1} * uint64_t{cells[j].r1 - cells[j].r0 + 1};
    };
    std::size_t widest[kFirst] = {0, 1, 2, 3};
    for (std::size_t j = kFirst; j < segments; ++j) {
      std::size_t* least = std::min_element(widest, widest + kFirst, [&](std::size_t a, std::size_t b) { return area(a) < area(b); });
      if (area(j) > area(*least))
        *least = j;
    }
    for (const std::size_t j : widest) {
      const Cells a = cells[j];
      for (std::size_t k = 0; k < segments; ++k) {
        const Cells& b = cells[k];
        if (k == j || done[k] || b.c0 > a.c1 || b.c1 < a.c0 || b.r0 > a.r1 || b.r1 < a.r0)
          continue;
        if (cross(j, k))
          return true;
      }
      done[j] = 1;
    }
  }

  // The remaining segments filed cell by cell, in one block.
  std::vector<uint32_t> start(std::size_t{side} * side + 1, 0);
  for (std::size_t j = 0; j < segments; ++j)
    if (!done[j])
      for (uint32_t r = cells[j].r0; r <= cells[j].r1; ++r)
        for (uint32_t c = cells[j].c0; c <= cells[j].c1; ++c)
          ++start[std::size_t{r} * side + c + 1];
  for (std::size_t i = 1; i < start.size(); ++i)
    start[i] += start[i - 1];
  std::vector<uint32_t> members(start.back());
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t j = 0; j < segments; ++j)
      if (!done[j])
        for (uint32_t r = cells[j].r0; r <= cells[j].r1; ++r)
          for (uint32_t c = cells[j].c0; c <= cells[j].c1; ++c)
            members[fill[std::size_t{r} * side + c]++] = static_cast<uint32_t>(j);
  }
  // Each segment against the later ones in its cells; a pair sharing several cells is tested once.
  std::vector<uint32_t> testedBy(segments, UINT32_MAX);
  for (std::size_t j = 0; j < segments; ++j) {
    if (done[j])
      continue;
    for (uint32_t r = cells[j].r0; r <= cells[j].r1; ++r)
      for (uint32_t c = cells[j].c0; c <= cells[j].c1; ++c) {
        const std::size_t cell = std::size_t{r} * side + c;
        for (uint32_t m = start[cell]; m < start[cell + 1]; ++m) {
          const uint32_t k = members[m];
          if (k <= j || testedBy[k] == j)
            continue;
          testedBy[k] = static_cast<uint32_t>(j);
          if (cross(j, k))
            return true;
        }
      }
  }
  return false;
}

}  // namespace

// --- Contours from point lists ------------------------------------------------------------------------

void PointsToPoly2D(Poly2D& out, const ZR_List<ZR_CoordLong>& points, bool closed, bool close, int32_t segmentCount) {
  out.closed = closed;
  out.vertices.Clear();
  const int32_t n = points.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    if (points[i].code != PointArcCentre) {
      Append(out.vertices, At(points[i]));
      continue;
    }
    // An arc: its start is the entry before the centre, then a point on it and its end; an arc that
    // runs past the list's end closes on its first entries. A centre with no start before it is skipped
    // and its points are taken as vertices.
    if (i == 0 || segmentCount < 1)
      continue;
    const API_Coord start = At(points[i - 1]);
    const API_Coord centre = At(points[i]);
    const API_Coord middle = i + 1 < n ? At(points[i + 1]) : At(points[0]);
    const API_Coord end = i + 2 < n ? At(points[i + 2]) : (i + 1 < n ? At(points[0]) : At(points[1 % n]));
    const double radius = std::hypot(centre.x - start.x, centre.y - start.y);
    ZR_Arc arc{};
    arc.SetFromThreePoints(start, end, middle, nullptr);
    const double step = (arc.endAngle - arc.beginAngle) / segmentCount;
    for (int32_t k = 1; k < segmentCount; ++k)
      Append(out.vertices, {centre.x + radius * std::cos(arc.beginAngle + k * step),
                            centre.y + radius * std::sin(arc.beginAngle + k * step)});
    if (i + 2 >= n)
      break;  // the arc ended on the first vertex
    i += 1;   // the loop's step lands on the arc's end, appended as a vertex
  }
  out.count = out.vertices.GetCount();
  if (closed && close && out.count > 1 && !Coincide(out.vertices[0], out.vertices[out.count - 1])) {
    Append(out.vertices, out.vertices[0]);
    out.count += 1;
  }
}

void PointsToPoly2DList(const ZR_List<ZR_CoordLong>& points, ZR_List<Poly2D>& out, bool close, int32_t segmentCount) {
  ZR_List<ZR_CoordLong> contour;
  int32_t start = 0;
  bool first = true;
  while (start < points.GetCount()) {
    contour.Clear();
    int32_t i = start;
    for (; i < points.GetCount(); ++i) {
      contour.Insert(points[i], -1);
      if (points[i].code == PointContourEnd)
        break;
    }
    start = i + 1;
    if (contour.GetCount() > 2 && ContourEndsWithArcClosing(contour))
      contour.Delete(contour.GetCount() - 1);
    if (!close && contour.GetCount() > 0)
      contour.Delete(contour.GetCount() - 1);
    Poly2D poly;
    PointsToPoly2D(poly, contour, true, close, segmentCount);
    poly.hole = !first;
    first = false;
    out.Insert(poly, -1);
  }
}

double Poly2DArea(const Poly2D& poly) {
  if (!poly.closed || poly.count < 1)
    return 0.0;
  std::vector<API_Coord> v(static_cast<std::size_t>(poly.count));
  for (int32_t i = 0; i < poly.count; ++i)
    v[static_cast<std::size_t>(i)] = poly.vertices[i];
  if (!Coincide(v.front(), v.back()))
    v.push_back(v.front());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    sum += (v[i + 1].y + v[i].y) * 0.5 * (v[i + 1].x - v[i].x);
  return sum;
}

bool Poly2DListsEqual(const ZR_List<Poly2D>& a, const ZR_List<Poly2D>& b, bool compareHoles) {
  if (a.GetCount() != b.GetCount())
    return false;
  for (int32_t c = 0; c < a.GetCount(); ++c) {
    const Poly2D& pa = a[c];
    const Poly2D& pb = b[c];
    if ((compareHoles && pa.hole != pb.hole) || pa.count != pb.count)
      return false;
    int32_t matched = 0;
    for (int32_t i = 0; i < pa.count; ++i)
      for (int32_t k = 0; k < pb.count; ++k)
        if (std::fabs(pa.vertices[i].x - pb.vertices[k].x) < kSameVertex &&
            std::fabs(pa.vertices[i].y - pb.vertices[k].y) < kSameVertex) {
          ++matched;
          break;
        }
    if (matched != pa.count)
      return false;
  }
  return true;
}

bool OutlineSelfIntersects(ZR_List<ZR_CoordLong>& points) {
  const bool arcClosing = ContourEndsWithArcClosing(points);
  ZR_CoordLong closing{};
  if (arcClosing) {
    closing = points[points.GetCount() - 1];
    points.Delete(points.GetCount() - 1);
  }
  std::vector<API_Coord> v;
  const int32_t n = points.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    if (points[i].code != PointArcCentre) {
      v.push_back(At(points[i]));
      continue;
    }
    if (i == 0 || i + 2 >= n)
      continue;
    const API_Coord start = At(points[i - 1]);
    const double radius = std::hypot(points[i].x - start.x, points[i].y - start.y);
    ZR_Arc arc{};
    arc.SetFromThreePoints(start, At(points[i + 2]), At(points[i + 1]), nullptr);
    const double sweep = arc.endAngle - arc.beginAngle;
    const int32_t chords = ChordCount(sweep, radius);
    for (int32_t k = 1; k < chords; ++k) {
      const double angle = arc.beginAngle + k * sweep / chords;
      v.push_back({arc.centreX + radius * std::cos(angle), arc.centreY + radius * std::sin(angle)});
    }
    i += 1;
  }
  const bool crosses = AnySegmentsCross(v);
  if (arcClosing)
    points.Insert(closing, -1);
  return crosses;
}

// --- Element outlines ------------------------------------------------------------------------------------

bool ElementPolygonToPoints(ZR_List<ZR_CoordLong>& out, const API_Elem_Head& head, bool allContours) {
  OutlineElement e(head);
  if (!e.read)
    return false;
  const API_ElementMemo& memo = e.memo;
  const int32_t nCoords = e.nCoords, nContours = e.nContours, nArcs = e.nArcs;
  const int32_t placeholder = out.GetCount();
  out.Insert(ZR_CoordLong{0.0, 0.0, 0}, -1);
  int32_t contourStart = placeholder;
  const API_Coord* coords = memo.coords != nullptr ? *memo.coords : nullptr;
  const int32_t* ends = memo.pends != nullptr ? *memo.pends : nullptr;
  const API_PolyArc* arcs = memo.parcs != nullptr ? *memo.parcs : nullptr;
  if (coords != nullptr && ends != nullptr && nCoords >= 2) {
    int32_t contour = 1;
    for (int32_t i = 1; i < nCoords; ++i) {
      if (const API_PolyArc* arc = arcs != nullptr ? ArcBeginningAt(arcs, nArcs, i) : nullptr) {
        ZR_Arc shape{};
        shape.SetFromChord(coords[i], coords[i + 1], arc->arcAngle);
        API_Coord middle{};
        shape.GetMidPoint(middle);
        out.Insert(ZR_CoordLong{shape.centreX, shape.centreY, PointArcCentre}, -1);
        out.Insert(ZR_CoordLong{middle.x, middle.y, PointArcEnd}, -1);
        out.Insert(ZR_CoordLong{coords[i + 1].x, coords[i + 1].y, PointArcEnd}, -1);
      } else {
        out.Insert(ZR_CoordLong{coords[i + 1].x, coords[i + 1].y, PointVertex}, -1);
      }
      if (contour > nContours || i + 1 != ends[contour])
        continue;
      // The contour closes: its placeholder takes the closing vertex, which becomes the -1 entry.
      ZR_CoordLong& last = out[out.GetCount() - 1];
      out[contourStart] = last;
      const bool arcEnd = out[contourStart].code == PointArcEnd;
      out[out.GetCount() - 1].code = PointContourEnd;
      if (arcEnd) {
        out[contourStart].code = PointVertex;
        ZR_CoordLong end = out[out.GetCount() - 1];
        out[out.GetCount() - 1].code = PointArcEnd;
        end.code = PointContourEnd;
        out.Insert(end, -1);
      }
      if (!allContours || contour == nContours)
        break;
      ++contour;
      contourStart = out.GetCount();
      out.Insert(ZR_CoordLong{0.0, 0.0, PointVertex}, -1);
      ++i;  // the next contour's first edge starts after the closing coordinate
    }
  }
  return true;
}

bool ContourIsClockwise(const API_Coord* coords, int32_t first, int32_t last, const API_PolyArc* arcs, int32_t arcCount) {
  double sum = 0.0;
  auto edge = [&sum](const API_Coord& p, const API_Coord& q) { sum += (q.x - p.x) * (p.y + q.y) / 2.0; };
  for (int32_t i = first; i <= last; ++i) {
    const API_PolyArc* arc = arcs != nullptr ? ArcBeginningAt(arcs, arcCount, i) : nullptr;
    if (arc == nullptr) {
      edge(coords[i], coords[i + 1]);
      continue;
    }
    ZR_Arc shape{};
    shape.SetFromChord(coords[i], coords[i + 1], arc->arcAngle);
    const int32_t chords = ChordCount(arc->arcAngle, shape.radius);
    const double step = arc->arcAngle / chords;
    API_Coord previous = coords[i];
    for (int32_t k = 1; k < chords; ++k) {
      const API_Coord next = shape.PointAt(shape.beginAngle + k * step);
      edge(previous, next);
      previous = next;
    }
    edge(previous, coords[i + 1]);
  }
  return sum > 0.0;
}

bool ElementContourOrientations(ZR_List<bool>& out, const API_Elem_Head& head, bool allContours) {
  out.Clear();
  OutlineElement e(head);
  if (!e.read)
    return false;
  const API_ElementMemo& memo = e.memo;
  const int32_t nCoords = e.nCoords, nContours = e.nContours, nArcs = e.nArcs;
  if (nCoords >= 2 && memo.coords != nullptr && memo.pends != nullptr) {
    const int32_t* ends = *memo.pends;
    const API_PolyArc* arcs = memo.parcs != nullptr ? *memo.parcs : nullptr;
    int32_t first = 1;
    for (int32_t c = 1; c <= nContours; ++c) {
      out.Insert(ContourIsClockwise(*memo.coords, first, ends[c] - 1, arcs, nArcs), -1);
      if (!allContours)
        break;
      first = ends[c] + 1;
    }
  }
  return true;
}

bool ContourRange(const ZR_List<ZR_CoordLong>& points, int32_t n, int32_t& first, int32_t& last) {
  int32_t ends = 0;
  int32_t start = 0;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    if (points[i].code != PointContourEnd)
      continue;
    if (++ends == n) {
      first = start;
      last = i;
      return true;
    }
    start = i + 1;
  }
  return false;
}

void ReverseContour(ZR_List<ZR_CoordLong>& contour) {
  ZR_List<ZR_CoordLong> work(contour);
  if (ContourEndsWithArcClosing(work))
    work.Delete(work.GetCount() - 1);
  work.Reverse();
  contour.Clear();
  for (int32_t i = 0; i < work.GetCount(); ++i) {
    ZR_CoordLong p = work[i];
    if (p.code == PointArcEnd && i + 2 < work.GetCount()) {
      // An arc's end is now its start: the centre (two places on) and the point on it follow.
      p.code = PointVertex;
      contour.Insert(p, -1);
      contour.Insert(work[i + 2], -1);
      contour.Insert(work[i + 1], -1);
      i += 2;
      continue;
    }
    if (p.code == PointContourEnd)
      p.code = PointVertex;
    contour.Insert(p, -1);
  }
  for (int32_t i = 0; i + 2 < contour.GetCount(); ++i)
    if (contour[i].code == PointArcCentre)
      contour[i + 2].code = PointArcEnd;
  const int32_t n = contour.GetCount();
  if (n == 0)
    return;
  if (contour[n - 1].code == PointArcEnd) {
    contour[0].code = PointVertex;
    ZR_CoordLong end = contour[n - 1];
    end.code = PointContourEnd;
    contour.Insert(end, -1);
  } else {
    contour[n - 1].code = PointContourEnd;
  }
}

bool ElementOutlinePoints(ZR_List<ZR_CoordLong>& out, const API_Elem_Head& head, bool allContours) {
  ZR_List<bool> clockwise;
  if (!ElementContourOrientations(clockwise, head, allContours) || !ElementPolygonToPoints(out, head, allContours))
    return false;
  for (int32_t c = 0; c < clockwise.GetCount(); ++c) {
    if (clockwise[c])
      continue;
    ZR_List<ZR_CoordLong> contour;
    int32_t first = 0, last = 0;
    if (!CopyContour(out, contour, c + 1, false) || !ContourRange(out, c + 1, first, last))
      return false;
    for (int32_t i = last; i >= first; --i)
      out.Delete(i);
    ReverseContour(contour);
    for (int32_t i = 0; i < contour.GetCount(); ++i)
      out.Insert(contour[i], first + i);
  }
  return true;
}
