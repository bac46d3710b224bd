// Element node generation: sides, pivots, tread division of flights and ramps, corner and arc nodes of
// landings and special pieces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIErrors.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairShell.h"

// Turns each element's closed outline into the node lists of its left and right sides. The steps
// build on one another: StairPreparePivots cuts the turning corners and renumbers edges,
// StairBuildSides then lists the edges between the start and the end edge, and StairGenerateNodes
// places nodes on them and finally shifts those that touch a neighbour's pivot. Edges count from 1
// and nodes from 0, so edge k runs from node k - 1 to node k, and the last node repeats the first.
// The element list and snap_to_corners are shared state.
bool snap_to_corners = true;

namespace {

// Lengths are in metres. A distance this close to 0 or to the edge's length counts as the edge's
// end node.
constexpr double kAlongEdge = 1e-5;
constexpr double kSameNode = 1e-7;
// The largest gap allowed between an arc and its chord when the orientation is worked out.
constexpr double kChordDeviation = 0.001;

// arcIndex has one entry per edge; -1, or any index outside arcs, makes the edge straight.
const ZR_Arc* ArcOf(const StairElement& e, int32_t k) {
  if (k < 1 || k > e.arcIndex.GetCount())
    return nullptr;
  const int32_t index = e.arcIndex[k - 1];
  return index >= 0 && index < e.arcs.GetCount() ? &e.arcs[index] : nullptr;
}

// The closing node is not an edge of its own; an empty outline gives 0 and not -1.
int32_t EdgeCount(const StairElement& e) { return std::max(e.nodes.GetCount() - 1, 0); }

// The start and end node of a side's edge: side 1 walks the outline forward, side 2 backward.
const API_Coord& StartNode(const StairElement& e, int32_t edge, bool reverse) { return e.nodes[reverse ? edge : edge - 1]; }
const API_Coord& EndNode(const StairElement& e, int32_t edge, bool reverse) { return e.nodes[reverse ? edge - 1 : edge]; }
// The mask tells node types apart: 1 for a corner where a straight edge starts, -1 where an arc
// starts, and 0 for a point inside an edge. DivideSide relies on nonzero meaning a corner.
int16_t CornerMask(const StairElement& e, int32_t edge) { return ArcOf(e, edge) != nullptr ? -1 : 1; }

// A corner belongs to the edge that leaves it in walking direction, which EvenOutEdges needs for
// its grouping.
NodePosition Corner(const StairElement& e, int32_t edge, bool reverse) {
  return {StartNode(e, edge, reverse), edge, CornerMask(e, edge)};
}

// Whether every side edge is an edge of the outline, so that its nodes can be read.
bool SideFits(const StairElement& e, const ZR_List<int32_t>& edges) {
  const int32_t count = EdgeCount(e);
  for (int32_t i = 0; i < edges.GetCount(); ++i)
    if (edges[i] < 1 || edges[i] > count)
      return false;
  return true;
}

// Splits a side into n treads (n + 1 nodes); see the element node generation notes in StairEngine.h.
GSErrCode DivideSide(const StairElement& e, const ZR_List<int32_t>& edges, double total, int32_t n, bool reverse,
                     ZR_List<NodePosition>& out) {
  const int32_t m = edges.GetCount();
  if (m == 0 || n < 1 || !SideFits(e, edges))
    return APIERR_BADPARS;
  if (!out.SetSize(n + 1))
    return APIERR_MEMFULL;
  const int32_t lastEdge = edges[m - 1];
  // As many edges as treads: every tread boundary is a corner and nothing has to be measured.
  if (m == n && snap_to_corners) {
    for (int32_t j = 0; j < n; ++j)
      out[j] = Corner(e, edges[j], reverse);
    out[n] = {EndNode(e, lastEdge, reverse), lastEdge, 1};
    return NoError;
  }
  const double step = total / n;
  out[0] = Corner(e, edges[0], reverse);
  // ci is the current edge's index in the side, len its length, and acc the distance from the
  // side's start to that edge's start.
  int32_t ci = 0;
  double len = StairEdgeLength(e, edges[0]);
  double acc = 0.0;
  bool cornersOnly = false;
  for (int32_t j = 1; j < n; ++j) {
    // Example: three edges of 1 m and four treads give a step of 0.75. Node 1 lies at 0.75; then
    // two inner nodes and two corners remain, so nodes 2 and 3 take the corners at 1 and 2.
    if (snap_to_corners && ci + 1 < m && (cornersOnly || n - j == m - ci - 1)) {
      // As many treads left as edges after the current one: every remaining node is the next corner.
      cornersOnly = true;
      ++ci;
      len = StairEdgeLength(e, edges[ci]);
      out[j] = Corner(e, edges[ci], reverse);
      continue;
    }
    const double target = j * step;
    const double rel = target - acc;
    // The last edge takes every remaining point, so rounding in acc cannot push ci past the side's
    // end.
    if (len > rel || ci + 1 >= m) {
      out[j] = {StairPointOnEdge(e, edges[ci], reverse, rel), edges[ci], 0};
      continue;
    }
    if (!snap_to_corners) {
      // Without snapping, the nodes keep their even distances and corners are passed over, several
      // at once if the edges are short.
      while (len <= target - acc && ci + 1 < m) {
        acc += len;
        ++ci;
        len = StairEdgeLength(e, edges[ci]);
      }
      out[j] = {StairPointOnEdge(e, edges[ci], reverse, target - acc), edges[ci], 0};
      continue;
    }
    // The corner lies over behind the new point and step - over ahead of the previous one; the
    // nearer point moves, unless the previous one is itself a corner. Example: edges of 1 m and 2
    // m with four treads have a step of 0.75. Node 2 aims at 1.5, so over is 0.5 against 0.25:
    // node 1 moves from 0.75 to 1.0 and node 2 stays at 1.5.
    const double over = rel - len;
    acc += len;
    ++ci;
    len = StairEdgeLength(e, edges[ci]);
    if (over <= step - over || out[j - 1].mask != 0) {
      out[j] = Corner(e, edges[ci], reverse);  // the point moves back onto the corner
    } else {
      out[j - 1] = Corner(e, edges[ci], reverse);  // the previous point moves forward onto it
      out[j] = {StairPointOnEdge(e, edges[ci], reverse, target - acc), edges[ci], 0};
    }
  }
  // Corners are left over here only when the side has more edges than treads. The last inner node
  // then takes the next corner; with a single tread that node would be the start, which must stay.
  if (snap_to_corners && ci + 1 < m && n >= 2)
    out[n - 1] = Corner(e, edges[ci + 1], reverse);
  out[n] = {EndNode(e, lastEdge, reverse), lastEdge, 1};
  return NoError;
}

// Every straight piece of a side carries a whole number of equal treads: the nodes of one edge are
// spaced evenly along it (the last node of the side stays).
void EvenOutEdges(const StairElement& e, int32_t n, bool reverse, ZR_List<NodePosition>& nodes) {
  // s is the first node of a run on one edge and c the run's length. Node s stays put, so it has
  // to be the edge's start corner, which holds only after a snapped division. Example: nodes at
  // 1.0, 1.5 and 2.25 on a 2 m edge starting at 1.0 become 1.0, 1.667 and 2.333.
  int32_t s = 0;
  while (s < n) {
    int32_t c = 1;
    while (s + c < n && nodes[s + c].edge == nodes[s].edge)
      ++c;
    const int32_t edge = nodes[s].edge;
    const double spacing = StairEdgeLength(e, edge) / c;
    for (int32_t q = 1; q < c; ++q)
      nodes[s + q].position = StairPointOnEdge(e, edge, reverse, q * spacing);
    s += c;
  }
}

}  // namespace

double StairEdgeLength(const StairElement& e, int32_t k) {
  if (k < 1 || k > EdgeCount(e))
    return 0.0;
  if (const ZR_Arc* arc = ArcOf(e, k))
    return std::fabs((arc->endAngle - arc->beginAngle) * arc->radius);
  return std::hypot(e.nodes[k].x - e.nodes[k - 1].x, e.nodes[k].y - e.nodes[k - 1].y);
}

API_Coord StairPointOnEdge(const StairElement& e, int32_t k, bool reverse, double d) {
  if (k < 1 || k > EdgeCount(e))
    return {0.0, 0.0};
  const API_Coord& s = StartNode(e, k, reverse);
  const API_Coord& t = EndNode(e, k, reverse);
  // Returning the stored node, here and at the far end, keeps its exact coordinates free of
  // rounding.
  if (std::fabs(d) < kAlongEdge)
    return s;
  const ZR_Arc* arc = ArcOf(e, k);
  if (arc == nullptr) {
    const double length = std::hypot(t.x - s.x, t.y - s.y);
    if (std::fabs(length - d) < kAlongEdge)
      return t;
    return {s.x + (t.x - s.x) * d / length, s.y + (t.y - s.y) * d / length};
  }
  const double r = arc->radius;
  const double sweep = arc->endAngle - arc->beginAngle;
  if (std::fabs(std::fabs(sweep * r) - d) < kAlongEdge)
    return t;
  // The arc length d turns the radius by d / r, away from the angle where the walk starts. With
  // angles 0 to 1.5, radius 2 and d = 1, walking forward gives 0.5 and in reverse 1.0.
  double angle;
  if (!reverse)
    angle = sweep > 0.0 ? arc->beginAngle + d / r : arc->beginAngle - d / r;
  else
    angle = sweep >= 0.0 ? arc->endAngle - d / r : arc->endAngle + d / r;
  return {arc->centreX + r * std::cos(angle), arc->centreY + r * std::sin(angle)};
}

// Adds up the signed area between each edge and the x axis. The square (0,0), (0,1), (1,1), (1,0)
// gets 1 from its top edge and 0 from the rest, so it is clockwise. A degenerate outline with area
// 0 answers false.
bool StairIsClockwise(const StairElement& e) {
  const int32_t count = e.nodes.GetCount();
  if (count < 2)
    return false;
  double sum = 0.0;
  const auto add = [&sum](const API_Coord& p, const API_Coord& q) { sum += (q.x - p.x) * (p.y + q.y) / 2.0; };
  for (int32_t k = 1; k < count; ++k) {
    const ZR_Arc* arc = ArcOf(e, k);
    if (arc == nullptr) {
      add(e.nodes[k - 1], e.nodes[k]);
      continue;
    }
    const double sweep = arc->endAngle - arc->beginAngle;
    // An arc of radius r leaves its chord by r(1 - cos(half angle)), so acos gives the widest half
    // angle allowed. For radius 1 and a quarter circle that makes 18 chords. At radius 0.0005 or
    // less the cosine leaves acos's range and one chord is used.
    const double cosine = 1.0 - kChordDeviation / arc->radius;
    double m = cosine > -1.0 ? std::trunc(std::fabs(sweep) / (2.0 * std::acos(cosine)) + 1.0) : 1.0;
    // Written as a negation so that a NaN, which a negative radius produces, is skipped as well.
    if (!(m >= 1.0))
      continue;  // an arc of no chords adds nothing
    // Capped before the cast, since a huge count would not fit into int32_t.
    m = std::min(m, static_cast<double>(1 << 20));
    const int32_t chords = static_cast<int32_t>(m);
    API_Coord from = arc->PointAt(arc->beginAngle);
    for (int32_t j = 1; j <= chords; ++j) {
      const API_Coord to = arc->PointAt(arc->beginAngle + sweep * j / chords);
      add(from, to);
      from = to;
    }
  }
  return sum > 0.0;
}

// The edges form a ring: with four edges, 2 and 3 meet at node 2, while 4 and 1 meet at node 0,
// the closing node's twin.
int32_t StairCommonNode(int32_t a, int32_t edgeCount, int32_t b) {
  if (a == b + 1 || (a == 1 && b == edgeCount))
    return a - 1;
  if (b == a + 1 || (b == 1 && a == edgeCount))
    return b - 1;
  return -1;
}

GSErrCode StairChamferPivot(StairElement& e, int32_t k) {
  const int32_t n = e.nodes.GetCount();
  if (n < 4 || k < 0 || k > n - 2 || e.arcIndex.GetCount() != n - 1)
    return APIERR_BADPARS;
  // Node n - 1 repeats node 0, so the neighbour before node 0 is n - 2.
  const API_Coord q = e.nodes[k == 0 ? n - 2 : k - 1];
  const API_Coord p = e.nodes[k];
  const API_Coord r = e.nodes[k + 1];
  std::vector<API_Coord> nodes;
  std::vector<int32_t> arcIndex;
  for (int32_t i = 0; i < k; ++i) {
    nodes.push_back(e.nodes[i]);
    arcIndex.push_back(e.arcIndex[i]);
  }
  API_Coord towardQ{}, towardR{};
  nodes.push_back(ZR_PointTowards(towardQ, p, q, kStairPivotCut));
  nodes.push_back(ZR_PointTowards(towardR, p, r, kStairPivotCut));
  arcIndex.push_back(-1);
  arcIndex.push_back(-1);
  for (int32_t i = k + 1; i <= n - 2; ++i) {
    nodes.push_back(e.nodes[i]);
    arcIndex.push_back(e.arcIndex[i]);
  }
  // The outline is closed again with the new first node, which differs from the old one when k is
  // 0.
  nodes.push_back(nodes.front());
  const int32_t count = static_cast<int32_t>(nodes.size());
  if (!e.nodes.SetSize(count) || !e.arcIndex.SetSize(count - 1))
    return APIERR_MEMFULL;
  for (int32_t i = 0; i < count; ++i)
    e.nodes[i] = nodes[i];
  for (int32_t i = 0; i < count - 1; ++i)
    e.arcIndex[i] = arcIndex[i];
  // The cut becomes edge k + 1 and the edges from there on move up by one. With the pivot at node
  // 2, between edges 2 and 3, edge 2 keeps its number and edge 3 becomes 4.
  for (int32_t* edge : {&e.startEdge, &e.endEdge})
    if (*edge >= k + 1 && ++*edge > count - 1)
      *edge = 1;
  return NoError;
}

// Side 1 runs forward and side 2 backward, so both lead from the start edge to the end edge. If
// those two edges meet at an uncut pivot, one side stays empty and the node builders refuse it;
// hence the pivots are cut first.
GSErrCode StairBuildSides(StairElement& e) {
  const int32_t edges = EdgeCount(e);
  const int32_t a = e.startEdge, b = e.endEdge;
  if (a < 1 || a > edges || b < 1 || b > edges || a == b)
    return APIERR_BADPARS;
  // With six edges, start 2 and end 5, side 1 is edges 3 and 4 and side 2 is edges 1 and 6.
  const int32_t c1 = b > a ? b - a - 1 : edges - a + b - 1;
  const int32_t c2 = edges - c1 - 2;
  e.side1Edges.Clear();
  e.side2Edges.Clear();
  e.side1Length = e.side2Length = 0.0;
  for (int32_t i = 0, edge = a; i < c1; ++i) {
    edge = edge == edges ? 1 : edge + 1;
    e.side1Edges.Insert(edge, -1);
    e.side1Length += StairEdgeLength(e, edge);
  }
  for (int32_t i = 0, edge = a; i < c2; ++i) {
    edge = edge == 1 ? edges : edge - 1;
    e.side2Edges.Insert(edge, -1);
    e.side2Length += StairEdgeLength(e, edge);
  }
  // A failed Insert shows up as a short list, so the counts stand in for checking each call.
  return e.side1Edges.GetCount() == c1 && e.side2Edges.GetCount() == c2 ? NoError : APIERR_MEMFULL;
}

// The forward side of a clockwise outline is the left one when climbing from the start edge to the
// end edge.
GSErrCode StairBuildFlightNodes(StairElement& e) {
  const bool clockwise = StairIsClockwise(e);
  ZR_List<NodePosition>& side1 = clockwise ? e.leftNodes : e.rightNodes;
  ZR_List<NodePosition>& side2 = clockwise ? e.rightNodes : e.leftNodes;
  GSErrCode err = DivideSide(e, e.side1Edges, e.side1Length, e.treadCount, false, side1);
  if (err == NoError)
    err = DivideSide(e, e.side2Edges, e.side2Length, e.treadCount, true, side2);
  if (err == NoError && e.regularSteps && snap_to_corners) {
    EvenOutEdges(e, e.treadCount, false, side1);
    EvenOutEdges(e, e.treadCount, true, side2);
  }
  // The edge lists are used up even on failure; StairBuildSides must run again before another
  // division.
  e.side1Edges.Clear();
  e.side2Edges.Clear();
  return err;
}

GSErrCode StairBuildLandingNodes(StairElement& e, int32_t d) {
  const bool clockwise = StairIsClockwise(e);
  ZR_List<NodePosition>& side1 = clockwise ? e.leftNodes : e.rightNodes;
  ZR_List<NodePosition>& side2 = clockwise ? e.rightNodes : e.leftNodes;
  const auto build = [&e, d](const ZR_List<int32_t>& edges, bool reverse, ZR_List<NodePosition>& out) {
    if (edges.GetCount() == 0 || d < 1 || !SideFits(e, edges))
      return APIERR_BADPARS;
    // Starts at 1 for the end node: two straight edges and an arc in four pieces need 1 + 2 + 4 =
    // 7 nodes.
    int32_t count = 1;
    for (int32_t i = 0; i < edges.GetCount(); ++i)
      count += ArcOf(e, edges[i]) != nullptr ? d : 1;
    if (!out.SetSize(count))
      return APIERR_MEMFULL;
    int32_t j = 0;
    for (int32_t i = 0; i < edges.GetCount(); ++i) {
      const int32_t edge = edges[i];
      out[j++] = Corner(e, edge, reverse);
      if (ArcOf(e, edge) == nullptr)
        continue;
      const double piece = StairEdgeLength(e, edge) / d;
      for (int32_t q = 1; q < d; ++q)
        out[j++] = {StairPointOnEdge(e, edge, reverse, q * piece), edge, 0};
    }
    const int32_t last = edges[edges.GetCount() - 1];
    out[j] = {EndNode(e, last, reverse), last, 1};
    return NoError;
  };
  GSErrCode err = build(e.side1Edges, false, side1);
  if (err == NoError)
    err = build(e.side2Edges, true, side2);
  e.side1Edges.Clear();
  e.side2Edges.Clear();
  return err;
}

// Walks the list with the previous element's pivot at hand. An element turns on a pivot when its
// start and end edges meet. A neighbour without a pivot notes it as its start or end pivot; two
// neighbours with different pivots note each other's, and two sharing one note nothing.
GSErrCode StairPreparePivots() {
  bool previousHadPivot = true;
  API_Coord lastPivot{0.0, 0.0};
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    StairElement& e = StairElementList[i];
    e.hasStartPivot = e.hasEndPivot = false;
    const int32_t k = StairCommonNode(e.endEdge, EdgeCount(e), e.startEdge);
    if (k < 0) {
      if (previousHadPivot && i > 0) {
        e.startPivot = lastPivot;
        e.hasStartPivot = true;
      }
      previousHadPivot = false;
      continue;
    }
    // Copied before the cut, which replaces node k; the neighbours need the original corner.
    const API_Coord p = e.nodes[k];
    StairElement* previous = i > 0 ? &StairElementList[i - 1] : nullptr;
    if (previous != nullptr && !previousHadPivot) {
      previous->endPivot = p;
      previous->hasEndPivot = true;
    } else if (previous != nullptr && (p.x != lastPivot.x || p.y != lastPivot.y)) {
      previous->endPivot = p;
      previous->hasEndPivot = true;
      e.startPivot = lastPivot;
      e.hasStartPivot = true;
    }
    if (GSErrCode err = StairChamferPivot(e, k); err != NoError)
      return err;
    lastPivot = p;
    previousHadPivot = true;
  }
  return NoError;
}

void StairAdjustPivotNodes() {
  const auto near = [](const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < kSameNode && std::fabs(a.y - b.y) < kSameNode;
  };
  // Finds the node where the side begins or ends at the pivot and moves it along the given edge
  // towards that edge's other end. For pivot (0,0) and an edge to (1,0) it lands on (0.001,0). At
  // most one side's node moves, and nothing happens if neither stands on the pivot.
  const auto adjust = [&near](StairElement& e, const API_Coord& pivot, int32_t edge, bool atEnd) {
    if (edge < 1 || edge >= e.nodes.GetCount())
      return;
    API_Coord a = e.nodes[edge - 1];
    if (a.x == pivot.x && a.y == pivot.y)
      a = e.nodes[edge];
    API_Coord moved{};
    ZR_PointTowards(moved, pivot, a, kStairPivotCut);
    for (ZR_List<NodePosition>* side : {&e.leftNodes, &e.rightNodes}) {
      if (side->GetCount() == 0)
        continue;
      NodePosition& node = (*side)[atEnd ? side->GetCount() - 1 : 0];
      if (near(node.position, pivot)) {
        node.position = moved;
        return;
      }
    }
  };
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    StairElement& e = StairElementList[i];
    if (e.hasStartPivot)
      adjust(e, e.startPivot, e.startEdge, false);
    if (e.hasEndPivot)
      adjust(e, e.endPivot, e.endEdge, true);
  }
}

namespace {

// The segments per arc of a landing's sides: the host's count, lowered so that each side keeps within 50
// nodes; 0 when even one segment per arc would not.
int32_t LandingDivisions(const StairElement& e) {
  // Straight counts start at 1 for each side's end node.
  int32_t straight[2] = {1, 1}, curved[2] = {0, 0};
  const ZR_List<int32_t>* sides[2] = {&e.side1Edges, &e.side2Edges};
  for (int s = 0; s < 2; ++s)
    for (int32_t i = 0; i < sides[s]->GetCount(); ++i)
      ++(ArcOf(e, (*sides[s])[i]) != nullptr ? curved[s] : straight[s]);
  if (curved[0] == 0 && curved[1] == 0)
    return 1;
  int32_t d = default_arc_segments;
  // For example, with two straight edges and two arcs on a side the limit is (50 - 3) / 2 = 23
  // pieces per arc.
  for (int s : {1, 0})
    if (curved[s] > 0)
      d = std::min(d, (kStairMaxSideNodes - straight[s]) / curved[s]);
  d = std::max(d, 1);
  // Tested again because raising d to 1 can exceed the limit on a side with too many edges.
  for (int s = 0; s < 2; ++s)
    if (curved[s] * d + straight[s] > kStairMaxSideNodes)
      return 0;
  return d;
}

}  // namespace

GSErrCode StairGenerateNodes() {
  const auto stop = [](int32_t message, GSErrCode code) {
    // This clears the element list, so the reference e is dead afterwards and every caller returns
    // at once.
    StairReportAndClear(message, code);
    return code;
  };
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    StairElement& e = StairElementList[i];
    GSErrCode err = NoError;
    if (e.kind == Flight || e.kind == Ramp) {
      // A plain four-sided ramp needs nodes only at its ends, hence one tread; one with arcs or
      // more edges gets the largest division to follow its shape.
      if (e.kind == Ramp)
        e.treadCount = e.nodes.GetCount() == 5 && e.arcs.GetCount() == 0 ? 1 : kStairMaxTreads;
      if (e.treadCount > kStairMaxTreads)
        return stop(kStairMsgTooManyNodes, ZR_ERR_NOMEMORY);
      err = StairBuildFlightNodes(e);
    } else {
      // Must come before StairBuildLandingNodes, which empties the edge lists counted here.
      const int32_t d = LandingDivisions(e);
      if (d == 0)
        return stop(kStairMsgTooManyNodes, ZR_ERR_NOMEMORY);
      err = StairBuildLandingNodes(e, d);
    }
    if (err != NoError)
      return stop(kStairMsgNoMemory, err);
  }
  // Runs once all elements have their side nodes, since it moves the first or last of them.
  StairAdjustPivotNodes();
  return NoError;
}
