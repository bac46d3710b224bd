// The free-form geometry functions: comparisons, angle normalisation, points on circles and along
// directions, orientation, arc sweeps, planes and heights, on the cases where rounding or a boundary
// decides; and the cleared polyline record and input state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"

namespace {

// Checks the free-form geometry functions on fixed values, then the cleared polyline record and
// the reset input state. The tests use no fixture and run in any order; only the last one touches
// shared state, the global ShapeInput, which it fills with garbage before resetting it. The angle
// normalisers work in place, so their results are read from the variable passed in. Results that
// pass through trigonometry or interpolation are compared with a tolerance, while heights,
// coordinates and bounds that must come through unchanged are compared exactly.
constexpr double kPi = 3.141592653589793;

// Compares raw bytes, so padding inside a struct counts too, and a double holding -0.0 fails
// because its sign bit is set. A size of 0 gives true.
bool AllZero(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0)
      return false;
  return true;
}

// The function pointer lets one loop drive three different normalisers; the name is printed when a
// row fails.
struct AngleCase {
  const char* name;
  void (*normalize)(double&);
  double in;
  double out;
};

TEST(FreeFormGeometry, AngleNormalisationTable) {
  const AngleCase cases[] = {
      {"once: tiny negative gains a turn", NormalizeAngleOnce, -0.00000001, 2 * kPi - 0.00000001},
      {"once: within 1e-7 of a turn snaps to 0", NormalizeAngleOnce, 6.28318525, 0.0},
      {"once: 7pi corrected once only", NormalizeAngleOnce, 7 * kPi, 5 * kPi},
      {"full: -7pi", NormalizeAngle, -7 * kPi, kPi},
      {"full: a whole turn is 0", NormalizeAngle, 2 * kPi, 0.0},
      {"degrees: 720", NormalizeDegrees, 720.0, 0.0},
      {"degrees: -30", NormalizeDegrees, -30.0, 330.0},
      {"degrees: 359.5 stays", NormalizeDegrees, 359.5, 359.5},
  };
  // The tolerance of 1e-9 is finer than the 1e-8 in the first row, so snapping that angle to 0 or
  // to a full turn would fail. The second row is about 5.7e-8 short of a turn and must really
  // become 0.
  for (const AngleCase& c : cases) {
    double a = c.in;
    c.normalize(a);
    EXPECT_NEAR(a, c.out, 1e-9) << c.name;
  }
  // Angles from a damaged object: non-finite ones are left as they are, huge ones end in range; both
  // return rather than loop.
  double infinite = std::numeric_limits<double>::infinity();
  // isinf is false for a NaN, so a reduction that turned infinity into NaN, as fmod does, would
  // fail here.
  NormalizeAngle(infinite);
  EXPECT_TRUE(std::isinf(infinite));
  double degrees = -std::numeric_limits<double>::infinity();
  NormalizeDegrees(degrees);
  EXPECT_TRUE(std::isinf(degrees));
  // Near 1e17 neighbouring doubles are 16 apart, so subtracting a single turn of 6.28 rounds back
  // to the same value; a loop taking off one turn at a time would never end.
  for (double huge : {1e300, -1e300, 1e17}) {
    double a = huge;
    NormalizeAngle(a);
    EXPECT_TRUE(a >= 0 && a < 2 * kPi) << huge;
    double d = huge;
    NormalizeDegrees(d);
    EXPECT_TRUE(d >= 0 && d < 360) << huge;
  }
}

TEST(FreeFormGeometry, ComparisonsAreStrict) {
  // The two angles lie on either side of zero, about 2.1e-7 apart around the circle, although
  // their plain difference is almost 6.28.
  EXPECT_TRUE(AnglesEqual(0.0000001, 6.2831852, 1e-6));
  EXPECT_FALSE(AnglesEqual(0.0, 0.5, 0.1));
  // A difference exactly equal to the tolerance is not equal (0.5 and 0.25 are exact in binary).
  EXPECT_FALSE(Points3DEqual(API_Coord3D{0, 0, 0}, API_Coord3D{0.5, 0, 0}, 0.5));
  // The distance is about 0.433, under 0.5, whereas the sum of the three differences, 0.75, would
  // not be.
  EXPECT_TRUE(Points3DEqual(API_Coord3D{0, 0, 0}, API_Coord3D{0.25, 0.25, 0.25}, 0.5));
  EXPECT_FALSE(PointsCoincide2D(API_Coord{1, 1}, API_Coord{1.5, 1}, 0.5));
  EXPECT_TRUE(CStringsEqual("SOLID", "SOLID"));
  EXPECT_FALSE(CStringsEqual("SOLID", "solid"));
  // The first text is a prefix of the second, so the comparison has to include the terminator.
  EXPECT_FALSE(CStringsEqual("SOLID", "SOLIDS"));
}

TEST(FreeFormGeometry, VectorAngleAndSweepTable) {
  struct Case {
    double dx, dy, angle;
  } const vectors[] = {{0, 0, 0}, {1e-8, 5, kPi / 2}, {0, -5, 3 * kPi / 2}, {-1, 0, kPi},
                       {1, -1, 7 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1, 1, kPi / 4}};
  // With dx = 1e-8 and dy = 5 the exact angle is 2e-9 short of a quarter turn, far outside the
  // tolerance, so a tiny dx has to count as vertical. Downward vectors give 3pi/2 and the like,
  // not negative angles, and the zero vector gives 0.
  for (const Case& c : vectors)
    EXPECT_NEAR(VectorAngle(c.dx, c.dy), c.angle, 1e-12) << c.dx << "," << c.dy;

  // With true the sweep runs counterclockwise from the first angle to the second, and with false
  // clockwise. Equal angles therefore give 0 one way and a whole turn the other.
  EXPECT_NEAR(ArcSweep(kPi / 2, 0, true), 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(ArcSweep(kPi / 2, 0, false), kPi / 2, 1e-12);
  EXPECT_EQ(ArcSweep(1.0, 1.0, true), 0.0);
  EXPECT_NEAR(ArcSweep(1.0, 1.0, false), 2 * kPi, 1e-12);
  EXPECT_NEAR(ArcSweep(0, kPi / 2, false), 3 * kPi / 2, 1e-12);
}

TEST(FreeFormGeometry, PointsAndOrientation) {
  API_Coord3D out{};
  PointOnCircle(out, API_Coord3D{1, 2, 3}, kPi / 2, 2.0, true);
  EXPECT_NEAR(out.x, 1, 1e-12);
  EXPECT_NEAR(out.y, 4, 1e-12);
  EXPECT_EQ(out.z, 3);
  // With false the point lands on the opposite side of the centre: 1 - 2 = -1 instead of 3.
  PointOnCircle(out, API_Coord3D{1, 2, 3}, 0, 2.0, false);
  EXPECT_NEAR(out.x, -1, 1e-12);

  // Along a diagonal, a vertical and a horizontal direction; the height is a's.
  PointTowards(out, API_Coord3D{0, 0, 7}, API_Coord3D{-3, -4, 0}, 10.0);
  // The direction (-3, -4) has length 5, so a distance of 10 doubles it and the point goes beyond
  // b.
  EXPECT_NEAR(out.x, -6, 1e-12);
  EXPECT_NEAR(out.y, -8, 1e-12);
  EXPECT_EQ(out.z, 7);
  PointTowards(out, API_Coord3D{2, 0, 0}, API_Coord3D{2, -5, 0}, 3.0);
  // Exact on purpose: a rounded cosine of 3pi/2 times the distance would move x off 2.
  EXPECT_EQ(out.x, 2);
  EXPECT_NEAR(out.y, -3, 1e-12);
  PointTowards(out, API_Coord3D{0, 1, 0}, API_Coord3D{-5, 1, 0}, 3.0);
  EXPECT_NEAR(out.x, -3, 1e-12);
  EXPECT_EQ(out.y, 1);

  EXPECT_TRUE(IsLeftOf(API_Coord3D{0, 0, 0}, API_Coord3D{1, 0, 0}, API_Coord3D{0, 1, 0}));
  // A point on the line itself is not left of it, even beyond the second point.
  EXPECT_FALSE(IsLeftOf(API_Coord3D{0, 0, 0}, API_Coord3D{1, 0, 0}, API_Coord3D{5, 0, 0}));
  EXPECT_FALSE(IsLeftOf(API_Coord3D{0, 0, 0}, API_Coord3D{1, 0, 0}, API_Coord3D{0, -1, 0}));
}

TEST(FreeFormGeometry, PlaneAndHeights) {
  // Filled with 9 so that a write by the failing call below would show.
  ShapePlane plane{9, 9, 9, 9, API_Coord3D{9, 9, 9}};
  // Collinear points have a zero cross product and so no normal; the call returns false and leaves
  // the plane as it was.
  EXPECT_FALSE(PlaneFromPoints(plane, API_Coord3D{0, 0, 0}, API_Coord3D{1, 1, 1}, API_Coord3D{2, 2, 2}));
  EXPECT_EQ(plane.a, 9);
  EXPECT_EQ(plane.origin.z, 9);
  ASSERT_TRUE(PlaneFromPoints(plane, API_Coord3D{0, 0, 2}, API_Coord3D{1, 0, 2}, API_Coord3D{0, 1, 2}));
  EXPECT_EQ(plane.a, 0);
  EXPECT_EQ(plane.b, 0);
  EXPECT_EQ(plane.c, 1);
  // The plane satisfies ax + by + cz + d = 0, so the normal (0, 0, 1) through z = 2 gives d = -2.
  EXPECT_EQ(plane.d, -2);

  // At either end the end's own height, even on a segment vertical in plan.
  const API_Coord3D s0{1, 1, 5}, s1{1, 1, 9};
  // Both ends share the plan point (1, 1), and the first one wins: 5, not 9.
  EXPECT_EQ(HeightOnSegment(s0, s1, API_Coord{1, 1}, 0.01), 5);
  EXPECT_EQ(HeightOnSegment(API_Coord3D{0, 0, 0}, API_Coord3D{0, 0, 9}, API_Coord{0, 0.001}, -0.01), 0);
  // Interpolated along the longer plan axis: x is 1 of 4, so 8 / 4 = 2. A perpendicular projection
  // would give about 1.88. The next line does the same along y, 3 of 4 giving 6.
  EXPECT_NEAR(HeightOnSegment(API_Coord3D{0, 0, 0}, API_Coord3D{4, 1, 8}, API_Coord{1, 0}, 0.01), 2, 1e-12);
  EXPECT_NEAR(HeightOnSegment(API_Coord3D{0, 0, 0}, API_Coord3D{1, 4, 8}, API_Coord{0, 3}, 0.01), 6, 1e-12);
  // A segment without plan extent asked away from its ends: a finite height, not a division by zero.
  EXPECT_TRUE(std::isfinite(HeightOnSegment(s0, s1, API_Coord{3, 3}, 0.01)));
}

TEST(FreeFormGeometry, CornersLeaveArcPointsOut) {
  ShapePolyline record;
  ClearShapePolyline(record);
  EXPECT_EQ(CountShapePolylineCorners(record), 0);
  record.count = 4;
  record.vertices[1].marker = kMarkerArcPoint;
  record.vertices[3].marker = kMarkerContourEnd;
  // Only the arc point drops out of the four; the vertex marked as contour end still counts.
  EXPECT_EQ(CountShapePolylineCorners(record), 3);
  record.count = -3;
  EXPECT_EQ(CountShapePolylineCorners(record), 0);
}

TEST(FreeFormRecords, ClearedPolylineAndResetInput) {
  ShapePolyline record;
  // A non-zero fill makes any checked member that the clearing misses show up.
  std::memset(&record, 0x5a, sizeof(record));
  ClearShapePolyline(record);
  EXPECT_EQ(record.count, 0);
  EXPECT_FALSE(record.closed);
  EXPECT_TRUE(AllZero(&record.head, sizeof(record.head)));
  // An empty box has its minima at the largest double and its maxima at the lowest, so the first
  // point added replaces every bound.
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(record.box.xMin, largest);
  EXPECT_EQ(record.box.yMin, largest);
  EXPECT_EQ(record.box.zMin, largest);
  EXPECT_EQ(record.box.xMax, -largest);
  EXPECT_EQ(record.box.zMax, -largest);
  for (const ShapeVertex& v : record.vertices)
    EXPECT_TRUE(v.x == 0 && v.y == 0 && v.marker == 0 && v.z == 0);

  std::memset(&ShapeInput, 0x33, sizeof(ShapeInput));
  ResetShapeInput();
  EXPECT_EQ(ShapeInput.step, 0);
  for (const API_Coord3D* p : {&ShapeInput.first, &ShapeInput.second, &ShapeInput.third, &ShapeInput.centre,
                               &ShapeInput.origin, &ShapeInput.arcStart, &ShapeInput.arcEnd, &ShapeInput.cursor})
    EXPECT_TRUE(p->x == 0 && p->y == 0 && p->z == 0);
  EXPECT_TRUE(AllZero(&ShapeInput.pointRequest, sizeof(ShapeInput.pointRequest)));
  EXPECT_TRUE(AllZero(&ShapeInput.lineRequest, sizeof(ShapeInput.lineRequest)));
  EXPECT_TRUE(AllZero(&ShapeInput.polygonRequest, sizeof(ShapeInput.polygonRequest)));
  EXPECT_TRUE(AllZero(ShapeInput.savedValues, sizeof(ShapeInput.savedValues)));
  EXPECT_EQ(ShapeInput.inputHeight, 0);
  EXPECT_FALSE(ShapeInput.radiusFixed);
}

}  // namespace
