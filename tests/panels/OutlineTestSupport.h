/*
 * Turns literal points into the lists and contours the geometry code takes, and reduces a point
 * list to its codes for comparison.
 */
#pragma once
// Point lists and contours for the covering geometry tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "panels/geometry/Poly2D.h"

namespace outline_test {

inline ZR_List<ZR_CoordLong> Points(const std::vector<ZR_CoordLong>& entries) {
  ZR_List<ZR_CoordLong> list;
  for (const ZR_CoordLong& e : entries)
    list.Insert(e, -1);
  return list;
}
// Converting to a vector picks the overload above; passing entries on unchanged would recurse.
inline ZR_List<ZR_CoordLong> Points(std::initializer_list<ZR_CoordLong> entries) {
  return Points(std::vector<ZR_CoordLong>(entries));
}

// Setting closed adds no repeated end vertex.
inline Poly2D Contour(std::initializer_list<API_Coord> vertices, bool closed = true) {
  Poly2D poly;
  poly.closed = closed;
  for (const API_Coord& v : vertices)
    poly.vertices.Insert(v, -1);
  // Taken after the loop so it matches the list.
  poly.count = poly.vertices.GetCount();
  return poly;
}

// Keeps order and duplicates, drops coordinates.
inline std::vector<int32_t> Codes(const ZR_List<ZR_CoordLong>& list) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    codes.push_back(list[i].code);
  return codes;
}

}  // namespace outline_test
