#pragma once
// The small numeric and host-query functions the free-form input, feedback, placement and edit code
// share. No state. Points are host coordinates in metres; angles are radians unless a name says degrees.
#include <cstdint>

#include "freeform/model/ShapePolyline.h"
#include "host/api/APICoord.h"

// A plane a·x + b·y + c·z + d = 0 with a point on it.
struct ShapePlane {
  double a;
  double b;
  double c;
  double d;
  API_Coord3D origin;
};

// Byte for byte, case included.
bool CStringsEqual(const char* a, const char* b);
// A section (window kind 2) or an elevation (10) is in front; false when the host cannot say.
bool IsSectionOrElevationFront();

void Cross3D(const API_Coord3D& u, const API_Coord3D& v, API_Coord3D& out);
// The plane through three points with the unnormalised normal (p1 − p0) × (p2 − p0); false, the plane
// untouched, when the points are collinear.
bool PlaneFromPoints(ShapePlane& out, const API_Coord3D& p0, const API_Coord3D& p1, const API_Coord3D& p2);
// The height at a plan point along a 3D segment: an end's own height within the tolerance of it, else
// linear along the axis of the segment's larger plan extent.
double HeightOnSegment(const API_Coord3D& s0, const API_Coord3D& s1, const API_Coord& p, double tolerance);

// Each coordinate differs by strictly less than the tolerance.
bool Points3DEqual(const API_Coord3D& a, const API_Coord3D& b, double tolerance);
bool PointsCoincide2D(const API_Coord& a, const API_Coord& b, double tolerance);
// Equal modulo one whole turn.
bool AnglesEqual(double a, double b, double tolerance);

// The direction of a plan vector in [0, 2π); 0 for a vector shorter than 1e-7 in both axes.
double VectorAngle(double dx, double dy);
// One correction into [0, 2π), snapping a remainder below 1e-7 to 0.
void NormalizeAngleOnce(double& angle);
void NormalizeAngle(double& angle);     // into [0, 2π)
void NormalizeDegrees(double& angle);   // into [0, 360)

// The point at the angle on the circle; with sense false the opposite point.
API_Coord3D& PointOnCircle(API_Coord3D& out, const API_Coord3D& centre, double angle, double radius, bool sense);
// The plan point at the distance from a towards b, with a's height.
API_Coord3D& PointTowards(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b, double distance);
// c lies strictly left of the directed line a→b.
bool IsLeftOf(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c);

// The vertices in use that are not arc points.
int32_t CountShapePolylineCorners(const ShapePolyline& record);
// The angle swept from start to end in the given sense; equal angles sweep 0 counter-clockwise and a
// whole turn clockwise.
double ArcSweep(double start, double end, bool counterClockwise);
