// The 3D model of meshes and slabs. The surface is CGAL's constrained Delaunay triangulation; a solid is
// kept as columns (a plan polygon between a flat bottom and a top that is either flat or the plane of
// one surface triangle), so that the solid operations of prisms come down to plan clipping, which
// Boost.Geometry does; the faces are the columns' tops, bottoms and the walls between them.
#include "host/geometry/Solid3D.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <set>
#include <tuple>

namespace Geometry {

namespace {

namespace bg = boost::geometry;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
struct FaceInfo {
  int nesting = -1;
  bool InDomain() const { return nesting % 2 == 1; }
};
// A vertex's height; none until a point or a constraint gives it one.
struct VertexHeight {
  double z = std::numeric_limits<double>::quiet_NaN();
};
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexHeight, Kernel>;
using FaceBaseInfo = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceBaseInfo>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Constraints may cross (a level line over the outline): the crossing becomes a vertex.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using CdtPoint = Kernel::Point_2;

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

// Pieces smaller than this (in plan area) are what clipping leaves along shared edges, not solid.
constexpr double kLeastArea = 1e-14;
// A column whose area is below this share of its perimeter squared is a sliver of rounding: a few
// picometres wide for every metre of its length.
constexpr double kSliver = 1e-12;
// A plan point this close to a triangle's corner takes the corner's height exactly.
constexpr double kSnap = 1e-9;

// The top of a column: flat at z, the plane through a surface triangle, or a given plane (a face of
// an operator's body).
struct Top {
  bool flat = true;
  double z = 0.0;
  std::array<API_Coord3D, 3> triangle{};
  bool planar = false;
  Plane plane;
};

struct Column {
  BPolygon plan;
  double bottom = 0.0;
  Top top;
};

Top PlaneTop(const Plane& plane) {
  Top top;
  top.flat = false;
  top.planar = true;
  top.plane = plane;
  return top;
}

// The plane of a top; false for a triangle that stands on edge in plan.
bool PlaneOf(const Top& top, Plane& plane) {
  if (top.planar) {
    plane = top.plane;
    return true;
  }
  if (top.flat) {
    plane = {0.0, 0.0, top.z};
    return true;
  }
  const auto& t = top.triangle;
  const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
  const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
  const double det = ux * vy - uy * vx;
  if (det == 0.0)
    return false;
  plane.a = (uz * vy - uy * vz) / det;
  plane.b = (ux * vz - uz * vx) / det;
  plane.c = t[0].z - plane.a * t[0].x - plane.b * t[0].y;
  return true;
}

double HeightAt(const Top& top, double x, double y) {
  if (top.planar)
    return top.plane.At(x, y);
  if (top.flat)
    return top.z;
  const auto& t = top.triangle;
  for (const API_Coord3D& c : t)
    if (std::fabs(c.x - x) <= kSnap && std::fabs(c.y - y) <= kSnap)
      return c.z;
  // Barycentric weights from the signed areas the point makes with each edge.
  auto area = [](const API_Coord3D& a, const API_Coord3D& b, double px, double py) {
    return (a.x - px) * (b.y - py) - (a.y - py) * (b.x - px);
  };
  const double w0 = area(t[1], t[2], x, y);
  const double w1 = area(t[2], t[0], x, y);
  const double w2 = area(t[0], t[1], x, y);
  const double sum = w0 + w1 + w2;
  if (sum == 0.0)
    return (t[0].z + t[1].z + t[2].z) / 3.0;
  return (w0 * t[0].z + w1 * t[1].z + w2 * t[2].z) / sum;
}

// --- Triangulation --------------------------------------------------------------------------------

// Marks every face with its nesting depth: faces reached from the infinite face without crossing a
// constraint have depth 0, crossing one more constraint adds one; odd depths are inside.
void MarkDomains(Cdt& cdt) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
    f->info().nesting = -1;
  std::list<Cdt::Edge> border;
  auto flood = [&](Cdt::Face_handle start, int depth) {
    if (start->info().nesting != -1)
      return;
    std::list<Cdt::Face_handle> queue{start};
    while (!queue.empty()) {
      Cdt::Face_handle f = queue.front();
      queue.pop_front();
      if (f->info().nesting != -1)
        continue;
      f->info().nesting = depth;
      for (int i = 0; i < 3; ++i) {
        Cdt::Face_handle n = f->neighbor(i);
        if (n->info().nesting != -1)
          continue;
        if (cdt.is_constrained(Cdt::Edge(f, i)))
          border.push_back(Cdt::Edge(f, i));
        else
          queue.push_back(n);
      }
    }
  };
  flood(cdt.infinite_face(), 0);
  while (!border.empty()) {
    Cdt::Edge e = border.front();
    border.pop_front();
    Cdt::Face_handle n = e.first->neighbor(e.second);
    if (n->info().nesting == -1)
      flood(n, e.first->info().nesting + 1);
  }
}

bool Finite(const API_Coord3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

struct Segment3 {
  API_Coord3D a, b;
};

// The height of a vertex the triangulation made where two constraints cross: along the constraint
// that passes through it.
double HeightOnConstraints(const CdtPoint& p, const std::vector<Segment3>& segments) {
  double best = std::numeric_limits<double>::quiet_NaN();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const Segment3& s : segments) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
      continue;
    const double t = std::clamp(((p.x() - s.a.x) * dx + (p.y() - s.a.y) * dy) / length2, 0.0, 1.0);
    const double distance = std::hypot(s.a.x + t * dx - p.x(), s.a.y + t * dy - p.y());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = s.a.z + t * (s.b.z - s.a.z);
    }
  }
  return best;
}

bool Triangulate(const MeshSurface& mesh, std::vector<std::array<API_Coord3D, 3>>& triangles, std::string& error) {
  triangles.clear();
  if (mesh.contours.empty() || mesh.contours.front().size() < 3) {
    error = "the mesh has no outline of three points";
    return false;
  }
  Cdt cdt;
  std::vector<Segment3> segments;
  auto insert = [&](const API_Coord3D& p) {
    Cdt::Vertex_handle v = cdt.insert(CdtPoint(p.x, p.y));
    // A second point at the same plan position keeps the first one's height.
    if (std::isnan(v->info().z))
      v->info().z = p.z;
    return v;
  };
  auto constrain = [&](const std::vector<API_Coord3D>& line, bool closed) {
    const std::size_t n = line.size();
    for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
      const API_Coord3D& a = line[i];
      const API_Coord3D& b = line[(i + 1) % n];
      if (a.x == b.x && a.y == b.y)
        continue;
      segments.push_back({a, b});
      cdt.insert_constraint(insert(a), insert(b));
    }
  };
  for (const auto& contour : mesh.contours) {
    for (const API_Coord3D& p : contour)
      if (!Finite(p)) {
        error = "a mesh point is not a finite number";
        return false;
      }
    if (contour.size() >= 3)
      constrain(contour, true);
  }
  // Runs of lone level points are inserted in spatial order, each located from the one before: the
  // same triangulation as one by one, without a walk across the whole surface per point. Within a run
  // the first of points at one plan position keeps its height, as it would one by one.
  std::vector<std::pair<CdtPoint, double>> lone;
  lone.reserve(mesh.levelLines.size());
  auto flushLone = [&] {
    std::set<std::pair<double, double>> seen;
    std::vector<std::pair<CdtPoint, double>> run;
    for (const auto& [point, z] : lone)
      if (seen.insert({point.x(), point.y()}).second)
        run.push_back({point, z});
    lone.clear();
    CGAL::spatial_sort(run.begin(), run.end(),
                       CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::First_of_pair_property_map<std::pair<CdtPoint, double>>>());
    Cdt::Face_handle hint;
    for (const auto& [point, z] : run) {
      Cdt::Vertex_handle v = cdt.insert(point, hint);
      if (std::isnan(v->info().z))
        v->info().z = z;
      hint = v->face();
    }
  };
  for (const auto& line : mesh.levelLines) {
    for (const API_Coord3D& p : line)
      if (!Finite(p)) {
        error = "a level point is not a finite number";
        return false;
      }
    if (line.size() == 1) {
      lone.push_back({CdtPoint(line.front().x, line.front().y), line.front().z});
    } else {
      flushLone();
      constrain(line, false);
    }
  }
  flushLone();
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
    if (std::isnan(v->info().z))
      v->info().z = HeightOnConstraints(v->point(), segments);
  MarkDomains(cdt);
  triangles.reserve(cdt.number_of_faces());
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (!f->info().InDomain())
      continue;
    std::array<API_Coord3D, 3> t;
    for (int i = 0; i < 3; ++i) {
      const auto& v = f->vertex(i);
      t[static_cast<std::size_t>(i)] = {v->point().x(), v->point().y(), v->info().z};
    }
    triangles.push_back(t);
  }
  return true;
}

// The triangles of a plan polygon with holes.
void TriangulatePlan(const BPolygon& plan, std::vector<std::array<API_Coord, 3>>& out) {
  out.clear();
  const auto& outer = plan.outer();
  if (plan.inners().empty() && outer.size() == 4) {  // a triangle, closed
    out.push_back({API_Coord{outer[0].x(), outer[0].y()}, API_Coord{outer[1].x(), outer[1].y()},
                   API_Coord{outer[2].x(), outer[2].y()}});
    return;
  }
  Cdt cdt;
  auto ring = [&](const auto& points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const BPoint& a = points[i];
      const BPoint& b = points[i + 1];
      if (a.x() != b.x() || a.y() != b.y())
        cdt.insert_constraint(CdtPoint(a.x(), a.y()), CdtPoint(b.x(), b.y()));
    }
  };
  ring(outer);
  for (const auto& inner : plan.inners())
    ring(inner);
  MarkDomains(cdt);
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
    if (f->info().InDomain())
      out.push_back({API_Coord{f->vertex(0)->point().x(), f->vertex(0)->point().y()},
                     API_Coord{f->vertex(1)->point().x(), f->vertex(1)->point().y()},
                     API_Coord{f->vertex(2)->point().x(), f->vertex(2)->point().y()}});
}

// --- Plan clipping --------------------------------------------------------------------------------

BPolygon PolygonOf(const std::vector<PlanRing>& rings) {
  BPolygon polygon;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    auto& target = r == 0 ? polygon.outer() : (polygon.inners().emplace_back(), polygon.inners().back());
    for (const API_Coord& c : rings[r])
      target.push_back(BPoint(c.x, c.y));
  }
  bg::correct(polygon);
  return polygon;
}

void KeepPieces(const BMulti& pieces, double bottom, const Top& top, std::vector<Column>& out) {
  for (const BPolygon& p : pieces)
    if (bg::area(p) > kLeastArea)
      out.push_back({p, bottom, top});
}

// 1 when every corner of the plan lies on the side where a x + b y + c is positive, farther than `clear`
// from the line, -1 when every one lies as far on the other side, 0 otherwise.
int SideOfLine(const BMulti& plan, double a, double b, double c, double clear) {
  const double g = std::sqrt(a * a + b * b);
  bool positive = true, negative = true;
  for (const BPolygon& polygon : plan)
    for (const BPoint& p : polygon.outer()) {
      const double distance = (a * p.x() + b * p.y() + c) / g;
      positive = positive && distance > clear;
      negative = negative && distance < -clear;
    }
  return positive ? 1 : negative ? -1 : 0;
}

// The part of the plan where the top is above the plane (above set) or at most on it (above clear).
BMulti SplitByPlane(const BMulti& plan, const Top& top, const Plane& level, bool above) {
  if (plan.empty())
    return {};
  Plane surface;
  if (!PlaneOf(top, surface))
    return {};
  // Where the difference of the two planes is positive.
  const double a = surface.a - level.a, b = surface.b - level.b, c = surface.c - level.c;
  const double g2 = a * a + b * b;
  if (g2 == 0.0)
    return (c > 0.0) == above ? plan : BMulti{};
  // A half-plane, as a rectangle that reaches past the plan on every side.
  bg::model::box<BPoint> box = bg::return_envelope<bg::model::box<BPoint>>(plan.front());
  for (const BPolygon& p : plan)
    bg::expand(box, bg::return_envelope<bg::model::box<BPoint>>(p));
  const double cx = (box.min_corner().x() + box.max_corner().x()) / 2;
  const double cy = (box.min_corner().y() + box.max_corner().y()) / 2;
  const double g = std::sqrt(g2);
  const double dx = a / g, dy = b / g;  // uphill
  // The foot of the centre on the line where the planes meet.
  const double s = -(a * cx + b * cy + c) / g;
  const double reach = 4.0 * (std::hypot(box.max_corner().x() - box.min_corner().x(),
                                         box.max_corner().y() - box.min_corner().y()) + std::fabs(s)) + 1.0;
  // A plan that lies clear of the line where the planes meet is wholly on one side: clipping would give
  // it back whole or give nothing. Clipping rounds to a grid of about a ten-millionth of the rectangle's
  // size; clear keeps fifty steps of it away.
  if (const int clear = SideOfLine(plan, a, b, c, 1e-5 * reach); clear != 0)
    return (clear > 0) == above ? plan : BMulti{};
  const double fx = cx + s * dx, fy = cy + s * dy;
  const double side = above ? 1.0 : -1.0;
  BPolygon half;
  half.outer() = {BPoint(fx - reach * dy, fy + reach * dx), BPoint(fx + reach * dy, fy - reach * dx),
                  BPoint(fx + reach * dy + side * reach * dx, fy - reach * dx + side * reach * dy),
                  BPoint(fx - reach * dy + side * reach * dx, fy + reach * dx + side * reach * dy)};
  bg::correct(half);
  BMulti result;
  bg::intersection(plan, half, result);
  return result;
}

BMulti SplitByHeight(const BMulti& plan, const Top& top, double z, bool above) {
  return SplitByPlane(plan, top, Plane{0.0, 0.0, z}, above);
}

BMulti Single(const BPolygon& p) { return BMulti{p}; }

// The corners of an operator's plan, ordered by x, to be found again on the pieces its clipping leaves.
class RegionCorners {
public:
  explicit RegionCorners(const BPolygon& region) {
    auto add = [&](const auto& ring) {
      for (const BPoint& p : ring)
        corners_.push_back(p);
    };
    add(region.outer());
    for (const auto& inner : region.inners())
      add(inner);
    std::sort(corners_.begin(), corners_.end(), [](const BPoint& a, const BPoint& b) {
      return std::tie(a.x(), a.y()) < std::tie(b.x(), b.y());
    });
    corners_.erase(std::unique(corners_.begin(), corners_.end(),
                               [](const BPoint& a, const BPoint& b) { return a.x() == b.x() && a.y() == b.y(); }),
                   corners_.end());
  }

  // Where the operator's outline runs along a piece's edge, clipping keeps only the ends of the shared
  // stretch, and an operator's corner lying inside it is lost; the 3D model must still have a vertex
  // there (a level read through a cutting outline is read at its corners), so it goes back in.
  void InsertInto(BMulti& pieces) const {
    for (BPolygon& piece : pieces) {
      Insert(piece.outer());
      for (auto& inner : piece.inners())
        Insert(inner);
    }
  }

private:
  template <typename RingT>
  void Insert(RingT& ring) const {
    if (ring.size() < 2)
      return;
    RingT out;
    std::vector<std::pair<double, BPoint>> between;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const BPoint& a = ring[i];
      const BPoint& b = ring[i + 1];
      out.push_back(a);
      const double dx = b.x() - a.x(), dy = b.y() - a.y();
      const double length2 = dx * dx + dy * dy;
      if (length2 == 0.0)
        continue;
      const double length = std::sqrt(length2);
      const double tolerance = kOnEdge * (1.0 + std::max(std::fabs(a.x()), std::fabs(a.y())));
      const double lo = std::min(a.x(), b.x()) - tolerance, hi = std::max(a.x(), b.x()) + tolerance;
      between.clear();
      auto it = std::lower_bound(corners_.begin(), corners_.end(), lo,
                                 [](const BPoint& p, double x) { return p.x() < x; });
      for (; it != corners_.end() && it->x() <= hi; ++it) {
        const BPoint& p = *it;
        if ((p.x() == a.x() && p.y() == a.y()) || (p.x() == b.x() && p.y() == b.y()))
          continue;
        const double t = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2;
        if (t * length <= tolerance || (1.0 - t) * length <= tolerance)
          continue;
        if (std::fabs(dx * (p.y() - a.y()) - dy * (p.x() - a.x())) / length > tolerance)
          continue;
        between.push_back({t, p});
      }
      std::sort(between.begin(), between.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
      for (const auto& [t, p] : between)
        out.push_back(p);
    }
    out.push_back(ring.back());
    if (out.size() != ring.size())
      ring = std::move(out);
  }

  static constexpr double kOnEdge = 1e-10;
  std::vector<BPoint> corners_;
};

using Box = bg::model::box<BPoint>;

// Which of the columns the outline of a region comes near. The columns are filed by their boxes in a
// grid of cells; each edge of the region marks the columns in the cells its box covers whose boxes it
// meets (with a margin far above rounding and above the corners' snapping distance). A column left
// unmarked has no edge and no corner of the region near it: it lies wholly inside the region or wholly
// outside it.
class OutlineProximity {
public:
  OutlineProximity(const std::vector<Box>& boxes, const BPolygon& region) : near_(boxes.size(), false) {
    if (boxes.empty())
      return;
    Box extent = boxes.front();
    for (const Box& box : boxes)
      bg::expand(extent, box);
    Box whole = extent;
    bg::expand(whole, bg::return_envelope<Box>(region));
    const double span = std::max(whole.max_corner().x() - whole.min_corner().x(), whole.max_corner().y() - whole.min_corner().y());
    const double reach = std::max({std::fabs(whole.min_corner().x()), std::fabs(whole.min_corner().y()),
                                   std::fabs(whole.max_corner().x()), std::fabs(whole.max_corner().y())});
    // Clipping rounds the coordinates to a grid of about a ten-millionth of the extent of both shapes
    // and takes what comes within a few steps of it as touching: the margin keeps a hundred steps away.
    margin_ = 1e-5 * span + 1e-9 * (1.0 + reach);
    x0_ = extent.min_corner().x();
    y0_ = extent.min_corner().y();
    const double width = extent.max_corner().x() - x0_, height = extent.max_corner().y() - y0_;
    const double side = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
    cellsX_ = std::max(1, static_cast<int>(std::min(side, 4096.0)));
    cellsY_ = cellsX_;
    cellW_ = width > 0.0 ? width / cellsX_ : 1.0;
    cellH_ = height > 0.0 ? height / cellsY_ : 1.0;
    cells_.assign(static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsY_), {});
    for (std::size_t i = 0; i < boxes.size(); ++i)
      ForCells(boxes[i], [&](std::vector<std::size_t>& cell) { cell.push_back(i); });
    auto edges = [&](const auto& ring) {
      for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
        Box edge(BPoint(std::min(ring[k].x(), ring[k + 1].x()) - margin_, std::min(ring[k].y(), ring[k + 1].y()) - margin_),
                 BPoint(std::max(ring[k].x(), ring[k + 1].x()) + margin_, std::max(ring[k].y(), ring[k + 1].y()) + margin_));
        ForCells(edge, [&](std::vector<std::size_t>& cell) {
          for (std::size_t i : cell)
            if (!near_[i] && !bg::disjoint(boxes[i], edge))
              near_[i] = true;
        });
      }
    };
    edges(region.outer());
    for (const auto& inner : region.inners())
      edges(inner);
  }

  bool Near(std::size_t column) const { return near_[column]; }

private:
  template <typename Visit>
  void ForCells(const Box& box, Visit visit) {
    const int i0 = Cell(box.min_corner().x(), x0_, cellW_, cellsX_), i1 = Cell(box.max_corner().x(), x0_, cellW_, cellsX_);
    const int j0 = Cell(box.min_corner().y(), y0_, cellH_, cellsY_), j1 = Cell(box.max_corner().y(), y0_, cellH_, cellsY_);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        visit(cells_[static_cast<std::size_t>(j) * static_cast<std::size_t>(cellsX_) + static_cast<std::size_t>(i)]);
  }
  static int Cell(double v, double origin, double size, int count) {
    const double at = std::floor((v - origin) / size);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(count - 1)));
  }

  std::vector<bool> near_;
  std::vector<std::vector<std::size_t>> cells_;
  double margin_ = 0.0, x0_ = 0.0, y0_ = 0.0, cellW_ = 1.0, cellH_ = 1.0;
  int cellsX_ = 1, cellsY_ = 1;
};

// Whether the point lies inside the closed ring (crossing count; the point is not on the ring).
template <typename RingT>
bool InsideRing(const BPoint& p, const RingT& ring) {
  bool inside = false;
  for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
    const BPoint& a = ring[k];
    const BPoint& b = ring[k + 1];
    if ((a.y() > p.y()) != (b.y() > p.y()) &&
        p.x() < a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
      inside = !inside;
  }
  return inside;
}

// Whether a point that no edge of the region comes near lies inside the region.
bool InsideRegion(const BPoint& p, const BPolygon& region, const std::vector<Box>& ringBoxes) {
  if (!bg::covered_by(p, ringBoxes[0]) || !InsideRing(p, region.outer()))
    return false;
  for (std::size_t r = 0; r < region.inners().size(); ++r)
    if (bg::covered_by(p, ringBoxes[r + 1]) && InsideRing(p, region.inners()[r]))
      return false;
  return true;
}

// Whether the column's top lies below the level z everywhere over its plan, far enough that cutting any
// part of the column at z (SplitByHeight, above) surely leaves nothing: every corner of any part lies
// farther from the line where the planes meet than the clearance SplitByPlane asks for.
bool TopClearlyBelow(const Column& column, double z) {
  Plane plane;
  if (!PlaneOf(column.top, plane))
    return false;
  const double a = plane.a, b = plane.b, c = plane.c - z;
  if (a == 0.0 && b == 0.0)
    return c < 0.0;
  const double g = std::hypot(a, b);
  double nearest = std::numeric_limits<double>::infinity(), farthest = 0.0;
  for (const BPoint& p : column.plan.outer()) {
    const double distance = (a * p.x() + b * p.y() + c) / g;
    if (!(distance < 0.0))
      return false;
    nearest = std::min(nearest, -distance);
    farthest = std::max(farthest, -distance);
  }
  const Box box = bg::return_envelope<Box>(column.plan);
  const double diagonal = std::hypot(box.max_corner().x() - box.min_corner().x(), box.max_corner().y() - box.min_corner().y());
  return nearest > 1e-4 * (diagonal + farthest + 1.0);
}

void Operate(const std::vector<Column>& columns, const SolidOperator& op, const BPolygon& region,
             std::vector<Column>& out) {
  Box regionBox;
  bg::envelope(region, regionBox);
  const RegionCorners corners(region);
  std::vector<Box> boxes(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i)
    bg::envelope(columns[i].plan, boxes[i]);
  const OutlineProximity proximity(boxes, region);
  std::vector<Box> ringBoxes{bg::return_envelope<Box>(region.outer())};
  for (const auto& inner : region.inners())
    ringBoxes.push_back(bg::return_envelope<Box>(inner));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    if (bg::disjoint(boxes[i], regionBox)) {
      out.push_back(column);
      continue;
    }
    // A sliver thinner than rounding (its corners almost on one line) holds no volume, and general
    // clipping cannot place it: its difference with the region can answer the region's whole hole. It
    // is left out.
    const double perimeter = bg::perimeter(column.plan);
    if (bg::area(column.plan) <= kSliver * perimeter * perimeter)
      continue;
    BMulti outside, inside;
    if (proximity.Near(i)) {
      bg::difference(column.plan, region, outside);
      // A downward subtraction whose top lies clearly above the whole column takes all of it that lies
      // inside the region: that part is never used, so it is not clipped.
      if (op.operation != SolidOperation::SubtractDownward || !TopClearlyBelow(column, std::max(column.bottom, op.top)))
        bg::intersection(column.plan, region, inside);
      corners.InsertInto(outside);
      corners.InsertInto(inside);
    } else if (InsideRegion(column.plan.outer().front(), region, ringBoxes)) {
      inside = Single(column.plan);  // what clipping gives for a column wholly inside
    } else {
      outside = Single(column.plan);
    }
    KeepPieces(outside, column.bottom, column.top, out);
    if (inside.empty())
      continue;
    // SSUD and plain subtraction keep what is above the operator's top; SSUU and plain subtraction keep
    // what is below its bottom.
    if (op.operation != SolidOperation::SubtractUpward) {
      const double floor = std::max(column.bottom, op.top);
      KeepPieces(SplitByHeight(inside, column.top, floor, true), floor, column.top, out);
    }
    if (op.operation != SolidOperation::SubtractDownward && column.bottom < op.bottom) {
      KeepPieces(SplitByHeight(inside, column.top, op.bottom, false), column.bottom, column.top, out);
      Top cap;
      cap.z = op.bottom;
      KeepPieces(SplitByHeight(inside, column.top, op.bottom, true), column.bottom, cap, out);
    }
  }
}

// --- Operators bounded by planes -----------------------------------------------------------------
// Their pieces are convex, and so are the columns they meet (the surface's triangles and what clipping
// by half-planes leaves of them), so the clipping is done by half-planes directly: a shared edge or a
// corner on a piece's edge then never leaves the overlapping slivers that general polygon clipping can.

using Ring = std::vector<BPoint>;  // convex, counter-clockwise, not closed

double RingArea(const Ring& ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& a = ring[i];
    const BPoint& b = ring[(i + 1) % ring.size()];
    sum += a.x() * b.y() - a.y() * b.x();
  }
  return sum / 2.0;
}

// The part of a convex ring where a x + b y + c >= 0.
Ring KeepHalf(const Ring& ring, double a, double b, double c) {
  Ring out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& p = ring[i];
    const BPoint& q = ring[(i + 1) % ring.size()];
    const double fp = a * p.x() + b * p.y() + c;
    const double fq = a * q.x() + b * q.y() + c;
    if (fp >= 0.0)
      out.push_back(p);
    if ((fp >= 0.0) != (fq >= 0.0)) {
      const double t = fp / (fp - fq);
      out.push_back(BPoint(p.x() + t * (q.x() - p.x()), p.y() + t * (q.y() - p.y())));
    }
  }
  Ring distinct;
  for (const BPoint& p : out)
    if (distinct.empty() || distinct.back().x() != p.x() || distinct.back().y() != p.y())
      distinct.push_back(p);
  while (distinct.size() > 1 && distinct.front().x() == distinct.back().x() && distinct.front().y() == distinct.back().y())
    distinct.pop_back();
  return distinct.size() >= 3 && RingArea(distinct) > kLeastArea ? distinct : Ring{};
}

// A column's plan as a convex ring; false when it is not one (a hole, or a dent from a prism's clipping).
bool ConvexRing(const BPolygon& plan, Ring& ring) {
  if (!plan.inners().empty())
    return false;
  ring.assign(plan.outer().begin(), plan.outer().end());
  if (ring.size() > 1 && ring.front().x() == ring.back().x() && ring.front().y() == ring.back().y())
    ring.pop_back();
  if (ring.size() < 3)
    return false;
  if (RingArea(ring) < 0.0)
    std::reverse(ring.begin(), ring.end());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& o = ring[i];
    const BPoint& a = ring[(i + 1) % ring.size()];
    const BPoint& b = ring[(i + 2) % ring.size()];
    if ((a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x()) < 0.0)
      return false;
  }
  return true;
}

BPolygon PolygonOfRing(const Ring& ring) {
  BPolygon polygon;
  polygon.outer().assign(ring.begin(), ring.end());
  polygon.outer().push_back(ring.front());
  return polygon;
}

// The inner side of the piece's edge i: a x + b y + c >= 0.
std::array<double, 3> Inside(const Ring& piece, std::size_t i) {
  const BPoint& p = piece[i];
  const BPoint& q = piece[(i + 1) % piece.size()];
  const double a = -(q.y() - p.y()), b = q.x() - p.x();
  return {a, b, -(a * p.x() + b * p.y())};
}

// The ring cut into its part inside the convex piece and the convex parts outside it.
void SplitByPiece(const Ring& ring, const Ring& piece, Ring& inside, std::vector<Ring>& outside) {
  Ring rest = ring;
  for (std::size_t i = 0; i < piece.size() && !rest.empty(); ++i) {
    const auto [a, b, c] = Inside(piece, i);
    Ring out = KeepHalf(rest, -a, -b, -c);
    if (!out.empty())
      outside.push_back(std::move(out));
    rest = KeepHalf(rest, a, b, c);
  }
  inside = std::move(rest);
}

// The part of a convex ring where the top is above the plane (above set) or at most on it.
Ring SplitRing(const Ring& ring, const Top& top, const Plane& level, bool above) {
  Plane surface;
  if (ring.empty() || !PlaneOf(top, surface))
    return {};
  const double a = surface.a - level.a, b = surface.b - level.b, c = surface.c - level.c;
  if (a == 0.0 && b == 0.0)  // parallel: all on one side, and a top on the plane is not above it
    return (c > 0.0) == above ? ring : Ring{};
  const double s = above ? 1.0 : -1.0;
  return KeepHalf(ring, s * a, s * b, s * c);
}

void KeepRing(const Ring& ring, double bottom, const Top& top, std::vector<Column>& out) {
  if (!ring.empty())
    out.push_back({PolygonOfRing(ring), bottom, top});
}

bool Touches(const Column& column, const bg::model::box<BPoint>& regionBox) {
  bg::model::box<BPoint> box;
  bg::envelope(column.plan, box);
  return !bg::disjoint(box, regionBox);
}

// Applies one piece to every column: `inside` decides what becomes of a column's part inside the piece.
template <typename Inside>
void ApplyPiece(const std::vector<Column>& columns, const SurfacePiece& piece, std::vector<Column>& out, Inside inside) {
  Ring region;
  for (const API_Coord& c : piece.plan)
    region.push_back(BPoint(c.x, c.y));
  if (RingArea(region) < 0.0)
    std::reverse(region.begin(), region.end());
  const BPolygon regionPolygon = PolygonOfRing(region);
  bg::model::box<BPoint> regionBox;
  bg::envelope(regionPolygon, regionBox);
  for (const Column& column : columns) {
    if (!Touches(column, regionBox)) {
      out.push_back(column);
      continue;
    }
    std::vector<Ring> parts;
    auto split = [&](const Ring& ring) {
      std::vector<Ring> outside;
      Ring in;
      SplitByPiece(ring, region, in, outside);
      for (const Ring& o : outside)
        KeepRing(o, column.bottom, column.top, out);
      if (!in.empty())
        parts.push_back(std::move(in));
    };
    Ring ring;
    if (ConvexRing(column.plan, ring)) {
      split(ring);
    } else {
      // A dented column (or a sliver whose corners lie almost on one line, which fails the convexity
      // test) is cut into its triangles first and each is split as a convex column is. General polygon
      // clipping is not used here: on such a sliver its difference and intersection can both answer
      // pieces far larger than the column, which then overlap their neighbours.
      std::vector<std::array<API_Coord, 3>> triangles;
      TriangulatePlan(column.plan, triangles);
      for (const auto& t : triangles) {
        Ring r{BPoint(t[0].x, t[0].y), BPoint(t[1].x, t[1].y), BPoint(t[2].x, t[2].y)};
        if (RingArea(r) < 0.0)
          std::reverse(r.begin(), r.end());
        if (RingArea(r) > kLeastArea)
          split(r);
      }
    }
    for (const Ring& part : parts)
      inside(column, part);
  }
}

// An upward subtraction by a body bounded below by the piece's plane: inside the piece, what lies above
// the plane goes; the column keeps its part below, capped by the plane.
void SubtractAbove(const std::vector<Column>& columns, const SurfacePiece& piece, std::vector<Column>& out) {
  const Top cap = PlaneTop(piece.plane);
  ApplyPiece(columns, piece, out, [&](const Column& column, const Ring& part) {
    KeepRing(SplitRing(part, column.top, piece.plane, false), column.bottom, column.top, out);
    // Where the surface is above the plane the plane becomes the top, as far as it stays above the
    // column's bottom.
    KeepRing(SplitRing(SplitRing(part, column.top, piece.plane, true), cap, Plane{0.0, 0.0, column.bottom}, true),
             column.bottom, cap, out);
  });
}

// An addition of the body between the piece's plane and the bottom: inside the piece a column lower than
// the plane is raised to it. Our rule: the body adds nothing beyond the target's own plan (a fill's
// slope that runs out past a terrain's edge is not earth of that terrain).
void AddBelow(const std::vector<Column>& columns, const SurfacePiece& piece, double bottom, std::vector<Column>& out) {
  const Top raised = PlaneTop(piece.plane);
  ApplyPiece(columns, piece, out, [&](const Column& column, const Ring& part) {
    // The column and the body overlap in height (both reach down to the target's bottom): their union
    // reaches down to the lower bottom and up to the higher top.
    const double floor = std::min(column.bottom, bottom);
    KeepRing(SplitRing(part, column.top, piece.plane, true), floor, column.top, out);
    KeepRing(SplitRing(part, column.top, piece.plane, false), floor, raised, out);
  });
}

// The volume of a column: its plan's area times the height of its top over the bottom at the plan's
// centroid, exact for a planar top.
double ColumnVolume(const Column& column) {
  const double area = bg::area(column.plan);
  if (area <= 0.0)
    return 0.0;
  BPoint centroid(0.0, 0.0);
  bg::centroid(column.plan, centroid);
  Plane plane;
  if (!PlaneOf(column.top, plane))
    return 0.0;
  return area * (plane.At(centroid.x(), centroid.y()) - column.bottom);
}

// --- Faces ----------------------------------------------------------------------------------------

class BodyBuilder {
public:
  int32_t Vertex(double x, double y, double z) {
    auto [it, added] = index_.try_emplace(std::make_tuple(x, y, z), static_cast<int32_t>(body_.vertices.size()));
    if (added)
      body_.vertices.push_back({x, y, z});
    return it->second;
  }
  void Triangle(int32_t a, int32_t b, int32_t c) {
    if (a != b && b != c && a != c)
      body_.triangles.push_back({a, b, c});
  }
  Body3D Take() { return std::move(body_); }

private:
  Body3D body_;
  std::map<std::tuple<double, double, double>, int32_t> index_;
};

// One wall under a column's edge, from a to b with the solid on its left.
struct Wall {
  BPoint a, b;
  double topA, topB, bottom;
  auto Key() const { return std::make_tuple(a.x(), a.y(), b.x(), b.y(), topA, topB, bottom); }
  auto ReverseKey() const { return std::make_tuple(b.x(), b.y(), a.x(), a.y(), topB, topA, bottom); }
};

Body3D BodyOf(const std::vector<Column>& columns) {
  BodyBuilder builder;
  std::vector<Wall> walls;
  std::vector<std::array<API_Coord, 3>> plan;
  for (const Column& column : columns) {
    TriangulatePlan(column.plan, plan);
    for (const auto& t : plan) {
      int32_t top[3], bottom[3];
      for (int i = 0; i < 3; ++i) {
        const API_Coord& p = t[static_cast<std::size_t>(i)];
        top[i] = builder.Vertex(p.x, p.y, HeightAt(column.top, p.x, p.y));
        bottom[i] = builder.Vertex(p.x, p.y, column.bottom);
      }
      // Counter-clockwise from above for the top, from below for the bottom.
      const bool ccw = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) > 0;
      if (ccw) {
        builder.Triangle(top[0], top[1], top[2]);
        builder.Triangle(bottom[0], bottom[2], bottom[1]);
      } else {
        builder.Triangle(top[0], top[2], top[1]);
        builder.Triangle(bottom[0], bottom[1], bottom[2]);
      }
    }
    auto ring = [&](const auto& points) {
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const BPoint& a = points[i];
        const BPoint& b = points[i + 1];
        if (a.x() == b.x() && a.y() == b.y())
          continue;
        walls.push_back({a, b, HeightAt(column.top, a.x(), a.y()), HeightAt(column.top, b.x(), b.y()), column.bottom});
      }
    };
    ring(column.plan.outer());
    for (const auto& inner : column.plan.inners())
      ring(inner);
  }
  // A wall between two columns of the same heights is inside the solid.
  std::map<std::tuple<double, double, double, double, double, double, double>, int32_t> present;
  for (const Wall& w : walls)
    ++present[w.Key()];
  for (const Wall& w : walls) {
    if (present.count(w.ReverseKey()) != 0)
      continue;
    const int32_t a0 = builder.Vertex(w.a.x(), w.a.y(), w.bottom);
    const int32_t b0 = builder.Vertex(w.b.x(), w.b.y(), w.bottom);
    const int32_t a1 = builder.Vertex(w.a.x(), w.a.y(), w.topA);
    const int32_t b1 = builder.Vertex(w.b.x(), w.b.y(), w.topB);
    builder.Triangle(a0, b0, b1);
    builder.Triangle(a0, b1, a1);
  }
  return builder.Take();
}

bool OperateAll(std::vector<Column>& columns, const std::vector<SolidOperator>& operators, std::string& error) {
  for (const SolidOperator& op : operators) {
    if (!op.surface.empty()) {
      for (const SurfacePiece& piece : op.surface) {
        if (piece.plan.size() < 3)
          continue;
        for (const API_Coord& c : piece.plan)
          if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
            error = "an operator's surface is not a finite number";
            return false;
          }
        std::vector<Column> next;
        if (op.operation == SolidOperation::Add)
          AddBelow(columns, piece, op.bottom, next);
        else if (op.operation == SolidOperation::SubtractUpward)
          SubtractAbove(columns, piece, next);
        else
          continue;
        columns = std::move(next);
      }
      continue;
    }
    if (op.operation == SolidOperation::Add)
      continue;  // an addition needs a body bounded by its surface
    if (op.rings.empty() || op.rings.front().size() < 3)
      continue;  // an operator without a plan removes nothing
    BPolygon region = PolygonOf(op.rings);
    std::string why;
    if (!bg::is_valid(region, why)) {
      error = "an operator's plan cannot be used: " + why;
      return false;
    }
    std::vector<Column> next;
    Operate(columns, op, region, next);
    columns = std::move(next);
  }
  return true;
}

bool ApplyOperators(std::vector<Column> columns, const std::vector<SolidOperator>& operators,
                    std::vector<Body3D>& bodies, std::string& error) {
  if (!OperateAll(columns, operators, error))
    return false;
  bodies.clear();
  if (!columns.empty())
    bodies.push_back(BodyOf(columns));
  return true;
}

bool MeshColumns(const MeshSurface& mesh, std::vector<Column>& columns, std::string& error) {
  if (!std::isfinite(mesh.bottom)) {
    error = "the skirt's bottom is not a finite number";
    return false;
  }
  std::vector<std::array<API_Coord3D, 3>> triangles;
  if (!Triangulate(mesh, triangles, error))
    return false;
  for (const auto& t : triangles) {
    Column column;
    for (int i = 0; i <= 3; ++i)  // the triangulation's faces are counter-clockwise
      column.plan.outer().push_back(BPoint(t[static_cast<std::size_t>(i % 3)].x, t[static_cast<std::size_t>(i % 3)].y));
    column.bottom = mesh.bottom;
    column.top.flat = false;
    column.top.triangle = t;
    // Where the surface dips below the skirt's bottom the body is empty there.
    if (std::min({t[0].z, t[1].z, t[2].z}) <= mesh.bottom)
      KeepPieces(SplitByHeight(Single(column.plan), column.top, mesh.bottom, true), mesh.bottom, column.top, columns);
    else
      columns.push_back(std::move(column));
  }
  return true;
}

bool SamePoints(const std::vector<std::vector<API_Coord3D>>& a, const std::vector<std::vector<API_Coord3D>>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size())
      return false;
    for (std::size_t k = 0; k < a[i].size(); ++k)
      if (a[i][k].x != b[i][k].x || a[i][k].y != b[i][k].y || a[i][k].z != b[i][k].z)
        return false;
  }
  return true;
}

// The columns of the surfaces asked for last, each kept until it is pushed out by others: a terrain is
// cut again and again by level queries while it stays the same, and its triangulation is the costly
// part of a cut. A surface is found by its points, so any change of the terrain makes it anew.
bool CachedMeshColumns(const MeshSurface& mesh, std::vector<Column>& columns, std::string& error) {
  struct Entry {
    MeshSurface surface;
    std::vector<Column> columns;
  };
  static std::list<Entry> kept;
  constexpr std::size_t kKept = 4;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->surface.bottom == mesh.bottom && SamePoints(it->surface.contours, mesh.contours) &&
        SamePoints(it->surface.levelLines, mesh.levelLines)) {
      kept.splice(kept.begin(), kept, it);
      columns = kept.front().columns;
      return true;
    }
  if (!MeshColumns(mesh, columns, error))
    return false;
  kept.push_front(Entry{mesh, columns});
  if (kept.size() > kKept)
    kept.pop_back();
  return true;
}

}  // namespace

bool MeshSurfaceTriangles(const MeshSurface& mesh, std::vector<std::array<API_Coord3D, 3>>& triangles,
                          std::string& error) {
  if (!Triangulate(mesh, triangles, error))
    return false;
  for (auto& t : triangles) {
    const bool ccw = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) > 0;
    if (!ccw)
      std::swap(t[1], t[2]);
  }
  return true;
}

bool MeshBodies(const MeshSurface& mesh, const std::vector<SolidOperator>& operators, std::vector<Body3D>& bodies,
                std::string& error) {
  bodies.clear();
  std::vector<Column> columns;
  if (!CachedMeshColumns(mesh, columns, error))
    return false;
  return ApplyOperators(std::move(columns), operators, bodies, error);
}

bool MeshVolume(const MeshSurface& mesh, const std::vector<SolidOperator>& operators, double& volume,
                std::string& error) {
  volume = 0.0;
  std::vector<Column> columns;
  if (!CachedMeshColumns(mesh, columns, error) || !OperateAll(columns, operators, error))
    return false;
  for (const Column& column : columns)
    volume += ColumnVolume(column);
  return true;
}

bool PrismBodies(const std::vector<PlanRing>& rings, double bottom, double top,
                 const std::vector<SolidOperator>& operators, std::vector<Body3D>& bodies, std::string& error) {
  bodies.clear();
  if (rings.empty() || rings.front().size() < 3 || !(top > bottom))
    return true;  // no volume, no body
  BPolygon plan = PolygonOf(rings);
  std::string why;
  if (!bg::is_valid(plan, why)) {
    error = "the plan cannot be used: " + why;
    return false;
  }
  Column column;
  column.plan = plan;
  column.bottom = bottom;
  column.top.z = top;
  return ApplyOperators({column}, operators, bodies, error);
}

}  // namespace Geometry
