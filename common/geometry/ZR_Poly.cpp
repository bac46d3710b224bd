#include "common/geometry/ZR_Poly.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/geometry/ZR_PointBox.h"
#include "common/geometry/ZR_PointOnEdge.h"
#include "common/geometry/ZR_Segment2D.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

constexpr int32_t kCodePoint = 15;
constexpr int32_t kCodePointMode1 = 0;
constexpr int32_t kCodeArcMiddle = 2;
constexpr int32_t kCodeCentre = 900;
constexpr int32_t kCodeArcPoint = 3015;
constexpr int32_t kCodeArcStart = 64;
constexpr int32_t kCodeEnd = -1;

// Arcs of small radius are measured with three chords; larger ones with enough chords to stay within a
// millimetre of the arc.
int32_t AreaChordCount(double sweep, double radius) {
  if (radius < 0.001)
    return 3;
  const int32_t c = static_cast<int32_t>(std::fabs(sweep) / (2.0 * std::acos(1.0 - 0.001 / radius)) + 1.0);
  return std::max(c, 3);
}

double ChordTerm(const API_Coord& a, const API_Coord& b) { return (a.y + b.y) * 0.5 * (b.x - a.x); }

// GetSignedArea's sum for m straight edges (m at most n), edge i from node i to node (i + 1) mod n, with
// heights from node 0's when the contour is closed: the same terms in the same order, each node's height
// taken once.
[[gnu::always_inline]] inline double StraightChordSum(const API_Coord* node, int32_t n, int32_t m) {
  const double base = m == n ? node[0].y : 0.0;
  double area = 0.0;
  double ax = node[0].x;
  double ay = node[0].y - base;
  const int32_t open = m < n ? m : n - 1;  // the edges that do not wrap round to node 0
  int32_t i = 1;
  // Two edges a step, so that the carried end point changes roles instead of being moved.
  for (; i + 1 <= open; i += 2) {
    const double bx = node[i].x;
    const double by = node[i].y - base;
    area += ChordTerm({ax, ay}, {bx, by});
    ax = node[i + 1].x;
    ay = node[i + 1].y - base;
    area += ChordTerm({bx, by}, {ax, ay});
  }
  if (i == open) {
    const double bx = node[i].x;
    const double by = node[i].y - base;
    area += ChordTerm({ax, ay}, {bx, by});
    ax = bx;
    ay = by;
  }
  if (m == n)
    area += ChordTerm({ax, ay}, {node[0].x, node[0].y - base});
  return area;
}

bool WithinPointEps(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < ZR_POINT_EPS && std::fabs(a.y - b.y) < ZR_POINT_EPS;
}

int32_t PositiveModulo(int32_t a, int32_t m) {
  const int32_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

ZR_Poly::ZR_Poly(const ZR_List<API_Coord>& points, bool close) { SetFromCoords(points, close); }

ZR_Poly::ZR_Poly(std::span<const API_Coord> points)
    : nodes(static_cast<int32_t>(points.size()), [points](int32_t i) { return points[static_cast<std::size_t>(i)]; }),
      arcs(ZR_ListDeferBlock{}),
      arcIndex(static_cast<int32_t>(points.size()), [](int32_t) { return int32_t{-1}; }) {
  const int32_t n = static_cast<int32_t>(points.size());
  if (nodes.GetCount() != n || arcIndex.GetCount() != n)
    throw GS::OutOfMemoryException();
  // The flag as GetSignedArea sets it, by its own sum.
  clockwise = n > 0 && StraightChordSum(points.data(), n, n) > 0.0;
}

void ZR_Poly::Clear() {
  arcIndex.Clear();
  arcs.Clear();
  nodes.Clear();
}

bool ZR_Poly::IsValidClosed() const {
  const int32_t n = nodes.GetCount();
  return arcIndex.GetCount() == n && n >= 2 && !(n == 2 && arcs.GetCount() == 0);
}

void ZR_Poly::AppendNode(const API_Coord& p, int32_t arc) {
  nodes.Insert(p, -1);
  arcIndex.Insert(arc, -1);
}

namespace {

API_Coord PlanPoint(const API_Coord& p) { return p; }
API_Coord PlanPoint(const API_Coord3D& p) { return {p.x, p.y}; }

bool SamePoint(const API_Coord& a, const API_Coord& b) { return WithinPointEps(a, b); }
bool SamePoint(const API_Coord3D& a, const API_Coord3D& b) {
  return WithinPointEps(PlanPoint(a), PlanPoint(b)) && std::fabs(a.z - b.z) < ZR_POINT_EPS;
}

// Straight edges through the points; a last point repeating the first closes the contour.
template <typename Point>
void SetStraight(ZR_Poly& poly, const ZR_List<Point>& points, bool close) {
  int32_t n = points.GetCount();
  if (n < 2)
    return;
  bool closed = close;
  if (SamePoint(points[0], points[n - 1])) {
    --n;
    closed = true;
  }
  const int32_t m = closed ? n : n - 1;
  poly.nodes.SetSize(n);
  poly.arcIndex.SetSize(m);
  // A list that could not grow is left empty: so is the contour then, rather than half built.
  if (poly.nodes.GetCount() != n || poly.arcIndex.GetCount() != m) {
    poly.Clear();
    return;
  }
  // Filled through plain pointers: indexing through the handles would read each block's address again
  // after every store.
  API_Coord* nodes = &poly.nodes[0];
  const Point* from = &points[0];
  for (int32_t i = 0; i < n; ++i)
    nodes[i] = PlanPoint(from[i]);
  if (m > 0)
    std::fill_n(&poly.arcIndex[0], m, -1);
}

}  // namespace

void ZR_Poly::SetFromCoords(const ZR_List<API_Coord>& points, bool close) {
  Clear();
  SetStraight(*this, points, close);
  UpdateOrientation();
}

void ZR_Poly::SetFromCoords3D(const ZR_List<API_Coord3D>& points, bool close) {
  Clear();
  SetStraight(*this, points, close);
  UpdateOrientation();
}

void ZR_Poly::FromGdlPoints(const ZR_List<ZR_CoordLong>& points, int32_t mode) {
  Clear();
  const int32_t count = points.GetCount();
  if (count < 2 || mode < 0 || mode > 2) {
    UpdateOrientation();
    return;
  }
  auto at = [&](int32_t i) -> API_Coord {
    const ZR_CoordLong& r = points[i % count];
    return {r.x, r.y};
  };
  for (int32_t i = 0; i < count; ++i) {
    const ZR_CoordLong& record = points[i];
    const bool marker = (mode == 1 && record.code == kCodeArcMiddle) || (mode != 1 && record.code == kCodeCentre);
    if (!marker) {
      AppendNode({record.x, record.y}, -1);
      if (record.code == kCodeEnd)
        break;
      continue;
    }
    const int32_t last = nodes.GetCount() - 1;
    // A marker before any point has no edge to bend: it is passed over.
    if (last < 0) {
      if (mode == 2)
        ++i;
      continue;
    }
    ZR_Arc arc{};
    const API_Coord from = nodes[last];
    if (mode == 1) {
      arc.SetFromThreePoints(from, at(i + 1), {record.x, record.y}, nullptr);
    } else if (mode == 0) {
      arc.SetFromPoints(from, at(i + 1), {record.x, record.y}, false);
    } else {
      // The record after the centre lies on the arc and the one after it ends it.
      arc.SetFromThreePoints(from, at(i + 2), at(i + 1), nullptr);
      ++i;
    }
    arcIndex[last] = arcs.GetCount();
    arcs.Insert(arc, -1);
  }

  int32_t n = nodes.GetCount();
  if (mode == 2 && n > 2 && WithinPointEps(nodes[n - 1], nodes[n - 2])) {
    nodes.Delete(n - 1);
    arcIndex.Delete(n - 1);
    --n;
  }
  if (n > 1 && WithinPointEps(nodes[n - 1], nodes[0])) {
    nodes.Delete(n - 1);
    arcIndex.Delete(n - 1);
  }
  UpdateOrientation();
}

void ZR_Poly::AppendArcPoints(const ZR_Arc& arc, double step) {
  // Every arc segmented with one requested step uses the same grid of angles, so neighbouring arcs of
  // one circle get matching points.
  const double used = ZR_PI * std::exp2(std::floor(std::log2(step / ZR_PI)));
  double begin = arc.beginAngle;
  double end = arc.endAngle;
  while (begin < 0.0) {
    begin += ZR_TWO_PI;
    end += ZR_TWO_PI;
  }
  // Grid angles are k · step, computed from k so that no rounding builds up along the arc.
  if (end - begin <= 0.0) {
    for (double k = std::ceil(begin / used) - 1.0; end < k * used; k -= 1.0)
      AppendNode(arc.PointAt(k * used), -1);
  } else {
    for (double k = std::floor(begin / used) + 1.0; k * used < end; k += 1.0)
      AppendNode(arc.PointAt(k * used), -1);
  }
  AppendNode(arc.PointAt(end), -1);
}

void ZR_Poly::SegmentArcs(ZR_Poly& out, int32_t minimumSegments, double sagitta) const {
  out.Clear();
  const int32_t n = nodes.GetCount();
  const int32_t m = arcIndex.GetCount();
  if (minimumSegments < 0 || sagitta < 0.0 || n == 0)
    return;
  out.nodes.Insert(nodes[0], -1);
  for (int32_t i = 0; i < m; ++i) {
    if (arcIndex[i] < 0) {
      out.AppendNode(nodes[(i + 1) % n], -1);
      continue;
    }
    const ZR_Arc& arc = arcs[arcIndex[i]];
    const double sweep = arc.endAngle - arc.beginAngle;
    int32_t c;
    if (sagitta > 0.0 && sagitta <= arc.radius)
      c = static_cast<int32_t>(std::fabs(sweep) / (2.0 * std::acos(1.0 - sagitta / arc.radius)) + 1.0);
    else if (sagitta > arc.radius)
      c = 3;
    else
      c = minimumSegments;
    c = std::max(c, 3);
    out.AppendArcPoints(arc, std::fabs(sweep) / c);
  }
  // The last point repeats node 0: dropping it closes the output.
  const int32_t last = out.nodes.GetCount() - 1;
  if (IsValidClosed() && last >= 0) {
    out.nodes.Delete(last);
  }
}

void ZR_Poly::ToGdlPoints(ZR_List<ZR_CoordLong>& out, int32_t mode) const {
  const int32_t n = nodes.GetCount();
  const int32_t m = arcIndex.GetCount();
  if (n == 0 || mode < 0 || mode > 2)
    return;
  const int32_t point = mode == 1 ? kCodePointMode1 : kCodePoint;
  auto append = [&out](const API_Coord& p, int32_t code) { out.Insert({p.x, p.y, code}, -1); };
  append(nodes[0], point);
  bool lastEdgeIsArc = false;
  for (int32_t i = 0; i < m; ++i) {
    const API_Coord& e = nodes[(i + 1) % n];
    lastEdgeIsArc = arcIndex[i] >= 0;
    if (!lastEdgeIsArc) {
      append(e, point);
      continue;
    }
    const ZR_Arc& arc = arcs[arcIndex[i]];
    API_Coord middle;
    arc.GetMidPoint(middle);
    if (mode == 0) {
      out[out.GetCount() - 1].code += kCodeArcStart;
      append({arc.centreX, arc.centreY}, kCodeCentre);
      append(e, kCodeArcPoint);
    } else if (mode == 1) {
      append(middle, kCodeArcMiddle);
      append(e, kCodePointMode1);
    } else {
      append({arc.centreX, arc.centreY}, kCodeCentre);
      append(middle, kCodeArcPoint);
      append(e, kCodeArcPoint);
    }
  }
  if (!IsValidClosed())
    return;
  ZR_CoordLong& last = out[out.GetCount() - 1];
  if (mode == 0) {
    if (last.code == kCodePoint)
      last.code = kCodeEnd;
  } else if (mode == 1) {
    last.code = kCodeEnd;
  } else if (lastEdgeIsArc) {
    const ZR_CoordLong copy = last;
    out.Insert({copy.x, copy.y, kCodeEnd}, -1);
  } else {
    last.code = kCodeEnd;
  }
}

namespace {

// The box widened by the arc's bulges: the extreme points of its circle that the arc passes through.
[[gnu::noinline]] ZR_Box WidenedByArc(ZR_Box box, const ZR_Arc& arc) {
  const double tol = ZR_POINT_EPS;
  if (ZR_AngleInRange(arc.beginAngle, arc.endAngle, 0.0, tol))
    box.xMax = std::max(box.xMax, arc.centreX + arc.radius);
  if (ZR_AngleInRange(arc.beginAngle, arc.endAngle, ZR_HALF_PI, tol))
    box.yMax = std::max(box.yMax, arc.centreY + arc.radius);
  if (ZR_AngleInRange(arc.beginAngle, arc.endAngle, ZR_PI, tol))
    box.xMin = std::min(box.xMin, arc.centreX - arc.radius);
  if (ZR_AngleInRange(arc.beginAngle, arc.endAngle, 3.0 * ZR_HALF_PI, tol))
    box.yMin = std::min(box.yMin, arc.centreY - arc.radius);
  return box;
}

}  // namespace

void ZR_Poly::GetBox(ZR_Box& out) const {
  const int32_t n = nodes.GetCount();
  const int32_t m = arcIndex.GetCount();
  if (n == 0) {
    out = {0.0, 0.0, 0.0, 0.0};
    return;
  }
  // Edge i ends at node (i + 1) mod n: the nodes are taken in that order, a run of straight edges at a
  // time (their end nodes in stretches that do not wrap), each arc's bulges after its end node.
  const API_Coord* node = &nodes[0];
  const int32_t* arcOf = m > 0 ? &arcIndex[0] : nullptr;
  ZR_PointBox box(node[0]);
  auto endNodes = [&box, node, n](int64_t from, int64_t to) {  // the end nodes of edges from..to-1
    for (int64_t e = from; e < to;) {
      const int64_t k = (e + 1) % n;
      const int64_t stretch = std::min<int64_t>(to - e, n - k);
      box.Add(node + k, static_cast<std::size_t>(stretch));
      e += stretch;
    }
  };
  for (int32_t i = 0; i < m;) {
    int32_t j = i;
    while (j < m && arcOf[j] < 0)
      ++j;
    endNodes(i, j);
    if (j == m)
      break;
    endNodes(j, j + 1);
    box = ZR_PointBox(WidenedByArc(box.Box(), arcs[arcOf[j]]));
    i = j + 1;
  }
  out = box.Box();
}

double ZR_Poly::GetSignedArea() {
  const int32_t n = nodes.GetCount();
  const int32_t m = arcIndex.GetCount();
  double area = 0.0;
  // Edges without nodes to run between (a node list that could not grow) enclose nothing.
  if (n == 0) {
    clockwise = false;
    return 0.0;
  }
  // The x steps of a closed contour sum to zero, so its heights may be measured from node 0's: the
  // same area, without the rounding of coordinates far from the origin.
  const API_Coord* node = &nodes[0];
  const int32_t arcCount = arcs.GetCount();
  if (arcCount == 0 && m <= n) {
    area = StraightChordSum(node, n, m);  // every edge is its chord
    clockwise = area > 0.0;
    return area;
  }
  const double base = m == n ? nodes[0].y : 0.0;
  auto term = [base](const API_Coord& a, const API_Coord& b) {
    return ChordTerm({a.x, a.y - base}, {b.x, b.y - base});
  };
  // Edge i runs from node i mod n to node (i + 1) mod n, counted along without a division per edge. The
  // blocks are read through plain pointers: nothing here moves them.
  const int32_t* edgeArc = m > 0 ? &arcIndex[0] : nullptr;
  int32_t from = 0;
  int32_t to = 1 % n;
  for (int32_t i = 0; i < m; ++i, from = to, to = to + 1 == n ? 0 : to + 1) {
    const API_Coord& a = node[from];
    const API_Coord& b = node[to];
    const int32_t index = edgeArc[i];
    if (index < 0 || index >= arcCount) {
      area += term(a, b);  // a straight edge, or an arc list that could not grow: the edge counts as its chord
      continue;
    }
    const ZR_Arc& arc = arcs[index];
    const double sweep = arc.endAngle - arc.beginAngle;
    const int32_t c = AreaChordCount(sweep, arc.radius);
    const double step = (sweep > 0.0 ? 1.0 : -1.0) * std::fabs(sweep) / c;
    for (int32_t j = 0; j < c; ++j)
      area += term(arc.PointAt(arc.beginAngle + j * step), arc.PointAt(arc.beginAngle + (j + 1) * step));
  }
  clockwise = area > 0.0;
  return area;
}

int32_t ZR_Poly::FindEdge(const API_Coord& p, double tolerance) const {
  const int32_t n = nodes.GetCount();
  if (n == 0)
    return -1;
  for (int32_t k = 1; k <= arcIndex.GetCount(); ++k) {
    if (arcIndex[k - 1] >= 0) {
      double t = tolerance;
      if (arcs[arcIndex[k - 1]].ContainsPoint(p, t))
        return k;
      continue;
    }
    const API_Coord& a = nodes[k - 1];
    const API_Coord& b = nodes[k % n];
    // |PA| + |PB| - |AB| below the tolerance puts P within the tolerance of the edge's box.
    if (p.x < std::min(a.x, b.x) - tolerance || p.x > std::max(a.x, b.x) + tolerance ||
        p.y < std::min(a.y, b.y) - tolerance || p.y > std::max(a.y, b.y) + tolerance)
      continue;
    const double along = std::hypot(p.x - a.x, p.y - a.y) + std::hypot(p.x - b.x, p.y - b.y) -
                         std::hypot(b.x - a.x, b.y - a.y);
    if (along < tolerance)
      return k;
  }
  return -1;
}

int32_t ZR_Poly::LocatePoint(const API_Coord& p, int32_t& edge, double tolerance) const {
  const double t = std::fabs(tolerance);
  const int32_t n = nodes.GetCount();
  const int32_t m = arcIndex.GetCount();
  edge = 0;
  if (m == 0 || n == 0)
    return -1;
  bool inside = false;
  for (int32_t k = 1; k <= m; ++k) {
    if (ZR_LocateOnEdge(nodes[k - 1], nodes[k % n], p, t, inside)) {
      edge = k;
      return 0;
    }
  }
  return inside ? 1 : -1;
}

int32_t ZR_Poly::RelateTo(const ZR_Poly& other, double& tolerance, bool* touching) const {
  if (touching != nullptr)
    *touching = false;
  if (!IsValidClosed() || !other.IsValidClosed())
    return -1;
  ZR_Box box;
  ZR_Box otherBox;
  GetBox(box);
  other.GetBox(otherBox);
  const double t = std::fabs(tolerance);
  if (box.xMax + t < otherBox.xMin || box.yMax + t < otherBox.yMin || box.xMin - t > otherBox.xMax ||
      otherBox.yMax < box.yMin - t)
    return -1;

  const int32_t n = nodes.GetCount();
  const int32_t on = other.nodes.GetCount();
  for (int32_t j = 0; j < on; ++j) {
    const ZR_Segment2D otherEdge(other.nodes[j], other.nodes[(j + 1) % on]);
    for (int32_t i = 0; i < n; ++i) {
      const ZR_Segment2D edge(nodes[i], nodes[(i + 1) % n]);
      const int relation = edge.Relate(otherEdge, tolerance);
      if (relation == 1) {
        if (touching != nullptr)
          *touching = false;
        return 0;
      }
      if (relation == 2) {
        if (touching == nullptr)
          return 0;
        *touching = true;
      }
    }
  }
  int32_t edge = 0;
  if (LocatePoint(other.nodes[0], edge, tolerance) >= 0)
    return 1;
  if (other.LocatePoint(nodes[0], edge, tolerance) >= 0)
    return 2;
  return touching != nullptr && *touching ? 0 : -1;
}

void ZR_Poly::Orient(int32_t wanted) {
  if (wanted == 0 || (wanted == 1) == clockwise)
    return;
  const int32_t n = nodes.GetCount();
  if (n > 0) {
    // A closed contour keeps its first node; an open one is walked from its other end.
    const ZR_List<API_Coord> old = nodes;
    const bool keepFirst = IsValidClosed();
    for (int32_t i = 0; i < n; ++i)
      nodes[i] = keepFirst ? old[(n - i) % n] : old[n - 1 - i];
  }
  const int32_t m = arcIndex.GetCount();
  for (int32_t i = 0, j = m - 1; i < j; ++i, --j)
    std::swap(arcIndex[i], arcIndex[j]);
  for (int32_t i = 0; i < arcs.GetCount(); ++i) {
    ZR_Arc& arc = arcs[i];
    std::swap(arc.beginAngle, arc.endAngle);
    if (std::fabs(arc.beginAngle - arc.endAngle) < ZR_ANGLE_EPS)
      arc = ZR_Arc{};
  }
  clockwise = wanted == 1;
}

void ZR_Poly::GetEdgeStart(API_Coord& out, int32_t edge) const {
  const int32_t m = arcIndex.GetCount();
  if (m == 0)
    return;
  out = nodes[PositiveModulo(edge - 1, m)];
}

void ZR_Poly::GetEdgeEnd(API_Coord& out, int32_t edge) const {
  const int32_t m = arcIndex.GetCount();
  const int32_t n = nodes.GetCount();
  if (m == 0 || n == 0)
    return;
  out = nodes[(PositiveModulo(edge - 1, m) + 1) % n];
}

void ZR_Poly::GetEdgeArc(ZR_Arc& out, int32_t edge) const {
  const int32_t m = arcIndex.GetCount();
  out = ZR_Arc{};
  if (m == 0)
    return;
  const int32_t index = arcIndex[PositiveModulo(edge - 1, m)];
  if (index >= 0)
    out = arcs[index];
}

bool ZR_Poly::IsSelfCrossing() const {
  ZR_Poly chords;
  if (arcs.GetCount() > 0)
    SegmentArcs(chords, 12, 0.001);
  const ZR_Poly& tested = arcs.GetCount() > 0 ? chords : *this;
  const int32_t n = tested.GetNodeCount();
  if (n < 3)
    return false;
  // Two edges can only cross in a cell of a grid over the contour that both pass through. Each edge is
  // entered in the cells its path crosses, column by column (with a margin, so that a crossing found by
  // rounding at a cell's border is among the pairs tested); only edges sharing a cell are tested, which
  // keeps the work near linear for contours whose edges are short against the whole.
  constexpr double kMargin = 1e-7;
  double left = tested.nodes[0].x, right = left, bottom = tested.nodes[0].y, top = bottom;
  for (int32_t k = 1; k < n; ++k) {
    left = std::min(left, tested.nodes[k].x);
    right = std::max(right, tested.nodes[k].x);
    bottom = std::min(bottom, tested.nodes[k].y);
    top = std::max(top, tested.nodes[k].y);
  }
  const double width = std::max(right - left, kMargin);
  const double height = std::max(top - bottom, kMargin);
  // Square cells, about one per edge.
  const double side = std::max(std::sqrt(width * height / n), std::max(width, height) / n);
  const int32_t columns = std::clamp(static_cast<int32_t>(width / side) + 1, 1, 4 * n);
  const int32_t rows = std::clamp(static_cast<int32_t>(height / side) + 1, 1, 4 * n);
  auto column = [&](double x) { return std::clamp(static_cast<int32_t>((x - left) / side), 0, columns - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int32_t>((y - bottom) / side), 0, rows - 1); };
  std::vector<std::vector<int32_t>> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int32_t k = 0; k < n; ++k) {
    const API_Coord& a = tested.nodes[k];
    const API_Coord& b = tested.nodes[(k + 1) % n];
    const int32_t first = column(std::min(a.x, b.x) - kMargin);
    const int32_t last = column(std::max(a.x, b.x) + kMargin);
    for (int32_t c = first; c <= last; ++c) {
      // The part of the edge within this column: its y range there.
      double x0 = std::max(std::min(a.x, b.x), left + c * side);
      double x1 = std::min(std::max(a.x, b.x), left + (c + 1) * side);
      double y0 = std::min(a.y, b.y);
      double y1 = std::max(a.y, b.y);
      if (std::fabs(b.x - a.x) > kMargin && x0 <= x1) {
        double ya = a.y + (b.y - a.y) * (x0 - a.x) / (b.x - a.x);
        double yb = a.y + (b.y - a.y) * (x1 - a.x) / (b.x - a.x);
        y0 = std::min(ya, yb);
        y1 = std::max(ya, yb);
      }
      for (int32_t r = row(y0 - kMargin), to = row(y1 + kMargin); r <= to; ++r)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]
            .push_back(k);
    }
  }
  for (const std::vector<int32_t>& cell : cells)
    for (std::size_t i = 0; i < cell.size(); ++i)
      for (std::size_t j = i + 1; j < cell.size(); ++j) {
        const int32_t e = cell[i];
        const int32_t f = cell[j];
        if (ZR_SegmentsCross(tested.nodes[e], tested.nodes[(e + 1) % n], tested.nodes[f], tested.nodes[(f + 1) % n]))
          return true;
      }
  return false;
}
