#pragma once
// The line a free-form object is built from (a profile, a path, a boundary curve, a 3D polyline): up to
// 150 3D vertices, each arc kept as one extra point at its middle.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIElements.h"

constexpr int32_t kShapePolylineSlots = 150;
// What a placed object's "perimetro_base" holds: 100 rows of x, y, marker, z.
constexpr int32_t kShapeObjectVertices = 100;

// The third number of a vertex.
constexpr double kMarkerVertex = 0.0;
constexpr double kMarkerArcPoint = 2.0;      // the edge from the previous to the next vertex is an arc through it
constexpr double kMarkerContourEnd = -1.0;   // the next vertex starts a new contour

struct ShapeVertex {
  double x;
  double y;
  double marker;
  double z;
};

struct ShapePolyline {
  API_Elem_Head head;  // the element it was read from; zero for one built from input
  API_Box3D box;       // that element's 3D box
  int16_t count;       // vertices in use
  ShapeVertex vertices[kShapePolylineSlots];
  bool closed;         // first and last vertex coincide
};

// The four working records every tool shares: 0 the profile (or the 3D polyline being edited), 1 the
// second profile or the path, 2 and 3 the Coons surface's third and fourth curves.
extern ShapePolyline ShapePolylines[4];

// Zero header, no vertices, not closed, and an empty box (minima the largest double, maxima its negative).
void ClearShapePolyline(ShapePolyline& record);
