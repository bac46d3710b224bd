/*
 * Compares values within tolerances, measures directions and angle ranges, meets lines and moves
 * points between an object's own coordinates and the plan. The functions keep no state; results
 * come back by value or through a reference parameter, which some also return. ZR_PointTowards
 * gets its angle through ZR_DirectionAngle, and the two placement functions share ZR_RotatePoint,
 * running the same steps in opposite order.
 */
#include "common/geometry/ZR_Geometry.h"

#include <cmath>

namespace {
// The largest double as the slope of a vertical line, written with 15 digits as the stored values are.
constexpr double kVerticalSlope = 1.79769313486231e308;
}  // namespace

bool ZR_EqualWithin(double a, double b, double tol) {
  const double t = std::fabs(tol);
  return b - t <= a && a <= b + t;
}

bool ZR_LessOrEqualWithin(double a, double b, double tol) { return a <= b + std::fabs(tol); }

bool ZR_PointsEqual(const API_Coord& p, const API_Coord& q, double tol) {
  const double t = std::fabs(tol);
  // Strict on each axis, so a tolerance of 0 answers false even for identical points, where
  // ZR_EqualWithin answers true.
  return std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t;
}

// Takes one turn per pass, so the angle must be finite and of moderate size: 5π becomes 3π, then
// π.
double ZR_NormalizeAngleTwoPi(double angle) {
  while (angle < 0.0)
    angle += ZR_TWO_PI;
  // Also catches a tiny negative angle that the first loop has rounded up to exactly 2π.
  while (angle >= ZR_TWO_PI)
    angle -= ZR_TWO_PI;
  return angle;
}

double ZR_DirectionAngle(const double& cx, const double& cy, const double& px, const double& py, double tol) {
  const double dx = px - cx;
  const double dy = py - cy;
  // The caller cannot tell this 0 from a true direction along the positive x axis.
  if (std::fabs(dx) < tol && std::fabs(dy) < tol)
    return 0.0;
  double angle = std::atan2(dy, dx);
  if (angle < 0.0)
    angle += ZR_TWO_PI;
  return angle;
}

double ZR_PointsDirectionAngle(const API_Coord& from, const API_Coord& to, const double& tol) {
  return ZR_DirectionAngle(from.x, from.y, to.x, to.y, tol);
}

bool ZR_AngleInRange(const double& a, const double& b, const double& angle, const double& tol) {
  const double t = std::fabs(tol);
  double lo = a <= b ? a : b;
  const double hi = a <= b ? b : a;
  double x = angle;
  if (hi - lo >= t) {
    // Whole turns of the range collapse onto its upper end: such a range holds every angle.
    lo += std::trunc((hi - lo + tol) / ZR_TWO_PI) * ZR_TWO_PI;
    if (std::fabs(hi - lo) < t)
      return true;
  }
  if (std::fabs(x - lo) < t)
    return true;
  if (lo > x) {
    // Lifts the angle by whole turns to just above the lower end. For the range 3π/2 to 5π/2, the
    // angle π/4 becomes 9π/4 and is inside.
    x += (1.0 + std::trunc((lo - x + tol) / ZR_TWO_PI)) * ZR_TWO_PI;
    // An angle a whole number of turns below the lower end lands one turn above it, yet lies on
    // that end.
    if (std::fabs(x - lo - ZR_TWO_PI) < t)
      return true;
    return x <= hi;
  }
  // The opposite case: 9π/4 against the range 0 to π/2 drops to π/4 and is inside.
  x -= std::trunc((x - lo + tol) / ZR_TWO_PI) * ZR_TWO_PI;
  return x <= hi;
}

void ZR_RotatePoint(double& x, double& y, double cx, double cy, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Both offsets are taken before x is overwritten, as the new y needs the old x.
  const double dx = x - cx;
  const double dy = y - cy;
  x = cx + c * dx - s * dy;
  y = cy + s * dx + c * dy;
}

API_Coord& ZR_PointTowards(API_Coord& out, const API_Coord& from, const API_Coord& to, const double& distance) {
  // a is the acute angle of the line with the x axis; the signs come from the coordinates, so that a
  // coordinate shared with the target is kept exactly.
  double a;
  if (std::fabs(from.x - to.x) < ZR_POINT_EPS) {
    a = ZR_HALF_PI;
  } else if (std::fabs(from.y - to.y) < ZR_POINT_EPS) {
    a = 0.0;
  } else {
    // Folds the direction into the first quadrant: towards (−1, 1) from (0, 0) it is 3π/4, which
    // gives π/4, and the comparisons below make x fall and y rise.
    a = std::fmod(ZR_PointsDirectionAngle(from, to, ZR_ANGLE_EPS), ZR_PI);
    if (a > ZR_HALF_PI)
      a = ZR_PI - a;
  }
  // Overwrites out before the target is read again, so out may be the same object as from but not
  // as to.
  out = from;
  if (to.y < from.y)
    out.y = from.y - std::sin(a) * distance;
  else if (to.y > from.y)
    out.y = from.y + std::sin(a) * distance;
  if (to.x < from.x)
    out.x = from.x - std::cos(a) * distance;
  else if (to.x > from.x)
    out.x = from.x + std::cos(a) * distance;
  return out;
}

API_Coord& ZR_CircleCentre(API_Coord& out, const API_Coord& p1, const API_Coord& p2, const API_Coord& p3) {
  // Twice the signed area of the triangle. For (0, 0), (2, 0) and (0, 2) it is 4, and the centre
  // comes out as (1, 1).
  const double d = p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y);
  const double s1 = p1.x * p1.x + p1.y * p1.y;
  const double s2 = p2.x * p2.x + p2.y * p2.y;
  const double s3 = p3.x * p3.x + p3.y * p3.y;
  out.x = ((p1.y - p2.y) * s3 + (p2.y - p3.y) * s1 + (p3.y - p1.y) * s2) / d * 0.5;
  out.y = (s3 * (p1.x - p2.x) + s1 * (p2.x - p3.x) + s2 * (p3.x - p1.x)) / d * -0.5;
  return out;
}

API_Coord3D& ZR_ApplySlope(const API_Coord3D& vector, API_Coord3D& out, bool raise, const double& slope) {
  // Computed before out is written, so out may be the vector itself.
  const double rise = std::sqrt(vector.x * vector.x + vector.y * vector.y) * slope;
  out.x = vector.x;
  out.y = vector.y;
  out.z = raise ? vector.z + rise : vector.z - rise;
  return out;
}

void ZR_LineFromDirection(const API_Coord& direction, ZR_Line& out, const API_Coord& point, const double& tol) {
  if (std::fabs(direction.x) >= tol) {
    const double m = direction.y / direction.x;
    // With b fixed at −1, a is the slope and c the height at x = 0: direction (2, 1) through (0,
    // 3) gives 0.5, −1, 3.
    out = {m, -1.0, point.y - m * point.x};
  } else {
    out = {1.0, 0.0, -point.x};
  }
}

void ZR_IntersectLines2D(const ZR_Line& line, API_Coord& out, const ZR_Line& other, const double& tol) {
  // A near-zero determinant is pushed out to the tolerance, so parallel lines meet far away instead of
  // dividing by zero.
  double det = line.a * other.b - line.b * other.a;
  if (det > 0.0 && det < tol)
    det = tol;
  else if (det < 0.0 && det > -tol)
    det = -tol;
  else if (det == 0.0)
    det = 1e-8;
  // Cramer's rule: y = x as (1, −1, 0) and x = 2 as (1, 0, −2) have determinant 1 and meet at (2,
  // 2). Identical lines have zero numerators and so give (0, 0).
  out.x = (line.b * other.c - line.c * other.b) / det;
  out.y = (line.c * other.a - line.a * other.c) / det;
}

void ZR_IntersectLines(const ZR_Line& line, API_Coord3D& out, const ZR_Line& other, const double& tol) {
  API_Coord p;
  ZR_IntersectLines2D(line, p, other, tol);
  out = {p.x, p.y, 0.0};
}

bool ZR_LinesParallel(const ZR_Line& line, const ZR_Line& other, const double& tol) {
  const double t = std::fabs(tol);
  // Here b alone decides, so tol must suit the scale of the coefficients; ZR_LineFromDirection
  // gives b as 0 or −1.
  if (std::fabs(line.b) < t)
    return std::fabs(other.b) < t;
  auto slope = [](const ZR_Line& l) {
    if (l.b == 0.0)
      return l.a <= 0.0 ? kVerticalSlope : -kVerticalSlope;
    return -l.a / l.b;
  };
  // Compares slopes, not angles, so the same tol is stricter in angle for steep lines than for
  // flat ones.
  return std::fabs(slope(line) - slope(other)) < t;
}

API_Box3D ZR_AssignSixDoubles(API_Box3D& target, const API_Box3D& source) {
  target = source;
  return target;
}

API_Coord& ZR_LocalToPlan(API_Coord& out, const API_Coord& point, const API_Coord& origin, double angle,
                          bool mirror, double scaleX, double scaleY) {
  double x = point.x * scaleX;
  double y = point.y * scaleY;
  // Mirroring must come before the rotation. The point (1, 0), mirrored, turned by π/2 and moved
  // to (5, 5), passes (−1, 0) and (0, −1) and ends at (5, 4).
  if (mirror)
    x = -x;
  if (angle != 0.0)
    ZR_RotatePoint(x, y, 0.0, 0.0, angle);
  out = {x + origin.x, y + origin.y};
  return out;
}

API_Coord& ZR_PlanToLocal(API_Coord& out, const API_Coord& point, const API_Coord& origin, double angle,
                          bool mirror, double scaleX, double scaleY) {
  double x = point.x - origin.x;
  double y = point.y - origin.y;
  if (angle != 0.0)
    ZR_RotatePoint(x, y, 0.0, 0.0, -angle);
  if (mirror)
    x = -x;
  // The scales are divided out last, undoing the first step of ZR_LocalToPlan, so neither may be
  // 0.
  out = {x / scaleX, y / scaleY};
  return out;
}
