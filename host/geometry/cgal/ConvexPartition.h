#pragma once
// A simple polygon cut into convex pieces, over plain plan points. Internal to the geometry library.
#include <vector>

#include "host/api/APICoord.h"

namespace Geometry::Cgal {

// The convex pieces of a counter-clockwise polygon (its closing point not repeated), each
// counter-clockwise, by CGAL's approximate convex partition. False when the polygon crosses itself.
bool ConvexPartition(const std::vector<API_Coord>& ccw, std::vector<std::vector<API_Coord>>& pieces);

}  // namespace Geometry::Cgal
