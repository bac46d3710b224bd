#pragma once
// Triangulations and the exact orientation test for the 3D model, over plain plan and space points.
// Internal to the geometry library.
#include <array>
#include <string>
#include <vector>

#include "host/api/APICoord.h"

namespace Geometry::Cgal {

// The constrained Delaunay triangles of a surface inside its outline (the contours, the first the outer
// one, the others holes; each closed implicitly), its level lines as constraints (a line of one point is
// a level point), every vertex with the height its point or constraint gives it; each counter-clockwise
// seen from above. False (with the reason) when a point is not finite or the outline has no three points.
bool TriangulateSurface(const std::vector<std::vector<API_Coord3D>>& contours,
                        const std::vector<std::vector<API_Coord3D>>& levelLines,
                        std::vector<std::array<API_Coord3D, 3>>& triangles, std::string& error);

// The constrained Delaunay triangles inside the closed rings (the last point of each repeats the first),
// counted by the even-odd rule.
void TriangulateRings(const std::vector<std::vector<API_Coord>>& rings, std::vector<std::array<API_Coord, 3>>& out);

// Exactly which way r lies from the line p→q: 1 to the left, -1 to the right, 0 on it.
int Orientation(const API_Coord& p, const API_Coord& q, const API_Coord& r);

}  // namespace Geometry::Cgal
