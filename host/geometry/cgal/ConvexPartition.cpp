/*
 * Copies the points into a CGAL polygon, turns it down unless it is simple, and copies each convex
 * part back out as a plain ring.
 */
#include "host/geometry/cgal/ConvexPartition.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Partition_traits_2.h>
#include <CGAL/partition_2.h>

#include <iterator>
#include <list>

namespace Geometry::Cgal {

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Partition_traits_2<Kernel>;
}  // namespace

bool ConvexPartition(const std::vector<API_Coord>& ccw, std::vector<std::vector<API_Coord>>& pieces) {
  // Cleared before the test, so a false return leaves no old pieces behind.
  pieces.clear();
  Traits::Polygon_2 polygon;
  for (const API_Coord& p : ccw)
    polygon.push_back(Traits::Point_2(p.x, p.y));
  // The partition requires a simple, counter-clockwise polygon; only simplicity is tested here, so
  // the direction is the caller's to keep.
  if (!polygon.is_simple())
    return false;
  std::list<Traits::Polygon_2> convex;
  CGAL::approx_convex_partition_2(polygon.vertices_begin(), polygon.vertices_end(), std::back_inserter(convex));
  for (const Traits::Polygon_2& part : convex) {
    std::vector<API_Coord> ring;
    for (auto v = part.vertices_begin(); v != part.vertices_end(); ++v)
      ring.push_back({v->x(), v->y()});
    pieces.push_back(std::move(ring));
  }
  return true;
}

}  // namespace Geometry::Cgal
