/*
 * Builds a polygon record in memory handles and measures one back; whoever receives the record
 * owns its handles and releases them with FreePolygon2DData.
 */
#pragma once
// Polygon records for the geometry tests: one contour with its arcs, and its area.
#include <cstring>
#include <vector>

#include "host/geometry/Polygon2DData.h"
#include "host/gsroot/MemoryManager.h"

namespace polygon_records {

// One contour (closed implicitly) with its arcs (1-based vertex numbers).
inline Geometry::Polygon2DData Record(const std::vector<API_Coord>& contour,
                                     const std::vector<Geometry::PolyArcRec>& arcs) {
  Geometry::Polygon2DData poly{};
  Geometry::InitPolygon2DData(&poly);
  // Slot 0 is a filler, so that the first corner lands at index 1.
  std::vector<API_Coord> vertices{{0, 0}};
  vertices.insert(vertices.end(), contour.begin(), contour.end());
  // The leading 0 stands before the first contour; four corners give {0, 4}.
  std::vector<int32_t> ends{0, static_cast<int32_t>(contour.size())};
  std::vector<Geometry::PolyArcRec> slots{{0, 0, 0}};
  slots.insert(slots.end(), arcs.begin(), arcs.end());
  auto copy = [](const auto& values) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(values.size() * sizeof(values[0])), 0, 0);
    std::memcpy(*h, values.data(), values.size() * sizeof(values[0]));
    return h;
  };
  poly.vertices = copy(vertices);
  poly.contourEnds = copy(ends);
  poly.arcs = copy(slots);
  poly.nVertices = static_cast<int32_t>(contour.size());
  poly.nContours = 1;
  poly.nArcs = static_cast<int32_t>(arcs.size());
  return poly;
}

// Shoelace sum over the first contour's chords, so arc bulges don't count. Counter-clockwise is
// positive: (0,0), (4,0), (4,3), (0,3) sums to 24 and gives 12.
inline double Area(const Geometry::Polygon2DData& poly) {
  const API_Coord* v = Geometry::VertexArray(poly);
  const int32_t* ends = Geometry::ContourEndArray(poly);
  double area = 0;
  for (int32_t i = 1; i <= ends[1]; ++i) {
    const API_Coord& a = v[i];
    // The last vertex pairs with vertex 1, as the closing edge isn't stored.
    const API_Coord& b = v[i < ends[1] ? i + 1 : 1];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

}  // namespace polygon_records
