// The surface of a sloped body is the upper (cut) or lower (fill) envelope of planes: the base plane and
// one plane per outline edge, rising or falling with the slope as the distance from that edge's line
// grows. Over a convex outline that envelope is the mitred widening of the outline, and each plane
// bounds the body over one convex plan piece: where it is the highest (cut) or lowest (fill) of them all.
#include "host/geometry/SlopedBody.h"

#include "host/geometry/cgal/ConvexPartition.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

namespace {

// Twice the signed area: positive for a counter-clockwise ring.
double SignedArea2(const PlanRing& ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const API_Coord& a = ring[i];
    const API_Coord& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum;
}

double Cross(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Convex(const PlanRing& ccw) {
  for (std::size_t i = 0; i < ccw.size(); ++i)
    if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0.0)
      return false;
  return true;
}

// The ring without repeated and collinear points, counter-clockwise.
PlanRing Cleaned(const PlanRing& ring) {
  PlanRing out;
  for (const API_Coord& p : ring)
    if (out.empty() || out.back().x != p.x || out.back().y != p.y)
      out.push_back(p);
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
    out.pop_back();
  bool removed = true;
  while (removed && out.size() >= 3) {
    removed = false;
    for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const API_Coord& a = out[(i + out.size() - 1) % out.size()];
      const API_Coord& b = out[i];
      const API_Coord& c = out[(i + 1) % out.size()];
      const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(c.x), std::fabs(c.y), 1.0});
      if (std::fabs(Cross(a, b, c)) <= 1e-12 * scale * scale) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
    }
  }
  if (out.size() >= 3 && SignedArea2(out) < 0.0)
    std::reverse(out.begin(), out.end());
  return out;
}

// Keeps the part of a convex polygon where a x + b y + c >= 0.
PlanRing Clip(const PlanRing& polygon, double a, double b, double c) {
  PlanRing out;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& p = polygon[i];
    const API_Coord& q = polygon[(i + 1) % n];
    const double fp = a * p.x + b * p.y + c;
    const double fq = a * q.x + b * q.y + c;
    if (fp >= 0.0)
      out.push_back(p);
    if ((fp >= 0.0) != (fq >= 0.0)) {
      const double t = fp / (fp - fq);
      out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
  }
  // A corner on the line comes out twice; the plan clipping that follows wants each point once.
  PlanRing distinct;
  for (const API_Coord& c : out)
    if (distinct.empty() || std::hypot(c.x - distinct.back().x, c.y - distinct.back().y) > 1e-12)
      distinct.push_back(c);
  while (distinct.size() > 1 &&
         std::hypot(distinct.front().x - distinct.back().x, distinct.front().y - distinct.back().y) <= 1e-12)
    distinct.pop_back();
  return distinct.size() >= 3 ? distinct : PlanRing{};
}

// Keeps the part where plane p is at least (atLeast) or at most plane q.
PlanRing Compare(const PlanRing& polygon, const Plane& p, const Plane& q, bool atLeast) {
  const double s = atLeast ? 1.0 : -1.0;
  return Clip(polygon, s * (p.a - q.a), s * (p.b - q.b), s * (p.c - q.c));
}

std::vector<SurfacePiece> ConvexSurface(const PlanRing& ccw, const SlopedOutline& body) {
  const Plane flatLimit{0.0, 0.0, body.limit};
  const bool vertical = std::cos(body.slope) < 1e-12;
  std::vector<Plane> planes{body.base};
  double reach = 1.0;
  if (!vertical) {
    const double k = (body.upward ? 1.0 : -1.0) * std::tan(body.slope);
    for (std::size_t i = 0; i < ccw.size(); ++i) {
      const API_Coord& a = ccw[i];
      const API_Coord& b = ccw[(i + 1) % ccw.size()];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const double nx = (b.y - a.y) / length, ny = -(b.x - a.x) / length;  // outward
      planes.push_back({body.base.a + k * nx, body.base.b + k * ny, body.base.c - k * (nx * a.x + ny * a.y)});
    }
    double rise = 0.0;
    for (const API_Coord& p : ccw)
      rise = std::max(rise, std::fabs(body.limit - body.base.At(p.x, p.y)));
    reach += rise / std::fabs(k);
  }
  PlanRing area;
  if (vertical) {
    area = ccw;
  } else {
    double x0 = ccw[0].x, x1 = x0, y0 = ccw[0].y, y1 = y0;
    for (const API_Coord& p : ccw) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    area = {{x0 - reach, y0 - reach}, {x1 + reach, y0 - reach}, {x1 + reach, y1 + reach}, {x0 - reach, y1 + reach}};
  }
  // The faces end at the limit: a cut below it, a fill above it.
  for (const Plane& plane : planes)
    if (!area.empty())
      area = Compare(area, plane, flatLimit, !body.upward);
  std::vector<SurfacePiece> pieces;
  for (std::size_t j = 0; j < planes.size(); ++j) {
    PlanRing piece = area;
    for (std::size_t m = 0; m < planes.size() && !piece.empty(); ++m)
      if (m != j)
        piece = Compare(piece, planes[j], planes[m], body.upward);
    if (!piece.empty())
      pieces.push_back({std::move(piece), planes[j]});
  }
  return pieces;
}

}  // namespace

bool SlopedSurfaces(const SlopedOutline& body, std::vector<std::vector<SurfacePiece>>& parts, std::string& error) {
  parts.clear();
  for (const API_Coord& p : body.outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      error = "an outline point is not a finite number";
      return false;
    }
  for (double v : {body.base.a, body.base.b, body.base.c, body.slope, body.limit})
    if (!std::isfinite(v)) {
      error = "a level or a slope is not a finite number";
      return false;
    }
  if (!(body.slope > 0.0) || body.slope > M_PI / 2 + 1e-12) {
    error = "a slope must lie above 0 and at most at a right angle";
    return false;
  }
  const PlanRing ccw = Cleaned(body.outline);
  if (ccw.size() < 3)
    return true;  // no area, no body
  if (Convex(ccw)) {
    parts.push_back(ConvexSurface(ccw, body));
    return true;
  }
  std::vector<PlanRing> convex;
  if (!Cgal::ConvexPartition(ccw, convex)) {
    error = "the outline crosses itself";
    return false;
  }
  for (const PlanRing& part : convex) {
    const PlanRing ring = Cleaned(part);
    if (ring.size() >= 3)
      parts.push_back(ConvexSurface(ring, body));
  }
  return true;
}

}  // namespace Geometry
