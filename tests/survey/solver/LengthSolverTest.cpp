// The length solver: the local change of a sketched room, the turning search, the faces of a room, the
// whole solve of a blocked room and its failures, and rooms measured from known polygons refitted from
// a noisy sketch, checked against the polygon by distances alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomGeometry.h"
#include "survey/solver/LengthSolver.h"

namespace {

// The tests turn lists of points into RoomRecord values, pass lengths to the solver and compare
// the nodes, answer, mode and message codes that come back. Room builds the closed outline first
// and AddEntry then adds diagonals to it, while Work goes one step further and cuts a single face
// out for the turning search. The reporter set for each test appends to the shared Messages list,
// so a test that checks several cases clears that list before each one. The last test makes its
// own polygons, triangulates them to choose the diagonals to measure, and gives the solver a
// disturbed copy together with the true lengths.
struct Point {
  double x, y;
};

// It stands at namespace scope because the reporter receives only the message code and has no
// argument through which a test could hand it a list of its own.
std::vector<int32_t> Messages;
void Record(int32_t message) { Messages.push_back(message); }

class LengthSolver : public ::testing::Test {
protected:
  void SetUp() override {
    Messages.clear();
    SetLengthSolverReporter(Record);
  }
  void TearDown() override { SetLengthSolverReporter(nullptr); }
};

// A room of those nodes, counterclockwise, sides i -> i + 1, the listed sides measured.
RoomRecord Room(const std::vector<Point>& points, const std::vector<int>& measured = {}) {
  // Value initialisation zeroes the record, so the diagonal count starts at 0 and sides not listed
  // stay unmeasured.
  RoomRecord room{};
  const int n = static_cast<int>(points.size());
  room.counts[CountNodes] = n;
  room.counts[CountSides] = n;
  for (int i = 0; i < n; ++i) {
    room.nodes[i].x = points[i].x;
    room.nodes[i].y = points[i].y;
    // Node numbers inside the record count from 1 while the arrays count from 0. Four points give
    // the sides 1-2, 2-3, 3-4 and 4-1, the last one wrapping back to close the outline.
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
  }
  for (int side : measured)
    room.sides[side].measured = 1.0;
  // This has to follow the loops above, since the lengths depend on both the nodes and the sides
  // that join them.
  RecomputeRoomLengths(room);
  return room;
}

// The node arguments count from 0 and are stored counting from 1. The sign of kind tells whether
// the length is measured and its size which sort of diagonal it is: -1 is an unmeasured primary
// one, 1 the same once measured, and -2 becomes 2 for a secondary one.
void AddEntry(RoomRecord& room, int first, int second, double kind) {
  RoomDiagonal& entry = room.diagonals[room.counts[CountDiagonals]++];
  entry.firstNode = first + 1;
  entry.secondNode = second + 1;
  entry.kind = kind;
  RecomputeRoomLengths(room);
}

std::vector<Point> Nodes(const RoomRecord& room) {
  std::vector<Point> out;
  for (int i = 0; i < room.counts[CountNodes]; ++i)
    out.push_back(Point{room.nodes[i].x, room.nodes[i].y});
  return out;
}

double Dist(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A tolerance of 0.0 demands exactly equal coordinates, which is how the tests show that a node
// was not touched. The size assertion leaves only this helper, before the loop could index past
// the shorter list.
void ExpectNodes(const RoomRecord& room, const std::vector<Point>& expected, double tolerance, const char* what) {
  const std::vector<Point> nodes = Nodes(room);
  ASSERT_EQ(nodes.size(), expected.size()) << what;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_NEAR(nodes[i].x, expected[i].x, tolerance) << what << ", node " << i;
    EXPECT_NEAR(nodes[i].y, expected[i].y, tolerance) << what << ", node " << i;
  }
}

// With sides of 4 and 3 the diagonals are exactly 5, so the expected lengths below can be worked
// out by hand.
const std::vector<Point> kRectangle = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};

TEST_F(LengthSolver, MeasuredLengthsReshapeTheRoom) {
  struct Case {
    const char* what;
    // Each case holds its own copy of the room. That lets one prepared room serve two cases, and
    // the solved copies can still be read after the loop.
    RoomRecord room;
    int32_t index, kind;
    double length;
    int32_t answer, mode;
    std::vector<int32_t> messages;
    std::vector<Point> nodes;  // empty: checked by the case itself below
  };
  RoomRecord measuredSquare = Room(kRectangle, {0, 1, 2, 3});
  RoomRecord twoSides = Room(kRectangle, {1});
  RoomRecord braced = Room(kRectangle, {0, 1, 2, 3});
  AddEntry(braced, 0, 2, -1);
  RoomRecord secondary = Room(kRectangle, {0, 1});
  AddEntry(secondary, 1, 3, -2);
  RoomRecord sideBase = Room(kRectangle, {1, 2, 3});
  AddEntry(sideBase, 0, 2, 1);
  // Both diagonals join nodes 0 and 2, so the second adds no new tie. Nodes 3 and 4 are left with
  // only the sides 2-3, 3-4 and 4-0, which do not fix either of them, hence message 37.
  RoomRecord unreached = Room({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, {0, 1, 2, 3, 4});
  AddEntry(unreached, 0, 2, 1);
  AddEntry(unreached, 0, 2, -2);
  // In the first case node 1 must lie 5 from (0, 0) and 3 from (4, 3), which gives (4.99709,
  // 0.17055). In the second, node 1 slides to (5, 0) and nodes 2 and 3 shift by the same 1, so
  // only side 3 changes length. The diagonal of 8.0 fails because the two sides it closes reach
  // only 4 + 3 = 7.
  Case cases[] = {
      {"four measured sides, side 0 set to 5: node 1 placed anew", measuredSquare, 0, SolverSide, 5.0, 0, 7, {},
       {{0, 0}, {4.99709, 0.17055}, {4, 3}, {0, 3}}},
      {"sides 0 and 1 measured: the unmeasured side 3 absorbs the change", twoSides, 0, SolverSide, 5.0, 0, 7, {},
       {{0, 0}, {5, 0}, {5, 3}, {1, 3}}},
      {"a secondary diagonal before the room is blocked only keeps its length", secondary, 0, SolverEntry, 5.5, 0, 7,
       {}, kRectangle},
      {"four sides and a primary diagonal: the whole solve from side 0", braced, 0, SolverEntry, 5.2, 0, 2, {}, {}},
      {"a diagonal longer than the two sides it closes", braced, 0, SolverEntry, 8.0, 2, 7, {36}, {}},
      {"a changed side 0 makes side 1 the base", sideBase, 0, SolverSide, 4.2, 0, 2, {}, {}},
      {"lengths that reach no node", unreached, 1, SolverEntry, 5.0, 0, 2, {37}, {}},
  };
  for (Case& c : cases) {
    Messages.clear();
    // The start value 7 is none of the modes the solver is expected to set, so a 7 afterwards
    // shows that the call left the mode alone.
    int32_t mode = 7;
    const std::vector<Point> before = Nodes(c.room);
    EXPECT_EQ(ApplyMeasuredLength(c.room, c.index, c.kind, c.length, mode), c.answer) << c.what;
    EXPECT_EQ(mode, c.mode) << c.what;
    EXPECT_EQ(Messages, c.messages) << c.what;
    if (!c.nodes.empty())
      ExpectNodes(c.room, c.nodes, 1e-5, c.what);
    const std::vector<Point> after = Nodes(c.room);
    // The opening words of the label select these extra checks, so a reworded label needs the same
    // change here.
    if (std::string(c.what).rfind("four sides and a primary", 0) == 0) {
      // Nodes 2 and 3 are compared with themselves and pass trivially. What is tested is that
      // nodes 0 and 1, the ends of the base side, have not moved at all.
      ExpectNodes(c.room, {before[0], before[1], after[2], after[3]}, 0.0, c.what);
      EXPECT_NEAR(Dist(after[0], after[2]), 5.2, 1e-12);
      EXPECT_NEAR(Dist(after[1], after[2]), 3.0, 1e-12);
      EXPECT_NEAR(Dist(after[2], after[3]), 4.0, 1e-12);
      EXPECT_NEAR(Dist(after[3], after[0]), 3.0, 1e-12);
    }
    if (std::string(c.what).rfind("a changed side 0", 0) == 0) {
      // Here the base is side 1, so nodes 1 and 2 must be unmoved while 0 and 3 are checked
      // through their distances below.
      ExpectNodes(c.room, {after[0], before[1], before[2], after[3]}, 0.0, c.what);
      EXPECT_NEAR(Dist(after[0], after[1]), 4.2, 1e-12);
      EXPECT_NEAR(Dist(after[0], after[2]), 5.0, 1e-12);
      EXPECT_NEAR(Dist(after[2], after[3]), 4.0, 1e-12);
      EXPECT_NEAR(Dist(after[3], after[0]), 3.0, 1e-12);
    }
  }
  // The secondary diagonal became measured (secondary) with the length entered.
  EXPECT_EQ(cases[2].room.diagonals[0].kind, 2.0);
  EXPECT_EQ(cases[2].room.diagonals[0].length, 5.5);
  // The local change leaves the record's lengths following its nodes, the entered length kept.
  EXPECT_EQ(cases[1].room.sides[0].length, 5.0);
  // Side 3 joins node 3, now at (1, 3), to node 0 at the origin, so its length grows from 3 to
  // about 3.162.
  EXPECT_NEAR(cases[1].room.sides[3].length, std::hypot(1.0, 3.0), 1e-12);
  EXPECT_EQ(cases[1].room.nodes[1].placed, 1.0);
}

// A face of those vertices with every edge measured, as the adaptation builds it.
FaceWork Work(const std::vector<Point>& points) {
  RoomRecord room = Room(points);
  for (int i = 0; i < room.counts[CountSides]; ++i)
    room.sides[i].measured = 1.0;
  std::vector<int32_t> face;
  for (int i = 0; i < room.counts[CountSides]; ++i)
    face.push_back(i);
  FaceWork work;
  // A fatal assertion cannot be used in a function that returns a value, so a failed build is
  // recorded and the work is returned all the same.
  EXPECT_EQ(BuildFaceWork(room, work, face, 0, SolverSide), 0);
  return work;
}

TEST_F(LengthSolver, TheTurningSearchGoesByHalfDegrees) {
  // The triangle of edge 0 cannot close (0.5 against the diagonal 2.83 and side 2), so the side turns:
  // A about Q = vertex 3, B about P = vertex 2.
  const std::vector<Point> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  FaceWork work = Work(square);
  ASSERT_EQ(ChangeFaceEdgeLength(work, 0, 0.5), 0);
  EXPECT_TRUE(Messages.empty());
  const API_Coord a = work.vertices[0], b = work.vertices[1], p = work.vertices[2], q = work.vertices[3];
  EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 0.5, 1e-9);
  EXPECT_NEAR(std::hypot(p.x - b.x, p.y - b.y), 2.0, 1e-9);
  EXPECT_NEAR(std::hypot(q.x - a.x, q.y - a.y), 2.0, 1e-9);
  EXPECT_EQ(p.x, 2.0);
  EXPECT_EQ(q.y, 2.0);
  // A turned about Q by a whole number k of half degrees, and k - 1 half degrees would not close.
  const double step = 0.008726646259971648;
  // This is the direction from Q to A after the change less the direction before it, when Q was
  // (0, 2) and A was (0, 0).
  const double turn = CalcSegmentAngle(q.x, q.y, a.x, a.y) - CalcSegmentAngle(0, 2, 0, 0);
  // The triangle closes once A is within 0.5 + 2 = 2.5 of P. A and P both lie 2 from Q, so their
  // distance is 4 sin(t / 2) for the angle t at Q, which starts at 90 degrees. At 25 steps t is
  // 77.5 and the distance about 2.504, still too far; at 26 steps t is 77 and the distance about
  // 2.490.
  const double k = std::round(std::fabs(turn) / step);
  EXPECT_NEAR(std::fabs(turn), k * step, 1e-9);
  ASSERT_GE(k, 1);
  EXPECT_LT(k, 240);
  // The direction is rebuilt one step short of the answer, with the sign of the real turn, to show
  // that the search stopped at the first position that closes.
  const double psi = CalcSegmentAngle(0, 2, 0, 0) + std::copysign((k - 1) * step, turn);
  API_Coord c{2, 0};
  EXPECT_NE(SolveTriangleVertex(API_Coord{2 * std::cos(psi), 2 + 2 * std::sin(psi)}, API_Coord{2, 2}, 0.5, 2.0, c),
            TriangleSolved);

  struct Failure {
    const char* what;
    std::vector<Point> face;
    double length;
  };
  // In the square, A and B can be at most 2 + 2 + 2 = 6 apart, far below 100. In the triangle the
  // other two edges reach 5 + 4 = 9, below 20.
  const Failure failures[] = {
      {"a length no turn reaches, at both hinge positions", square, 100.0},
      {"a triangle cannot turn", {{0, 0}, {3, 0}, {0, 4}}, 20.0},
  };
  for (const Failure& f : failures) {
    Messages.clear();
    // The face is built after the list is cleared, so the exact comparison below also requires
    // that building it reports nothing.
    FaceWork w = Work(f.face);
    EXPECT_EQ(ChangeFaceEdgeLength(w, 0, f.length), 1) << f.what;
    EXPECT_EQ(Messages, std::vector<int32_t>{28}) << f.what;
  }
}

TEST_F(LengthSolver, FacesFollowSidesAndDiagonals) {
  struct Case {
    const char* what;
    std::vector<Point> nodes;
    std::vector<std::pair<int, int>> diagonals;
    // Sides appear by their index from 0 and diagonals as minus their number counted from 1, since
    // 0 already names a side. In the square, 0, 1, -1 is the triangle of nodes 0, 1, 2 and 2, 3,
    // -1 the one across the same diagonal, which therefore appears in both faces.
    std::vector<int32_t> faces;
  };
  std::vector<Point> hexagon;
  for (int i = 0; i < 6; ++i)
    hexagon.push_back(Point{std::cos(i * 1.0471975511965976), std::sin(i * 1.0471975511965976)});
  // The hexagon's last face consists of diagonals alone. In the final case node 3 is a notch and
  // the diagonal 2-4 runs outside the room across it, so the main face keeps all five sides and
  // the notch is listed separately with sides 2 and 3.
  const Case cases[] = {
      {"a square with one diagonal", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 2}}, {0, 1, -1, 1000, 2, 3, -1, 1000, 10000}},
      {"a pentagon with a fan of two",
       {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}},
       {{0, 2}, {0, 3}},
       {0, 1, -1, 1000, 2, -2, -1, 1000, 3, 4, -2, 1000, 10000}},
      {"a hexagon whose diagonals close a cycle",
       hexagon,
       {{0, 2}, {2, 4}, {0, 4}},
       {0, 1, -1, 1000, 2, 3, -2, 1000, 4, 5, -3, 1000, -1, -2, -3, 1000, 10000}},
      {"a diagonal never walked, two steps apart, is an ear",
       {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}},
       {{2, 4}},
       {0, 1, 2, 3, 4, 1000, 2, 3, -1, 1234, 10000}},
  };
  for (const Case& c : cases) {
    RoomRecord room = Room(c.nodes);
    for (const auto& [a, b] : c.diagonals)
      AddEntry(room, a, b, 1);
    EXPECT_EQ(DecomposeRoomIntoFaces(room), c.faces) << c.what;
  }
}

// --- Rooms measured from known polygons ------------------------------------------------------------------

double Cross(const Point& o, const Point& a, const Point& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The inner function measures the angle at its first point between the rays to the other two.
// Directions from atan2 can differ by more than half a turn, so rays at 170 and -170 degrees give
// 340, which is folded back to 20.
double SmallestAngle(const Point& a, const Point& b, const Point& c) {
  auto at = [](const Point& p, const Point& q, const Point& r) {
    const double u = std::atan2(q.y - p.y, q.x - p.x), v = std::atan2(r.y - p.y, r.x - p.x);
    double d = std::fabs(u - v);
    return d > 3.141592653589793 ? 2 * 3.141592653589793 - d : d;
  };
  return std::min({at(a, b, c), at(b, c, a), at(c, a, b)});
}

// The triangle must be counterclockwise. The comparisons are strict, so a point on an edge counts
// as outside.
bool InsideTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// Ear clipping that takes, of the ears left, the one with the largest smallest angle; the diagonals
// and the triangles as node triples.
void Triangulate(const std::vector<Point>& poly, std::vector<std::pair<int, int>>& diagonals,
                 std::vector<std::array<int, 3>>& triangles) {
  std::vector<int> left(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i)
    left[i] = static_cast<int>(i);
  while (left.size() > 3) {
    int bestAt = -1;
    double best = -1;
    const int m = static_cast<int>(left.size());
    for (int i = 0; i < m; ++i) {
      const int a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
      // Reflex and flat corners are not ears. Skipping them also ensures that the triangle given
      // to InsideTriangle is counterclockwise.
      if (Cross(poly[a], poly[b], poly[c]) <= 1e-12)
        continue;
      bool empty = true;
      for (int o : left)
        if (o != a && o != b && o != c && InsideTriangle(poly[o], poly[a], poly[b], poly[c]))
          empty = false;
      const double angle = SmallestAngle(poly[a], poly[b], poly[c]);
      if (empty && angle > best) {
        best = angle;
        bestAt = i;
      }
    }
    // Without an ear bestAt would still be -1 and index the list out of range. The assertion
    // leaves only this function, and the caller then notices the missing diagonals by their count.
    ASSERT_GE(bestAt, 0);
    const int a = left[(bestAt + m - 1) % m], b = left[bestAt], c = left[(bestAt + 1) % m];
    // The smaller node index goes first. Each cut removes one node until three are left, so n
    // nodes give n - 3 diagonals and n - 2 triangles.
    diagonals.emplace_back(std::min(a, c), std::max(a, c));
    triangles.push_back({a, b, c});
    left.erase(left.begin() + bestAt);
  }
  triangles.push_back({left[0], left[1], left[2]});
}

std::vector<Point> Convex(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<Point> out;
  for (int i = 0; i < n; ++i) {
    const double t = (i + jitter(rng)) * 2 * 3.141592653589793 / n;
    out.push_back(Point{10 * std::cos(t), 7 * std::sin(t)});
  }
  return out;
}

// The angles around the origin keep increasing as in Convex, but the radius changes from node to
// node, which gives reflex corners while the outline never crosses itself.
std::vector<Point> Star(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> radius(5, 10), jitter(-0.3, 0.3);
  std::vector<Point> out;
  for (int i = 0; i < n; ++i) {
    const double t = (i + jitter(rng)) * 2 * 3.141592653589793 / n;
    const double r = radius(rng);
    out.push_back(Point{r * std::cos(t), r * std::sin(t)});
  }
  return out;
}

// Both factors are positive, so the outline stays counterclockwise and its right angles survive
// although the proportions change.
std::vector<Point> Scaled(std::vector<Point> points, std::mt19937& rng) {
  std::uniform_real_distribution<double> scale(0.7, 1.4);
  const double sx = scale(rng), sy = scale(rng);
  for (Point& p : points)
    p = Point{p.x * sx, p.y * sy};
  return points;
}

TEST_F(LengthSolver, MeasuredPolygonsAreRebuiltFromANoisySketch) {
  // One generator with a fixed seed supplies every shape and all the noise, so adding or
  // reordering polygons changes those drawn after them.
  std::mt19937 rng(20100614);
  struct Polygon {
    std::string family;
    std::vector<Point> points;
    // Selects how the lengths are entered: each one through the solver, or all but the last
    // written straight into the record. Polygons of more than 16 nodes take the second way.
    bool oneByOne = true;
  };
  std::vector<Polygon> polygons;
  for (int n : {4, 5, 7, 10, 16, 30, 45, 60})
    polygons.push_back({"convex " + std::to_string(n), Convex(rng, n), n <= 16});
  for (int n : {5, 8, 12, 20, 33, 60})
    polygons.push_back({"star-shaped " + std::to_string(n), Star(rng, n), n <= 16});
  for (int k = 0; k < 3; ++k) {
    polygons.push_back({"L-shaped", Scaled({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}, rng)});
    polygons.push_back({"U-shaped", Scaled({{0, 0}, {7, 0}, {7, 5}, {5, 5}, {5, 2}, {2, 2}, {2, 5}, {0, 5}}, rng)});
  }
  for (const Polygon& polygon : polygons) {
    const std::vector<Point>& truth = polygon.points;
    const int n = static_cast<int>(truth.size());
    std::vector<std::pair<int, int>> diagonals;
    std::vector<std::array<int, 3>> triangles;
    Triangulate(truth, diagonals, triangles);
    ASSERT_EQ(static_cast<int>(diagonals.size()), n - 3) << polygon.family;
    // Each node's noise stays far below its distance from the line of any two nodes it is measured to.
    std::vector<std::vector<int>> joined(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      joined[i].push_back((i + 1) % n);
      joined[(i + 1) % n].push_back(i);
    }
    for (const auto& [a, b] : diagonals) {
      joined[a].push_back(b);
      joined[b].push_back(a);
    }
    // For each node this holds the smallest distance to a line through two of its joined nodes,
    // computed as twice the triangle's area over the length of its base. A sketch that carried the
    // node across such a line would show the mirrored corner, which has the same lengths.
    std::vector<double> room(static_cast<std::size_t>(n), 1e300);
    for (int i = 0; i < n; ++i)
      for (int a : joined[i])
        for (int b : joined[i])
          if (a < b)
            room[i] = std::min(room[i], std::fabs(Cross(truth[a], truth[b], truth[i])) / Dist(truth[a], truth[b]));
    // The whole solve keeps the base side's nodes where the sketch has them, so the sketch's turn of that
    // side carries over to every node: the noise is also kept far below what that turn would add.
    double size = 0, shortest = 1e300;
    for (int i = 0; i < n; ++i) {
      shortest = std::min(shortest, Dist(truth[i], truth[(i + 1) % n]));
      for (int j = 0; j < n; ++j)
        size = std::max(size, Dist(truth[i], truth[j]));
    }
    const double closest = *std::min_element(room.begin(), room.end());
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Point> sketch = truth;
    for (int i = 0; i < n; ++i) {
      // With a clearance of 2, a shortest side of 1 and a size of 10, the second bound is 0.2, so
      // each coordinate moves by at most 0.004.
      const double noise = 0.02 * std::min(room[i], closest * shortest / size);
      sketch[i].x += noise * unit(rng);
      sketch[i].y += noise * unit(rng);
    }
    RoomRecord record = Room(sketch);
    for (const auto& [a, b] : diagonals)
      AddEntry(record, a, b, -1);
    int32_t mode = 0;
    if (polygon.oneByOne) {
      // Every length through the solver, the sides first: the last diagonal blocks the room.
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(ApplyMeasuredLength(record, i, SolverSide, Dist(truth[i], truth[(i + 1) % n]), mode), 0)
            << polygon.family << ", side " << i << ", message " << (Messages.empty() ? 0 : Messages.back());
      for (int e = 0; e < n - 3; ++e) {
        // The room must stay unblocked until its last diagonal, so a mode set too early stops the
        // test here.
        ASSERT_EQ(mode, 0) << polygon.family;
        ASSERT_EQ(ApplyMeasuredLength(record, e, SolverEntry,
                                      Dist(truth[diagonals[e].first], truth[diagonals[e].second]), mode),
                  0)
            << polygon.family << ", diagonal " << e << ", message " << (Messages.empty() ? 0 : Messages.back());
      }
    } else {
      // The sketch with every length but the last entered as measured; the last one blocks it. The base
      // side stays as sketched, so it is drawn to its length, as measuring it first would have made it.
      const double drawn = std::hypot(record.nodes[1].x - record.nodes[0].x, record.nodes[1].y - record.nodes[0].y);
      // Node 1 moves along the line from node 0, so the side gets its true length and keeps its
      // sketched direction. A side drawn as 3.9 that should be 4 is stretched by 4 / 3.9.
      const double factor = Dist(truth[0], truth[1]) / drawn;
      record.nodes[1].x = record.nodes[0].x + (record.nodes[1].x - record.nodes[0].x) * factor;
      record.nodes[1].y = record.nodes[0].y + (record.nodes[1].y - record.nodes[0].y) * factor;
      for (int i = 0; i < n; ++i) {
        record.sides[i].measured = 1.0;
        record.sides[i].length = Dist(truth[i], truth[(i + 1) % n]);
      }
      // The last diagonal is left out on purpose. With 30 nodes there are 27 diagonals: 0 to 25
      // are filled in here and number 26 goes through the solver below.
      for (int e = 0; e + 1 < n - 3; ++e) {
        record.diagonals[e].kind = 1.0;
        record.diagonals[e].length = Dist(truth[diagonals[e].first], truth[diagonals[e].second]);
      }
      const int last = n - 4;
      ASSERT_EQ(ApplyMeasuredLength(record, last, SolverEntry,
                                    Dist(truth[diagonals[last].first], truth[diagonals[last].second]), mode),
                0)
          << polygon.family;
    }
    EXPECT_EQ(mode, 2) << polygon.family;
    // The list is not cleared between polygons, so a message reported for one also fails this
    // check for those after it.
    EXPECT_TRUE(Messages.empty()) << polygon.family;
    const std::vector<Point> fitted = Nodes(record);
    // Comparing the distances of all node pairs ignores where the fitted room lies and how it is
    // turned, both of which come from the sketch.
    double worst = 0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        worst = std::max(worst, std::fabs(Dist(fitted[i], fitted[j]) - Dist(truth[i], truth[j])));
    // The bound grows with the polygon: a size of 20 allows an error of 2e-8 in any distance.
    EXPECT_LE(worst, 1e-9 * size) << polygon.family;
  }
}

}  // namespace
