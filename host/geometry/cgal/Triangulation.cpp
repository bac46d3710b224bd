// The constrained Delaunay triangulations of the 3D model (a mesh's surface over its outline with its
// level lines as constraints; a plan polygon with holes) and the exact orientation test that its plan
// cutting counts crossings with.
#include "host/geometry/cgal/Triangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <deque>
#include <cstdint>

namespace Geometry::Cgal {

namespace {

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

// Marks every face with its nesting depth: faces reached from the infinite face without crossing a
// constraint have depth 0, crossing one more constraint adds one; odd depths are inside.
void MarkDomains(Cdt& cdt) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
    f->info().nesting = -1;
  std::deque<Cdt::Edge> border;
  std::vector<Cdt::Face_handle> queue;
  auto flood = [&](Cdt::Face_handle start, int depth) {
    if (start->info().nesting != -1)
      return;
    queue.assign(1, start);
    while (!queue.empty()) {
      Cdt::Face_handle f = queue.back();
      queue.pop_back();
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

// Whether p lies inside the contours by the even-odd rule, with exact orientation tests; p lies on no
// contour.
bool InsideContours(const CdtPoint& p, const std::vector<std::vector<API_Coord3D>>& contours) {
  bool inside = false;
  for (const auto& contour : contours) {
    if (contour.size() < 3)
      continue;
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const API_Coord3D& a = contour[i];
      const API_Coord3D& b = contour[(i + 1) % contour.size()];
      const bool upward = a.y <= p.y() && b.y > p.y();
      const bool downward = b.y <= p.y() && a.y > p.y();
      if (!upward && !downward)
        continue;
      const CGAL::Orientation side = CGAL::orientation(CdtPoint(a.x, a.y), CdtPoint(b.x, b.y), p);
      if ((upward && side == CGAL::LEFT_TURN) || (downward && side == CGAL::RIGHT_TURN))
        inside = !inside;
    }
  }
  return inside;
}

// Marks the faces inside the outline's contours when level lines are constraints too. A level line
// constrains the surface but never bounds it, so crossing one must not count as crossing the outline:
// the faces are grouped into regions that no constraint divides, each wholly inside the outline or
// wholly outside, and each region is tested once at the middle of its largest face.
void MarkOutlineDomain(Cdt& cdt, const std::vector<std::vector<API_Coord3D>>& contours) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
    f->info().nesting = -1;
  std::vector<Cdt::Face_handle> region;
  for (auto start = cdt.finite_faces_begin(); start != cdt.finite_faces_end(); ++start) {
    if (start->info().nesting != -1)
      continue;
    region.clear();
    region.push_back(start);
    start->info().nesting = 0;
    Cdt::Face_handle largest = start;
    double largestArea = -1.0;
    for (std::size_t k = 0; k < region.size(); ++k) {
      const Cdt::Face_handle f = region[k];
      const double area = std::fabs(CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point()));
      if (area > largestArea) {
        largestArea = area;
        largest = f;
      }
      for (int i = 0; i < 3; ++i) {
        const Cdt::Face_handle n = f->neighbor(i);
        if (n->info().nesting != -1 || cdt.is_infinite(n) || cdt.is_constrained(Cdt::Edge(f, i)))
          continue;
        n->info().nesting = 0;
        region.push_back(n);
      }
    }
    const CdtPoint middle = CGAL::centroid(largest->vertex(0)->point(), largest->vertex(1)->point(),
                                           largest->vertex(2)->point());
    const int nesting = InsideContours(middle, contours) ? 1 : 0;
    for (const Cdt::Face_handle& f : region)
      f->info().nesting = nesting;
  }
}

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

}  // namespace

bool TriangulateSurface(const std::vector<std::vector<API_Coord3D>>& contours,
                        const std::vector<std::vector<API_Coord3D>>& levelLines,
                        std::vector<std::array<API_Coord3D, 3>>& triangles, std::string& error) {
  triangles.clear();
  if (contours.empty() || contours.front().size() < 3) {
    error = "the mesh has no outline of three points";
    return false;
  }
  Cdt cdt;
  std::vector<Segment3> segments;
  // Each point is located from the face of the vertex inserted before it: a line's points follow one
  // another, so the walk is a step or two instead of one across the surface. Where the walk starts
  // changes nothing of the triangulation: only which face it ends in, and the insertion is the same
  // from any face that holds the point.
  Cdt::Face_handle hint;
  auto insert = [&](const API_Coord3D& p) {
    Cdt::Vertex_handle v = cdt.insert(CdtPoint(p.x, p.y), hint);
    // A second point at the same plan position keeps the first one's height.
    if (std::isnan(v->info().z))
      v->info().z = p.z;
    hint = v->face();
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
  for (const auto& contour : contours) {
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
  lone.reserve(levelLines.size());
  std::vector<uint32_t> order;
  std::vector<char> repeat;
  auto flushLone = [&] {
    // The points by plan position, then by their place in the run: in each group of one position the
    // first keeps its height, the others are repeats.
    order.resize(lone.size());
    for (std::size_t i = 0; i < lone.size(); ++i)
      order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&lone](uint32_t a, uint32_t b) {
      const CdtPoint& p = lone[a].first;
      const CdtPoint& q = lone[b].first;
      if (p.x() < q.x() || q.x() < p.x())
        return p.x() < q.x();
      if (p.y() < q.y() || q.y() < p.y())
        return p.y() < q.y();
      return a < b;
    });
    repeat.assign(lone.size(), 0);
    for (std::size_t k = 1; k < order.size(); ++k) {
      const CdtPoint& p = lone[order[k - 1]].first;
      const CdtPoint& q = lone[order[k]].first;
      if (p.x() == q.x() && p.y() == q.y())
        repeat[order[k]] = 1;
    }
    std::vector<std::pair<CdtPoint, double>> run;
    run.reserve(lone.size());
    for (std::size_t i = 0; i < lone.size(); ++i)
      if (!repeat[i])
        run.push_back(lone[i]);
    lone.clear();
    CGAL::spatial_sort(run.begin(), run.end(),
                       CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::First_of_pair_property_map<std::pair<CdtPoint, double>>>());
    for (const auto& [point, z] : run) {
      Cdt::Vertex_handle v = cdt.insert(point, hint);
      if (std::isnan(v->info().z))
        v->info().z = z;
      hint = v->face();
    }
  };
  for (const auto& line : levelLines) {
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
  bool lines = false;
  for (const auto& line : levelLines)
    lines = lines || line.size() > 1;
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
    if (std::isnan(v->info().z))
      v->info().z = HeightOnConstraints(v->point(), segments);
  if (lines)
    MarkOutlineDomain(cdt, contours);
  else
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

void TriangulateRings(const std::vector<std::vector<API_Coord>>& rings, std::vector<std::array<API_Coord, 3>>& out) {
  out.clear();
  Cdt cdt;
  for (const std::vector<API_Coord>& points : rings)
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const API_Coord& a = points[i];
      const API_Coord& b = points[i + 1];
      if (a.x != b.x || a.y != b.y)
        cdt.insert_constraint(CdtPoint(a.x, a.y), CdtPoint(b.x, b.y));
    }
  MarkDomains(cdt);
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
    if (f->info().InDomain())
      out.push_back({API_Coord{f->vertex(0)->point().x(), f->vertex(0)->point().y()},
                     API_Coord{f->vertex(1)->point().x(), f->vertex(1)->point().y()},
                     API_Coord{f->vertex(2)->point().x(), f->vertex(2)->point().y()}});
}

int Orientation(const API_Coord& p, const API_Coord& q, const API_Coord& r) {
  switch (CGAL::orientation(CdtPoint(p.x, p.y), CdtPoint(q.x, q.y), CdtPoint(r.x, r.y))) {
    case CGAL::LEFT_TURN:
      return 1;
    case CGAL::RIGHT_TURN:
      return -1;
    default:
      return 0;
  }
}

}  // namespace Geometry::Cgal
