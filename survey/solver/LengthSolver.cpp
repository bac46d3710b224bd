/*
 * Fits a surveyed room's nodes to one newly entered side or diagonal length. ApplyMeasuredLength
 * counts the measured lengths and picks a route: with too few to fix the shape, AdaptRoomToLength
 * splits the room into faces, changes the one holding the edge and carries neighbouring faces
 * along; otherwise SolveRoomFromLengths places nodes anew by triangles. Faces travel as one flat
 * integer list, where a side is its index, diagonal entry e is -(e+1) and larger markers end the
 * groups. BuildWork marks nodes through faceVertex and CommitFaceWork writes them back, so marks
 * left by an abandoned face must be cleared in between.
 */
#include "survey/solver/LengthSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "survey/SurveyState.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomGeometry.h"

namespace {

// Shared by the whole solver; while it is null the messages are dropped and only the return codes
// tell of a failure.
LengthSolverReporter Reporter = nullptr;

void Report(int32_t message) {
  if (Reporter != nullptr)
    Reporter(message);
}

constexpr double TurnStep = 0.008726646259971648;   // 0.5 degree
// RotateSideToLength counts k from 0 to 239, so its largest turn is 239 * 0.5 = 119.5 degrees.
constexpr int32_t TurnSteps = 240;
constexpr double ProbeTurn = 0.017453292519943295;  // 1 degree

int32_t SideCount(const RoomRecord& room) { return std::clamp(room.counts[CountSides], 0, RoomMaxNodes); }
int32_t EntryCount(const RoomRecord& room) { return std::clamp(room.counts[CountDiagonals], 0, RoomMaxNodes); }

// A stored 1-based node number as a 0-based index of a node of the room; false outside it.
bool StoredNode(const RoomRecord& room, double number, int32_t& index) {
  const int32_t nodes = std::clamp(room.counts[CountNodes], 0, RoomMaxNodes);
  // The negated form makes a NaN fail as well. A fraction is cut off: with 4 nodes, 4.5 passes and
  // gives index 3, while 0.5 and 5.0 are refused.
  if (!(number >= 1.0 && number < nodes + 1.0))
    return false;
  index = static_cast<int32_t>(number) - 1;
  return true;
}
// On a false answer a may already hold the first node, so both outputs count only after true.
bool SideNodes(const RoomRecord& room, int32_t side, int32_t& a, int32_t& b) {
  return side >= 0 && side < SideCount(room) && StoredNode(room, room.sides[side].firstNode, a) &&
         StoredNode(room, room.sides[side].secondNode, b);
}
bool EntryNodes(const RoomRecord& room, int32_t entry, int32_t& a, int32_t& b) {
  return entry >= 0 && entry < EntryCount(room) && StoredNode(room, room.diagonals[entry].firstNode, a) &&
         StoredNode(room, room.diagonals[entry].secondNode, b);
}

API_Coord At(const RoomRecord& room, int32_t node) { return API_Coord{room.nodes[node].x, room.nodes[node].y}; }
double Distance(const API_Coord& a, const API_Coord& b) { return CalcDistance(a.x, a.y, b.x, b.y); }
double Angle(const API_Coord& a, const API_Coord& b) { return CalcSegmentAngle(a.x, a.y, b.x, b.y); }
// A positive angle turns from the x axis towards the y axis: (1, 0) about the origin by a quarter
// turn becomes (0, 1).
API_Coord Turn(const API_Coord& p, const API_Coord& centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return API_Coord{centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

// A measured primary diagonal or usable right-angle chord: an edge of the faces.
bool IsFaceDiagonal(const RoomRecord& room, int32_t entry) {
  // Only positive kinds match, so an entry whose kind is still negative bounds no face.
  const double kind = room.diagonals[entry].kind;
  return kind == 1.0 || kind == 3.0;
}

// --- The whole solve --------------------------------------------------------------------------------

// The lengths of the sides, then of every table entry, as pairs of nodes.
std::vector<NodePairLength> BaseLengths(const RoomRecord& room) {
  // Sides go in before the entries, so where both join the same two nodes, a first-match look-up
  // answers the side's length.
  std::vector<NodePairLength> list;
  for (int32_t k = 0; k < SideCount(room); ++k) {
    int32_t a = 0, b = 0;
    if (SideNodes(room, k, a, b))
      list.push_back(NodePairLength{a, b, room.sides[k].length});
  }
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    int32_t a = 0, b = 0;
    if (EntryNodes(room, e, a, b))
      list.push_back(NodePairLength{a, b, room.diagonals[e].length});
  }
  return list;
}

// The first length of each pair of nodes in the list (either order): the answer of a scan that stops at
// the first match, looked up by index.
class FirstLengths {
public:
  FirstLengths(const std::vector<NodePairLength>& list, int32_t n)
      : n_(n), lengths_(static_cast<std::size_t>(n) * n, std::numeric_limits<double>::quiet_NaN()) {
    // Walking the list backwards lets the earliest pair overwrite later ones, which gives the
    // first-match answer. Pairs that name a node outside the n by n table are left out.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->first < 0 || it->first >= n || it->second < 0 || it->second >= n)
        continue;
      lengths_[Cell(it->first, it->second)] = it->length;
      lengths_[Cell(it->second, it->first)] = it->length;
    }
  }
  // Both nodes must lie in 0 to n-1, as nothing is checked here. NaN marks a pair without a
  // length, and length is overwritten even when the answer is false.
  bool Find(int32_t a, int32_t b, double& length) const {
    length = lengths_[Cell(a, b)];
    return !std::isnan(length);
  }

private:
  std::size_t Cell(int32_t a, int32_t b) const { return static_cast<std::size_t>(a) * n_ + b; }
  int32_t n_;
  std::vector<double> lengths_;
};

bool Joins(const NodePairLength& pair, int32_t a, int32_t b) {
  return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
}

// --- The faces ---------------------------------------------------------------------------------------

struct DiagonalEdge {
  // The two ends are 0-based nodes; entry is the index in room.diagonals, which differs from the
  // position in the edge list once an entry is skipped.
  int32_t first, second, entry;
};

std::vector<DiagonalEdge> DiagonalEdges(const RoomRecord& room) {
  std::vector<DiagonalEdge> edges;
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    int32_t a = 0, b = 0;
    // An entry that joins a node to itself is dropped, as it would lead a walk back to where it
    // stands.
    if (IsFaceDiagonal(room, e) && EntryNodes(room, e, a, b) && a != b)
      edges.push_back(DiagonalEdge{a, b, e});
  }
  return edges;
}

int32_t FarEnd(const DiagonalEdge& edge, int32_t node) { return edge.first == node ? edge.second : edge.first; }
bool Touches(const DiagonalEdge& edge, int32_t node) { return edge.first == node || edge.second == node; }

// The cycle search over the diagonal edges; the path holds indices into the edge list.
class CycleSearch {
public:
  CycleSearch(const RoomRecord& room, const std::vector<DiagonalEdge>& edges) : room_(room), edges_(edges) {}
  std::vector<int32_t> path;

  bool IsEdgeOnPath(int32_t edge) const { return std::find(path.begin(), path.end(), edge) != path.end(); }

  // Extends the path from current towards target by depth-first search, trying the edges at each
  // node in order of growing angle from the way it came. The edge in skipped is the one just
  // walked. On true the path holds the edges up to target without the starting edge; on false it
  // is as it was at the call.
  bool Find(int32_t target, int32_t previous, int32_t current, int32_t skipped) {
    if (current == target)
      return true;
    std::vector<int32_t> candidates;
    for (int32_t t = 0; t < static_cast<int32_t>(edges_.size()); ++t)
      if (t != skipped && Touches(edges_[t], current))
        candidates.push_back(t);
    if (candidates.empty())
      return false;
    double taken = 0.0;
    for (;;) {
      double best = SurveyTwoPi;
      int32_t chosen = -1;
      for (int32_t t : candidates) {
        // An edge serves once per path, which also bounds the depth of the recursion by the number
        // of edges.
        if (IsEdgeOnPath(t))
          continue;
        const double a = CalcNodeAngleInRecord(room_, previous, current, FarEnd(edges_[t], current));
        // Only angles above the last one tried qualify, so each round moves on to the next
        // candidate and the loop ends. Of two edges at exactly the same angle, only the first in
        // the list is tried.
        if (a > taken && a < best) {
          best = a;
          chosen = t;
        }
      }
      if (chosen < 0)
        return false;
      taken = best;
      path.push_back(chosen);
      const int32_t m = FarEnd(edges_[chosen], current);
      if (m == target || Find(target, current, m, chosen))
        return true;
      // A dead end beyond this edge: it is taken off again and the next larger angle gets its
      // turn.
      path.pop_back();
    }
  }

private:
  const RoomRecord& room_;
  const std::vector<DiagonalEdge>& edges_;
};

// Whether a group of only diagonals of the path's size holds every edge of the path.
bool IsNewFace(const std::vector<int32_t>& list, const std::vector<int32_t>& values) {
  // Values above 999 are markers that close the group gathered so far. Groups are compared without
  // regard to order, so a cycle found again from another of its edges, such as -1 -2 -3 against -2
  // -3 -1, is not new.
  std::vector<int32_t> group;
  for (int32_t value : list) {
    if (value <= 999) {
      group.push_back(value);
      continue;
    }
    const bool diagonalsOnly = std::all_of(group.begin(), group.end(), [](int32_t v) { return v < 0; });
    if (diagonalsOnly && group.size() == values.size() &&
        std::all_of(values.begin(), values.end(),
                    [&](int32_t v) { return std::find(group.begin(), group.end(), v) != group.end(); }))
      return false;
    group.clear();
    if (value == FaceFree)
      break;
  }
  return true;
}

// Adds the faces bounded by diagonals alone, which the walk along the sides does not start from.
// For each edge the cycle is sought from both of its ends, and the path with fewer edges is kept,
// the forward one on a tie. The list must end in FaceFree when this is called.
void FindDiagonalFaces(const RoomRecord& room, const std::vector<DiagonalEdge>& edges, std::vector<int32_t>& list) {
  const int32_t count = static_cast<int32_t>(edges.size());
  auto hasOther = [&](int32_t node, int32_t except) {
    for (int32_t t = 0; t < count; ++t)
      if (t != except && Touches(edges[t], node))
        return true;
    return false;
  };
  CycleSearch search(room, edges);
  for (int32_t t = 0; t < count; ++t) {
    const DiagonalEdge& edge = edges[t];
    // A cycle has to leave both ends of the edge by some other edge, so a loose end rules it out
    // before the costlier search.
    if (!hasOther(edge.first, t) || !hasOther(edge.second, t))
      continue;
    search.path.clear();
    if (!search.Find(edge.first, edge.first, edge.second, t))
      continue;
    std::vector<int32_t> forward = search.path;
    search.path.clear();
    if (!search.Find(edge.second, edge.second, edge.first, t))
      continue;
    const std::vector<int32_t>& path = search.path.size() < forward.size() ? search.path : forward;
    // The search leaves out the starting edge, so it is put in front to complete the cycle.
    std::vector<int32_t> values{-(edge.entry + 1)};
    for (int32_t p : path)
      values.push_back(-(edges[p].entry + 1));
    if (!IsNewFace(list, values))
      continue;
    list.pop_back();  // the closing FaceFree
    list.insert(list.end(), values.begin(), values.end());
    list.push_back(FaceEnd);
    list.push_back(FaceFree);
  }
}

bool IsEnd(int32_t value) { return value == FaceEnd || value == EarEnd; }

// The first group (ended by FaceEnd or EarEnd: an ear is a face of its own) that the test accepts, its
// values marked taken; the values already taken are passed over.
template <class Accept>
std::vector<int32_t> TakeGroup(std::vector<int32_t>& list, Accept accept) {
  // The end markers stay when a group is taken, so a taken group later reaches the test as an
  // empty one. The test must therefore refuse an empty group. When none is accepted the answer is
  // empty.
  std::vector<int32_t> group;
  std::vector<std::size_t> positions;
  for (std::size_t p = 0; p < list.size() && list[p] != FaceFree; ++p) {
    if (list[p] == FaceTaken)
      continue;
    if (!IsEnd(list[p])) {
      group.push_back(list[p]);
      positions.push_back(p);
      continue;
    }
    if (accept(group)) {
      for (std::size_t q : positions)
        list[q] = FaceTaken;
      return group;
    }
    group.clear();
    positions.clear();
  }
  return group;
}

std::vector<int32_t> ExtractFaceOf(std::vector<int32_t>& list, int32_t index, int32_t kind) {
  // The offset of one keeps entry 0, stored as -1, apart from side 0.
  const int32_t value = kind == SolverSide ? index : -(index + 1);
  return TakeGroup(list, [&](const std::vector<int32_t>& g) { return std::find(g.begin(), g.end(), value) != g.end(); });
}

// Takes the next face that hangs on an already placed diagonal, meaning one with both end nodes
// placed. shared receives that entry, the last such one in the group, or -1 when no face
// qualifies.
std::vector<int32_t> NextAdjacentFace(const RoomRecord& room, std::vector<int32_t>& list, int32_t& shared) {
  int32_t found = -1;
  auto accept = [&](const std::vector<int32_t>& group) {
    // The test runs once per group, so a find must not carry over from the group before.
    found = -1;
    for (int32_t v : group) {
      int32_t a = 0, b = 0;
      if (v < 0 && EntryNodes(room, -v - 1, a, b) && room.nodes[a].placed == 1.0 && room.nodes[b].placed == 1.0)
        found = -v - 1;
    }
    return found >= 0;
  };
  std::vector<int32_t> group = TakeGroup(list, accept);
  shared = found;
  return group;
}

// The nodes of one face-list value, its stored order.
bool ValueNodes(const RoomRecord& room, int32_t value, int32_t& a, int32_t& b) {
  return value >= 0 ? SideNodes(room, value, a, b) : EntryNodes(room, -value - 1, a, b);
}

// Builds the work of a face; answers false when a value names nothing of the room or the face does
// not close. `position` is where the entity (value) lies, `reversed` whether an entry there is walked
// from its second node to its first.
bool BuildWork(RoomRecord& room, FaceWork& work, const std::vector<int32_t>& face, int32_t value, int32_t& position,
               bool& reversed) {
  // Vertex i is the start of edge i, and the last edge leads back to vertex 0. Positions are read
  // from the room as it stands, so nodes moved by an earlier face come in at their new place. A
  // false answer can leave faceVertex marks on the nodes already passed.
  const int32_t count = static_cast<int32_t>(face.size());
  position = -1;
  reversed = false;
  work.count = 0;
  work.vertices.assign(static_cast<std::size_t>(count), API_Coord{0.0, 0.0});
  work.edges.assign(static_cast<std::size_t>(count), FaceEdge{});
  int32_t previousEnd = -1;
  for (int32_t i = 0; i < count; ++i) {
    int32_t a = 0, b = 0;
    if (!ValueNodes(room, face[i], a, b))
      return false;
    bool flipped = false;
    if (face[i] < 0) {
      // The first entry has no predecessor to fit, so the next value decides: if it touches this
      // entry's first node, the walk must end there and the entry runs backwards. Entry 2-5
      // followed by side 2-3 is walked from 5 to 2.
      if (i == 0) {
        int32_t c = 0, d = 0;
        if (count > 1 && ValueNodes(room, face[1], c, d))
          flipped = a == c || a == d;
      } else {
        // Later entries must start where the previous edge ended, so one whose second node lies
        // there is walked backwards.
        flipped = b == previousEnd;
      }
    }
    const int32_t start = flipped ? b : a;
    const int32_t end = flipped ? a : b;
    FaceEdge& edge = work.edges[i];
    edge.from = i;
    edge.to = i + 1 < count ? i + 1 : 0;
    if (face[i] >= 0) {
      edge.length = room.sides[face[i]].length;
      edge.measured = room.sides[face[i]].measured;
      edge.direction = room.sideAngles[face[i]];
    } else {
      const RoomDiagonal& entry = room.diagonals[-face[i] - 1];
      edge.length = entry.length;
      edge.measured = IsFaceDiagonal(room, -face[i] - 1) ? 1.0 : 0.0;
      // Computed along the walked direction, so a flipped entry needs no correction later.
      edge.direction = Angle(At(room, start), At(room, end));
    }
    work.vertices[i] = At(room, start);
    // This link is how CommitFaceWork finds the way back from a vertex to its node.
    room.nodes[start].faceVertex = i;
    if (face[i] == value) {
      position = i;
      reversed = flipped;
    }
    previousEnd = end;
  }
  work.count = count;
  return true;
}

void CommitFaceWork(RoomRecord& room, const FaceWork& work) {
  // Writes the face's vertices back to the marked nodes and sets them as placed, which is what
  // lets NextAdjacentFace reach the faces beyond. The marks are reset in the same pass, so the
  // next face starts with none.
  const int32_t n = std::clamp(room.counts[CountNodes], 0, RoomMaxNodes);
  for (int32_t j = 0; j < n; ++j) {
    RoomNode& node = room.nodes[j];
    const int32_t vertex = static_cast<int32_t>(node.faceVertex);
    if (node.faceVertex != -1.0 && vertex >= 0 && vertex < work.count) {
      node.x = work.vertices[vertex].x;
      node.y = work.vertices[vertex].y;
      node.placed = 1.0;
    }
    node.faceVertex = -1.0;
  }
}

// Needed when a face is given up after BuildWork: marks left behind would make the next commit
// move nodes that are not in its face.
void ClearFaceMarks(RoomRecord& room) {
  for (RoomNode& node : room.nodes)
    node.faceVertex = -1.0;
}

// Moves every vertex but the two of edge h by the motion that takes O1 to N1 and the direction O1-O2 to
// N1-N2.
void MoveRigidly(FaceWork& work, int32_t h, const API_Coord& o1, const API_Coord& o2, const API_Coord& n1,
                 const API_Coord& n2) {
  // The two vertices of edge h are left alone because they already stand at their new places. The
  // others are first shifted with O1 to N1, then turned about N1, and the turn is right only after
  // that shift.
  const double turn = Angle(n1, n2) - Angle(o1, o2);
  const int32_t h2 = (h + 1) % work.count;
  for (int32_t w = 0; w < work.count; ++w) {
    if (w == h || w == h2)
      continue;
    const API_Coord moved{work.vertices[w].x + n1.x - o1.x, work.vertices[w].y + n1.y - o1.y};
    work.vertices[w] = Turn(moved, n1, turn);
  }
}

// For a shared diagonal that moved but kept its length. saved holds the positions before the solve
// and the room the present ones, so the pair gives the motion to repeat on the rest of the face.
void CarryFaceRigidly(const RoomRecord& room, FaceWork& work, const std::vector<API_Coord>& saved, int32_t shared,
                      int32_t h) {
  int32_t a = 0, b = 0;
  if (!EntryNodes(room, shared, a, b))
    return;
  MoveRigidly(work, h, saved[a], saved[b], At(room, a), At(room, b));
}

// For the face on the other side of the diagonal whose length was changed. No rigid motion fits
// both ends, so the face is first carried with the start of edge h, and then the vertex after its
// end is placed again to keep its two edge lengths.
int32_t AlignFaceToChangedDiagonal(const RoomRecord& room, FaceWork& work, const std::vector<API_Coord>& saved,
                                   int32_t entry, int32_t h, bool reversed) {
  int32_t a = 0, b = 0;
  EntryNodes(room, entry, a, b);
  // The old ends are put in the order in which the face walks the entry, to match vertices h and h
  // + 1.
  const API_Coord o1 = reversed ? saved[b] : saved[a];
  const API_Coord o2 = reversed ? saved[a] : saved[b];
  const int32_t v = work.count;
  const int32_t i1 = h, i2 = (h + 1) % v;
  MoveRigidly(work, h, o1, o2, work.vertices[i1], work.vertices[i2]);
  // With 4 vertices and h = 1, the diagonal runs from 1 to 2, so g = 3 is placed again from 2 and
  // hn = 0, using the lengths of edges 2 and 3.
  int32_t g = (i2 + 1) % v, hn = 0, edgeToG = 0, edgeGH = 0;
  if (g == i1) {
    g = (i2 - 1 + v) % v;
    hn = (g - 1 + v) % v;
    edgeToG = g;
    edgeGH = hn;
  } else {
    hn = (g + 1) % v;
    edgeToG = i2;
    edgeGH = g;
  }
  API_Coord placed = work.vertices[g];
  if (SolveTriangleVertex(work.vertices[i2], work.vertices[hn], work.edges[edgeToG].length, work.edges[edgeGH].length,
                          placed) != TriangleSolved) {
    Report(SolverMessage::CannotModifyB);
    return 1;
  }
  work.vertices[g] = placed;
  return 0;
}

// After a success the lengths and directions the record keeps follow its nodes; measured lengths stay
// as they were entered.
void FollowNodes(RoomRecord& room) {
  for (int32_t k = 0; k < SideCount(room); ++k) {
    int32_t a = 0, b = 0;
    if (!SideNodes(room, k, a, b))
      continue;
    room.sideAngles[k] = Angle(At(room, a), At(room, b));
    // For unmeasured sides the length is a result of the drawing, so it is taken from the nodes.
    if (room.sides[k].measured != 1.0)
      room.sides[k].length = Distance(At(room, a), At(room, b));
  }
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    int32_t a = 0, b = 0;
    // Negative kinds are the entries without an entered length, as ApplyMeasuredLength makes the
    // kind positive; kind -3 is left as it is.
    if (room.diagonals[e].kind < 0.0 && room.diagonals[e].kind != -3.0 && EntryNodes(room, e, a, b))
      room.diagonals[e].length = Distance(At(room, a), At(room, b));
  }
}

void StoreLength(RoomRecord& room, int32_t index, int32_t kind, double length) {
  if (kind == SolverSide) {
    if (index >= 0 && index < RoomMaxNodes)
      room.sides[index].length = length;
  } else if (index >= 0 && index < RoomMaxNodes) {
    room.diagonals[index].length = length;
  }
}

}  // namespace

void SetLengthSolverReporter(LengthSolverReporter reporter) { Reporter = reporter; }

// Adds the distance of each pair among the nodes that the list does not join yet, in either order,
// and answers how many were added. With nodes 0, 1, 2 and the pair 1-0 present, it adds 0-2 and
// 1-2 and answers 2.
int32_t AppendNodePairLengths(const RoomRecord& room, const std::vector<int32_t>& nodes,
                              std::vector<NodePairLength>& pairs) {
  int32_t appended = 0;
  for (std::size_t m = 0; m < nodes.size(); ++m)
    for (std::size_t k = m + 1; k < nodes.size(); ++k) {
      const int32_t a = nodes[m], b = nodes[k];
      if (std::any_of(pairs.begin(), pairs.end(), [&](const NodePairLength& p) { return Joins(p, a, b); }))
        continue;
      pairs.push_back(NodePairLength{a, b, CalcNodeDistance(room, a, b)});
      ++appended;
    }
  return appended;
}

int32_t ApplyMeasuredLength(RoomRecord& room, int32_t index, int32_t kind, double length, int32_t& mode) {
  // A plane figure of n nodes has 2n coordinates, less three for shifting and turning it as a
  // whole. Four sides thus need 5 lengths, such as the sides and one diagonal.
  const int32_t blocked = 2 * SideCount(room) - 3;
  int32_t measured = 0;
  if (kind == SolverSide) {
    if (index < 0 || index >= SideCount(room))
      return 1;
    // Marked before the count, so the new length is among those compared with blocked. The mark
    // stays even if the solve then fails.
    room.sides[index].measured = 1.0;
    measured = CountMeasuredLengths(room, nullptr, nullptr);
  } else {
    if (index < 0 || index >= EntryCount(room))
      return 1;
    RoomDiagonal& entry = room.diagonals[index];
    // Dropping the sign turns the entry into a measured one of the same kind.
    entry.kind = std::fabs(entry.kind);
    measured = CountMeasuredLengths(room, nullptr, nullptr);
    // Kind 2 is no edge of the faces, so a local change cannot use it. Its length is kept, and the
    // nodes stay as they are until enough lengths are known.
    if (entry.kind == 2.0) {
      entry.length = length;
      if (measured < blocked)
        return 0;
    }
  }
  if (measured < blocked) {
    const int32_t answer = AdaptRoomToLength(room, index, kind, length);
    Survey.lastStatus = answer;
    if (answer == 0) {
      // Stored only after success, because the local change reads the old length from the record
      // to work out how far to move.
      StoreLength(room, index, kind, length);
      FollowNodes(room);
    }
    return answer;
  }
  const int32_t answer = SolveRoomFromLengths(room, index, kind, length);
  if (answer != 0)
    return answer;
  FollowNodes(room);
  // Set only after the whole solve; the local route leaves mode as the caller passed it.
  mode = 2;
  return 0;
}

int32_t SolveRoomFromLengths(RoomRecord& room, int32_t index, int32_t kind, double length) {
  // Here the new length goes in first, since the list of lengths built next has to contain it.
  // Each side in turn then serves as a fixed base: a first triangle is set on it, and further
  // nodes follow from two known distances to placed nodes. A zero answer does not promise that
  // each node was placed; that case is only reported.
  StoreLength(room, index, kind, length);
  const int32_t n = SideCount(room);
  const std::vector<NodePairLength> base = BaseLengths(room);
  const FirstLengths first(base, n);
  int32_t lastPlaced = 0;
  for (int32_t d = 0; d < n; ++d) {
    // The base nodes stay where they lie, and those of the changed side still stand at the old
    // distance.
    if (kind == SolverSide && d == index)
      continue;
    int32_t u = 0, v = 0;
    lastPlaced = 0;
    // Nodes must be below n, because isPlaced and the length table are sized by the number of
    // sides.
    if (!SideNodes(room, d, u, v) || u >= n || v >= n || u == v)
      continue;
    std::vector<int32_t> placed;
    // The first node with a known length to both ends of the base completes the starting triangle;
    // the search stops there.
    for (int32_t o = 0; o < n && placed.empty(); ++o) {
      if (o == u || o == v)
        continue;
      double toU = 0.0, toV = 0.0;
      bool metU = false, metV = false;
      for (const NodePairLength& pair : base) {
        if (Joins(pair, u, o)) {
          toU = pair.length;
          metU = true;
        } else if (Joins(pair, v, o)) {
          toV = pair.length;
          metV = true;
        }
        if (metU && metV)
          break;
      }
      if (!(metU && metV))
        continue;
      if (const int32_t code = PlaceNodeByLengths(room, u, v, o, toU, toV); code != 0) {
        Report(SolverMessage::Triangulation);
        return code;
      }
      placed = {u, v, o};
    }
    if (placed.empty())
      continue;
    lastPlaced = 3;
    // A triangle is complete at this point, and the loop goes on to the next base side.
    if (n == 3)
      continue;
    // Pairs of two placed nodes never answer a look-up for a node still to place, so the distances of
    // placed pairs are not added to the list: the look-ups go by node pair instead of scanning it.
    std::vector<bool> isPlaced(static_cast<std::size_t>(n), false);
    for (int32_t p : placed)
      isPlaced[p] = true;
    // Passes repeat until one places nothing, since a node placed late in a pass may give an
    // earlier one its second distance. If node 2 needs node 4, it is passed over first and placed
    // in the next round.
    bool progress = true;
    while (progress && static_cast<int32_t>(placed.size()) < n) {
      progress = false;
      for (int32_t h = 0; h < n; ++h) {
        if (isPlaced[h])
          continue;
        int32_t p[2] = {-1, -1};
        double l[2] = {0.0, 0.0};
        int32_t found = 0;
        // A miss writes NaN into l[found] but does not advance found, so the next hit overwrites
        // it.
        for (std::size_t q = 0; q < placed.size() && found < 2; ++q)
          if (first.Find(placed[q], h, l[found]))
            p[found++] = placed[q];
        if (found < 2)
          continue;
        if (const int32_t code = PlaceNodeByLengths(room, p[0], p[1], h, l[0], l[1]); code != 0) {
          Report(SolverMessage::Triangulation);
          return code;
        }
        placed.push_back(h);
        isPlaced[h] = true;
        progress = true;
        lastPlaced = static_cast<int32_t>(placed.size());
        // One base that reaches all nodes is enough; the remaining sides are not tried.
        if (lastPlaced == n)
          return 0;
      }
    }
  }
  // lastPlaced belongs to the last base tried, so this speaks of that attempt and not of the best
  // one.
  if (lastPlaced < n)
    Report(SolverMessage::NotBlocked);
  return 0;
}

std::vector<int32_t> DecomposeRoomIntoFaces(const RoomRecord& room) {
  // Walks from each side not yet visited and takes the smallest angle at every node, so a diagonal
  // cuts the walk short. In a square where entry 0 joins nodes 0 and 2 and makes the smaller angle
  // at both, the list is 0, 1, -1, FaceEnd, 2, 3, -1, FaceEnd, FaceFree. Side f is taken to run
  // from node f to node f + 1.
  const int32_t n = SideCount(room);
  std::vector<int32_t> list;
  const std::vector<DiagonalEdge> edges = DiagonalEdges(room);
  std::vector<bool> visited(static_cast<std::size_t>(n), false);
  std::vector<bool> usedInRoom(edges.size(), false);
  // A walk never takes more steps than the room has sides and diagonals; a record whose diagonals lead
  // the walk round a loop that misses its start ends the face there.
  const std::size_t stepLimit = static_cast<std::size_t>(n) + edges.size() + 1;
  for (int32_t j = 0; j < n; ++j) {
    if (visited[j])
      continue;
    // Kept per face, because a diagonal may bound a face on either side but is walked once in
    // each.
    std::vector<bool> usedInFace(edges.size(), false);
    list.push_back(j);
    visited[j] = true;
    int32_t previous = j, f = (j + 1) % n;
    for (std::size_t step = 0; f != j && step < stepLimit; ++step) {
      const int32_t next = (f + 1) % n;
      double best = CalcNodeAngleInRecord(room, previous, f, next);
      int32_t chosen = -1;
      for (std::size_t t = 0; t < edges.size(); ++t) {
        if (usedInFace[t] || !Touches(edges[t], f))
          continue;
        const double a = CalcNodeAngleInRecord(room, previous, f, FarEnd(edges[t], f));
        // The strict comparison lets the side win when a diagonal lies at the same angle.
        if (a < best) {
          best = a;
          chosen = static_cast<int32_t>(t);
        }
      }
      if (chosen >= 0) {
        list.push_back(-(edges[chosen].entry + 1));
        usedInFace[chosen] = true;
        usedInRoom[chosen] = true;
        previous = f;
        f = FarEnd(edges[chosen], f);
      } else {
        list.push_back(f);
        visited[f] = true;
        previous = f;
        f = next;
      }
    }
    list.push_back(FaceEnd);
  }
  // A diagonal no walk has used can still form an ear if it cuts off a single node: two
  // consecutive sides, closed by the diagonal.
  for (std::size_t t = 0; t < edges.size(); ++t) {
    if (usedInRoom[t])
      continue;
    const int32_t a = std::min(edges[t].first, edges[t].second), b = std::max(edges[t].first, edges[t].second);
    int32_t firstSide = -1, middleSide = -1;
    // Nodes 1 and 3 give sides 1 and 2. The next two cases wrap past node 0: with 5 sides, nodes 0
    // and 3 give sides 3 and 4, and nodes 1 and 4 give sides 4 and 0.
    if (b == a + 2) {
      firstSide = a;
      middleSide = a + 1;
    } else if (a == 0 && b == n - 2) {
      firstSide = n - 2;
      middleSide = n - 1;
    } else if (a == 1 && b == n - 1) {
      firstSide = n - 1;
      middleSide = 0;
    } else {
      continue;
    }
    list.insert(list.end(), {firstSide, middleSide, -(edges[t].entry + 1), EarEnd});
  }
  list.push_back(FaceFree);
  FindDiagonalFaces(room, edges, list);
  return list;
}

// Answers the position of the entity in the face, or -1 when the work cannot be built or the
// entity is not in it. The faceVertex marks remain for CommitFaceWork.
int32_t BuildFaceWork(RoomRecord& room, FaceWork& work, const std::vector<int32_t>& face, int32_t index, int32_t kind) {
  int32_t position = -1;
  bool reversed = false;
  if (!BuildWork(room, work, face, kind == SolverSide ? index : -(index + 1), position, reversed))
    return -1;
  return position;
}

// Tries the gentlest change first: let an unmeasured edge absorb the difference, then move only
// the end vertex of edge e, and at last swing both parts of the face. Only the work is altered,
// not the room.
int32_t ChangeFaceEdgeLength(FaceWork& work, int32_t e, double length) {
  const int32_t v = work.count;
  if (v < 3 || e < 0 || e >= v) {
    Report(SolverMessage::CannotModifyA);
    return 1;
  }
  // Looks backwards for the nearest unmeasured edge and reaches e itself last, at step v. So u
  // equals e only when no other edge is unmeasured.
  int32_t u = -1;
  for (int32_t step = 1; step <= v; ++step) {
    const int32_t edge = ((e - step) % v + v) % v;
    if (work.edges[edge].measured != 1.0) {
      u = edge;
      break;
    }
  }
  int32_t unmeasured = 0;
  for (const FaceEdge& edge : work.edges)
    unmeasured += edge.measured != 1.0 ? 1 : 0;
  const double l = work.edges[e].length;
  const int32_t b = (e + 1) % v;
  // True when an edge other than e can give way. A length close to zero is kept out because it
  // offers no direction to stretch along and would be a divisor.
  if (unmeasured > 0 && (unmeasured > 1 || u != e) && l > PlanTolerance::NearZero) {
    const API_Coord a = work.vertices[e];
    const double f = length / l - 1.0;
    const API_Coord shift{f * (work.vertices[b].x - a.x), f * (work.vertices[b].y - a.y)};
    // Shifts the vertices from b to u together, so the edges between them keep their lengths and
    // edge u takes up the change. With e = 0 from (0, 0) to (4, 0), a new length of 5 and u = 2,
    // vertices 1 and 2 move by (1, 0).
    for (int32_t w = b;; w = (w + 1) % v) {
      work.vertices[w].x += shift.x;
      work.vertices[w].y += shift.y;
      if (w == u)
        break;
    }
    return 0;
  }
  const int32_t c = (b + 1) % v;
  API_Coord placed = work.vertices[b];
  // With a and c fixed, only b moves. This fails when the lengths cannot span the gap: 4 and 5 do
  // not meet if a and c are 10 apart.
  if (SolveTriangleVertex(work.vertices[e], work.vertices[c], length, work.edges[b].length, placed) == TriangleSolved) {
    work.vertices[b] = placed;
    return 0;
  }
  return RotateSideToLength(work, e, length);
}

int32_t RotateSideToLength(FaceWork& work, int32_t e, double length) {
  const int32_t v = work.count;
  if (v <= 3 || e < 0 || e >= v) {
    Report(SolverMessage::CannotModifyA);
    return 1;
  }
  const double l = work.edges[e].length;
  const int32_t bIndex = (e + 1) % v;
  // Edge p-q stays fixed, with t edges from b to p and s edges from q round to the start of e. Six
  // vertices give s = 2, t = 2, then s = 1, t = 3 on the second attempt. With four, the second
  // attempt has s = 0, so q is the start of e and only the other part moves.
  int32_t s = (v - 2) / 2, t = v - 2 - s;
  for (int32_t attempt = 0; attempt < 2; ++attempt, --s, ++t) {
    const int32_t p = (e + t + 1) % v, q = (e + t + 2) % v;
    const API_Coord a = work.vertices[e], b = work.vertices[bIndex];
    const API_Coord pp = work.vertices[p], qq = work.vertices[q];
    const double fq = Distance(qq, a), gp = Distance(pp, b);
    const double psi = Angle(qq, a), omega = Angle(pp, b);
    // A trial turn by one degree shows whether turning this way lengthens or shortens e; sense is
    // reversed if it works against the wanted change.
    const API_Coord probe{qq.x + fq * std::cos(psi + ProbeTurn), qq.y + fq * std::sin(psi + ProbeTurn)};
    const double ratio = length / l, probeRatio = Distance(probe, b) / l;
    const double sense = (ratio > 1.0 && probeRatio < 1.0) || (ratio < 1.0 && probeRatio > 1.0) ? -1.0 : 1.0;
    // Starts with no turn and takes the first step at which b can be placed, so the face is bent
    // as little as the half-degree steps allow. Vertices are written only after that, which leaves
    // them untouched for the second attempt.
    for (int32_t k = 0; k < TurnSteps; ++k) {
      const double turn = sense * k * TurnStep;
      const API_Coord moved{qq.x + fq * std::cos(psi + turn), qq.y + fq * std::sin(psi + turn)};
      API_Coord solved = b;
      if (SolveTriangleVertex(moved, pp, length, gp, solved) != TriangleSolved)
        continue;
      const double delta = Angle(pp, solved) - omega;
      // Rebuilds from p back to b. Edge w points from w to w + 1, so walking against it adds half
      // a turn; delta swings the whole part about p without changing its shape.
      for (int32_t w = (p - 1 + v) % v, i = 0; i < t; ++i, w = (w - 1 + v) % v) {
        const FaceEdge& edge = work.edges[w];
        const API_Coord& after = work.vertices[(w + 1) % v];
        work.vertices[w] = API_Coord{after.x + edge.length * std::cos(edge.direction + SurveyPi + delta),
                                     after.y + edge.length * std::sin(edge.direction + SurveyPi + delta)};
      }
      // The other part is rebuilt forwards from q to the start of e, swung about q by the same
      // turn as the trial point.
      for (int32_t w = q, i = 0; i < s; ++i, w = (w + 1) % v) {
        const FaceEdge& edge = work.edges[w];
        const API_Coord& before = work.vertices[w];
        work.vertices[(w + 1) % v] = API_Coord{before.x + edge.length * std::cos(edge.direction + turn),
                                               before.y + edge.length * std::sin(edge.direction + turn)};
      }
      return 0;
    }
  }
  Report(SolverMessage::CannotModifyA);
  return 1;
}

int32_t AdaptRoomToLength(RoomRecord& room, int32_t index, int32_t kind, double length) {
  // The non-throwing form turns a failed allocation into a message and an answer of 1.
  std::unique_ptr<FaceWork> work(new (std::nothrow) FaceWork);
  if (work == nullptr) {
    Report(SolverMessage::NoMemory);
    return 1;
  }
  const int32_t n = std::clamp(room.counts[CountNodes], 0, RoomMaxNodes);
  // The old positions are needed after the first commit, when the neighbouring faces are fitted by
  // comparing old and new ends of the shared diagonal.
  std::vector<API_Coord> saved(static_cast<std::size_t>(RoomMaxNodes), API_Coord{0.0, 0.0});
  for (int32_t j = 0; j < n; ++j) {
    saved[j] = At(room, j);
    room.nodes[j].placed = 0.0;
    room.nodes[j].faceVertex = -1.0;
  }
  std::vector<int32_t> list = DecomposeRoomIntoFaces(room);
  // Only FaceEnd is counted, so ears do not add to the number of rounds below.
  const int32_t faces = static_cast<int32_t>(
      std::count(list.begin(), std::find(list.begin(), list.end(), FaceFree), FaceEnd));
  std::vector<int32_t> face = ExtractFaceOf(list, index, kind);
  int32_t position = -1;
  bool reversed = false;
  // An entity that lies on no face (a side the walk passed by a diagonal, a chord that crosses another)
  // cannot be changed locally.
  if (face.size() < 3 || !BuildWork(room, *work, face, kind == SolverSide ? index : -(index + 1), position, reversed) ||
      position < 0) {
    ClearFaceMarks(room);
    Report(SolverMessage::CannotModifyA);
    return 1;
  }
  if (const int32_t answer = ChangeFaceEdgeLength(*work, position, length); answer != 0) {
    ClearFaceMarks(room);
    return answer;
  }
  CommitFaceWork(room, *work);
  // Each committed face places its nodes and so opens the faces beyond its diagonals. The changed
  // face was the first, hence the start at 1.
  for (int32_t f = 1; f < faces; ++f) {
    int32_t shared = -1;
    std::vector<int32_t> next = NextAdjacentFace(room, list, shared);
    // The group is already marked taken, so skipping it cannot bring it up again.
    if (next.size() <= 2 || shared < 0)
      continue;
    int32_t h = -1;
    if (!BuildWork(room, *work, next, -(shared + 1), h, reversed) || h < 0) {
      ClearFaceMarks(room);
      continue;
    }
    // Only the changed diagonal itself has a new length and needs a vertex placed again; other
    // shared diagonals merely moved, and their faces follow as rigid pieces.
    if (kind == SolverEntry && shared == index) {
      if (const int32_t answer = AlignFaceToChangedDiagonal(room, *work, saved, index, h, reversed); answer != 0) {
        ClearFaceMarks(room);
        return answer;
      }
    } else {
      CarryFaceRigidly(room, *work, saved, shared, h);
    }
    CommitFaceWork(room, *work);
  }
  return 0;
}
