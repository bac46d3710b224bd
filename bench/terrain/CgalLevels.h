#pragma once
// The plain linear interpolation a user would otherwise pick for terrain levels: CGAL point location on
// a Delaunay triangulation whose vertices carry their levels, then barycentric weights in the triangle.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

namespace cgal_levels {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

// The level at (x, y) by barycentric interpolation in the triangle that holds it; the hint is the last
// triangle found. False (level untouched) outside the triangulation.
inline bool LevelAt(const Delaunay& dt, Delaunay::Face_handle& hint, double x, double y, double& level) {
  const Delaunay::Point p(x, y);
  hint = dt.locate(p, hint);
  if (dt.is_infinite(hint))
    return false;
  const auto& a = hint->vertex(0)->point();
  const auto& b = hint->vertex(1)->point();
  const auto& c = hint->vertex(2)->point();
  const double w0 = CGAL::area(p, b, c), w1 = CGAL::area(a, p, c), w2 = CGAL::area(a, b, p);
  level = (w0 * hint->vertex(0)->info() + w1 * hint->vertex(1)->info() + w2 * hint->vertex(2)->info()) / (w0 + w1 + w2);
  return true;
}

}  // namespace cgal_levels
