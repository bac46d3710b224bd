#pragma once
// The plan a body of the host's 3D model stands on: the area of its faces that lie flat at the bottom
// level (they face down, so they run clockwise seen from above). Pieces of the body that overlap in plan
// count twice, so a body whose plan grew shows it here.
#include <cstddef>

#include "host/geometry/Solid3D.h"

namespace BodyPlan {

inline double AreaAtBottom(const Geometry::Body3D& body, double bottom) {
  double area = 0.0;
  for (const auto& t : body.triangles) {
    const API_Coord3D& p = body.vertices[static_cast<std::size_t>(t[0])];
    const API_Coord3D& q = body.vertices[static_cast<std::size_t>(t[1])];
    const API_Coord3D& r = body.vertices[static_cast<std::size_t>(t[2])];
    if (p.z == bottom && q.z == bottom && r.z == bottom)
      area -= ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2.0;
  }
  return area;
}

}  // namespace BodyPlan
