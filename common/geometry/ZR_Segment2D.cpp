#include "common/geometry/ZR_Segment2D.h"

#include <cmath>

#include "common/geometry/ZR_Geometry.h"

namespace {
constexpr double kParallelEps = 1e-5;
}  // namespace

double ZR_Segment2D::GetAngle(const double& tol) const {
  const double dx = end.x - begin.x;
  const double dy = end.y - begin.y;
  if (std::fabs(dx) < tol) {
    if (std::fabs(dy) < tol)
      return 0.0;
    return dy > 0.0 ? ZR_HALF_PI : 3.0 * ZR_HALF_PI;
  }
  double add;
  if (dx < 0.0)
    add = ZR_PI;
  else if (dy > 0.0)
    add = 0.0;
  else
    add = ZR_TWO_PI;
  double r = std::atan(dy / dx) + add;
  if (r >= ZR_TWO_PI)
    r -= ZR_TWO_PI;
  else if (r < 0.0)
    r += ZR_TWO_PI;
  return r;
}

bool ZR_Segment2D::IsPointLeft(const API_Coord& p) const {
  return (p.y - begin.y) * (end.x - begin.x) - (end.y - begin.y) * (p.x - begin.x) > 0.0;
}

bool ZR_Segment2D::Intersect(const API_Coord& b1, const API_Coord& b2, API_Coord& out) const {
  const API_Coord d = {end.x - begin.x, end.y - begin.y};
  const API_Coord e = {b2.x - b1.x, b2.y - b1.y};
  const double den = e.y * d.x - e.x * d.y;
  if (std::fabs(den) < kParallelEps)
    return false;
  // s runs along the other segment, u along this one; u is taken from the better conditioned axis.
  const double s = ((b1.x - begin.x) * d.y + (begin.y - b1.y) * d.x) / den;
  const double u = std::fabs(d.x) < kParallelEps ? (e.y * s + b1.y - begin.y) / d.y
                                                 : (e.x * s + b1.x - begin.x) / d.x;
  if (u < 0.0 || u > 1.0 || s < 0.0 || s > 1.0)
    return false;
  out = {begin.x + u * d.x, begin.y + u * d.y};
  return true;
}

bool ZR_Segment2D::IntersectSegment(const ZR_Segment2D& other, API_Coord& out) const {
  return Intersect(other.begin, other.end, out);
}

bool ZR_Segment2D::CrossPoint(const ZR_Segment2D& other, API_Coord& out) const {
  out = {0.0, 0.0};
  if (ZR_PointsEqual(begin, other.begin, ZR_POINT_EPS) || ZR_PointsEqual(begin, other.end, ZR_POINT_EPS) ||
      ZR_PointsEqual(end, other.begin, ZR_POINT_EPS) || ZR_PointsEqual(end, other.end, ZR_POINT_EPS))
    return false;
  return IntersectSegment(other, out);
}

bool ZR_Segment2D::ContainsPoint(const API_Coord& p, const double& tol) const {
  if (ZR_PointsEqual(begin, end, ZR_POINT_EPS))
    return false;
  // u runs from the end (0) to the begin (1), measured on the longer axis.
  double u;
  double deviation;
  if (std::fabs(begin.x - end.x) <= std::fabs(begin.y - end.y)) {
    u = (p.y - end.y) / (begin.y - end.y);
    deviation = std::fabs(p.x - begin.x * u - (1.0 - u) * end.x);
  } else {
    u = (p.x - end.x) / (begin.x - end.x);
    deviation = std::fabs(p.y - begin.y * u - (1.0 - u) * end.y);
  }
  return deviation < tol && u >= 0.0 && u <= 1.0;
}

namespace {

// Whether value lies in the range of the two ends, widened by t below and by 1e-7 above.
bool InWidenedRange(double value, double end1, double end2, double t) {
  const double lo = end1 < end2 ? end1 : end2;
  const double hi = end1 < end2 ? end2 : end1;
  return lo - t <= value && ZR_LessOrEqualWithin(value, hi, ZR_POINT_EPS);
}

// Whether point p, known to lie on the line of the segment s1–s2, lies on the segment itself. The
// segment is measured along y when it is vertical.
bool OnSegmentOfItsLine(const API_Coord& p, const API_Coord& s1, const API_Coord& s2, double t) {
  const bool vertical = ZR_EqualWithin(s2.x, s1.x, t);
  return vertical ? InWidenedRange(p.y, s1.y, s2.y, t) : InWidenedRange(p.x, s1.x, s2.x, t);
}

}  // namespace

int ZR_Segment2D::Relate(const ZR_Segment2D& other, const double& tol) const {
  const double t = std::fabs(tol);
  const API_Coord& a1 = begin;
  const API_Coord& a2 = end;
  const API_Coord& b1 = other.begin;
  const API_Coord& b2 = other.end;

  // The other's ends against this line (signed distances times this length).
  const double c1 = (b1.y - a1.y) * (a2.x - a1.x) - (b1.x - a1.x) * (a2.y - a1.y);
  const double c2 = (b2.y - a1.y) * (a2.x - a1.x) - (b2.x - a1.x) * (a2.y - a1.y);
  if (std::fabs(c1) < t && OnSegmentOfItsLine(b1, a1, a2, t))
    return 2;
  if (std::fabs(c2) < t && OnSegmentOfItsLine(b2, a1, a2, t))
    return 2;
  if (std::fabs(c1) < t && std::fabs(c2) < t)
    return 0;
  if (c1 * c2 >= t)
    return 0;

  // This segment's ends against the other's line.
  const double d1 = (a1.y - b1.y) * (b2.x - b1.x) - (a1.x - b1.x) * (b2.y - b1.y);
  const double d2 = (a2.y - b1.y) * (b2.x - b1.x) - (a2.x - b1.x) * (b2.y - b1.y);
  if (std::fabs(d1) < t && OnSegmentOfItsLine(a1, b1, b2, t))
    return 2;
  if (std::fabs(d2) < t && OnSegmentOfItsLine(a2, b1, b2, t))
    return 2;
  if ((std::fabs(d1) >= t || std::fabs(d2) >= t) && d1 * d2 < t)
    return 1;
  return 0;
}

bool ZR_SegmentsCross(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2) {
  API_Coord ignored;
  return ZR_Segment2D(a1, a2).CrossPoint(ZR_Segment2D(b1, b2), ignored);
}
