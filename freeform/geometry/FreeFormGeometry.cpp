/*
 * Works out the planar and spatial quantities the free-form tools need: planes, heights along
 * segments, angles, points on circles and arc sweeps. The functions keep no state and mostly stand
 * alone, though PlaneFromPoints builds on Cross3D and PointTowards on VectorAngle. Comparisons
 * against 1e-7 decide when a length or vector counts as zero, while callers pass their own
 * tolerance to the equality tests. One function asks the host which window is in front.
 */
#include "freeform/geometry/FreeFormGeometry.h"

#include <cmath>
#include <cstring>

#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTiny = 1e-7;
}  // namespace

bool CStringsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool IsSectionOrElevationFront() {
  API_WindowInfo info{};
  if (HostDatabaseRequest(HostOps::FourCC("GWIN"), &info, nullptr) != 0)
    return false;
  return info.typeID == 2 || info.typeID == 10;
}

// The result is built whole before it is assigned, so out may be u or v itself.
void Cross3D(const API_Coord3D& u, const API_Coord3D& v, API_Coord3D& out) {
  out = API_Coord3D{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

bool PlaneFromPoints(ShapePlane& out, const API_Coord3D& p0, const API_Coord3D& p1, const API_Coord3D& p2) {
  API_Coord3D n{};
  Cross3D(API_Coord3D{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, API_Coord3D{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z}, n);
  // The normal's length is twice the triangle's area, so tiny triangles are refused too: legs of
  // 0.0003 m at a right angle give 9e-8, below 1e-7.
  if (std::fabs(n.x) < kTiny && std::fabs(n.y) < kTiny && std::fabs(n.z) < kTiny)
    return false;
  out = ShapePlane{n.x, n.y, n.z, -(n.x * p0.x + n.y * p0.y + n.z * p0.z), p0};
  return true;
}

double HeightOnSegment(const API_Coord3D& s0, const API_Coord3D& s1, const API_Coord& p, double tolerance) {
  const double tol = std::fabs(tolerance);
  if (std::fabs(p.x - s0.x) < tol && std::fabs(p.y - s0.y) < tol)
    return s0.z;
  if (std::fabs(p.x - s1.x) < tol && std::fabs(p.y - s1.y) < tol)
    return s1.z;
  // Dividing by the larger extent keeps the divisor away from zero. From (0, 0, 1) to (4, 1, 3), x
  // = 2 gives 0.5 · (2 − 4) + 3 = 2.
  if (std::fabs(s1.x - s0.x) >= std::fabs(s1.y - s0.y)) {
    // Both ends on one plan point: no slope to follow, so the lower end's height stands.
    if (s0.x == s1.x)
      return s0.z;
    return (s0.z - s1.z) / (s0.x - s1.x) * (p.x - s1.x) + s1.z;
  }
  return (s0.z - s1.z) / (s0.y - s1.y) * (p.y - s1.y) + s1.z;
}

bool Points3DEqual(const API_Coord3D& a, const API_Coord3D& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

bool PointsCoincide2D(const API_Coord& a, const API_Coord& b, double tolerance) {
  return std::fabs(b.x - a.x) < tolerance && std::fabs(b.y - a.y) < tolerance;
}

bool AnglesEqual(double a, double b, double tolerance) {
  // One turn is bridged and no more: with a small tolerance 0 and 2π compare equal, 0 and 4π do
  // not.
  const double d = std::fabs(a - b);
  return d < tolerance || std::fabs(d - kTwoPi) < tolerance || std::fabs(d + kTwoPi) < tolerance;
}

double VectorAngle(double dx, double dy) {
  if (std::fabs(dx) <= kTiny) {
    if (std::fabs(dy) <= kTiny)
      return 0.0;
    return dy > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
  }
  double angle = std::atan(dy / dx);
  // atan covers the right half-plane alone, so the quadrant is restored here: (−1, −1) gives π/4
  // and becomes 5π/4.
  if (dx < 0.0)
    angle += kPi;
  else if (dy < 0.0)
    angle += kTwoPi;
  if (angle > kTwoPi)
    angle -= kTwoPi;
  if (angle < 0.0)
    angle += kTwoPi;
  return angle;
}

void NormalizeAngleOnce(double& angle) {
  if (angle < 0.0)
    angle += kTwoPi;
  else if (angle + kTiny >= kTwoPi)
    angle -= kTwoPi;
  if (std::fabs(angle) < kTiny)
    angle = 0.0;
}

// Beyond this many turns the whole turns are taken off at once: one at a time would take too long,
// and above 2^53 no subtraction changes the value at all.
constexpr double kManyTurns = 1048576.0;

void NormalizeAngle(double& angle) {
  // A non-finite angle has no turn to remove; the loops would never end on it.
  if (!std::isfinite(angle))
    return;
  // fmod keeps the sign, so a negative remainder still needs the loop below to lift it by one
  // turn.
  if (std::fabs(angle) >= kManyTurns * kTwoPi)
    angle = std::fmod(angle, kTwoPi);
  while (angle < 0.0)
    angle += kTwoPi;
  while (angle >= kTwoPi)
    angle -= kTwoPi;
}

void NormalizeDegrees(double& angle) {
  if (!std::isfinite(angle))
    return;
  if (std::fabs(angle) >= kManyTurns * 360.0)
    angle = std::fmod(angle, 360.0);
  while (angle < 0.0)
    angle += 360.0;
  while (angle >= 360.0)
    angle -= 360.0;
}

API_Coord3D& PointOnCircle(API_Coord3D& out, const API_Coord3D& centre, double angle, double radius, bool sense) {
  const double dx = radius * std::cos(angle);
  const double dy = radius * std::sin(angle);
  out.z = centre.z;
  out.x = sense ? centre.x + dx : centre.x - dx;
  out.y = sense ? centre.y + dy : centre.y - dy;
  return out;
}

// The angle is folded into the first quadrant and the direction comes from comparing coordinates.
// From the origin towards (−3, 4), 0.927 gives steps of 0.6 and 0.8 per unit, and the x step is
// then subtracted.
API_Coord3D& PointTowards(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b, double distance) {
  double theta = 0.0;
  if (b.x - kTiny <= a.x && a.x <= b.x + kTiny) {
    theta = kPi / 2.0;
  } else if (b.y - kTiny <= a.y && a.y <= b.y + kTiny) {
    theta = 0.0;
  } else {
    theta = std::fmod(VectorAngle(b.x - a.x, b.y - a.y), kPi);
    if (theta > kPi / 2.0)
      theta = kPi - theta;
  }
  const double dx = distance * std::cos(theta);
  const double dy = distance * std::sin(theta);
  // Since a is copied first, out may be a but must not be b, whose coordinates are still compared
  // below.
  out = a;
  if (b.y < a.y)
    out.y = a.y - dy;
  else if (b.y > a.y)
    out.y = a.y + dy;
  if (b.x < a.x)
    out.x = a.x - dx;
  else if (b.x > a.x)
    out.x = a.x + dx;
  return out;
}

bool IsLeftOf(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0;
}

int32_t CountShapePolylineCorners(const ShapePolyline& record) {
  if (record.count < 1)
    return 0;
  // A count beyond the array is cut to its slots, so the loop stays inside vertices.
  const int32_t n = record.count < kShapePolylineSlots ? record.count : kShapePolylineSlots;
  int32_t corners = 0;
  for (int32_t i = 0; i < n; ++i)
    if (record.vertices[i].marker != kMarkerArcPoint)
      ++corners;
  return corners;
}

double ArcSweep(double start, double end, bool counterClockwise) {
  double sweep = 0.0;
  // From 350° to 10° the second branch applies: counter-clockwise the sweep is 360 − 340 = 20°,
  // clockwise 340°.
  if (end >= start)
    sweep = counterClockwise ? end - start : kTwoPi - (end - start);
  else
    sweep = counterClockwise ? kTwoPi - (start - end) : start - end;
  if (sweep < 0.0)
    sweep += kTwoPi;
  return sweep;
}
