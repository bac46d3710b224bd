#pragma once
// One circular arc: centre, radius and the directions from the centre to its first and last point. The
// sign of the sweep (end angle − begin angle) gives the direction: positive counter-clockwise. The
// all-zero arc stands for no arc.
#include "host/api/APICoord.h"

struct ZR_Arc {
  double centreX;
  double centreY;
  double beginAngle;
  double endAngle;  // possibly shifted by a whole turn to give the sweep its sign
  double radius;

  bool IsEmpty() const {
    return centreX == 0.0 && centreY == 0.0 && beginAngle == 0.0 && endAngle == 0.0 && radius == 0.0;
  }

  // Around the given centre from start to end, clockwise or counter-clockwise.
  void SetFromPoints(const API_Coord& start, const API_Coord& end, const API_Coord& centre, bool clockwise);
  // Through three points from begin to end; without a direction the arc passes the third point.
  void SetFromThreePoints(const API_Coord& begin, const API_Coord& end, const API_Coord& third,
                          const bool* clockwise);
  // From begin to end turning by the central angle (positive counter-clockwise).
  void SetFromChord(const API_Coord& begin, const API_Coord& end, const double& angle);
  void GetMidPoint(API_Coord& out) const;
  // The point at the given direction from the centre.
  API_Coord PointAt(double angle) const;
  bool ContainsPoint(const API_Coord& p, double& tol) const;
};
