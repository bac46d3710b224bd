/*
 * Checks the plane geometry helpers against small cases worked out by hand, from angles and
 * tolerances through lines and placements to the relations of two segments. The tests are
 * independent of each other, and the two table-driven ones print a row's name when it fails. Exact
 * comparison is used where a result must carry no rounding, such as a coordinate passed through
 * unchanged, and a small tolerance where sines or divisions are involved. Many inputs sit right at
 * a tolerance or on an end point, because the helpers differ in whether such a limit is included.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/ZR_Geometry.h"
#include "common/geometry/ZR_Segment2D.h"

namespace {

constexpr double kPi = ZR_PI;

TEST(DirectionAngle, QuadrantsAndDegenerateDirection) {
  const double zero = 0.0;
  EXPECT_DOUBLE_EQ(ZR_DirectionAngle(zero, zero, 0.0, -1.0, 1e-7), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(ZR_DirectionAngle(zero, zero, -1.0, 0.0, 1e-7), kPi);
  // Both components are below the tolerance, so this counts as no direction and gives 0 instead of
  // 7π/4.
  EXPECT_EQ(ZR_DirectionAngle(zero, zero, 1e-8, -1e-8, 1e-7), 0.0);
  EXPECT_DOUBLE_EQ(ZR_PointsDirectionAngle({1, 1}, {2, 2}, 1e-5), kPi / 4);
}

TEST(NormalizeAngleTwoPi, FoldsIntoOneTurn) {
  EXPECT_DOUBLE_EQ(ZR_NormalizeAngleTwoPi(-kPi / 2), 3 * kPi / 2);
  // The range is half open: a whole turn folds to 0.
  EXPECT_EQ(ZR_NormalizeAngleTwoPi(ZR_TWO_PI), 0.0);
  EXPECT_NEAR(ZR_NormalizeAngleTwoPi(5 * kPi), kPi, 1e-12);
}

struct AngleCase {
  const char* name;
  double a, b, angle, tol;
  bool expected;
};

TEST(AngleInRange, Table) {
  // The ends are sorted, so 3π/2 and π/2 mean the half turn through π and not the one through 0; a
  // range across zero needs a negative lower end. The tolerance widens the lower end alone, and
  // the angle may be a whole turn away from the range.
  const AngleCase cases[] = {
      {"just below the lower end", 0, kPi / 2, -1e-8, 1e-7, true},
      {"just above the upper end is exact", 0, kPi / 2, kPi / 2 + 1e-8, 1e-7, false},
      {"ends in either order", 3 * kPi / 2, kPi / 2, kPi, 1e-7, true},
      {"outside the sorted ends", 3 * kPi / 2, kPi / 2, 0.1, 1e-7, false},
      {"a whole turn holds every angle", 0, ZR_TWO_PI, 4.0, 1e-7, true},
      {"angle a turn below the range", kPi / 4, kPi / 2, kPi / 3 - ZR_TWO_PI, 1e-7, true},
      {"angle a turn above the range", kPi / 4, kPi / 2, kPi / 3 + ZR_TWO_PI, 1e-7, true},
      {"range across zero", -kPi / 4, kPi / 4, 0.0, 1e-7, true},
      {"range across zero, angle opposite", -kPi / 4, kPi / 4, kPi, 1e-7, false},
      {"upper end itself", 0, kPi / 2, kPi / 2, 1e-7, true},
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(ZR_AngleInRange(c.a, c.b, c.angle, c.tol), c.expected) << c.name;
}

TEST(Comparisons, ToleranceBounds) {
  // The difference equals the tolerance, which is included, and the tolerance's sign does not
  // matter.
  EXPECT_TRUE(ZR_EqualWithin(1.0, 1.5, -0.5));
  EXPECT_FALSE(ZR_EqualWithin(1.0, 1.5, 0.49));
  EXPECT_TRUE(ZR_LessOrEqualWithin(2.0, 1.5, 0.5));
  EXPECT_FALSE(ZR_PointsEqual({0, 0}, {1e-7, 0}, 1e-7));  // strictly below
  // Each coordinate is compared on its own: the points are about 1.27e-7 apart, yet equal.
  EXPECT_TRUE(ZR_PointsEqual({0, 0}, {0.9e-7, -0.9e-7}, 1e-7));
}

TEST(PointTowards, KeepsSharedCoordinatesExactly) {
  API_Coord out;
  ZR_PointTowards(out, {0, 0}, {0, 10}, 2.0);
  EXPECT_EQ(out.x, 0.0);
  EXPECT_EQ(out.y, 2.0);
  ZR_PointTowards(out, {0, 0}, {3, 4}, 5.0);
  EXPECT_NEAR(out.x, 3.0, 1e-12);
  EXPECT_NEAR(out.y, 4.0, 1e-12);
  ZR_PointTowards(out, {5, 5}, {2, 1}, 2.5);  // down and left
  EXPECT_NEAR(out.x, 5 - 1.5, 1e-12);
  EXPECT_NEAR(out.y, 5 - 2.0, 1e-12);
  ZR_PointTowards(out, {1, 7}, {-4, 7}, 3.0);
  EXPECT_EQ(out.y, 7.0);
  EXPECT_NEAR(out.x, -2.0, 1e-12);
}

TEST(CircleCentre, ThroughThreePoints) {
  API_Coord c;
  ZR_CircleCentre(c, {3, 0}, {0, 3}, {-3, 0});
  EXPECT_NEAR(c.x, 0.0, 1e-12);
  EXPECT_NEAR(c.y, 0.0, 1e-12);
  // Points on one line have no circle. The result is then not finite and nothing else reports it,
  // so a caller has to check.
  ZR_CircleCentre(c, {0, 0}, {1, 1}, {2, 2});
  EXPECT_FALSE(std::isfinite(c.x));
}

TEST(RotateAndPlacement, RoundTrip) {
  double x = 1, y = 0;
  // The offset from the centre (1, 1) is (0, -1), which a quarter turn takes to (1, 0), giving (2,
  // 1).
  ZR_RotatePoint(x, y, 1, 1, kPi / 2);
  EXPECT_NEAR(x, 2.0, 1e-12);
  EXPECT_NEAR(y, 1.0, 1e-12);

  const API_Coord origin = {10, 20};
  API_Coord plan, local;
  ZR_LocalToPlan(plan, {1, 2}, origin, kPi / 2, true, 2.0, 3.0);
  // scaled (2, 6), mirrored (-2, 6), rotated (-6, -2), moved (4, 18)
  EXPECT_NEAR(plan.x, 4.0, 1e-12);
  EXPECT_NEAR(plan.y, 18.0, 1e-12);
  ZR_PlanToLocal(local, plan, origin, kPi / 2, true, 2.0, 3.0);
  EXPECT_NEAR(local.x, 1.0, 1e-12);
  EXPECT_NEAR(local.y, 2.0, 1e-12);
}

TEST(ApplySlope, RaisesOrLowers) {
  API_Coord3D out;
  // The height changes by the distance from the origin times the slope: 5 * 0.5 = 2.5, added to or
  // taken from 1.
  ZR_ApplySlope({3, 4, 1}, out, true, 0.5);
  EXPECT_DOUBLE_EQ(out.z, 3.5);
  ZR_ApplySlope({3, 4, 1}, out, false, 0.5);
  EXPECT_DOUBLE_EQ(out.z, -1.5);
}

TEST(Lines, FromDirectionIntersectionAndParallel) {
  ZR_Line diagonal, vertical, horizontal;
  ZR_LineFromDirection({1, 1}, diagonal, {0, 1}, 1e-5);  // y = x + 1
  ZR_LineFromDirection({0, 1}, vertical, {2, 0}, 1e-5);  // x = 2
  ZR_LineFromDirection({1, 0}, horizontal, {0, 3}, 1e-5);
  // The line x = 2 is held as 1 * x - 2 = 0.
  EXPECT_DOUBLE_EQ(vertical.a, 1.0);
  EXPECT_DOUBLE_EQ(vertical.c, -2.0);

  API_Coord3D p;
  ZR_IntersectLines(diagonal, p, vertical, 1e-5);
  EXPECT_NEAR(p.x, 2.0, 1e-12);
  EXPECT_NEAR(p.y, 3.0, 1e-12);
  EXPECT_EQ(p.z, 0.0);

  // Parallel lines meet far away instead of failing.
  ZR_Line shifted;
  ZR_LineFromDirection({1, 1}, shifted, {0, 2}, 1e-5);
  API_Coord far;
  ZR_IntersectLines2D(diagonal, far, shifted, 1e-5);
  EXPECT_TRUE(std::isfinite(far.x));
  // The result looks like an ordinary point, so parallel lines have to be recognised with
  // ZR_LinesParallel.
  EXPECT_GT(std::fabs(far.x), 1e4);

  EXPECT_TRUE(ZR_LinesParallel(diagonal, shifted, 1e-5));
  EXPECT_FALSE(ZR_LinesParallel(diagonal, horizontal, 1e-5));
  // A vertical line with doubled coefficients: scale must not affect the answer.
  EXPECT_TRUE(ZR_LinesParallel(vertical, ZR_Line{2, 0, 1}, 1e-5));
  EXPECT_FALSE(ZR_LinesParallel(vertical, horizontal, 1e-5));
}

TEST(Segment2D, AngleSideAndContainment) {
  const ZR_Segment2D s({0, 0}, {2, 0});
  EXPECT_EQ(s.GetAngle(1e-7), 0.0);
  EXPECT_DOUBLE_EQ(ZR_Segment2D({0, 0}, {-1, -1}).GetAngle(1e-7), 5 * kPi / 4);
  EXPECT_DOUBLE_EQ(ZR_Segment2D({0, 0}, {1, -1}).GetAngle(1e-7), 7 * kPi / 4);
  EXPECT_DOUBLE_EQ(ZR_Segment2D({0, 0}, {0, -1}).GetAngle(1e-7), 3 * kPi / 2);
  EXPECT_TRUE(s.IsPointLeft({1, 1}));
  // A point on the line itself is not to its left.
  EXPECT_FALSE(s.IsPointLeft({1, 0}));
  EXPECT_TRUE(s.ContainsPoint({1, 0.5e-7}, 1e-7));
  EXPECT_FALSE(s.ContainsPoint({3, 0}, 1e-7));
  // A segment without length contains no point, not even its own.
  EXPECT_FALSE(ZR_Segment2D({1, 1}, {1, 1}).ContainsPoint({1, 1}, 1e-7));
}

TEST(Segment2D, IntersectAndCrossPoint) {
  const ZR_Segment2D a({0, 0}, {2, 2});
  API_Coord p;
  ASSERT_TRUE(a.IntersectSegment(ZR_Segment2D({0, 2}, {2, 0}), p));
  EXPECT_NEAR(p.x, 1.0, 1e-12);
  EXPECT_NEAR(p.y, 1.0, 1e-12);

  // Meeting at an end point: an intersection, but no crossing.
  const ZR_Segment2D b({2, 2}, {3, 0});
  ASSERT_TRUE(a.IntersectSegment(b, p));
  EXPECT_NEAR(p.x, 2.0, 1e-12);
  EXPECT_FALSE(a.CrossPoint(b, p));
  // A refused crossing also resets the point, which held x = 2 from the call before.
  EXPECT_EQ(p.x, 0.0);

  // Collinear overlapping segments are parallel: no intersection.
  EXPECT_FALSE(a.IntersectSegment(ZR_Segment2D({1, 1}, {3, 3}), p));
  EXPECT_TRUE(ZR_SegmentsCross({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  EXPECT_FALSE(ZR_SegmentsCross({0, 0}, {2, 2}, {2, 2}, {3, 0}));
}

struct RelateCase {
  const char* name;
  ZR_Segment2D a, b;
  int expected;
};

TEST(Segment2D, RelateTable) {
  // 0 means no shared point, 1 a crossing inside both segments, and 2 a contact that involves an
  // end point or an overlap. Collinear segments that overlap thus give 2 here, although
  // IntersectSegment finds no intersection for them.
  const RelateCase cases[] = {
      {"T junction, stem on the bar", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, 2},
      {"T junction, bar against the stem", {{1, 0}, {1, 1}}, {{0, 0}, {2, 0}}, 2},
      {"crossing diagonals of a square", {{0, 0}, {1, 1}}, {{0, 1}, {1, 0}}, 1},
      {"parallel and apart", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, 0},
      {"collinear without shared points", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, 0},
      {"shared end point", {{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}, 2},
      {"one on either side but not reaching", {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, 0},
      {"vertical touching vertical", {{0, 0}, {0, 2}}, {{0, 1}, {0, 3}}, 2},
  };
  for (const RelateCase& c : cases)
    EXPECT_EQ(c.a.Relate(c.b, 1e-7), c.expected) << c.name;
}

}  // namespace
