/*
 * Measures a spline by numerical integration: SplineLen takes the counts from the handle sizes,
 * has SegmentOf build each cubic's control points, and adds up the integral of Speed over the part
 * of each segment that t reaches.
 */
#include "host/geometry/SplineLength.h"

#include <algorithm>
#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "host/gsroot/MemoryManager.h"

namespace Geometry {

namespace {

struct Segment {
  API_Coord p[4];
};

// The index j wraps to 0 after the last point, which gives the closing segment.
Segment SegmentOf(const API_Coord* c, const API_SplineDir* d, int32_t n, int32_t i) {
  const int32_t j = (i + 1) % n;
  Segment s{};
  s.p[0] = c[i];
  s.p[1] = {c[i].x + d[i].lenNext * std::cos(d[i].dirAng), c[i].y + d[i].lenNext * std::sin(d[i].dirAng)};
  s.p[2] = {c[j].x - d[j].lenPrev * std::cos(d[j].dirAng), c[j].y - d[j].lenPrev * std::sin(d[j].dirAng)};
  s.p[3] = c[j];
  return s;
}

// The speed |B'(u)| of a cubic Bézier segment.
double Speed(const Segment& s, double u) {
  const double a = 1.0 - u;
  const double dx = 3 * a * a * (s.p[1].x - s.p[0].x) + 6 * a * u * (s.p[2].x - s.p[1].x) + 3 * u * u * (s.p[3].x - s.p[2].x);
  const double dy = 3 * a * a * (s.p[1].y - s.p[0].y) + 6 * a * u * (s.p[2].y - s.p[1].y) + 3 * u * u * (s.p[3].y - s.p[2].y);
  return std::hypot(dx, dy);
}

}  // namespace

double SplineLen(API_Coord** coords, API_SplineDir** dirs, double t, double eps) {
  // Written as !(t > 0.0) so that a NaN t also returns 0.
  if (coords == nullptr || dirs == nullptr || *coords == nullptr || *dirs == nullptr || !(t > 0.0))
    return 0.0;
  const int32_t nCoords = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(coords)) / sizeof(API_Coord));
  const int32_t nDirs = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(dirs)) / sizeof(API_SplineDir));
  // The smaller count keeps SegmentOf inside both arrays.
  const int32_t n = std::min(nCoords, nDirs);
  if (n < 2)
    return 0.0;
  t = std::min(t, static_cast<double>(n));
  // A zero, negative or NaN eps falls back to 1e-9, and a coarse one is capped at 1e-3.
  const double tolerance = eps > 0.0 ? std::min(eps, 1e-3) : 1e-9;
  double length = 0.0;
  for (int32_t i = 0; i < n && i < t; ++i) {
    const Segment s = SegmentOf(*coords, *dirs, n, i);
    // Only the last segment can be partial: t = 2.25 integrates segments 0 and 1 whole and segment
    // 2 up to 0.25.
    const double upper = std::min(1.0, t - i);
    length += boost::math::quadrature::gauss_kronrod<double, 15>::integrate(
        [&s](double u) { return Speed(s, u); }, 0.0, upper, 15, tolerance);
  }
  return length;
}

}  // namespace Geometry
