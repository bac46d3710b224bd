#pragma once
// The two polygon steps that the regularisation and the contour resize hand to GEOS, over plain plan
// rings: making a figure of crossing rings valid, and cutting a self-crossing closed curve into faces.
// Internal to the geometry library.
#include <functional>
#include <vector>

#include "host/api/APICoord.h"

namespace Geometry::Geos {

// A closed ring of plan points: the last repeats the first.
using ClosedRing = std::vector<API_Coord>;

// A polygon as GEOS gives it: its outer ring, then its holes.
using RingsOfPolygon = std::vector<ClosedRing>;

// The valid form of the figure of the rings (the first the shell, the others holes), read by the
// even-odd rule: the areas the rings enclose an odd number of times, as polygons. False when GEOS
// cannot build or repair the figure. Lines and points in the answer are passed over.
bool MakeValid(const std::vector<ClosedRing>& rings, std::vector<RingsOfPolygon>& polygons);

// The closed curve through `points` (its closing point not repeated) noded at its crossings and cut
// into faces; the faces for which keep(a point inside the face) holds, merged, as polygons. False when
// GEOS cannot node, cut or merge the curve.
bool KeptFaces(const std::vector<API_Coord>& points, const std::function<bool(double x, double y)>& keep,
               std::vector<RingsOfPolygon>& polygons);

}  // namespace Geometry::Geos
