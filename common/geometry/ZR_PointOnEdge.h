#pragma once
// One edge's part in locating a point against a contour (ZR_Poly::LocatePoint): whether the point lies
// on the edge within the tolerance, and otherwise whether a ray from the point to the right crosses it.
#include <algorithm>
#include <cmath>

#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"

// True when p lies on the edge a-b within t; otherwise flips `inside` when the edge crosses the ray.
// Only an edge whose height range, widened by t, holds p.y can do either.
inline bool ZR_LocateOnEdge(const API_Coord& a, const API_Coord& b, const API_Coord& p, double t, bool& inside) {
  const double lo = std::min(a.y, b.y);
  const double hi = std::max(a.y, b.y);
  const double xMin = std::min(a.x, b.x);
  const double xMax = std::max(a.x, b.x);
  if (p.y <= lo + t && std::fabs(p.y - lo) < t) {
    // The ray runs along the edge's lower end: only a vertex or a horizontal edge is hit there.
    const bool horizontal = b.y - t < a.y && a.y <= b.y + t;
    if (!horizontal)
      return (std::fabs(p.x - a.x) <= t && std::fabs(p.y - a.y) <= t) ||
             (std::fabs(p.x - b.x) <= t && std::fabs(p.y - b.y) <= t);
    return xMin - t <= p.x && p.x <= xMax + t;
  }
  if (p.y > lo + t && p.y <= hi + t && p.x <= xMax + t) {
    const bool horizontal = b.y - t <= a.y && a.y <= b.y + t;
    if (horizontal)
      return xMin - t <= p.x;
    const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
    if (std::fabs(x - p.x) < t)
      return true;
    if (ZR_EqualWithin(a.x, b.x, t) || p.x <= x + t)
      inside = !inside;
  }
  return false;
}
