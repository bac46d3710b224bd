#pragma once
// The small numeric and geometric functions every geometric feature rests on: comparisons with a
// tolerance, direction angles and angle ranges, lines a·x + b·y + c = 0, circle centres, points along a
// direction, slopes, rotation and the transformation between an object's local coordinates and the plan.
//
// Plan coordinates are in the host's length unit with y up; angles are radians counter-clockwise from the
// positive x axis; a direction angle lies in [0, 2π). "Below a tolerance" is strictly less than it.
#include <cstdint>

#include "host/api/APICoord.h"

constexpr double ZR_PI = 3.141592653589793;
constexpr double ZR_TWO_PI = 6.283185307179586;
constexpr double ZR_HALF_PI = 1.5707963267948966;
// Fixed tolerances: equal and closing points, equal angles and parallel lines.
constexpr double ZR_POINT_EPS = 1e-7;
constexpr double ZR_ANGLE_EPS = 1e-5;

// A plan point with an integer code: a status code of a library-part polygon array, or an index.
struct ZR_CoordLong {
  double x;
  double y;
  int32_t code;
};

// A 3D point with a code: the point lists of the terrain objects.
struct ZR_Coord3DLong {
  double x;
  double y;
  double z;
  int32_t code;
};

// A line a·x + b·y + c = 0.
struct ZR_Line {
  double a;
  double b;
  double c;
};

// Comparisons.
bool ZR_EqualWithin(double a, double b, double tol);       // b − |tol| ≤ a ≤ b + |tol|
bool ZR_LessOrEqualWithin(double a, double b, double tol);  // a ≤ b + |tol|
bool ZR_PointsEqual(const API_Coord& p, const API_Coord& q, double tol);

// Angles.
double ZR_NormalizeAngleTwoPi(double angle);
// Direction from the centre to the point in [0, 2π); 0 when both differences are below tol.
double ZR_DirectionAngle(const double& cx, const double& cy, const double& px, const double& py, double tol);
double ZR_PointsDirectionAngle(const API_Coord& from, const API_Coord& to, const double& tol);
// Whether the angle lies in the range between the two ends (in either order, modulo whole turns). The
// tolerance widens the range at its lower end only.
bool ZR_AngleInRange(const double& a, const double& b, const double& angle, const double& tol);

// Points and vectors.
void ZR_RotatePoint(double& x, double& y, double cx, double cy, double angle);
// The point at the distance from `from` towards `to`; a coordinate that `to` shares with `from` is kept
// exactly.
API_Coord& ZR_PointTowards(API_Coord& out, const API_Coord& from, const API_Coord& to, const double& distance);
// Centre of the circle through three points; collinear points give non-finite coordinates.
API_Coord& ZR_CircleCentre(API_Coord& out, const API_Coord& p1, const API_Coord& p2, const API_Coord& p3);
// out = (x, y, z ± √(x² + y²) · slope): plus when raise is set.
API_Coord3D& ZR_ApplySlope(const API_Coord3D& vector, API_Coord3D& out, bool raise, const double& slope);

// Lines.
void ZR_LineFromDirection(const API_Coord& direction, ZR_Line& out, const API_Coord& point, const double& tol);
void ZR_IntersectLines(const ZR_Line& line, API_Coord3D& out, const ZR_Line& other, const double& tol);
void ZR_IntersectLines2D(const ZR_Line& line, API_Coord& out, const ZR_Line& other, const double& tol);
bool ZR_LinesParallel(const ZR_Line& line, const ZR_Line& other, const double& tol);

// The 3D box of six doubles: copies all six and answers a copy.
API_Box3D ZR_AssignSixDoubles(API_Box3D& target, const API_Box3D& source);

// Object placement: scale, mirror x, rotate about (0, 0), then move to the origin; and the inverse.
API_Coord& ZR_LocalToPlan(API_Coord& out, const API_Coord& point, const API_Coord& origin, double angle,
                          bool mirror, double scaleX, double scaleY);
API_Coord& ZR_PlanToLocal(API_Coord& out, const API_Coord& point, const API_Coord& origin, double angle,
                          bool mirror, double scaleX, double scaleY);
