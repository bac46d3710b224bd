// The survey's plane geometry: directions and corner angles, segment intersections with their codes,
// the side of a point, and the third vertex of a triangle, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/geometry/PlanGeometry.h"

namespace {

// Runs small cases through the plane geometry functions and compares the answers. Codes and sides
// must match exactly, while most computed angles and coordinates are allowed a small tolerance
// because they come out of floating-point work. The functions take plain coordinates and hand
// points back through a reference argument, so no fixture is needed. The tests share no variables
// and can run in any order. Where a row has a text of its own, a failure prints it.
constexpr double kPi = 3.141592653589793;

TEST(PlanGeometry, SegmentAnglesRunFromZeroToTwoPi) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, angle;
  } cases[] = {
      {"right", 0, 0, 1, 0, 0.0},
      {"up", 0, 0, 0, 1, kPi / 2},
      {"left", 0, 0, -1, 0, kPi},
      {"down", 0, 0, 0, -1, 3 * kPi / 2},
      {"a rise of 0.000001 over 1", 0, 0, 1, 0.000001, 0.0},
      {"a fall of 0.000001 over 1", 0, 0, 1, -0.000001, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CalcSegmentAngle(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-12) << c.what;
}

// The angle is the one to the left of the walk from previous over corner to next. East then north
// turns left and leaves 90 degrees; west then north, as at the L's corner {1, 1}, turns right and
// leaves 270.
TEST(PlanGeometry, CornerAnglesAreInteriorAnglesOfACounterclockwiseOutline) {
  struct Case {
    const char* what;
    API_Coord previous, corner, next;
    double angle;
  } cases[] = {
      {"square corner", {0, 0}, {1, 0}, {1, 1}, kPi / 2},
      {"reflex corner of an L", {2, 1}, {1, 1}, {1, 2}, 3 * kPi / 2},
      {"straight on", {0, 0}, {1, 0}, {2, 0}, kPi},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CalcCornerAnglePts(c.previous, c.corner, c.next), c.angle, 1e-12) << c.what;
    EXPECT_NEAR(CalcCornerAngle(c.previous.x, c.previous.y, c.corner.x, c.corner.y, c.next.x, c.next.y), c.angle, 1e-12)
        << c.what;
  }
}

// Touching at an end is not a crossing: the answer is apart, or collinear when both lie on one
// line. The vertical rows are there because a vertical segment has no slope to compare.
TEST(PlanGeometry, IntersectSegmentsAnswersItsCodes) {
  struct Case {
    const char* what;
    double a[4], b[4];
    int32_t code;
    API_Coord point;  // checked for a crossing
  } cases[] = {
      {"a shared end, not parallel", {0, 0, 1, 0}, {1, 0, 1, 1}, SegmentsApart, {}},
      {"a shared end, collinear", {0, 0, 1, 0}, {1, 0, 2, 0}, SegmentsCollinear, {}},
      {"crossing at the middles", {0, 0, 2, 2}, {0, 2, 2, 0}, SegmentsCross, {1, 1}},
      {"crossing at the middles, b vertical", {0, 1, 2, 1}, {1, 0, 1, 2}, SegmentsCross, {1, 1}},
      {"a copy", {0, 0, 1, 1}, {0, 0, 1, 1}, SegmentsCollinear, {}},
      {"overlapping by half", {0, 0, 2, 0}, {1, 0, 3, 0}, SegmentsOverlap, {}},
      {"vertical, overlapping by half", {0, 0, 0, 2}, {0, 1, 0, 3}, SegmentsOverlap, {}},
      {"parallel and apart", {0, 0, 1, 0}, {0, 1, 1, 1}, SegmentsParallel, {}},
      {"vertical, parallel and apart", {0, 0, 0, 1}, {1, 0, 1, 1}, SegmentsParallel, {}},
      {"lines crossing outside a", {0, 0, 1, 0}, {2, -1, 2, 1}, SegmentsApart, {}},
  };
  for (const Case& c : cases) {
    // No crossing in the table lies at -7, so a crossing whose point was not filled in fails
    // below.
    API_Coord out{-7, -7};
    EXPECT_EQ(IntersectSegments(c.a, c.b, out), c.code) << c.what;
    if (c.code == SegmentsCross) {
      EXPECT_NEAR(out.x, c.point.x, 1e-12) << c.what;
      EXPECT_NEAR(out.y, c.point.y, 1e-12) << c.what;
    }
  }
}

TEST(PlanGeometry, SegmentsCrossInsideAndSegmentsMeet) {
  struct Case {
    const char* what;
    API_Coord p1, p2, p3, p4;
    // The value for inside is -1 for a true crossing, otherwise a sum of bits: P1 is 1, P2 is 2,
    // P3 is 4 and P4 is 8, each set when that end lies inside the other segment. P3 and P4 give 4
    // + 8 = 12, P2 and P4 give 2 + 8 = 10. The value for meet depends on the order of the
    // segments: 12 counts as meeting, 3 does not.
    int32_t inside, meet;
  } cases[] = {
      {"crossing inside both", {0, 0}, {2, 2}, {0, 2}, {2, 0}, -1, 1},
      {"touching at an end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 0, 1},
      {"apart", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 0, 0},
      {"parallel apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, 0},
      {"P3 and P4 inside P1P2", {0, 0}, {4, 0}, {1, 0}, {2, 0}, 12, 1},
      {"P1 and P2 inside P3P4", {1, 0}, {2, 0}, {0, 0}, {4, 0}, 3, 0},
      {"P2 inside P3P4, P3 inside P1P2", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 6, 1},
      {"collinear, opposite ways, P4 on P1P2", {0, 0}, {2, 0}, {3, 0}, {1, 0}, 10, 1},
  };
  for (const Case& c : cases) {
    API_Coord out{};
    EXPECT_EQ(SegmentsCrossInside(c.p1, c.p2, c.p3, c.p4, out), c.inside) << c.what;
    EXPECT_EQ(SegmentsMeet(c.p1, c.p2, c.p3, c.p4, out), c.meet) << c.what;
  }
  API_Coord out{};
  ASSERT_EQ(SegmentsMeet({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
  EXPECT_NEAR(out.x, 1.0, 1e-12);
  EXPECT_NEAR(out.y, 1.0, 1e-12);
}

// Only edges count. The overlapping squares meet where x = 2 cuts y = 1, but a triangle lying
// wholly within the square touches no edge and gives 0.
TEST(PlanGeometry, PolygonsMeetWhenAnEdgeOfEachMeets) {
  const API_Coord square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const API_Coord overlapping[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  const API_Coord inside[] = {{0.5, 0.5}, {1, 0.5}, {1, 1}};
  const API_Coord apart[] = {{5, 5}, {6, 5}, {6, 6}};
  EXPECT_EQ(PolygonsMeet(square, 4, overlapping, 4), 1);
  EXPECT_EQ(PolygonsMeet(square, 4, inside, 3), 0);
  EXPECT_EQ(PolygonsMeet(square, 4, apart, 3), 0);
}

TEST(PlanGeometry, SolveTriangleVertexTakesTheSolutionNearerTheHint) {
  struct Case {
    const char* what;
    // The distances from A at {0, 0} and from B at {4, 0} to the vertex. It is too far when a + b
    // < 4, as with 1 + 2, and too close when one exceeds the other by more than 4, as with 6 - 1.
    // Equality is still solved and gives a flat triangle: 6 - 2 = 4 puts the vertex at {6, 0}.
    double a, b;
    API_Coord hint;
    int32_t code;
    API_Coord c;  // checked when solved
  } cases[] = {
      {"3-4-5, hint above", 3, 5, {0, 10}, TriangleSolved, {0, 3}},
      {"3-4-5, hint below", 3, 5, {0, -10}, TriangleSolved, {0, -3}},
      {"too far apart", 1, 2, {0, 0}, TriangleTooFar, {}},
      {"too close", 1, 6, {0, 0}, TriangleTooClose, {}},
      {"flat between A and B", 1, 3, {0, 5}, TriangleSolved, {1, 0}},
      {"flat beyond B", 6, 2, {0, 5}, TriangleSolved, {6, 0}},
      {"flat behind A", 2, 6, {0, 5}, TriangleSolved, {-2, 0}},
  };
  for (const Case& c : cases) {
    // The argument goes in as the hint and comes back as the solution.
    API_Coord vertex = c.hint;
    EXPECT_EQ(SolveTriangleVertex({0, 0}, {4, 0}, c.a, c.b, vertex), c.code) << c.what;
    if (c.code != TriangleSolved) {
      EXPECT_EQ(vertex.x, c.hint.x) << c.what << ": an unsolved triangle leaves the hint";
      continue;
    }
    EXPECT_NEAR(vertex.x, c.c.x, 1e-9) << c.what;
    EXPECT_NEAR(vertex.y, c.c.y, 1e-9) << c.what;
  }
}

TEST(PlanGeometry, PointSideAndPositionTests) {
  struct Side {
    double px, py;
    int32_t side;
  } sides[] = {{0.5, 0.0005, 0}, {0.5, 0.01, 1}, {0.5, -0.01, -1}};
  for (const Side& s : sides)
    EXPECT_EQ(GetPointSide(0, 0, 1, 0, s.px, s.py), s.side) << s.py;

  // The ends have a small tolerance along the segment, and the distance from its line is ignored:
  // {0.5, 7} still counts as within.
  struct Within {
    double px, py;
    bool within;
  } within[] = {{-0.000005, 0, true}, {1.000005, 0, true}, {-0.0001, 0, false}, {1.0001, 0, false}, {0.5, 7, true}};
  for (const Within& w : within)
    EXPECT_EQ(IsPointWithinSegment(w.px, w.py, 0, 0, 1, 0), w.within) << w.px;
  EXPECT_TRUE(IsPointWithinSegment(0, 0.5, 0, 0, 0, 1)) << "a vertical segment goes by y";

  EXPECT_TRUE(IsStrictlyBetween(1, 0, 2));
  EXPECT_TRUE(IsStrictlyBetween(1, 2, 0));
  EXPECT_FALSE(IsStrictlyBetween(0, 0, 2));
  EXPECT_EQ(SegmentEndsOverlap(0, 0, 2, 0, 1, 1, 3, 1), 1);
  EXPECT_EQ(SegmentEndsOverlap(0, 0, 1, 0, 2, 1, 3, 1), 0);
}

TEST(PlanGeometry, DistancesProjectionsAndLineIntersections) {
  EXPECT_DOUBLE_EQ(CalcDistance(0, 0, 3, 4), 5.0);
  EXPECT_DOUBLE_EQ(CalcPointLineDistance(1, 2, 0, 0, 5, 0), 2.0);
  EXPECT_DOUBLE_EQ(CalcPointLineDistance(3, 4, 0, 0, 0, 0), 5.0) << "a line without length: the point's distance";
  API_Coord foot{};
  ProjectPointOnLine(0, 0, 4, 0, 1, 3, foot);
  EXPECT_DOUBLE_EQ(foot.x, 1.0);
  EXPECT_DOUBLE_EQ(foot.y, 0.0);
  // The points lie 1 above and 3 below the line. The mean of 2 shows that distances are taken
  // without sign; signed ones would give -1.
  EXPECT_DOUBLE_EQ(CalcMeanDistanceFromLine(0, 0, 1, 0, 5, 1, 7, -3), 2.0);
  EXPECT_NEAR(CalcProjectedLength({0, 0}, {1, 0}, {0, 0}, {1, 1}), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(CalcSignedDistanceAlong({0, 0}, {1, 0}, {-3, 0}), -3.0);
  EXPECT_DOUBLE_EQ(CalcSignedDistanceAlong({0, 0}, {0, 1}, {0, 2}), 2.0);

  API_Coord crossing{};
  // Here 0 means solved and 1 parallel. The lines are endless, so a common end such as {1, 1} is a
  // valid intersection.
  ASSERT_EQ(CalcLineIntersection(0, 0, 1, 1, 0, 2, 1, 1, crossing), 0);
  EXPECT_DOUBLE_EQ(crossing.x, 1.0);
  EXPECT_DOUBLE_EQ(crossing.y, 1.0);
  EXPECT_EQ(CalcLineIntersection(0, 0, 1, 0, 0, 1, 1, 1, crossing), 1);
}

}  // namespace
