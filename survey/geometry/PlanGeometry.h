#pragma once
// The survey's plane geometry on points and segments of the plan or of a room's own system: distances,
// directions, corner angles, projections, intersections with their result codes, the side of a point,
// and the third vertex of a triangle from two lengths. Angles are radians. The tolerances are part of
// the answers: they decide what the room commands accept.
#include <cstdint>

#include "host/api/APICoord.h"

namespace PlanTolerance {
constexpr double NearZero = 0.00001;    // lengths, determinants and angles
constexpr double ParamLow = -0.00001;   // a parameter along a segment, ends included
constexpr double ParamHigh = 1.00001;
constexpr double ParamInside = 0.99999; // a parameter strictly before the end
constexpr double Side = 0.001;          // the side test of a point
}  // namespace PlanTolerance

constexpr double SurveyPi = 3.141592653589793;
constexpr double SurveyTwoPi = 6.283185307179586;

// --- Distances, directions and angles -------------------------------------------------------------------

double CalcDistance(double x1, double y1, double x2, double y2);
// The direction of the segment in [0, 2pi); within 0.00001 of 0 it is 0.
double CalcSegmentAngle(double x1, double y1, double x2, double y2);
// The angle at point 2 from the ray towards point 3 counterclockwise to the ray towards point 1: the
// interior angle of a counterclockwise room with point 1 the previous and point 3 the next node.
double CalcCornerAngle(double x1, double y1, double x2, double y2, double x3, double y3);
double CalcCornerAnglePts(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3);
// The distance of the point from the infinite line through points 1 and 2.
double CalcPointLineDistance(double px, double py, double x1, double y1, double x2, double y2);
// The foot of the perpendicular from the point onto the line through points 1 and 2.
void ProjectPointOnLine(double x1, double y1, double x2, double y2, double px, double py, API_Coord& out);
// The mean of the two points' distances from their feet on the line.
double CalcMeanDistanceFromLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// The length of P3P4 projected on the direction of P1P2.
double CalcProjectedLength(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4);
// The distance from A to P, negative when P lies behind A as seen along A->B.
double CalcSignedDistanceAlong(const API_Coord& a, const API_Coord& b, const API_Coord& p);

// --- Positions and intersections ------------------------------------------------------------------------

bool IsStrictlyBetween(double a, double b, double c);
// Whether the point's parameter along the segment (by x, or by y for a vertical segment) lies in
// (-0.00001, 1.00001); its distance from the line is not tested.
bool IsPointWithinSegment(double px, double py, double x1, double y1, double x2, double y2);
// 1 when an end of either segment projects inside the other (parameter in (-0.00001, 1.00001)); else 0.
int32_t SegmentEndsOverlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// 1 left of the directed line from point 1 to point 2, -1 right, 0 within the side tolerance.
int32_t GetPointSide(double x1, double y1, double x2, double y2, double px, double py);
// The intersection of the infinite lines through (1, 2) and (3, 4): 0 with the point, 1 when parallel.
int32_t CalcLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             API_Coord& out);

// The answers of IntersectSegments.
enum SegmentMeeting : int32_t {
  SegmentsApart = 0,       // the lines cross outside a segment, at a start or within 0.00001 of an end
  SegmentsCross = 1,       // inside both; out is the crossing
  SegmentsParallel = 2,    // parallel and apart
  SegmentsCollinear = 3,   // on one line, touching or apart (also two identical segments)
  SegmentsOverlap = 4      // on one line and overlapping
};
// Segments a = (x1, y1, x2, y2) and b likewise. Out is written whenever the lines are not parallel.
int32_t IntersectSegments(const double a[4], const double b[4], API_Coord& out);
// 1 when P1P2 and P3P4 meet, ends included; out is where (0, 0 first).
int32_t SegmentsMeet(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4, API_Coord& out);
// -1 when the segments cross inside both; 0 when not; for collinear segments the bits 1 (P1 strictly
// inside P3P4), 2 (P2), 4 (P3 strictly inside P1P2), 8 (P4).
int32_t SegmentsCrossInside(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, const API_Coord& p4,
                            API_Coord& out);
// 1 when an edge of polygon A meets an edge of polygon B (both closed point lists); else 0.
int32_t PolygonsMeet(const API_Coord* a, int32_t countA, const API_Coord* b, int32_t countB);

// The answers of SolveTriangleVertex.
enum TriangleSolution : int32_t { TriangleSolved = 0, TriangleTooFar = 1, TriangleTooClose = 2 };
// The third vertex C with |AC| = a and |BC| = b; C holds a hint on entry, and of the two solutions the
// one nearer the hint is taken (a tie keeps the one left of A->B).
int32_t SolveTriangleVertex(const API_Coord& pa, const API_Coord& pb, double a, double b, API_Coord& c);
