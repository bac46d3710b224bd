/*
 * Does the geometry of a room record: lengths and angles, centring, scaling, crossings, hit tests
 * and the question which nodes the measured lengths fix. For the last, BuildRoomEdges turns
 * measured sides and diagonals into an edge list, FindFixedChain and FindMeasuredTriangleCorners
 * search it, and MarkRoomNodeStatus writes the result into the nodes. Node numbers are 1-based in
 * the record and 0-based in the code; SideNodes and EntryNodes convert and check them. Lengths and
 * side angles are stored copies of what the nodes give, so RecomputeRoomLengths has to follow a
 * change of shape: ScaleRoomToLength calls it, PlaceNodeByLengths leaves it to the caller.
 */
#include "survey/model/RoomGeometry.h"

#include <algorithm>
#include <cmath>

#include "survey/SurveyState.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomTransforms.h"

namespace {

// The counts come from the record and are held between 0 and RoomMaxNodes, so a bad value cannot
// lead a loop past the tables.
int32_t NodeCount(const RoomRecord& room) { return std::clamp(room.counts[CountNodes], 0, RoomMaxNodes); }
int32_t SideCount(const RoomRecord& room) { return std::clamp(room.counts[CountSides], 0, RoomMaxNodes); }
int32_t EntryCount(const RoomRecord& room) { return std::clamp(room.counts[CountDiagonals], 0, RoomMaxNodes); }

bool ValidNode(int32_t index) { return index >= 0 && index < RoomMaxNodes; }

// A 1-based node number stored in an entry as its 0-based index; false outside the table.
bool StoredNode(double number, int32_t& index) {
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused
  // too. 3.0 gives index 2, 0.0 gives false.
  if (!(number >= 1.0 && number < RoomMaxNodes + 1.0))
    return false;
  index = static_cast<int32_t>(number) - 1;
  return true;
}

// When the second number is bad, a has already been changed; use both outputs only after true.
bool SideNodes(const RoomRecord& room, int32_t side, int32_t& a, int32_t& b) {
  return side >= 0 && side < RoomMaxNodes && StoredNode(room.sides[side].firstNode, a) &&
         StoredNode(room.sides[side].secondNode, b);
}
bool EntryNodes(const RoomRecord& room, int32_t entry, int32_t& a, int32_t& b) {
  return entry >= 0 && entry < RoomMaxNodes && StoredNode(room.diagonals[entry].firstNode, a) &&
         StoredNode(room.diagonals[entry].secondNode, b);
}

API_Coord At(const RoomRecord& room, int32_t node) { return API_Coord{room.nodes[node].x, room.nodes[node].y}; }

bool Contains(const int32_t* set, int32_t size, int32_t node) { return std::find(set, set + size, node) != set + size; }

// Neighbouring sides, which share a node, are compared as well, so this relies on a mere common
// end not being answered with one of the two codes.
bool SegmentsCrossOrOverlap(const RoomRecord& room, int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  const double a[4] = {room.nodes[a1].x, room.nodes[a1].y, room.nodes[a2].x, room.nodes[a2].y};
  const double b[4] = {room.nodes[b1].x, room.nodes[b1].y, room.nodes[b2].x, room.nodes[b2].y};
  API_Coord out{};
  const int32_t code = IntersectSegments(a, b, out);
  return code == SegmentsCross || code == SegmentsOverlap;
}

}  // namespace

// Sides get a length and an angle, diagonals just a length. An entry with a node number outside
// the table keeps its old values.
void RecomputeRoomLengths(RoomRecord& room) {
  for (int32_t i = 0; i < SideCount(room); ++i) {
    int32_t a = 0, b = 0;
    if (!SideNodes(room, i, a, b))
      continue;
    room.sides[i].length = CalcDistance(room.nodes[a].x, room.nodes[a].y, room.nodes[b].x, room.nodes[b].y);
    room.sideAngles[i] = CalcSegmentAngle(room.nodes[a].x, room.nodes[a].y, room.nodes[b].x, room.nodes[b].y);
  }
  for (int32_t j = 0; j < EntryCount(room); ++j) {
    int32_t a = 0, b = 0;
    if (EntryNodes(room, j, a, b))
      room.diagonals[j].length = CalcDistance(room.nodes[a].x, room.nodes[a].y, room.nodes[b].x, room.nodes[b].y);
  }
}

API_Coord CentreRoomNodes(RoomRecord& room) {
  // The start values lie outside the coordinates expected, so the first node replaces them.
  // Without nodes they cancel out and the centre is (0, 0).
  double minX = 99999.99999999999, minY = 99999.99999999999;
  double maxX = -99999.99999999999, maxY = -99999.99999999999;
  const int32_t n = NodeCount(room);
  for (int32_t i = 0; i < n; ++i) {
    minX = std::min(minX, room.nodes[i].x);
    maxX = std::max(maxX, room.nodes[i].x);
    minY = std::min(minY, room.nodes[i].y);
    maxY = std::max(maxY, room.nodes[i].y);
  }
  // The middle of the bounding box, not the mean of the nodes: x from 2 to 10 gives 6, and the
  // nodes then run from -4 to 4. Adding the returned centre restores the old coordinates.
  const API_Coord centre{(minX + maxX) / 2.0, (minY + maxY) / 2.0};
  for (int32_t i = 0; i < n; ++i) {
    room.nodes[i].x -= centre.x;
    room.nodes[i].y -= centre.y;
  }
  return centre;
}

// A side counts with any nonzero measured value, a diagonal with kind exactly 1. Kinds such as -1
// or 3 give no edge, although CountMeasuredLengths counts some of them.
int32_t BuildRoomEdges(const RoomRecord& room, RoomEdge (&edges)[RoomMaxEdges]) {
  int32_t count = 0;
  for (int32_t i = 0; i < SideCount(room); ++i) {
    int32_t a = 0, b = 0;
    if (room.sides[i].measured != 0.0 && SideNodes(room, i, a, b))
      edges[count++] = RoomEdge{a, b};
  }
  for (int32_t j = 0; j < EntryCount(room); ++j) {
    int32_t a = 0, b = 0;
    if (room.diagonals[j].kind == 1.0 && EntryNodes(room, j, a, b))
      edges[count++] = RoomEdge{a, b};
  }
  return count;
}

// Matches an edge in either direction; an edge listed twice counts twice.
int32_t CountEdgesToSet(int32_t node, int32_t setSize, int32_t edgeCount, const int32_t* set, const RoomEdge* edges) {
  int32_t count = 0;
  for (int32_t m = 0; m < setSize; ++m)
    for (int32_t e = 0; e < edgeCount; ++e)
      if ((edges[e].first == node && edges[e].second == set[m]) || (edges[e].second == node && edges[e].first == set[m]))
        ++count;
  return count;
}

// Each start grows its chain in passes over j = b + 2 .. n - 1, a node joining when two edges tie it to
// the chain as it stands at that moment. The edges each node has to the chain are kept up to date as
// nodes join, so that a pass costs its nodes and not its nodes times the chain times the edges: the same
// chain, in the same order, as counting with CountEdgesToSet at every step.
void FindFixedChain(const RoomRecord& room, int32_t (&nodes)[RoomMaxNodes], int32_t& size) {
  RoomEdge edges[RoomMaxEdges];
  const int32_t edgeCount = BuildRoomEdges(room, edges);
  const int32_t sides = SideCount(room);
  const int32_t n = NodeCount(room);
  size = 0;
  int32_t chain[RoomMaxNodes];
  int32_t toChain[RoomMaxNodes];
  bool inChain[RoomMaxNodes];
  // Adds a node and raises the count of the node at the other end of each of its edges. Edges from
  // a node to itself are skipped, as they tie it to nothing else.
  auto join = [&](int32_t node, int32_t& length) {
    chain[length++] = node;
    inChain[node] = true;
    for (int32_t e = 0; e < edgeCount; ++e) {
      if (edges[e].first == node && edges[e].second != node)
        ++toChain[edges[e].second];
      else if (edges[e].second == node && edges[e].first != node)
        ++toChain[edges[e].first];
    }
  };
  // Each side serves once as the start, its two nodes being taken as placed. In a four-sided room
  // with all sides measured and the diagonal 0-2 of kind 1, the start 0, 1 gives node 2 two edges;
  // once 2 has joined, node 3 has two as well, and the chain is 0, 1, 2, 3. Without the diagonal,
  // 2 and 3 have one edge each and nothing joins.
  for (int32_t b = 0; b < sides; ++b) {
    std::fill(std::begin(toChain), std::end(toChain), 0);
    std::fill(std::begin(inChain), std::end(inChain), false);
    int32_t length = 0;
    join(b, length);
    join(b + 1 == sides ? 0 : b + 1, length);  // a room of one side: its seed pair is one node twice
    // Repeated until a pass adds nothing, because a node joining late can give a lower-numbered
    // node its second edge.
    for (bool added = true; added;) {
      added = false;
      for (int32_t j = b + 2; j < n && length < RoomMaxNodes; ++j)
        if (!inChain[j] && toChain[j] >= 2) {
          join(j, length);
          added = true;
        }
    }
    // A bare start pair does not count, and among chains of equal length the first stays. If no
    // start reaches three nodes, size is 0 and nodes is left unwritten.
    if (length > 2 && length > size) {
      std::copy(chain, chain + length, nodes);
      size = length;
    }
  }
}

// For a room of three sides it returns before touching count or nodes, so the caller must set
// count to 0 beforehand.
void FindMeasuredTriangleCorners(const RoomRecord& room, int32_t (&nodes)[RoomMaxNodes], int32_t& count) {
  if (SideCount(room) == 3)
    return;
  count = 0;
  RoomEdge edges[RoomMaxEdges];
  const int32_t edgeCount = BuildRoomEdges(room, edges);
  // Which nodes an edge joins, looked up at once.
  static thread_local bool joined[RoomMaxNodes][RoomMaxNodes];
  // The table outlives the call, so the edges of the previous room have to be cleared.
  for (auto& row : joined)
    std::fill(std::begin(row), std::end(row), false);
  for (int32_t e = 0; e < edgeCount; ++e)
    joined[edges[e].first][edges[e].second] = joined[edges[e].second][edges[e].first] = true;
  // A node is a corner when two of its neighbours are joined to each other. With edges 0-1, 1-2,
  // 0-2 and 2-3, nodes 0, 1 and 2 are corners; node 3 has a single neighbour and is not.
  for (int32_t i = 0; i < NodeCount(room); ++i) {
    int32_t neighbours[RoomMaxEdges];
    int32_t found = 0;
    for (int32_t e = 0; e < edgeCount; ++e) {
      if (edges[e].first == i)
        neighbours[found++] = edges[e].second;
      else if (edges[e].second == i)
        neighbours[found++] = edges[e].first;
    }
    bool corner = false;
    for (int32_t p = 0; p < found && !corner; ++p)
      for (int32_t q = p + 1; q < found && !corner; ++q)
        corner = joined[neighbours[p]][neighbours[q]];
    if (corner)
      nodes[count++] = i;
  }
}

// Leaves 1 on the nodes of the fixed chain, -1 on triangle corners outside it and 0 on the others.
// The whole table is reset first, so marks set by hand or by FixAllRoomNodes are lost.
void MarkRoomNodeStatus(RoomRecord& room) {
  for (RoomNode& node : room.nodes)
    node.status = 0.0;
  int32_t chain[RoomMaxNodes];
  int32_t size = 0;
  FindFixedChain(room, chain, size);
  if (size >= 2)
    for (int32_t i = 0; i < size; ++i)
      room.nodes[chain[i]].status = 1.0;
  int32_t corners[RoomMaxNodes];
  // Must start at 0, since a three-sided room leaves it untouched.
  int32_t count = 0;
  FindMeasuredTriangleCorners(room, corners, count);
  for (int32_t i = 0; i < count; ++i)
    if (!Contains(chain, size, corners[i]))
      room.nodes[corners[i]].status = -1.0;
}

void FixAllRoomNodes(RoomRecord& room) {
  for (int32_t i = 0; i < NodeCount(room); ++i)
    room.nodes[i].status = 1.0;
  // Drops the sign of each kind, so that a diagonal of kind -1 becomes 1 and from then on gives an
  // edge in BuildRoomEdges.
  for (int32_t j = 0; j < EntryCount(room); ++j)
    room.diagonals[j].kind = std::fabs(room.diagonals[j].kind);
}

// Scales about the origin of the room's system. The factor comes from the stored length, which
// must therefore be up to date: 4 drawn and 5 given make 1.25, and a node at (2, -1) moves to
// (2.5, -1.25).
void ScaleRoomToLength(RoomRecord& room, int32_t index, int32_t kind, double length) {
  int32_t a = -1, b = -1;
  double drawn = 0.0;
  // A failed lookup may already have set a, so the last branch puts both back to -1; a >= 0 then
  // means that the entity was found.
  if (kind == RoomEntitySide && SideNodes(room, index, a, b))
    drawn = room.sides[index].length;
  else if (kind == RoomEntityDiagonal && EntryNodes(room, index, a, b))
    drawn = room.diagonals[index].length;
  else
    a = b = -1;
  // An entity drawn without length cannot give a scale: the sketch keeps its size.
  const double factor = drawn > 0.0 ? length / drawn : 1.0;
  for (int32_t i = 0; i < NodeCount(room); ++i) {
    room.nodes[i].x *= factor;
    room.nodes[i].y *= factor;
  }
  if (a >= 0 && kind == RoomEntitySide)
    room.sides[index].measured = 1.0;
  else if (a >= 0 && kind == RoomEntityDiagonal)
    room.diagonals[index].kind = 1.0;
  // The order matters: the entity is flagged as measured above, because MarkRoomNodeStatus builds
  // its edges from those flags.
  RecomputeRoomLengths(room);
  MarkRoomNodeStatus(room);
  // The ends of the first measured length are fixed; the marks of the chain must not undo that.
  if (a >= 0) {
    room.nodes[a].status = 1.0;
    room.nodes[b].status = 1.0;
  }
}

// The present position of node k goes to the solver as the starting vertex, and the node moves
// only on TriangleSolved. An index outside the table answers TriangleTooFar. The answer also
// becomes the last status.
int32_t PlaceNodeByLengths(RoomRecord& room, int32_t i, int32_t j, int32_t k, double a, double b) {
  if (!ValidNode(i) || !ValidNode(j) || !ValidNode(k))
    return Survey.lastStatus = TriangleTooFar;
  API_Coord vertex = At(room, k);
  const int32_t answer = SolveTriangleVertex(At(room, i), At(room, j), a, b, vertex);
  if (answer == TriangleSolved) {
    room.nodes[k].x = vertex.x;
    room.nodes[k].y = vertex.y;
  }
  Survey.lastStatus = answer;
  return answer;
}

// Compares sides with sides and diagonals with diagonals, not one with the other, and stops at the
// first hit. Diagonals take part with kind 1 or -1 alone.
int32_t CheckRoomCrossings(const RoomRecord& room) {
  const int32_t sides = SideCount(room);
  for (int32_t i = 0; i + 1 < sides; ++i)
    for (int32_t j = i + 1; j < sides; ++j) {
      int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
      if (SideNodes(room, i, a1, a2) && SideNodes(room, j, b1, b2) && SegmentsCrossOrOverlap(room, a1, a2, b1, b2))
        return 1;
    }
  const int32_t entries = EntryCount(room);
  for (int32_t i = 0; i + 1 < entries; ++i) {
    if (std::fabs(room.diagonals[i].kind) != 1.0)
      continue;
    for (int32_t j = i + 1; j < entries; ++j) {
      int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
      if (std::fabs(room.diagonals[j].kind) == 1.0 && EntryNodes(room, i, a1, a2) && EntryNodes(room, j, b1, b2) &&
          SegmentsCrossOrOverlap(room, a1, a2, b1, b2))
        return 1;
    }
  }
  return 0;
}

// The last counted entity wins, and diagonals come after sides, so with a count of 1 the outputs
// name that single entity. When nothing counts they stay as they were.
int32_t CountMeasuredLengths(const RoomRecord& room, int32_t* lastIndex, int32_t* lastKind) {
  int32_t count = 0;
  for (int32_t i = 0; i < SideCount(room); ++i)
    if (room.sides[i].measured == 1.0) {
      ++count;
      if (lastIndex != nullptr)
        *lastIndex = i;
      if (lastKind != nullptr)
        *lastKind = RoomEntitySide;
    }
  for (int32_t j = 0; j < EntryCount(room); ++j)
    if (room.diagonals[j].kind > 0.0 || room.diagonals[j].kind == -3.0) {
      ++count;
      if (lastIndex != nullptr)
        *lastIndex = j;
      if (lastKind != nullptr)
        *lastKind = RoomEntityDiagonal;
    }
  return count;
}

int32_t CountRightAngles(const RoomRecord& room) {
  int32_t count = 0;
  for (int32_t j = 0; j < EntryCount(room); ++j)
    if (std::fabs(room.diagonals[j].kind) == 3.0)
      ++count;
  return count;
}

double CalcNodeDistance(const RoomRecord& room, int32_t i, int32_t j) {
  if (!ValidNode(i) || !ValidNode(j))
    return 0.0;
  return CalcDistance(room.nodes[i].x, room.nodes[i].y, room.nodes[j].x, room.nodes[j].y);
}

// The change of direction at j on the way from i over j to k, brought into 0 to 2pi. (0, 0), (1,
// 0), (1, 1) turn left and give pi/2; with (1, -1) as the last point the result is 3pi/2. A bad
// index gives 0, which also means straight on.
double CalcTurnAngle(const RoomRecord& room, int32_t i, int32_t j, int32_t k) {
  if (!ValidNode(i) || !ValidNode(j) || !ValidNode(k))
    return 0.0;
  double turn = CalcSegmentAngle(room.nodes[j].x, room.nodes[j].y, room.nodes[k].x, room.nodes[k].y) -
                CalcSegmentAngle(room.nodes[i].x, room.nodes[i].y, room.nodes[j].x, room.nodes[j].y);
  if (turn < 0.0)
    turn += SurveyTwoPi;
  else if (turn > SurveyTwoPi)
    turn -= SurveyTwoPi;
  return turn;
}

double CalcNodeAngleInRecord(const RoomRecord& room, int32_t i, int32_t j, int32_t k) {
  if (!ValidNode(i) || !ValidNode(j) || !ValidNode(k))
    return 0.0;
  return CalcCornerAnglePts(At(room, i), At(room, j), At(room, k));
}

// Tests nodes, then sides, then diagonals, and stops at the first group with a hit, because a
// click on a node is also near the sides that end there. The point must be in the room's own
// system. More than 1 means an ambiguous click, and kind and index then name the last hit; without
// a hit, index stays unchanged.
int32_t FindEntityNearPoint(const RoomRecord& room, const API_Coord& point, int32_t* kind, int32_t* index) {
  if (kind != nullptr)
    *kind = RoomEntityNone;
  const double tolerance = Survey.pickTolerance;
  int32_t count = 0;
  auto counted = [&](int32_t what, int32_t which) {
    ++count;
    if (kind != nullptr)
      *kind = what;
    if (index != nullptr)
      *index = which;
  };
  const int32_t n = NodeCount(room);
  for (int32_t i = 0; i < n; ++i)
    if (CalcDistance(point.x, point.y, room.nodes[i].x, room.nodes[i].y) < tolerance)
      counted(RoomEntityNode, i);
  if (count > 0)
    return count;
  // Sides are taken here from node i to the next one, not from their stored node numbers; with
  // four nodes, side 3 closes the outline from node 3 to node 0.
  for (int32_t i = 0; i < SideCount(room) && n > 0; ++i) {
    const int32_t next = i + 1 < n ? i + 1 : 0;
    if (i < n && CalcPointSegmentDistance(point, At(room, i), At(room, next)) < tolerance)
      counted(RoomEntitySide, i);
  }
  if (count > 0)
    return count;
  for (int32_t j = 0; j < EntryCount(room); ++j) {
    int32_t a = 0, b = 0;
    if (EntryNodes(room, j, a, b) && CalcPointSegmentDistance(point, At(room, a), At(room, b)) < tolerance)
      counted(RoomEntityDiagonal, j);
  }
  return count;
}

// Any kind but a diagonal is treated as a side, and a tie goes to the first node. An invalid
// entity gives 0, which cannot be told from node 0, so check the index beforehand.
int32_t GetNearerEndNode(const RoomRecord& room, int32_t index, int32_t kind, const API_Coord& point) {
  int32_t a = 0, b = 0;
  if (!(kind == RoomEntityDiagonal ? EntryNodes(room, index, a, b) : SideNodes(room, index, a, b)))
    return 0;
  const double toFirst = CalcDistance(point.x, point.y, room.nodes[a].x, room.nodes[a].y);
  const double toSecond = CalcDistance(point.x, point.y, room.nodes[b].x, room.nodes[b].y);
  return toSecond < toFirst ? b : a;
}

int32_t GetNearerSideNode(const RoomRecord& room, int32_t elementIndex, int32_t side, const API_Coord& planPoint) {
  // PlanPointToObject changes its point in place, so it works on a copy; the nodes are stored in
  // the room's system, not the plan's.
  API_Coord point = planPoint;
  PlanPointToObject(point, elementIndex);
  return GetNearerEndNode(room, side, RoomEntitySide, point);
}

double CalcPointSegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
  API_Coord foot{};
  ProjectPointOnLine(a.x, a.y, b.x, b.y, p.x, p.y, foot);
  // The position of the foot along the segment, 0 at a and 1 at b, taken from y when the segment
  // is vertical. For a (0, 0), b (10, 0) and p (13, 4) it is 1.3, so the nearer end counts and the
  // distance is 5. If both ends coincide, the division gives no finite number, the range test
  // fails and the distance to the end is returned.
  const double t = std::fabs(a.x - b.x) <= PlanTolerance::NearZero ? (foot.y - a.y) / (b.y - a.y)
                                                                    : (foot.x - a.x) / (b.x - a.x);
  if (t >= 0.0 && t <= 1.0)
    return CalcDistance(p.x, p.y, foot.x, foot.y);
  return std::min(CalcDistance(p.x, p.y, a.x, a.y), CalcDistance(p.x, p.y, b.x, b.y));
}

double CalcAngleBetweenLines(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4) {
  const double difference =
      std::fabs(CalcSegmentAngle(p1.x, p1.y, p2.x, p2.y) - CalcSegmentAngle(p3.x, p3.y, p4.x, p4.y));
  // Directions on either side of 0 differ by nearly 2pi and are parallel as well.
  if (difference < 0.001 || std::fabs(difference - SurveyPi) < 0.001 || std::fabs(difference - SurveyTwoPi) < 0.001)
    return 0.0;
  // Shifts the second line so that it starts at p2, then takes the angle there by the law of
  // cosines. (0, 0)-(2, 0) and (5, 5)-(6, 6) give q (3, 1) and 135 degrees, folded below to 45, so
  // the result stays within 0 to pi/2.
  const API_Coord q{p2.x + (p4.x - p3.x), p2.y + (p4.y - p3.y)};
  const double a = CalcDistance(p2.x, p2.y, p1.x, p1.y);
  const double b = CalcDistance(p2.x, p2.y, q.x, q.y);
  const double c = CalcDistance(p1.x, p1.y, q.x, q.y);
  if (a == 0.0 || b == 0.0)
    return 0.0;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
  double angle = std::acos(std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0));
  if (angle > SurveyPi / 2.0)
    angle = SurveyPi - angle;
  return angle;
}

void OrientPolygonCounterclockwise(API_Coord* points, int32_t count) {
  if (points == nullptr || count < 2)
    return;
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const API_Coord& from = points[i];
    const API_Coord& to = points[(i + 1) % count];
    // Sums the areas between the edges and the x axis; the modulo closes the outline. The unit
    // square (0, 0), (1, 0), (1, 1), (0, 1) gives -1 and stays, the opposite order gives +1 and is
    // reversed. An area of 0 is reversed too.
    sum += (to.x - from.x) * (from.y + to.y) / 2.0;
  }
  if (sum >= 0.0)
    std::reverse(points, points + count);
}

// Uses the same sum as OrientPolygonCounterclockwise, which tells the direction only if the
// segments form a closed outline.
void OrientSegmentsCounterclockwise(double (*segments)[5], int32_t count) {
  if (segments == nullptr || count < 1)
    return;
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i)
    sum += (segments[i][2] - segments[i][0]) * (segments[i][1] + segments[i][3]) / 2.0;
  if (sum < 0.0)
    return;
  for (int32_t i = 0; i < count; ++i) {
    std::swap(segments[i][0], segments[i][2]);
    std::swap(segments[i][1], segments[i][3]);
  }
  // With the ends swapped, the order must be reversed as well to keep each end on the next start:
  // AB, BC, CA become BA, CB, AC and then AC, CB, BA. The fifth value travels with its segment.
  for (int32_t i = 0, j = count - 1; i < j; ++i, --j)
    for (int32_t f = 0; f < 5; ++f)
      std::swap(segments[i][f], segments[j][f]);
}
