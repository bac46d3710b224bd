/*
 * Builds a circular arc from a centre, from three points or from a chord with its central angle,
 * and answers points on it. The point-based setters take both angles as directions from the
 * centre, then shift the end by a whole turn where the sweep needs the other sign. Callers must
 * therefore use the end angle as it stands, not normalised.
 */
#include "common/geometry/ZR_Arc.h"

#include <cmath>

#include "common/geometry/ZR_Geometry.h"

namespace {

// Radius and both angles from a known centre; false (and the all-zero arc) when the angles coincide.
bool SetAround(ZR_Arc& arc, const API_Coord& begin, const API_Coord& end, const API_Coord& centre) {
  arc.centreX = centre.x;
  arc.centreY = centre.y;
  arc.radius = std::hypot(centre.x - begin.x, centre.y - begin.y);
  arc.beginAngle = ZR_DirectionAngle(centre.x, centre.y, begin.x, begin.y, ZR_ANGLE_EPS);
  arc.endAngle = ZR_DirectionAngle(centre.x, centre.y, end.x, end.y, ZR_ANGLE_EPS);
  // Equal directions leave the sign of the sweep undecided, so a full circle cannot be set this
  // way.
  if (std::fabs(arc.beginAngle - arc.endAngle) < ZR_ANGLE_EPS) {
    arc = ZR_Arc{};
    return false;
  }
  return true;
}

// From 3π/2 to π/2 counter-clockwise the end becomes 5π/2, a sweep of π; clockwise it stays, a
// sweep of −π.
void SetDirection(ZR_Arc& arc, bool clockwise) {
  if (clockwise && arc.beginAngle < arc.endAngle)
    arc.endAngle -= ZR_TWO_PI;
  else if (!clockwise && arc.endAngle < arc.beginAngle)
    arc.endAngle += ZR_TWO_PI;
}

}  // namespace

void ZR_Arc::SetFromPoints(const API_Coord& start, const API_Coord& end, const API_Coord& centre, bool clockwise) {
  if (SetAround(*this, start, end, centre))
    SetDirection(*this, clockwise);
}

void ZR_Arc::SetFromThreePoints(const API_Coord& begin, const API_Coord& end, const API_Coord& third,
                                const bool* clockwise) {
  API_Coord centre;
  ZR_CircleCentre(centre, begin, end, third);
  if (!SetAround(*this, begin, end, centre))
    return;
  if (clockwise != nullptr) {
    SetDirection(*this, *clockwise);
    return;
  }
  // The arc runs the way that passes the third point.
  const double t = ZR_DirectionAngle(centre.x, centre.y, third.x, third.y, ZR_ANGLE_EPS);
  if (beginAngle < endAngle) {
    // With begin 0, end π/2 and the third point at π, the end becomes −3π/2 and the arc runs
    // clockwise through the point.
    if (!(beginAngle <= t && t <= endAngle))
      endAngle -= ZR_TWO_PI;
  } else if (t < endAngle || t > beginAngle) {
    endAngle += ZR_TWO_PI;
  }
}

void ZR_Arc::SetFromChord(const API_Coord& begin, const API_Coord& end, const double& angle) {
  if (std::fabs(angle) < ZR_ANGLE_EPS) {
    *this = ZR_Arc{};
    return;
  }
  if (std::fabs(std::fabs(angle) - ZR_PI) < ZR_ANGLE_EPS) {
    centreX = (begin.x + end.x) * 0.5;
    centreY = (begin.y + end.y) * 0.5;
  } else {
    // The centre lies left of the chord for 0 < angle < π.
    const double k = 1.0 / std::tan(angle / 2.0);
    // From (1, 0) to (0, 1) by π/2, k is 1 and the centre is (0, 0). A negative angle makes k
    // negative and puts the centre on the right.
    centreX = ((begin.x + end.x) - (end.y - begin.y) * k) * 0.5;
    centreY = ((end.x - begin.x) * k + (begin.y + end.y)) * 0.5;
  }
  radius = std::hypot(centreX - begin.x, centreY - begin.y);
  beginAngle = ZR_DirectionAngle(centreX, centreY, begin.x, begin.y, ZR_ANGLE_EPS);
  // Not brought back into [0, 2π), so that the sweep equals the given angle.
  endAngle = beginAngle + angle;
}

API_Coord ZR_Arc::PointAt(double angle) const {
  return {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)};
}

void ZR_Arc::GetMidPoint(API_Coord& out) const { out = PointAt(beginAngle + (endAngle - beginAngle) / 2.0); }

bool ZR_Arc::ContainsPoint(const API_Coord& p, double& tol) const {
  const double distance = std::hypot(p.x - centreX, p.y - centreY);
  if (!(std::fabs(distance - radius) < std::fabs(tol)))
    return false;
  const double direction = ZR_DirectionAngle(centreX, centreY, p.x, p.y, ZR_POINT_EPS);
  // Dividing by the radius turns the length tolerance into an angle: 0.01 at radius 2 is 0.005
  // radians.
  return ZR_AngleInRange(beginAngle, endAngle, direction, tol / radius);
}
