/*
 * Classifies a point against the closed ring of nodes first to last: 1 on a node, 2 on an edge, 4
 * inside and 0 outside. Cheap answers come first, then the sorted directions from the point to the
 * nodes, and last a ray whose crossings are counted. The edge test and the angles come from the
 * facade's own PointOnSegment and PointDirectionAngle, so a change there shifts this result too.
 */
#pragma once
// The point-in-polygon test exactly as first written for the Delete command: a buffer of node
// directions allocated on every call and sorted by bubble sort. Kept as the reference that the fast
// whole-picture classification must agree with, and as the baseline of its benchmark.
#include <cmath>
#include <cstdint>

#include "facade/geometry/Boundary.h"

namespace FacadeReference {

inline int32_t PointInPolygonClass(const API_Coord& p, int32_t first, int32_t last, const API_Coord* nodes,
                                   const PolygonBox& box) {
  constexpr double t = 1e-7;
  constexpr double pi = 3.141592653589793, twoPi = 6.283185307179586;
  if (p.x < box.minX - t || p.x > box.maxX + t || p.y < box.minY - t || p.y > box.maxY + t)
    return 0;
  const int32_t n = last - first + 1;
  double* directions = new double[static_cast<std::size_t>(n)];
  int32_t kept = 0;
  for (int32_t i = first; i <= last; ++i) {
    const API_Coord& node = nodes[i];
    if (std::fabs(p.x - node.x) < t && std::fabs(p.y - node.y) < t) {
      delete[] directions;
      return 1;
    }
    if (PointOnSegment(2, p, node, nodes[i < last ? i + 1 : first])) {
      delete[] directions;
      return 2;
    }
    directions[kept++] = PointDirectionAngle(node.x - p.x, node.y - p.y);
  }
  for (int32_t i = 0; i < kept; ++i)
    for (int32_t j = 0; j + 1 < kept - i; ++j)
      if (directions[j] > directions[j + 1]) {
        const double swap = directions[j];
        directions[j] = directions[j + 1];
        directions[j + 1] = swap;
      }
  int32_t result = -1;
  // The gap that runs through angle zero, from the largest direction round to the smallest. A gap
  // over a half-turn means all nodes lie to one side of the point, so it is outside.
  if (twoPi - directions[kept - 1] + directions[0] > pi)
    result = 0;
  double widest = -1;
  int32_t widestAt = 0;
  for (int32_t k = 0; result < 0 && k + 1 < kept; ++k) {
    const double gap = directions[k + 1] - directions[k];
    if (gap > pi)
      result = 0;
    if (gap > widest) {
      widest = gap;
      widestAt = k;
    }
  }
  if (result == 0) {
    delete[] directions;
    return 0;
  }
  // Aiming at the middle of the widest gap keeps the ray clear of the nodes, where a crossing
  // could be counted for two edges.
  const double theta = (directions[widestAt] + directions[widestAt + 1]) / 2;
  delete[] directions;
  const double dx = std::cos(theta), dy = std::sin(theta);
  int32_t crossings = 0;
  for (int32_t i = first; i <= last; ++i) {
    const API_Coord& a = nodes[i];
    const API_Coord& b = nodes[i < last ? i + 1 : first];
    const double A1 = b.y - a.y, B1 = a.x - b.x, C1 = A1 * a.x + B1 * a.y;
    const double A2 = dy, B2 = -dx, C2 = A2 * p.x + B2 * p.y;
    const double det = A1 * B2 - A2 * B1;
    // The edge is parallel to the ray, or nearly so, and dividing by det would be meaningless.
    if (std::fabs(det) <= t)
      continue;
    const double x = (B2 * C1 - B1 * C2) / det, y = (A1 * C2 - A2 * C1) / det;
    // The intersection is with the whole line, so those behind the point are dropped.
    if ((x - p.x) * dx + (y - p.y) * dy <= 0)
      continue;
    const bool withinX = (a.x < x && x <= b.x) || (b.x <= x && x <= a.x);
    const bool withinY = (a.y < y && y <= b.y) || (b.y <= y && y <= a.y);
    bool counts;
    // On an upright or level edge one range has almost no width and rounding could miss it, so
    // that coordinate is compared within t instead.
    if (std::fabs(a.x - b.x) < t)
      counts = std::fabs(a.x - x) < t && withinY;
    else if (std::fabs(a.y - b.y) < t)
      counts = std::fabs(a.y - y) < t && withinX;
    else
      counts = withinX && withinY;
    crossings += counts ? 1 : 0;
  }
  return crossings % 2 == 1 ? 4 : 0;
}

}  // namespace FacadeReference
