#pragma once
// Arcs laid down as fine chords for a polygon library, and gathered back into arcs (same centre) in the
// contours that library gives: shared by the polygon operations of the geometry library that go through
// GEOS. Internal to the geometry library.
#include <vector>

#include "host/geometry/Polygon2DData.h"

namespace Geometry::ArcChords {

constexpr double kTwoPi = 6.283185307179586;

struct Circle {
  API_Coord centre;
  double radius;
  double sweep;  // the input arc's turn, for its direction
};

// The circle of the arc from a to b turning by angle (positive counter-clockwise).
Circle CircleOf(const API_Coord& a, const API_Coord& b, double angle);

// Appends the points strictly between the arc's ends: from the direction `from` (seen from the centre)
// turning by `sweep`, chords of at most 1/64 of a turn each and at least eight.
void AppendChords(std::vector<API_Coord>& points, const API_Coord& centre, double radius, double from, double sweep);

// A contour of plan points; closed: the last repeats the first.
struct Contour {
  std::vector<API_Coord> points;
};

// The contours (each polygon an outer contour and its holes) as one record, every run of short chords on
// one of the circles made an arc of it, oriented; the caller frees it.
GSErrCode ToRecord(const std::vector<std::vector<Contour>>& polygon, const std::vector<Circle>& circles,
                   Polygon2DData& out);

// Every polygon (its closed outer ring, then its closed holes) appended to `out` as a record, arcs
// gathered back. On a failure the records made here are freed.
GSErrCode PolygonsToRecords(const std::vector<std::vector<std::vector<API_Coord>>>& polygons,
                            const std::vector<Circle>& circles, std::vector<Polygon2DData>& out);

}  // namespace Geometry::ArcChords
