// Arcs from a centre, rotated arcs, and the circular arcs that follow an elliptic one.
#include <algorithm>
#include <cmath>

#include "common/geometry/ZR_Geometry.h"
#include "stairs/geometry/StairGeometry.h"

void StairArcFromCentre(ZR_Arc& arc, double centreX, double centreY, double radius, double begin, double end) {
  if (std::fabs(end - begin) < 1e-5) {
    arc = ZR_Arc{};
    return;
  }
  arc.centreX = centreX;
  arc.centreY = centreY;
  arc.beginAngle = begin;
  arc.endAngle = end;
  arc.radius = radius;
}

void StairArcRotate(ZR_Arc& arc, const API_Coord& pivot, double angle) {
  const double sweep = arc.endAngle - arc.beginAngle;
  double bx = arc.centreX + arc.radius * std::cos(arc.beginAngle);
  double by = arc.centreY + arc.radius * std::sin(arc.beginAngle);
  ZR_RotatePoint(bx, by, pivot.x, pivot.y, angle);
  ZR_RotatePoint(arc.centreX, arc.centreY, pivot.x, pivot.y, angle);
  arc.beginAngle = ZR_DirectionAngle(arc.centreX, arc.centreY, bx, by, 1e-5);
  arc.endAngle = arc.beginAngle + sweep;
}

namespace {

constexpr int32_t kMostArcsPerQuarter = 49;

// The point of the ellipse in the direction w from its centre.
API_Coord EllipsePoint(double a, double b, double w) {
  const double c = std::cos(w), s = std::sin(w);
  const double r = a * b / std::sqrt(b * b * c * c + a * a * s * s);
  return {r * c, r * s};
}

// One quarter of the ellipse in the first quadrant's terms: piece i runs between the division points
// P[i] and P[i + 1], mirrored into the quarter by the signs.
struct Quarter {
  double sx;
  double sy;
  bool reversed;  // walked from P[i + 1] to P[i], i from n - 1 down to 0
  bool shifted;   // below the x axis: a whole turn added to its points' angles
};

}  // namespace

void StairEllipseToArcs(double centreX, double centreY, double a, double b, int32_t n, double begin, double end,
                        bool mirrored, ZR_List<ZR_Arc>& arcs) {
  // A sweep without end would never finish its turns.
  if (!std::isfinite(begin) || !std::isfinite(end))
    return;
  if (a == b) {
    ZR_Arc arc{};
    if (mirrored)
      StairArcFromCentre(arc, centreX, centreY, a, ZR_PI - begin, ZR_PI - end);
    else
      StairArcFromCentre(arc, centreX, centreY, a, begin, end);
    arcs.Insert(arc, -1);
    return;
  }
  // At least one piece per quarter: the division points are i / n of the way.
  n = std::clamp(n, 1, kMostArcsPerQuarter);
  if (begin == end)
    end += ZR_TWO_PI;
  if (end < begin) {
    begin = ZR_PI - begin;
    end = ZR_PI - end;
    mirrored = !mirrored;
  }
  if (begin < 0.0) {
    const double turns = (std::trunc(-begin / ZR_TWO_PI) + 1.0) * ZR_TWO_PI;
    begin += turns;
    end += turns;
  } else if (begin > ZR_TWO_PI) {
    const double turns = std::trunc(begin / ZR_TWO_PI) * ZR_TWO_PI;
    begin -= turns;
    end -= turns;
  }

  // The curvature takes n + 1 equally spaced values from its value at (a, 0) to its value at (0, b).
  API_Coord points[kMostArcsPerQuarter + 1];
  for (int32_t i = 0; i <= n; ++i) {
    const double u = static_cast<double>(i) / n;
    const double x = a * b / ((1.0 - u) * a / (b * b) + u * b / (a * a));
    const double v = std::cbrt(x * x);
    points[i] = {a * std::sqrt(std::fabs((v - a * a) / (b * b - a * a))),
                 b * std::sqrt(std::fabs((v - b * b) / (a * a - b * b)))};
  }
  // The vertices exactly, so that the pieces meeting there start and end on the axes.
  points[0] = {a, 0.0};
  points[n] = {0.0, b};

  static const Quarter quarters[4] = {
      {1.0, 1.0, false, false}, {-1.0, 1.0, true, false}, {-1.0, -1.0, false, true}, {1.0, -1.0, true, true}};
  const bool clockwise = mirrored;
  while (end > 0.0) {
    const double top = std::min(end, ZR_TWO_PI);
    for (const Quarter& q : quarters) {
      for (int32_t step = 0; step < n; ++step) {
        const int32_t i = q.reversed ? n - 1 - step : step;
        const auto place = [&q](const API_Coord& p) { return API_Coord{q.sx * p.x, q.sy * p.y}; };
        const auto angleOf = [&q](const API_Coord& p) {
          const double w = std::atan2(p.y, p.x);
          return q.shifted ? w + ZR_TWO_PI : w;
        };
        API_Coord start = place(points[q.reversed ? i + 1 : i]);
        API_Coord finish = place(points[q.reversed ? i : i + 1]);
        const double nearAngle = angleOf(start), farAngle = angleOf(finish);
        if (!(begin < farAngle && nearAngle < top))
          continue;
        if (begin > nearAngle)
          start = EllipsePoint(a, b, begin);
        if (top < farAngle)
          finish = EllipsePoint(a, b, top);
        // The pieces at the vertices are symmetric about the axes: the third point mirrors the piece's
        // other end across the axis it touches; elsewhere it is the division point before the piece.
        API_Coord third;
        if (i == 0)
          third = place({points[1].x, -points[1].y});
        else if (i == n - 1)
          third = place({-points[n - 1].x, points[n - 1].y});
        else
          third = place(points[i - 1]);
        if (mirrored) {
          start.x = -start.x;
          finish.x = -finish.x;
          third.x = -third.x;
        }
        ZR_Arc arc{};
        arc.SetFromThreePoints(start, finish, third, &clockwise);
        arc.centreX += centreX;
        arc.centreY += centreY;
        arcs.Insert(arc, -1);
      }
    }
    begin = 0.0;
    end -= ZR_TWO_PI;
  }
}
