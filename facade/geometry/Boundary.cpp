/*
 * Turns loose line and arc segments into polygon nodes and answers geometric questions about the
 * result. The segment list is put in order by ChainSegments, then SegmentsToPolygon reads it in
 * that order, emits nodes with contour marks and a bounding box, and frees the list. The closing
 * and self-crossing tests work on those node and kind arrays, and the point classifier also needs
 * the box. Chaining must come before conversion, because a segment's end is stored only where its
 * contour stops; elsewhere the next segment's begin stands for it.
 */
#include "facade/geometry/Boundary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "facade/FacadeErrors.h"
#include "facade/FacadeMessages.h"
#include "host/gsroot/MemoryManager.h"

// 36 gives a base step of 10 degrees; ArcNodeCount adds one more division, so the chords made are
// slightly shorter than that.
int32_t ArcSegmentsPerTurn = 36;

namespace {

// The coarser tolerance decides whether two drawn points are the same point; the finer one below
// it guards computed values such as differences, determinants and angles.
constexpr double kJoinTolerance = 1e-5;
constexpr double kTolerance = 1e-7;

// Compares each axis on its own, so the accepted region is a small square, not a circle.
bool Same(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kJoinTolerance && std::fabs(y1 - y2) < kJoinTolerance;
}

bool EndsWhereBegins(const SegmentRecord& first, const SegmentRecord& next) {
  return Same(first.endX, first.endY, next.beginX, next.beginY);
}

// Moves segment `from` to position `to` (to < from), shifting the ones between up by one.
void MoveSegment(SegmentList& list, int32_t from, int32_t to) {
  // The moved record is copied out first because the shift overwrites its slot. Moving 4 to 1 puts
  // old 1, 2, 3 at 2, 3, 4, so the relative order of the others is kept.
  SegmentRecord* data = list.Data();
  const SegmentRecord moved = data[from];
  for (int32_t k = from; k > to; --k)
    data[k] = data[k - 1];
  data[to] = moved;
}

}  // namespace

bool SegmentListReserve(SegmentList& list, int32_t capacity) {
  // A list without a handle goes on to allocate even if its capacity field looks large enough.
  if (capacity <= list.capacity && list.records != nullptr)
    return true;
  const GSSize bytes = static_cast<GSSize>(static_cast<int64_t>(capacity) * static_cast<int64_t>(sizeof(SegmentRecord)));
  GSHandle grown = list.records == nullptr ? BMAllocateHandle(bytes, ALLCLEAR, 0)
                                           : BMReallocHandle(list.records, bytes, ALLCLEAR, 0);
  // The new handle is stored only after this test, so a failed growth does not lose the handle the
  // list already holds.
  if (grown == nullptr)
    return false;
  list.records = grown;
  list.capacity = capacity;
  return true;
}

// An empty list has count and capacity 0, so the first append allocates room for 20. Growth may
// move the records: pointers and references taken from the list must not be kept across an append.
bool SegmentListAppend(SegmentList& list, const SegmentRecord& record) {
  if (list.count >= list.capacity && !SegmentListReserve(list, list.capacity + 20))
    return false;
  list[list.count++] = record;
  return true;
}

void SegmentListFree(SegmentList& list) {
  BMKillHandle(&list.records);
  list.capacity = 0;
  list.count = 0;
}

void BoundaryPolygonFree(BoundaryPolygon& polygon) {
  BMKillHandle(&polygon.nodes);
  BMKillHandle(&polygon.kinds);
  polygon.nodeCapacity = polygon.nodeCount = 0;
  polygon.kindCapacity = polygon.kindCount = 0;
}

// Checks the joints between first and stop, so segments[stop] is read too and must exist. An empty
// range (first >= stop) counts as connected.
bool SegmentsConnected(int32_t first, int32_t stop, const SegmentList& segments) {
  for (int32_t k = first; k < stop; ++k)
    if (!EndsWhereBegins(segments[k], segments[k + 1]))
      return false;
  return true;
}

void TurnSegment(SegmentRecord& s) {
  std::swap(s.beginX, s.endX);
  std::swap(s.beginY, s.endY);
  // An arc from angle 0 with sweep pi/2 becomes one from pi/2 with sweep -pi/2: the same curve,
  // run backwards. Centre and radius do not depend on direction and stay.
  if (s.isArc != 0) {
    s.beginAngle += s.sweep;
    s.sweep = -s.sweep;
  }
}

// Works in place on the inclusive range and may turn segments as well as move them, so neither the
// original order nor the original directions survive. Segments are matched by position alone;
// their contour numbers are not consulted.
void ChainSegments(int32_t first, int32_t last, SegmentList& segments) {
  if (segments.records == nullptr || last <= first)
    return;
  // Junctions (a point where three or more segments meet) to the front.
  int32_t pos = first;
  // Each segment is compared only with those after it, in their present directions. Moving i
  // forward to pos shifts only entries before i + 1, so the scan continues correctly at the next
  // i.
  for (int32_t i = first; i < last; ++i) {
    int32_t endingHere = 0, beginningThere = 0;
    for (int32_t j = i + 1; j <= last; ++j) {
      if (Same(segments[j].endX, segments[j].endY, segments[i].beginX, segments[i].beginY))
        ++endingHere;
      if (Same(segments[j].beginX, segments[j].beginY, segments[i].endX, segments[i].endY))
        ++beginningThere;
    }
    if (endingHere >= 2 || beginningThere >= 2)
      MoveSegment(segments, i, pos++);
  }
  // Position p is settled by looking for a predecessor among the later segments. If one is found
  // it takes position p and the search restarts from it, so the chain grows backwards to its start
  // before p advances.
  for (int32_t p = pos; p < last; ++p) {
    // A segment whose ends meet (zero length, a whole circle) begins and ends where its neighbours
    // begin: it and they would take position p in turn for ever. Each later segment may take position
    // p once, which is all a chain ever needs.
    int32_t reworks = 0;
    bool rework = true;
    while (rework) {
      rework = false;
      for (int32_t j = p + 1; j <= last; ++j) {
        const SegmentRecord& s = segments[p];
        // Both end at the same point, so the later one is turned to begin there and can then
        // follow segment p.
        if (Same(segments[j].endX, segments[j].endY, s.endX, s.endY))
          TurnSegment(segments[j]);
        // Once the allowance is spent, only turning and placing successors remain, neither of
        // which sets rework, so the while loop ends.
        const bool mayRework = reworks < last - p;
        // Both begin at the same point: turned round, the later one ends there and becomes the
        // predecessor of segment p. The break is needed because position p now holds another
        // segment.
        if (mayRework && Same(segments[j].beginX, segments[j].beginY, s.beginX, s.beginY)) {
          TurnSegment(segments[j]);
          MoveSegment(segments, j, p);
          rework = true;
          ++reworks;
          break;
        }
        // With (1,0)-(2,0) at p and (0,0)-(1,0) at j, the latter ends where the former begins and
        // is moved in front. If p..j already run on without a gap, the match only means that the
        // contour closes, and moving j would just rotate the ring.
        if (mayRework && Same(segments[j].endX, segments[j].endY, s.beginX, s.beginY) &&
            !SegmentsConnected(p, j, segments)) {
          MoveSegment(segments, j, p);
          rework = true;
          ++reworks;
          break;
        }
        // A successor is pulled up directly behind p; at j == p + 1 it is already there. The move
        // leaves position p alone, so the scan can go on.
        if (j != p + 1 && Same(segments[j].beginX, segments[j].beginY, s.endX, s.endY))
          MoveSegment(segments, j, p + 1);
      }
    }
  }
}

namespace {

// One node record of SegmentsToPolygon: a segment's begin (an arc start when it is an arc) or end.
struct NodeRecord {
  double x, y;
  int32_t contour;
  const SegmentRecord* arc;  // the arc that starts here, or null
};

// A 45 degree arc gives ceil(4.5) + 1 = 6 nodes, 7.5 degrees apart, from 0 to 37.5. The end at 45
// degrees is not among them; the following record supplies it.
int32_t ArcNodeCount(const SegmentRecord& arc) {
  return static_cast<int32_t>(std::ceil(std::fabs(arc.sweep) * ArcSegmentsPerTurn / ZR_TWO_PI)) + 1;
}

}  // namespace

GSErrCode SegmentsToPolygon(SegmentList& segments, bool withKinds, BoundaryPolygon& polygon) {
  BoundaryPolygonFree(polygon);
  // The records point into the segment list, so the list must stay allocated and unchanged until
  // the nodes are written.
  std::vector<NodeRecord> records;
  const int32_t count = segments.records != nullptr ? segments.count : 0;
  records.reserve(static_cast<std::size_t>(count) + 1);
  // A segment gives its begin, plus its end only when the contour number changes after it. A
  // square of four lines thus gives five records: four begins and the final end.
  for (int32_t k = 0; k < count; ++k) {
    const SegmentRecord& s = segments[k];
    records.push_back({s.beginX, s.beginY, s.contour, s.isArc != 0 ? &s : nullptr});
    if (k + 1 < count && segments[k + 1].contour != s.contour)
      records.push_back({s.endX, s.endY, s.contour, nullptr});
  }
  if (count > 0)
    records.push_back({segments[count - 1].endX, segments[count - 1].endY, segments[count - 1].contour, nullptr});

  // This count must match what the filling loop writes, so both use ArcNodeCount and the same
  // condition for arcs.
  int64_t nodeCount = 0;
  for (std::size_t r = 0; r < records.size(); ++r)
    nodeCount += records[r].arc != nullptr && r + 1 < records.size() ? ArcNodeCount(*records[r].arc) : 1;
  const int64_t nodeBytes = nodeCount * static_cast<int64_t>(sizeof(API_Coord));
  // The size is computed in 64 bits; a polygon too large for the limit leaves nodes null and takes
  // the same path as a failed allocation.
  if (nodeBytes <= INT32_MAX)
    polygon.nodes = BMAllocateHandle(static_cast<GSSize>(nodeBytes), ALLCLEAR, 0);
  if (withKinds && polygon.nodes != nullptr)
    polygon.kinds = BMAllocateHandle(static_cast<GSSize>(nodeCount * 4), ALLCLEAR, 0);
  if (polygon.nodes == nullptr || (withKinds && polygon.kinds == nullptr)) {
    FacadeShowMessage(kFacadeMessageNoMemory);
    SegmentListFree(segments);
    BoundaryPolygonFree(polygon);
    return kFacadeOutOfMemory;
  }
  polygon.nodeCapacity = polygon.nodeCount = static_cast<int32_t>(nodeCount);
  if (withKinds)
    polygon.kindCapacity = polygon.kindCount = static_cast<int32_t>(nodeCount);

  // The pointers are taken after both allocations, so no later allocation can move the memory
  // under them.
  API_Coord* nodes = polygon.Nodes();
  int32_t* kinds = polygon.Kinds();
  int32_t n = 0;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const NodeRecord& record = records[r];
    const bool last = r + 1 == records.size();
    if (record.arc != nullptr && !last) {
      const SegmentRecord& arc = *record.arc;
      const int32_t parts = ArcNodeCount(arc);
      for (int32_t k = 0; k < parts; ++k, ++n) {
        // Dividing by parts, with k stopping at parts - 1, keeps the arc's end out; otherwise it
        // would appear twice, here and as the next record.
        const double angle = arc.beginAngle + k * arc.sweep / parts;
        nodes[n] = {arc.centreX + arc.radius * std::cos(angle), arc.centreY + arc.radius * std::sin(angle)};
        if (kinds != nullptr)
          kinds[n] = k == 0 ? kNodeOrdinary : kNodeInArc;
      }
      continue;
    }
    nodes[n] = {record.x, record.y};
    // A plain node closes its contour when it is the last one or the next record belongs to
    // another contour.
    if (kinds != nullptr)
      kinds[n] = !last && records[r + 1].contour == record.contour ? kNodeOrdinary : kNodeClosing;
    ++n;
  }
  // Starting with the limits reversed lets the first node set all four. Without nodes the box
  // stays reversed, and PointInPolygonClass then finds every finite point outside it.
  polygon.box = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  for (int32_t k = 0; k < n; ++k) {
    polygon.box.minX = std::min(polygon.box.minX, nodes[k].x);
    polygon.box.minY = std::min(polygon.box.minY, nodes[k].y);
    polygon.box.maxX = std::max(polygon.box.maxX, nodes[k].x);
    polygon.box.maxY = std::max(polygon.box.maxY, nodes[k].y);
  }
  SegmentListFree(segments);
  return NoError;
}

// Edge i runs from node i - 1 to node i, and the search stops at the first pair that meets
// improperly. Fewer than three nodes give no pair and the answer false.
bool PolygonSelfIntersects(int32_t count, const API_Coord* nodes, const int32_t* kinds) {
  auto skipped = [&](int32_t edge) {
    const API_Coord& a = nodes[edge - 1];
    const API_Coord& b = nodes[edge];
    if (std::fabs(a.x - b.x) < kJoinTolerance && std::fabs(a.y - b.y) < kJoinTolerance)
      return true;
    if (kinds == nullptr)
      return false;
    return kinds[edge] == kNodeClosing || kinds[edge - 1] == kNodeClosing;
  };
  for (int32_t i = 1; i <= count - 2; ++i) {
    if (skipped(i))
      continue;
    for (int32_t j = i + 1; j <= count - 1; ++j) {
      if (skipped(j))
        continue;
      API_Coord p1{}, p2{};
      int32_t found = 0;
      if (!IntersectSegments(nodes[i - 1], nodes[i], nodes[j - 1], nodes[j], p1, p2, found))
        continue;
      // A single shared point that is an end of both edges is an ordinary corner and is allowed.
      // Two points mean an overlap: (0,0)-(2,0) followed by (2,0)-(1,0) folds back and is
      // reported.
      const bool touching = found == 1 &&
                            (ZR_PointsEqual(p1, nodes[i - 1], kJoinTolerance) || ZR_PointsEqual(p1, nodes[i], kJoinTolerance)) &&
                            (ZR_PointsEqual(p1, nodes[j - 1], kJoinTolerance) || ZR_PointsEqual(p1, nodes[j], kJoinTolerance));
      if (!touching)
        return true;
    }
  }
  return false;
}

// With a count of 0 this returns -1, so a caller must exclude that before using the result as an
// index.
int32_t FirstClosingNode(const int32_t* kinds, int32_t count) {
  for (int32_t k = 0; k < count; ++k)
    if (kinds[k] == kNodeClosing)
      return k;
  return count - 1;
}

bool PolygonIsClosed(const int32_t* kinds, int32_t kindCount, const API_Coord* nodes) {
  if (kinds == nullptr || nodes == nullptr || kindCount <= 0)
    return false;
  const int32_t c = FirstClosingNode(kinds, kindCount);
  return std::fabs(nodes[c].x - nodes[0].x) < kJoinTolerance && std::fabs(nodes[c].y - nodes[0].y) < kJoinTolerance;
}

// A zero vector is not rejected; it falls into the vertical case and gives 3 pi/2.
double PointDirectionAngle(double dx, double dy) {
  if (std::fabs(dx) < kTolerance)
    return dy > 0 ? ZR_HALF_PI : 3 * ZR_HALF_PI;
  // atan covers only the right half plane, so the quadrant is restored afterwards: (-1, 1) gives
  // -pi/4 + pi = 3 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
  double angle = std::atan(dy / dx);
  if (dx < 0)
    angle += ZR_PI;
  else if (dy <= 0)
    angle += ZR_TWO_PI;
  if (angle >= ZR_TWO_PI)
    angle -= ZR_TWO_PI;
  else if (angle < 0)
    angle += ZR_TWO_PI;
  // A direction a hair below a full turn is the same as 0; without this, equal directions would
  // sort to opposite ends of the list in PointInPolygonClass.
  if (std::fabs(angle - ZR_TWO_PI) < kTolerance)
    angle = 0;
  return angle;
}

namespace {

// Whether the two side values put both ends of a segment on one side of a line (or touch it with one).
bool SidesExclude(double s1, double s2) {
  // The side values are distances multiplied by the segment's length, so this tolerance is not a
  // plain distance. When both ends are near, the segment lies along the line and is not excluded,
  // which lets overlaps through.
  const bool near1 = std::fabs(s1) < kTolerance, near2 = std::fabs(s2) < kTolerance;
  if (near1 != near2)
    return true;  // one end on the line: touching does not count
  return (s1 > kTolerance && s2 > kTolerance) || (s1 < -kTolerance && s2 < -kTolerance);
}

// Removes rounding noise from a coefficient, so a nearly axis-parallel line is treated as exactly
// axis-parallel.
double ZeroBelow(double value) { return std::fabs(value) < kTolerance ? 0.0 : value; }

// A segment's extent along one axis, with the original end points kept beside the values so that
// overlap results are exact input points.
struct Projected {
  double low, high;
  API_Coord lowPoint, highPoint;
};

Projected Project(const API_Coord& a, const API_Coord& b, bool onY) {
  const double va = onY ? a.y : a.x, vb = onY ? b.y : b.x;
  if (va <= vb)
    return {va, vb, a, b};
  return {vb, va, b, a};
}

bool StrictlyInside(double value, const Projected& range) {
  return range.low + kTolerance < value && value < range.high - kTolerance;
}

}  // namespace

// Each segment's ends must lie on opposite sides of the other's line, or both on it. Only then is
// a point computed. point1 and point2 keep their old contents where count does not cover them.
bool IntersectSegments(const API_Coord& a1, const API_Coord& b1, const API_Coord& a2, const API_Coord& b2,
                       API_Coord& point1, API_Coord& point2, int32_t& count) {
  count = 0;
  // The line is A x + B y + C = 0. For (0,0)-(2,2) and (0,2)-(2,0) the coefficients are 2, -2, 0
  // and -2, -2, 4; det is -8 and the point comes out as (1, 1).
  const double A1 = ZeroBelow(b1.y - a1.y), B1 = ZeroBelow(a1.x - b1.x);
  const double C1 = a1.y * b1.x - a1.x * b1.y;
  if (SidesExclude(A1 * a2.x + B1 * a2.y + C1, A1 * b2.x + B1 * b2.y + C1))
    return false;
  const double A2 = ZeroBelow(b2.y - a2.y), B2 = ZeroBelow(a2.x - b2.x);
  const double C2 = a2.y * b2.x - a2.x * b2.y;
  if (SidesExclude(A2 * a1.x + B2 * a1.y + C2, A2 * b1.x + B2 * b1.y + C2))
    return false;
  const double det = B2 * A1 - A2 * B1;
  if (std::fabs(det) >= kTolerance) {
    point1 = {(B1 * C2 - B2 * C1) / det, (A2 * C1 - A1 * C2) / det};
    count = 1;
    return true;
  }
  // Parallel horizontal or vertical segments on different lines must leave here, because what
  // follows compares only their extents along one axis.
  if (std::fabs(A1) < kTolerance && std::fabs(A2) < kTolerance && std::fabs(a1.y - a2.y) > kTolerance)
    return false;
  if (std::fabs(B1) < kTolerance && std::fabs(B2) < kTolerance && std::fabs(a1.x - a2.x) > kTolerance)
    return false;
  // Projecting on the axis of larger extent keeps the ends of a steep or flat segment well apart.
  const bool onY = std::fabs(b1.y - a1.y) >= std::fabs(b1.x - a1.x);
  const Projected first = Project(a1, b1, onY), second = Project(a2, b2, onY);
  // Two places suffice: of the two low ends at most one lies strictly inside the other segment,
  // and the same holds for the high ends. Segments that merely meet end to end add none.
  API_Coord found[2];
  auto add = [&](const API_Coord& p) { found[count++] = p; };
  if (std::fabs(first.low - second.low) < kTolerance) {
    add(first.lowPoint);
  } else {
    if (StrictlyInside(first.low, second))
      add(first.lowPoint);
    if (StrictlyInside(second.low, first))
      add(second.lowPoint);
  }
  if (std::fabs(first.high - second.high) < kTolerance) {
    add(first.highPoint);
  } else {
    if (StrictlyInside(first.high, second))
      add(first.highPoint);
    if (StrictlyInside(second.high, first))
      add(second.highPoint);
  }
  if (count == 2) {
    auto distance = [&](const API_Coord& p) { return std::hypot(p.x - a1.x, p.y - a1.y); };
    if (distance(found[1]) < distance(found[0]))
      std::swap(found[0], found[1]);
  }
  if (count >= 1)
    point1 = found[0];
  if (count >= 2)
    point2 = found[1];
  return count != 0;
}

// The ends are tested first, so the later steps need only tell the strict inside from the rest. A
// zero-length segment can give only the end class or not on it.
int32_t PointOnSegmentClass(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
  if ((std::fabs(p.x - a.x) < kTolerance && std::fabs(p.y - a.y) < kTolerance) ||
      (std::fabs(p.x - b.x) < kTolerance && std::fabs(p.y - b.y) < kTolerance))
    return kOnSegmentEnd;
  const double A = ZeroBelow(b.y - a.y), B = ZeroBelow(a.x - b.x);
  const double C = a.y * b.x - b.y * a.x;
  if (std::fabs(A * p.x + B * p.y + C) > 1e-5)
    return kOnSegmentNot;
  auto strictlyBetween = [](double value, double u, double w) {
    const bool uFirst = u + kTolerance < w;
    const double low = uFirst ? u : w, high = uFirst ? w : u;
    return low + kTolerance < value && value < high - kTolerance;
  };
  // A slanted segment must pass in both x and y, a horizontal one only in x and a vertical one
  // only in y, since a range of no width has no strict inside.
  if (std::fabs(a.x - b.x) >= kTolerance) {
    if (!strictlyBetween(p.x, a.x, b.x))
      return kOnSegmentNot;
    if (std::fabs(a.y - b.y) < kTolerance)
      return kOnSegmentInside;
  }
  return strictlyBetween(p.y, a.y, b.y) ? kOnSegmentInside : kOnSegmentNot;
}

bool PointOnSegment(int32_t mode, const API_Coord& p, const API_Coord& a, const API_Coord& b) {
  return PointOnSegmentClass(p, a, b) == mode;
}

// Cheap rejections come first, then nodes and edges, then the ray. The ray count can therefore
// assume that the point is not on the outline.
int32_t PointInPolygonClass(const API_Coord& p, int32_t first, int32_t last, const API_Coord* nodes,
                            const PolygonBox& box) {
  if (nodes == nullptr || last < first)
    return kInPolygonOutside;
  if (p.x < box.minX - kTolerance || p.x > box.maxX + kTolerance || p.y < box.minY - kTolerance ||
      p.y > box.maxY + kTolerance)
    return kInPolygonOutside;
  // The directions live in one buffer per thread that only grows: a whole picture's pixels are
  // classified without an allocation each.
  thread_local std::vector<double> directions;
  directions.clear();
  try {
    // Reserving here for one direction per node means the later push_back calls cannot allocate,
    // so none of them can throw outside this try.
    directions.reserve(static_cast<std::size_t>(last - first + 1));
  } catch (const std::exception&) {
    return -1;  // no class: false for every mode
  }
  for (int32_t i = first; i <= last; ++i) {
    const API_Coord& node = nodes[i];
    if (std::fabs(p.x - node.x) < kTolerance && std::fabs(p.y - node.y) < kTolerance)
      return kInPolygonOnNode;
    const API_Coord& next = nodes[i < last ? i + 1 : first];
    if (PointOnSegment(kOnSegmentInside, p, node, next))
      return kInPolygonOnEdge;
    directions.push_back(PointDirectionAngle(node.x - p.x, node.y - p.y));
  }
  std::sort(directions.begin(), directions.end());
  const std::size_t n = directions.size();
  // A gap over pi means that all nodes lie within a half plane seen from the point, which is then
  // outside. This line tests the gap that wraps from the last direction to the first; the loop
  // tests the others.
  if (n == 0 || ZR_TWO_PI - directions[n - 1] + directions[0] > ZR_PI)
    return kInPolygonOutside;
  double widest = -1.0;
  std::size_t widestAt = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double gap = directions[k + 1] - directions[k];
    if (gap > ZR_PI)
      return kInPolygonOutside;
    if (gap > widest) {
      widest = gap;
      widestAt = k;
    }
  }
  // Aiming between two node directions keeps the ray off the nodes, where a crossing could count
  // twice or not at all. In the square (0,0) to (2,2), from (1, 0.5), the widest gap is about 3.61
  // to 5.82; the ray points straight down, crosses one edge, and the point is inside.
  const double theta = n >= 2 ? (directions[widestAt] + directions[widestAt + 1]) / 2 : directions[0];
  const double dx = std::cos(theta), dy = std::sin(theta);
  int32_t crossings = 0;
  for (int32_t i = first; i <= last; ++i) {
    const API_Coord& a = nodes[i];
    const API_Coord& b = nodes[i < last ? i + 1 : first];
    // Here the line is written A x + B y = C, so the sign of C is opposite to that in
    // IntersectSegments.
    const double A1 = b.y - a.y, B1 = a.x - b.x, C1 = A1 * a.x + B1 * a.y;
    const double A2 = dy, B2 = -dx, C2 = A2 * p.x + B2 * p.y;
    const double det = A1 * B2 - A2 * B1;
    if (std::fabs(det) <= kTolerance)
      continue;
    const double x = (B2 * C1 - B1 * C2) / det, y = (A1 * C2 - A2 * C1) / det;
    // The solution is for the whole line through the point; a non-positive dot product lies behind
    // it and is not on the ray.
    if ((x - p.x) * dx + (y - p.y) * dy <= 0)
      continue;
    const bool withinX = (a.x < x && x <= b.x) || (b.x <= x && x <= a.x);
    const bool withinY = (a.y < y && y <= b.y) || (b.y <= y && y <= a.y);
    bool counts;
    // On an axis-parallel edge one co-ordinate has no range, and rounding could push the computed
    // value just off it, so that co-ordinate is compared with a tolerance instead.
    if (std::fabs(a.x - b.x) < kTolerance)
      counts = std::fabs(a.x - x) < kTolerance && withinY;
    else if (std::fabs(a.y - b.y) < kTolerance)
      counts = std::fabs(a.y - y) < kTolerance && withinX;
    else
      counts = withinX && withinY;
    if (counts)
      ++crossings;
  }
  return crossings % 2 == 1 ? kInPolygonInside : kInPolygonOutside;
}

bool PointInPolygon(int32_t mode, const API_Coord& p, int32_t first, int32_t last, const API_Coord* nodes,
                    const PolygonBox& box) {
  return PointInPolygonClass(p, first, last, nodes, box) == mode;
}
