// Triangulation through hotspots: which point is fixed first, the mirror solution nearer the drawing,
// lengths that cannot close, the nearest-point search, and rooms at a known relative placement solved
// back from three distances measured on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "survey/commands/Triangulation.h"
#include "survey/geometry/PlanGeometry.h"

namespace {

// The tests describe a hotspot quadrilateral by four points and three measured lengths, solve it,
// and compare the outcome with positions known beforehand. MakeData packs the drawn points and the
// lengths into a TriangulatorData; SolveHotspotQuadrilateral writes the solved C and D back into
// that data and fills a HotspotMotion; PointOf and Dist then read the result. A, B, C and D sit at
// indexes 0 to 3 of the points, while the diagonals name them 1 to 4. The length |CD| is not
// passed in: it comes from the drawn points, so the drawing is input as well as a starting guess.
struct Pt {
  double x, y;
};

double Dist(Pt p, Pt q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The first two diagonals are fixed as A-C and B-D, so a test chooses just the ends of the third.
// Those ends are numbered from 1 and stored as doubles beside the length. Each point is marked as
// picked by the 1.0 in its third cell.
TriangulatorData MakeData(Pt a, Pt b, Pt c, Pt d, double ac, double bd, int32_t from3, int32_t to3, double third) {
  TriangulatorData data;
  const Pt pts[4] = {a, b, c, d};
  for (int32_t i = 0; i < 4; ++i)
    data.points[i] = {pts[i].x, pts[i].y, 1.0};
  data.diagonals[0] = {1.0, 3.0, ac};
  data.diagonals[1] = {2.0, 4.0, bd};
  data.diagonals[2] = {static_cast<double>(from3), static_cast<double>(to3), third};
  return data;
}

// Takes an index from 0, whereas the ends of a diagonal count from 1: C is 2 here and 3 there.
Pt PointOf(const TriangulatorData& data, int32_t i) { return {data.points[i].x, data.points[i].y}; }

TEST(Triangulation, TheThirdDiagonalDecidesWhichPointIsFixedFirst) {
  // |CD| as drawn (2.2) differs from the one the lengths were taken on (2.06), so the point fixed first
  // meets both its lengths exactly while the other one keeps |CD| instead of its own length.
  const Pt a{0, 0}, b{4, 0}, trueC{1, 3}, trueD{3, 3.5};
  const Pt drawnC{1.1, 2.9}, drawnD{3.3, 2.9};
  struct Case {
    const char* what;
    // Numbered from 1, as the diagonals store them, hence the "- 1" when they index truePts.
    int32_t from3, to3;
    // Indexes from 0. The anchor is the fixed point whose measured length the second point still
    // meets: with B-C given, D keeps its distance to B (index 1); with A-D given, C keeps its
    // distance to A (index 0).
    int32_t first, second, anchorOfSecond;
  } cases[] = {
      {"B-C fixes C from A and B", 2, 3, 2, 3, 1},
      {"C-B clicked the other way round", 3, 2, 2, 3, 1},
      {"A-D fixes D from A and B", 1, 4, 3, 2, 0},
      {"D-A clicked the other way round", 4, 1, 3, 2, 0},
  };
  const Pt truePts[4] = {a, b, trueC, trueD};
  for (const Case& c : cases) {
    const Pt p3 = truePts[c.from3 - 1], q3 = truePts[c.to3 - 1];
    // The lengths come from the true points and the coordinates from the drawn ones, so the point
    // fixed first can land on its true place while |CD| stays at the drawn 2.2.
    TriangulatorData data = MakeData(a, b, drawnC, drawnD, Dist(a, trueC), Dist(b, trueD), c.from3, c.to3, Dist(p3, q3));
    HotspotMotion motion;
    ASSERT_EQ(SolveHotspotQuadrilateral(data, motion), 0) << c.what;
    const Pt first = PointOf(data, c.first), second = PointOf(data, c.second);
    EXPECT_NEAR(Dist(first, truePts[c.first]), 0.0, 1e-9) << c.what;
    // In the B-C case D must lie sqrt(1 + 12.25) = 3.64 from B, though not at trueD, because its
    // other circle has the drawn |CD| as radius.
    EXPECT_NEAR(Dist(second, truePts[c.anchorOfSecond]), Dist(truePts[c.second], truePts[c.anchorOfSecond]), 1e-9)
        << c.what;
    EXPECT_NEAR(Dist(first, second), Dist(drawnC, drawnD), 1e-9) << c.what;
    EXPECT_EQ(PointOf(data, 0).x, a.x);
    EXPECT_EQ(PointOf(data, 1).x, b.x);
    // The motion carries the old D to the new D and turns the old direction D-C into the new one.
    EXPECT_NEAR(motion.dx, data.points[3].x - drawnD.x, 1e-12) << c.what;
    EXPECT_NEAR(motion.dy, data.points[3].y - drawnD.y, 1e-12) << c.what;
    // The centre of the turn is D after the move, so the turn leaves D where the move put it and
    // swings C into place.
    EXPECT_NEAR(motion.centreX, data.points[3].x, 1e-12) << c.what;
    EXPECT_NEAR(motion.oldAngle, CalcSegmentAngle(drawnD.x, drawnD.y, drawnC.x, drawnC.y), 1e-12) << c.what;
    EXPECT_NEAR(motion.newAngle,
                CalcSegmentAngle(data.points[3].x, data.points[3].y, data.points[2].x, data.points[2].y), 1e-12)
        << c.what;
  }
}

TEST(Triangulation, EachPointTakesTheMirrorSolutionNearerItsDrawing) {
  const Pt a{0, 0}, b{4, 0};
  struct Case {
    const char* what;
    Pt trueC, trueD, drawnC, drawnD;
  } cases[] = {
      {"drawn left of A-B", {1, 3}, {3, 3.5}, {1.2, 2.7}, {3.1, 3.2}},
      {"drawn right of A-B", {1, -3}, {3, -3.5}, {1.2, -2.7}, {3.1, -3.2}},
      {"D on the other side of B-C", {1, 3}, {3, 0.6}, {1.1, 3.1}, {3.1, 0.4}},
  };
  for (const Case& c : cases) {
    // B-C is given in each case, so C comes first from circles about A and B, whose two solutions
    // mirror each other in the line A-B. D then comes from circles about B and C and mirrors in
    // B-C. That is why the third case puts D across B-C, at x + y = 3.6 where the line has 4.
    TriangulatorData data = MakeData(a, b, c.drawnC, c.drawnD, Dist(a, c.trueC), Dist(b, c.trueD), 2, 3,
                                     Dist(b, c.trueC));
    // The drawn |CD| equals the measured one, as in a room whose shape is known.
    const double scale = Dist(c.trueC, c.trueD) / Dist(c.drawnC, c.drawnD);
    // Slides D along the drawn direction C-D until |CD| is the true one; otherwise D could not
    // reach trueD. In the first case the scale is 2.0616 / 1.9647 = 1.0493 and D moves from (3.1,
    // 3.2) to about (3.194, 3.225).
    data.points[3].x = c.drawnC.x + (c.drawnD.x - c.drawnC.x) * scale;
    data.points[3].y = c.drawnC.y + (c.drawnD.y - c.drawnC.y) * scale;
    HotspotMotion motion;
    ASSERT_EQ(SolveHotspotQuadrilateral(data, motion), 0) << c.what;
    EXPECT_NEAR(Dist(PointOf(data, 2), c.trueC), 0.0, 1e-9) << c.what;
    EXPECT_NEAR(Dist(PointOf(data, 3), c.trueD), 0.0, 1e-9) << c.what;
  }
}

TEST(Triangulation, LengthsThatCannotCloseLeaveTheDataAsItWas) {
  const Pt a{0, 0}, b{4, 0}, c{1, 3}, d{3, 3.5};
  struct Case {
    const char* what;
    // With |AB| = 4, lengths of 1.0 and 1.0 leave a gap of 2, and 9.0 exceeds 4 + 3.16. In the
    // third case C is 3.0 from B, but D can reach just 0.1 + 2.06 = 2.16 towards it.
    double ac, bd, third;
    int32_t from3, to3;
  } cases[] = {
      {"A-C and B-C too short to reach across A-B", 1.0, 3.6, 1.0, 2, 3},
      {"B-C longer than A-B and A-C together", 3.16, 3.6, 9.0, 2, 3},
      {"D out of reach of C by the room's own |CD|", 3.16, 0.1, 3.0, 2, 3},
      {"A-D and B-D too short", 3.16, 1.0, 1.0, 1, 4},
      {"third diagonal not defined", 3.16, 3.6, -1.0, 1, 1},
      {"third diagonal repeats A-C", 3.16, 3.6, 3.16, 1, 3},
      {"a length that is not a number", 3.16, 3.6, std::nan(""), 2, 3},
  };
  for (const Case& k : cases) {
    TriangulatorData data = MakeData(a, b, c, d, k.ac, k.bd, k.from3, k.to3, k.third);
    const TriangulatorData before = data;
    HotspotMotion motion;
    EXPECT_EQ(SolveHotspotQuadrilateral(data, motion), 1) << k.what;
    // Comparing bytes also catches a half-finished solution, such as C written before D fails, and
    // it works for the case holding NaN, which never equals itself.
    EXPECT_EQ(std::memcmp(&data, &before, sizeof data), 0) << k.what;
  }
}

// The index of the nearest point is reported even when the result is -7003, so a caller has to
// test the result before using the index. On equal distances the lower index stays: (2, 0) is 2
// from both A and B and gives A.
TEST(Triangulation, TheNearestPointCountsOnlyWithinAThousandth) {
  TriangulatorData data = MakeData({0, 0}, {4, 0}, {1, 3}, {3, 3.5}, 1, 1, 1, 1, -1);
  struct Case {
    const char* what;
    double x, y;
    int32_t result, index;
  } cases[] = {
      {"on C", 1, 3, 0, 2},
      {"0.0009 from D", 3.0009, 3.5, 0, 3},
      {"0.0011 from B", 4.0011, 0, -7003, 1},
      {"far from all, nearest A", -5, -5, -7003, 0},
      {"halfway between A and B keeps A", 2, 0, -7003, 0},
  };
  for (const Case& c : cases) {
    // A start value that no point has shows that the search wrote the index itself.
    int32_t index = 99;
    EXPECT_EQ(FindTriangulatorPoint(c.x, c.y, data, index), c.result) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
  }
}

TEST(Triangulation, TheDataCellsFollowTheParameterOrder) {
  TriangulatorData data = MakeData({1, 2}, {3, 4}, {5, 6}, {7, 8}, 10, 11, 2, 3, 12);
  data.points[3].picked = 0.0;
  // Three cells for each point, x, y and picked; the last is 0 because D's mark was cleared above.
  const double nodes[12] = {1, 2, 1, 3, 4, 1, 5, 6, 1, 7, 8, 0};
  const double diagonals[9] = {1, 3, 10, 2, 4, 11, 2, 3, 12};
  for (int32_t i = 0; i < TriangulatorData::NodeCells; ++i)
    EXPECT_EQ(data.NodeCell(i), nodes[i]) << i;
  for (int32_t i = 0; i < TriangulatorData::DiagonalCells; ++i)
    EXPECT_EQ(data.DiagonalCell(i), diagonals[i]) << i;
  // A fresh block already names point 1 as the start of A-C, but its length is -1, the value for a
  // length not yet defined, and its points are not picked.
  const TriangulatorData cleared;
  EXPECT_EQ(cleared.DiagonalCell(0), 1.0);
  EXPECT_EQ(cleared.DiagonalCell(2), -1.0);
  EXPECT_EQ(cleared.NodeCell(2), 0.0);
}

// A room at a placement: its origin and angle in the plan.
struct Placement {
  double x, y, angle;
  // Turns about the room's own origin and then shifts; the other order would turn the shift as
  // well.
  Pt Map(Pt local) const {
    return {x + local.x * std::cos(angle) - local.y * std::sin(angle), y + local.x * std::sin(angle) + local.y * std::cos(angle)};
  }
};

// Turns in the same sense as Placement::Map, so a turn here adds directly to a placement's angle.
Pt Rotate(Pt p, Pt centre, double angle) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {centre.x + dx * std::cos(angle) - dy * std::sin(angle), centre.y + dx * std::sin(angle) + dy * std::cos(angle)};
}

// Brings the difference into the range from -pi to pi, so angles a full circle apart count as
// equal: 3.3 and 3.3 - 2 pi = -2.983 give 0.
double AngleDifference(double a, double b) { return std::remainder(a - b, 2 * 3.141592653589793); }

TEST(Triangulation, RoomsAtAKnownPlacementAreSolvedBackFromThreeDistances) {
  // Room 1 stays at its placement; room 2 (a 5 x 4 room with hotspots C and D near its far side) is
  // measured at its true placement and drawn displaced by up to 10 % of its size and turned 20 degrees.
  const Placement room1{0.0, 0.0, 0.0};
  const Pt hotspotA{0.5, 3.5}, hotspotB{4.5, 3.5};
  // The four corners followed by hotspots C and D, in the room's own coordinates.
  const std::vector<Pt> room2Nodes = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0.5, 3.5}, {4.5, 3.0}};
  const Pt hotspotC{0.5, 3.5}, hotspotD{4.5, 3.0};
  const double turn = 20.0 * 3.141592653589793 / 180.0;
  struct Case {
    const char* what;
    Placement truth, drawn;
    int32_t from3, to3;
  } cases[] = {
      {"beyond A-B, third diagonal B-C", {0.3, 4.2, 0.15}, {0.8, 4.6, 0.15 + turn}, 2, 3},
      {"beyond A-B, third diagonal A-D", {0.3, 4.2, 0.15}, {-0.2, 3.8, 0.15 - turn}, 1, 4},
      {"turned round below room 1, B-C", {5.2, -0.8, 3.3}, {4.7, -1.2, 3.3 + turn}, 2, 3},
      {"turned round below room 1, A-D", {5.2, -0.8, 3.3}, {5.6, -0.4, 3.3 - turn}, 1, 4},
  };
  for (const Case& c : cases) {
    const Pt a = room1.Map(hotspotA), b = room1.Map(hotspotB);
    const Pt trueC = c.truth.Map(hotspotC), trueD = c.truth.Map(hotspotD);
    const Pt truePts[4] = {a, b, trueC, trueD};
    // Both placements are rigid, so the drawn |CD| equals the true one, sqrt(16 + 0.25) = 4.03,
    // and the point solved second also lands on its true place without any scaling.
    TriangulatorData data = MakeData(a, b, c.drawn.Map(hotspotC), c.drawn.Map(hotspotD), Dist(a, trueC),
                                     Dist(b, trueD), c.from3, c.to3, Dist(truePts[c.from3 - 1], truePts[c.to3 - 1]));
    HotspotMotion motion;
    ASSERT_EQ(SolveHotspotQuadrilateral(data, motion), 0) << c.what;
    EXPECT_NEAR(Dist(PointOf(data, 2), trueC), 0.0, 1e-9) << c.what;
    EXPECT_NEAR(Dist(PointOf(data, 3), trueD), 0.0, 1e-9) << c.what;
    EXPECT_EQ(Dist(PointOf(data, 0), a), 0.0) << c.what;
    EXPECT_EQ(Dist(PointOf(data, 1), b), 0.0) << c.what;

    // The motion applied to room 2 as drawn: moved, then turned about the centre.
    const Pt centre{motion.centreX, motion.centreY};
    const double turnBy = motion.newAngle - motion.oldAngle;
    // The origin took no part in the solution, so finding it at its true place shows that the
    // motion holds for the whole room and not just for its hotspots.
    const Pt origin = Rotate({c.drawn.x + motion.dx, c.drawn.y + motion.dy}, centre, turnBy);
    EXPECT_NEAR(origin.x, c.truth.x, 1e-9) << c.what;
    EXPECT_NEAR(origin.y, c.truth.y, 1e-9) << c.what;
    EXPECT_NEAR(AngleDifference(c.drawn.angle + turnBy, c.truth.angle), 0.0, 1e-9) << c.what;
    std::vector<Pt> moved;
    for (Pt local : room2Nodes) {
      const Pt drawn = c.drawn.Map(local);
      moved.push_back(Rotate({drawn.x + motion.dx, drawn.y + motion.dy}, centre, turnBy));
    }
    // Compares the 15 pairs of the six nodes. Equal lengths alone would also fit a mirrored room,
    // which the origin and angle checks above exclude.
    for (size_t i = 0; i < room2Nodes.size(); ++i)
      for (size_t j = i + 1; j < room2Nodes.size(); ++j)
        EXPECT_NEAR(Dist(moved[i], moved[j]), Dist(room2Nodes[i], room2Nodes[j]), 1e-9) << c.what;
  }
}

}  // namespace
