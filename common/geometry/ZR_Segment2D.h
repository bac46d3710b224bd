#pragma once
// A plan segment from begin to end, and the relations of two segments.
#include "host/api/APICoord.h"

struct ZR_Segment2D {
  API_Coord begin;
  API_Coord end;

  ZR_Segment2D() = default;
  ZR_Segment2D(const API_Coord& b, const API_Coord& e) : begin(b), end(e) {}

  // Direction from begin to end in [0, 2π); 0 for a segment shorter than tol on both axes.
  double GetAngle(const double& tol) const;
  // Strictly left of the line from begin to end.
  bool IsPointLeft(const API_Coord& p) const;
  // The crossing point of this segment and the segment b1–b2, ends included; parallel segments (collinear
  // ones too) do not intersect.
  bool Intersect(const API_Coord& b1, const API_Coord& b2, API_Coord& out) const;
  bool IntersectSegment(const ZR_Segment2D& other, API_Coord& out) const;
  // As IntersectSegment, but segments that share an end point do not cross; out is (0, 0) then.
  bool CrossPoint(const ZR_Segment2D& other, API_Coord& out) const;
  // Whether p lies on the segment within tol; a segment whose ends coincide contains nothing.
  bool ContainsPoint(const API_Coord& p, const double& tol) const;
  // 0 apart, 1 proper crossing, 2 touching (an end of one on the other).
  int Relate(const ZR_Segment2D& other, const double& tol) const;
};

// Whether the segments a1–a2 and b1–b2 cross (CrossPoint).
bool ZR_SegmentsCross(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2);
