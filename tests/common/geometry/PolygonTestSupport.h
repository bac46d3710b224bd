#pragma once
// Builders and checks shared by the polygon boolean tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/geometry/clipping/ZR_PolygonClip.h"

namespace polygon_test {

inline ZR_Poly MakeContour(const std::vector<API_Coord>& points) {
  ZR_List<API_Coord> list;
  list.SetSize(static_cast<int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    list[static_cast<int32_t>(i)] = points[i];
  ZR_Poly poly;
  poly.SetFromCoords(list, true);
  return poly;
}

inline std::vector<API_Coord> Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline ZR_HPoly MakePolygon(const std::vector<std::vector<API_Coord>>& contours) {
  ZR_HPoly polygon;
  polygon.SetSize(static_cast<int32_t>(contours.size()));
  for (std::size_t i = 0; i < contours.size(); ++i)
    polygon[static_cast<int32_t>(i)] = MakeContour(contours[i]);
  return polygon;
}

inline double SignedArea(const ZR_Poly& contour) {
  ZR_Poly copy = contour;
  return copy.GetSignedArea();
}

// Covered area of a result: outer contours count positive, holes negative.
inline double ResultArea(const ZR_List<ZR_HPoly>& result) {
  double area = 0.0;
  for (int32_t p = 0; p < result.GetCount(); ++p)
    for (int32_t c = 0; c < result[p].GetCount(); ++c)
      area -= SignedArea(result[p][c]);
  return area;
}

inline double Cross(const API_Coord& a, const API_Coord& b, const API_Coord& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the segments cross at a point inside both, each passing the other's line by more than
// `noise` (not at an end, not along a shared line, not within rounding noise of the coordinates).
inline bool ProperlyCross(const API_Coord& a, const API_Coord& b, const API_Coord& c, const API_Coord& d,
                          double noise) {
  const double ab = std::hypot(b.x - a.x, b.y - a.y);
  const double cd = std::hypot(d.x - c.x, d.y - c.y);
  if (ab <= noise || cd <= noise)
    return false;
  const double d1 = Cross(a, b, c) / ab;
  const double d2 = Cross(a, b, d) / ab;
  const double d3 = Cross(c, d, a) / cd;
  const double d4 = Cross(c, d, b) / cd;
  return ((d1 > noise && d2 < -noise) || (d1 < -noise && d2 > noise)) &&
         ((d3 > noise && d4 < -noise) || (d3 < -noise && d4 > noise));
}

// A valid polygon set: every polygon an outer contour (counter-clockwise) followed by holes (clockwise)
// inside it, every contour closed, straight and with area, and no two edges of the set crossing.
// Answers an empty text when valid, else what is wrong. A hole point within `onBoundary` of its outer
// contour counts as on it.
inline std::string CheckPolygonSet(const ZR_List<ZR_HPoly>& result, double onBoundary = 1e-9) {
  struct Edge {
    API_Coord a, b;
  };
  std::vector<Edge> edges;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    const ZR_HPoly& polygon = result[p];
    if (polygon.GetCount() == 0)
      return "polygon " + std::to_string(p) + " has no contour";
    for (int32_t c = 0; c < polygon.GetCount(); ++c) {
      const ZR_Poly& contour = polygon[c];
      const std::string where = "polygon " + std::to_string(p) + " contour " + std::to_string(c);
      const int32_t n = contour.GetNodeCount();
      if (n < 3 || contour.GetEdgeCount() != n || contour.arcs.GetCount() != 0)
        return where + " is not a closed straight contour of 3 or more nodes";
      const double area = SignedArea(contour);
      if (c == 0 && !(area < 0.0 && !contour.clockwise))
        return where + " is an outer contour that is not counter-clockwise";
      if (c > 0 && !(area > 0.0 && contour.clockwise))
        return where + " is a hole that is not clockwise";
      if (c > 0) {
        for (int32_t i = 0; i < n; ++i) {
          int32_t edge = 0;
          if (polygon[0].LocatePoint(contour.nodes[i], edge, onBoundary) < 0)
            return where + " is a hole outside its outer contour";
        }
      }
      for (int32_t i = 0; i < n; ++i)
        edges.push_back({contour.nodes[i], contour.nodes[(i + 1) % n]});
    }
  }
  double magnitude = 0.0;
  for (const Edge& e : edges)
    magnitude = std::max({magnitude, std::fabs(e.a.x), std::fabs(e.a.y)});
  const double noise = 1e-12 * std::max(magnitude, 1.0);
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size(); ++j)
      if (ProperlyCross(edges[i].a, edges[i].b, edges[j].a, edges[j].b, noise))
        return "edges cross";
  return "";
}

}  // namespace polygon_test
