// The 3D model of meshes and slabs. The surface is CGAL's constrained Delaunay triangulation; a solid is
// kept as columns (a plan polygon between a flat bottom and a top that is either flat or the plane of
// one surface triangle), so that the solid operations come down to plan clipping: by half-planes along
// the operators' edges, and a column cut by height with Boost.Geometry; the faces are the columns' tops,
// bottoms and the walls between them.
#include "host/geometry/Solid3D.h"

#include "host/geometry/boostgeom/PlanPolygons.h"
#include "host/geometry/cgal/MeshVolume.h"
#include "host/geometry/cgal/Triangulation.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace Geometry {

namespace {

using namespace BoostGeom;

using BPoint = API_Coord;
using BPolygon = PlanPolygon;  // counter-clockwise, closed
using BMulti = PlanPolygons;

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

// The triangles of a plan polygon with holes.
void TriangulatePlan(const BPolygon& plan, std::vector<std::array<API_Coord, 3>>& out) {
  out.clear();
  const auto& outer = plan.outer;
  if (plan.inners.empty() && outer.size() == 4) {  // a triangle, closed
    out.push_back({API_Coord{outer[0].x, outer[0].y}, API_Coord{outer[1].x, outer[1].y},
                   API_Coord{outer[2].x, outer[2].y}});
    return;
  }
  std::vector<std::vector<API_Coord>> rings{outer};
  rings.insert(rings.end(), plan.inners.begin(), plan.inners.end());
  Cgal::TriangulateRings(rings, out);
}

// --- Plan clipping --------------------------------------------------------------------------------

BPolygon PolygonOf(const std::vector<PlanRing>& rings) {
  BPolygon polygon;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    auto& target = r == 0 ? polygon.outer : (polygon.inners.emplace_back(), polygon.inners.back());
    for (const API_Coord& c : rings[r])
      target.push_back(BPoint{c.x, c.y});
  }
  Correct(polygon);
  return polygon;
}

void KeepPieces(const BMulti& pieces, double bottom, const Top& top, std::vector<Column>& out) {
  for (const BPolygon& p : pieces)
    if (Area(p) > kLeastArea)
      out.push_back({p, bottom, top});
}

// 1 when every corner of the plan lies on the side where a x + b y + c is positive, farther than `clear`
// from the line, -1 when every one lies as far on the other side, 0 otherwise.
int SideOfLine(const BMulti& plan, double a, double b, double c, double clear) {
  const double g = std::sqrt(a * a + b * b);
  bool positive = true, negative = true;
  for (const BPolygon& polygon : plan)
    for (const BPoint& p : polygon.outer) {
      const double distance = (a * p.x + b * p.y + c) / g;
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
  PlanBox box = Envelope(plan.front());
  for (const BPolygon& p : plan)
    Expand(box, Envelope(p));
  const double cx = (box.min.x + box.max.x) / 2;
  const double cy = (box.min.y + box.max.y) / 2;
  const double g = std::sqrt(g2);
  const double dx = a / g, dy = b / g;  // uphill
  // The foot of the centre on the line where the planes meet.
  const double s = -(a * cx + b * cy + c) / g;
  const double reach = 4.0 * (std::hypot(box.max.x - box.min.x,
                                         box.max.y - box.min.y) + std::fabs(s)) + 1.0;
  // A plan that lies clear of the line where the planes meet is wholly on one side: clipping would give
  // it back whole or give nothing. Clipping rounds to a grid of about a ten-millionth of the rectangle's
  // size; clear keeps fifty steps of it away.
  if (const int clear = SideOfLine(plan, a, b, c, 1e-5 * reach); clear != 0)
    return (clear > 0) == above ? plan : BMulti{};
  const double fx = cx + s * dx, fy = cy + s * dy;
  const double side = above ? 1.0 : -1.0;
  BPolygon half;
  half.outer = {BPoint{fx - reach * dy, fy + reach * dx}, BPoint{fx + reach * dy, fy - reach * dx},
                  BPoint{fx + reach * dy + side * reach * dx, fy - reach * dx + side * reach * dy},
                  BPoint{fx - reach * dy + side * reach * dx, fy + reach * dx + side * reach * dy}};
  Correct(half);
  return Intersection(plan, half);
}

BMulti SplitByHeight(const BMulti& plan, const Top& top, double z, bool above) {
  return SplitByPlane(plan, top, Plane{0.0, 0.0, z}, above);
}

BMulti Single(const BPolygon& p) { return BMulti{p}; }

// --- Convex rings and half-planes ---------------------------------------------------------------
// Cutting a convex ring by a line is exact up to the one rounding of each crossing point, and a shared
// edge or a corner on the line never leaves the overlapping slivers that general polygon clipping can.

using Ring = std::vector<BPoint>;  // convex, counter-clockwise, not closed

double RingArea(const Ring& ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& a = ring[i];
    const BPoint& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum / 2.0;
}

// The ring without repeated consecutive points; none when it is no longer a ring with an area.
Ring Distinct(const Ring& ring) {
  Ring distinct;
  for (const BPoint& p : ring)
    if (distinct.empty() || distinct.back().x != p.x || distinct.back().y != p.y)
      distinct.push_back(p);
  while (distinct.size() > 1 && distinct.front().x == distinct.back().x && distinct.front().y == distinct.back().y)
    distinct.pop_back();
  return distinct.size() >= 3 && RingArea(distinct) > kLeastArea ? distinct : Ring{};
}

// The part of a convex ring where side(p) >= 0, for a side that is linear in p; place(p, q, t) is the
// point at t along the ring's edge from p to q where side changes sign.
template <typename Side, typename Place>
Ring KeepWhere(const Ring& ring, Side side, Place place) {
  Ring out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& p = ring[i];
    const BPoint& q = ring[(i + 1) % ring.size()];
    const double fp = side(p);
    const double fq = side(q);
    if (fp >= 0.0)
      out.push_back(p);
    if ((fp >= 0.0) != (fq >= 0.0))
      out.push_back(place(p, q, fp / (fp - fq)));
  }
  return Distinct(out);
}

BPoint Along(const BPoint& p, const BPoint& q, double t) {
  return BPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

// The part of a convex ring where a x + b y + c >= 0.
Ring KeepHalf(const Ring& ring, double a, double b, double c) {
  return KeepWhere(ring, [&](const BPoint& p) { return a * p.x + b * p.y + c; }, Along);
}

// A column's plan as a convex ring; false when it is not one (a hole, or a dent from a prism's clipping).
bool ConvexRing(const BPolygon& plan, Ring& ring) {
  if (!plan.inners.empty())
    return false;
  ring.assign(plan.outer.begin(), plan.outer.end());
  if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
    ring.pop_back();
  if (ring.size() < 3)
    return false;
  if (RingArea(ring) < 0.0)
    std::reverse(ring.begin(), ring.end());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const BPoint& o = ring[i];
    const BPoint& a = ring[(i + 1) % ring.size()];
    const BPoint& b = ring[(i + 2) % ring.size()];
    if ((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x) < 0.0)
      return false;
  }
  return true;
}

BPolygon PolygonOfRing(const Ring& ring) {
  BPolygon polygon;
  polygon.outer.assign(ring.begin(), ring.end());
  polygon.outer.push_back(ring.front());
  return polygon;
}

void KeepRing(const Ring& ring, double bottom, const Top& top, std::vector<Column>& out) {
  if (!ring.empty())
    out.push_back({PolygonOfRing(ring), bottom, top});
}

// The convex parts of a column's plan: the plan itself when it is one convex ring, else its triangles.
// A dented column (or a sliver whose corners lie almost on one line, which fails the convexity test) is
// cut into triangles rather than clipped in general: on such a sliver a general difference and
// intersection can both answer pieces far larger than the column, which then overlap their neighbours.
void ConvexParts(const BPolygon& plan, std::vector<Ring>& parts) {
  parts.clear();
  Ring ring;
  if (ConvexRing(plan, ring)) {
    parts.push_back(std::move(ring));
    return;
  }
  std::vector<std::array<API_Coord, 3>> triangles;
  TriangulatePlan(plan, triangles);
  for (const auto& t : triangles) {
    Ring r{BPoint{t[0].x, t[0].y}, BPoint{t[1].x, t[1].y}, BPoint{t[2].x, t[2].y}};
    if (RingArea(r) < 0.0)
      std::reverse(r.begin(), r.end());
    if (RingArea(r) > kLeastArea)
      parts.push_back(std::move(r));
  }
}

// --- Prisms ---------------------------------------------------------------------------------------
// A prism's plan may be any polygon with holes (a level-reading cut is a box with a road's outline of
// thousands of corners as its hole). A column that the outline crosses is cut by half-planes along only
// the outline's edges that come near it, and each convex cell left is inside or outside as a whole.

using Box = PlanBox;

struct Edge {
  BPoint a, b;  // the region on the left
};

// Boxes filed in a grid of cells by where they lie, to find the few that a box may meet.
class BoxGrid {
public:
  explicit BoxGrid(const std::vector<Box>& boxes) : seen_(boxes.size(), 0) {
    if (boxes.empty())
      return;
    Box extent = boxes.front();
    for (const Box& box : boxes)
      Expand(extent, box);
    x0_ = extent.min.x;
    y0_ = extent.min.y;
    const double width = extent.max.x - x0_, height = extent.max.y - y0_;
    const double side = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
    cellsX_ = std::max(1, static_cast<int>(std::min(side, 4096.0)));
    cellsY_ = cellsX_;
    cellW_ = width > 0.0 ? width / cellsX_ : 1.0;
    cellH_ = height > 0.0 ? height / cellsY_ : 1.0;
    // The cells' lists one after another: counted first, then filled.
    start_.assign(static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsY_) + 1, 0);
    for (const Box& box : boxes)
      ForCells(box, [&](std::size_t cell) { ++start_[cell + 1]; });
    for (std::size_t c = 1; c < start_.size(); ++c)
      start_[c] += start_[c - 1];
    filed_.resize(start_.back());
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      ForCells(boxes[i], [&](std::size_t cell) { filed_[next[cell]++] = i; });
  }

  // Calls visit(i) once for each filed box i that shares a cell with the box.
  template <typename Visit>
  void ForNear(const Box& box, Visit visit) {
    if (start_.empty())
      return;
    ++stamp_;
    ForCells(box, [&](std::size_t cell) {
      for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
        const std::size_t i = filed_[k];
        if (seen_[i] != stamp_) {
          seen_[i] = stamp_;
          visit(i);
        }
      }
    });
  }

private:
  template <typename Visit>
  void ForCells(const Box& box, Visit visit) const {
    const int i0 = Cell(box.min.x, x0_, cellW_, cellsX_), i1 = Cell(box.max.x, x0_, cellW_, cellsX_);
    const int j0 = Cell(box.min.y, y0_, cellH_, cellsY_), j1 = Cell(box.max.y, y0_, cellH_, cellsY_);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        visit(static_cast<std::size_t>(j) * static_cast<std::size_t>(cellsX_) + static_cast<std::size_t>(i));
  }
  static int Cell(double v, double origin, double size, int count) {
    const double at = std::floor((v - origin) / size);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(count - 1)));
  }

  std::vector<std::size_t> start_, filed_;
  std::vector<uint64_t> seen_;
  uint64_t stamp_ = 0;
  double x0_ = 0.0, y0_ = 0.0, cellW_ = 1.0, cellH_ = 1.0;
  int cellsX_ = 1, cellsY_ = 1;
};

// The region's edges near each column: each edge of the region is filed with the columns whose boxes it
// meets (with a margin far above rounding). A column with no edge near it has no edge and no corner of
// the region near it: it lies wholly inside the region or wholly outside it.
class OutlineProximity {
public:
  OutlineProximity(const std::vector<Box>& boxes, const BPolygon& region) : near_(boxes.size()) {
    if (boxes.empty())
      return;
    Box whole = boxes.front();
    for (const Box& box : boxes)
      Expand(whole, box);
    Expand(whole, Envelope(region));
    const double span = std::max(whole.max.x - whole.min.x, whole.max.y - whole.min.y);
    const double reach = std::max({std::fabs(whole.min.x), std::fabs(whole.min.y),
                                   std::fabs(whole.max.x), std::fabs(whole.max.y)});
    // Far above the tolerance of the cutting: an edge that could cut a column or lend it a corner is
    // never missed, and one more edge near a column costs only a test.
    const double margin = 1e-5 * span + 1e-9 * (1.0 + reach);
    BoxGrid grid(boxes);
    auto edges = [&](const auto& ring) {
      for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
        const Edge edge{ring[k], ring[k + 1]};
        if (edge.a.x == edge.b.x && edge.a.y == edge.b.y)
          continue;
        const Box box{BPoint{std::min(edge.a.x, edge.b.x) - margin, std::min(edge.a.y, edge.b.y) - margin},
                      BPoint{std::max(edge.a.x, edge.b.x) + margin, std::max(edge.a.y, edge.b.y) + margin}};
        grid.ForNear(box, [&](std::size_t i) {
          if (!Disjoint(boxes[i], box))
            near_[i].push_back(edge);
        });
      }
    };
    edges(region.outer);
    for (const auto& inner : region.inners)
      edges(inner);
  }

  bool Near(std::size_t column) const { return !near_[column].empty(); }
  const std::vector<Edge>& EdgesNear(std::size_t column) const { return near_[column]; }

private:
  std::vector<std::vector<Edge>> near_;
};

// Whether the point lies inside the closed ring (crossing count; the point is not on the ring).
template <typename RingT>
bool InsideRing(const BPoint& p, const RingT& ring) {
  bool inside = false;
  for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
    const BPoint& a = ring[k];
    const BPoint& b = ring[k + 1];
    if ((a.y > p.y) != (b.y > p.y) &&
        p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

// Whether a point that no edge of the region passes through lies inside the region.
bool InsideRegion(const BPoint& p, const BPolygon& region, const std::vector<Box>& ringBoxes) {
  if (!CoveredBy(p, ringBoxes[0]) || !InsideRing(p, region.outer))
    return false;
  for (std::size_t r = 0; r < region.inners.size(); ++r)
    if (CoveredBy(p, ringBoxes[r + 1]) && InsideRing(p, region.inners[r]))
      return false;
  return true;
}

// How far a point lies left of the edge's line, times the edge's length.
double LeftOf(const Edge& edge, const BPoint& p) {
  return (edge.b.x - edge.a.x) * (p.y - edge.a.y) - (edge.b.y - edge.a.y) * (p.x - edge.a.x);
}

// The part of a convex ring on one side of the edge's line. A crossing on an edge that runs along an axis
// takes that axis's coordinate exactly.
Ring KeepSide(const Ring& ring, const Edge& edge, bool left) {
  const double s = left ? 1.0 : -1.0;
  return KeepWhere(ring, [&](const BPoint& p) { return s * LeftOf(edge, p); },
                   [&](const BPoint& p, const BPoint& q, double t) {
                     BPoint at = Along(p, q, t);
                     if (edge.a.x == edge.b.x)
                       at.x = edge.a.x;
                     if (edge.a.y == edge.b.y)
                       at.y = edge.a.y;
                     return at;
                   });
}

// Whether the edge runs through the inside of the convex ring, farther than the tolerance from its
// boundary: only then does cutting the ring along the edge's line separate anything the edge bounds.
bool RunsThrough(const Edge& edge, const Ring& ring, double tolerance) {
  const double dx = edge.b.x - edge.a.x, dy = edge.b.y - edge.a.y;
  const double length = std::hypot(dx, dy);
  double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
  for (const BPoint& p : ring) {
    const double d = LeftOf(edge, p) / length;
    lowest = std::min(lowest, d);
    highest = std::max(highest, d);
  }
  if (!(lowest < -tolerance && highest > tolerance))
    return false;
  // The stretch of the edge, a + t (b - a), that lies inside every edge of the ring by the tolerance.
  double t0 = 0.0, t1 = 1.0;
  for (std::size_t i = 0; i < ring.size() && t0 < t1; ++i) {
    const Edge side{ring[i], ring[(i + 1) % ring.size()]};
    const double sideLength = std::hypot(side.b.x - side.a.x, side.b.y - side.a.y);
    const double fa = LeftOf(side, edge.a) / sideLength - tolerance;
    const double fb = LeftOf(side, edge.b) / sideLength - tolerance;
    if (fa < 0.0 && fb < 0.0)
      return false;
    if (fa < 0.0)
      t0 = std::max(t0, fa / (fa - fb));
    else if (fb < 0.0)
      t1 = std::min(t1, fa / (fa - fb));
  }
  return (t1 - t0) * length > tolerance;
}

// Whether the segment from p to q crosses the edge, counting an edge's end on the segment's line as
// lying below it, so that a segment through a corner of the outline counts the outline once or not at all.
bool Crosses(const BPoint& p, const BPoint& q, const Edge& edge) {
  using Cgal::Orientation;
  if ((Orientation(p, q, edge.a) == 1) == (Orientation(p, q, edge.b) == 1))
    return false;
  const int sp = Orientation(edge.a, edge.b, p), sq = Orientation(edge.a, edge.b, q);
  return sp != 0 && sq != 0 && sp != sq;
}

BPoint Within(const Ring& ring) {
  double x = 0.0, y = 0.0;
  for (const BPoint& p : ring) {
    x += p.x;
    y += p.y;
  }
  return BPoint{x / static_cast<double>(ring.size()), y / static_cast<double>(ring.size())};
}

// Where the outline runs along a cell's edge the cutting leaves only the ends of the shared stretch,
// and a corner of the outline lying inside it is lost; the 3D model must still have a vertex there (a
// level read through a cutting outline is read at its corners), so it goes back in. A cell's corner that
// rounding left next to an outline corner takes the corner's position exactly.
Ring WithCorners(const Ring& ring, const std::vector<Edge>& edges, double tolerance) {
  Ring snapped = ring;
  for (BPoint& p : snapped)
    for (const Edge& edge : edges)
      if (std::fabs(p.x - edge.a.x) <= tolerance && std::fabs(p.y - edge.a.y) <= tolerance)
        p = edge.a;
  Ring out;
  std::vector<std::pair<double, BPoint>> between;
  for (std::size_t i = 0; i < snapped.size(); ++i) {
    const BPoint& a = snapped[i];
    const BPoint& b = snapped[(i + 1) % snapped.size()];
    out.push_back(a);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
      continue;
    const double length = std::sqrt(length2);
    between.clear();
    auto consider = [&](const BPoint& p) {
      if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y))
        return;
      const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
      if (t * length <= tolerance || (1.0 - t) * length <= tolerance)
        return;
      if (std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length > tolerance)
        return;
      for (const auto& known : between)
        if (known.second.x == p.x && known.second.y == p.y)
          return;
      between.push_back({t, p});
    };
    for (const Edge& edge : edges) {
      consider(edge.a);
      consider(edge.b);
    }
    std::sort(between.begin(), between.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [t, p] : between)
      out.push_back(p);
  }
  return Distinct(out);
}

Box BoxOf(const Ring& ring) {
  Box box{ring.front(), ring.front()};
  for (const BPoint& p : ring)
    Expand(box, p);
  return box;
}

// A convex ring and the region's edges whose boxes meet its box.
struct Patch {
  Ring ring;
  std::vector<Edge> edges;
  int depth = 0;
};

// Cuts a patch along its edges into convex cells, each inside the region or outside it as a whole. Which
// side a cell lies on follows from one point of the patch tested against the whole region and the number
// of edges between that point and the cell: any edge that crosses the way between them meets the patch's
// box, so it is one of the patch's edges.
void CutPatch(const Patch& patch, const BPolygon& region, const std::vector<Box>& ringBoxes, double tolerance,
              std::vector<Ring>& inside, std::vector<Ring>& outside) {
  std::vector<Ring> cells{patch.ring};
  for (const Edge& edge : patch.edges)
    for (std::size_t i = 0, n = cells.size(); i < n; ++i) {
      if (!RunsThrough(edge, cells[i], tolerance))
        continue;
      Ring left = KeepSide(cells[i], edge, true);
      Ring right = KeepSide(cells[i], edge, false);
      if (left.empty() || right.empty())
        continue;
      cells[i] = std::move(left);
      cells.push_back(std::move(right));
    }
  std::size_t largest = 0;
  for (std::size_t i = 1; i < cells.size(); ++i)
    if (RingArea(cells[i]) > RingArea(cells[largest]))
      largest = i;
  const BPoint reference = Within(cells[largest]);
  const bool referenceInside = InsideRegion(reference, region, ringBoxes);
  for (const Ring& cell : cells) {
    const BPoint p = Within(cell);
    bool in = referenceInside;
    for (const Edge& edge : patch.edges)
      if (Crosses(reference, p, edge))
        in = !in;
    Ring kept = WithCorners(cell, patch.edges, tolerance);
    if (!kept.empty())
      (in ? inside : outside).push_back(std::move(kept));
  }
}

// The column's plan cut into convex cells inside the region and outside it, along the edges near it. Every
// edge is tried on every cell of a patch, so a patch that many edges come near (a large column under a
// finely drawn outline) is first halved across its longer side, until its halves have few edges each.
void CutByOutline(const BPolygon& plan, const std::vector<Edge>& edges, const BPolygon& region,
                  const std::vector<Box>& ringBoxes, double tolerance, std::vector<Ring>& inside,
                  std::vector<Ring>& outside) {
  constexpr std::size_t kFewEdges = 16;
  constexpr int kDeepest = 24;
  inside.clear();
  outside.clear();
  std::vector<Ring> parts;
  ConvexParts(plan, parts);
  std::vector<Patch> patches;
  for (Ring& part : parts)
    patches.push_back({std::move(part), edges, 0});
  while (!patches.empty()) {
    Patch patch = std::move(patches.back());
    patches.pop_back();
    if (patch.edges.size() <= kFewEdges || patch.depth >= kDeepest) {
      CutPatch(patch, region, ringBoxes, tolerance, inside, outside);
      continue;
    }
    const Box box = BoxOf(patch.ring);
    const bool alongX = box.max.x - box.min.x >= box.max.y - box.min.y;
    const double middle = alongX ? (box.min.x + box.max.x) / 2.0
                                 : (box.min.y + box.max.y) / 2.0;
    std::vector<Patch> halves;
    for (const double side : {1.0, -1.0}) {
      Patch half;
      half.depth = patch.depth + 1;
      // The crossing on the halving line takes the line's coordinate exactly.
      half.ring = KeepWhere(patch.ring, [&](const BPoint& p) { return side * ((alongX ? p.x : p.y) - middle); },
                            [&](const BPoint& p, const BPoint& q, double t) {
                              BPoint at = Along(p, q, t);
                              if (alongX)
                                at.x = middle;
                              else
                                at.y = middle;
                              return at;
                            });
      if (half.ring.empty())
        continue;
      Box halfBox = BoxOf(half.ring);
      halfBox.min.x = halfBox.min.x - tolerance;
      halfBox.min.y = halfBox.min.y - tolerance;
      halfBox.max.x = halfBox.max.x + tolerance;
      halfBox.max.y = halfBox.max.y + tolerance;
      for (const Edge& edge : patch.edges)
        if (std::max(edge.a.x, edge.b.x) >= halfBox.min.x &&
            std::min(edge.a.x, edge.b.x) <= halfBox.max.x &&
            std::max(edge.a.y, edge.b.y) >= halfBox.min.y &&
            std::min(edge.a.y, edge.b.y) <= halfBox.max.y)
          half.edges.push_back(edge);
      halves.push_back(std::move(half));
    }
    // Halving that leaves every edge in both halves (edges all crossing the middle) gains nothing.
    bool gains = false;
    for (const Patch& half : halves)
      gains = gains || (halves.size() == 2 && half.edges.size() < patch.edges.size());
    if (!gains) {
      CutPatch(patch, region, ringBoxes, tolerance, inside, outside);
      continue;
    }
    for (Patch& half : halves)
      patches.push_back(std::move(half));
  }
}

// Cuts the columns by the prism over the region; they are used up.
void Operate(std::vector<Column>& columns, const SolidOperator& op, const BPolygon& region,
             std::vector<Column>& out) {
  Box regionBox;
  regionBox = Envelope(region);
  std::vector<Box> boxes(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i)
    boxes[i] = Envelope(columns[i].plan);
  const OutlineProximity proximity(boxes, region);
  std::vector<Box> ringBoxes{Envelope(region.outer)};
  for (const auto& inner : region.inners)
    ringBoxes.push_back(Envelope(inner));
  const double reach = std::max({std::fabs(regionBox.min.x), std::fabs(regionBox.min.y),
                                 std::fabs(regionBox.max.x), std::fabs(regionBox.max.y)});
  // Far below any length that matters in a plan, far above the rounding of a crossing point.
  const double tolerance = 1e-10 * (1.0 + reach);
  std::vector<Ring> insideCells, outsideCells;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Column& column = columns[i];
    if (Disjoint(boxes[i], regionBox)) {
      out.push_back(std::move(column));
      continue;
    }
    // A sliver thinner than rounding (its corners almost on one line) holds no volume: it is left out.
    const double perimeter = Perimeter(column.plan);
    const double area = Area(column.plan);
    if (area <= kSliver * perimeter * perimeter)
      continue;
    BMulti inside;
    if (proximity.Near(i)) {
      CutByOutline(column.plan, proximity.EdgesNear(i), region, ringBoxes, tolerance, insideCells, outsideCells);
      for (const Ring& cell : outsideCells)
        KeepRing(cell, column.bottom, column.top, out);
      for (const Ring& cell : insideCells)
        inside.push_back(PolygonOfRing(cell));
    } else if (InsideRegion(column.plan.outer.front(), region, ringBoxes)) {
      inside.push_back(std::move(column.plan));
    } else {
      if (area > kLeastArea)
        out.push_back(std::move(column));
      continue;
    }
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
// by half-planes leaves of them), so the clipping is done by half-planes directly.

// The inner side of the piece's edge i: a x + b y + c >= 0.
std::array<double, 3> Inside(const Ring& piece, std::size_t i) {
  const BPoint& p = piece[i];
  const BPoint& q = piece[(i + 1) % piece.size()];
  const double a = -(q.y - p.y), b = q.x - p.x;
  return {a, b, -(a * p.x + b * p.y)};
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

// The columns while an operator's surface pieces are applied, as runs: each run is what is left of one
// column. A piece only ever splits a column, so a run stays within that column's box and a piece needs
// only the runs whose boxes it meets; the runs one after another are the columns in the order one pass
// over all of them would leave. A column gets its run when a piece's box first meets it: until then it
// is read where it lies, so that the columns of a kept surface are not copied for the few that a body
// touches.
class ColumnRuns {
public:
  // Over columns the caller keeps unchanged while the runs live, with their boxes and a grid of them.
  ColumnRuns(const std::vector<Column>& columns, const std::vector<Box>& bounds, BoxGrid& grid)
      : source_(&columns), bounds_(&bounds), grid_(&grid), runOf_(columns.size(), -1) {}

  // Over columns of its own, taken from `columns`.
  explicit ColumnRuns(std::vector<Column>& columns)
      : owned_(std::move(columns)),
        ownedBounds_(BoxesOf(owned_)),
        ownedGrid_(std::make_unique<BoxGrid>(ownedBounds_)),
        source_(&owned_),
        bounds_(&ownedBounds_),
        grid_(ownedGrid_.get()),
        runOf_(owned_.size(), -1) {
    columns.clear();
  }
  // The runs point into their own columns.
  ColumnRuns(const ColumnRuns&) = delete;
  ColumnRuns& operator=(const ColumnRuns&) = delete;

  // Calls apply(columns, boxes) for each run whose box meets the box.
  template <typename Apply>
  void ForRunsMeeting(const Box& box, Apply apply) {
    grid_->ForNear(box, [&](std::size_t i) {
      if (Disjoint((*bounds_)[i], box))
        return;
      if (runOf_[i] < 0) {
        runOf_[i] = static_cast<int32_t>(runs_.size());
        runs_.emplace_back();
        boxes_.emplace_back(1, (*bounds_)[i]);
        if (source_ == &owned_)
          runs_.back().push_back(std::move(owned_[i]));
        else
          runs_.back().push_back((*source_)[i]);
      }
      const std::size_t r = static_cast<std::size_t>(runOf_[i]);
      apply(runs_[r], boxes_[r]);
    });
  }

  // Calls visit(column) for every column in the runs' order.
  template <typename Visit>
  void ForEachColumn(Visit visit) const {
    for (std::size_t i = 0; i < runOf_.size(); ++i) {
      if (runOf_[i] < 0) {
        visit((*source_)[i]);
        continue;
      }
      for (const Column& column : runs_[static_cast<std::size_t>(runOf_[i])])
        visit(column);
    }
  }

  void TakeInto(std::vector<Column>& columns) {
    columns.clear();
    std::size_t count = 0;
    for (std::size_t i = 0; i < runOf_.size(); ++i)
      count += runOf_[i] < 0 ? 1 : runs_[static_cast<std::size_t>(runOf_[i])].size();
    columns.reserve(count);
    for (std::size_t i = 0; i < runOf_.size(); ++i) {
      if (runOf_[i] < 0) {
        if (source_ == &owned_)
          columns.push_back(std::move(owned_[i]));
        else
          columns.push_back((*source_)[i]);
        continue;
      }
      for (Column& column : runs_[static_cast<std::size_t>(runOf_[i])])
        columns.push_back(std::move(column));
    }
    runs_.clear();
    boxes_.clear();
    runOf_.clear();
  }

private:
  static std::vector<Box> BoxesOf(const std::vector<Column>& columns) {
    std::vector<Box> boxes(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
      boxes[i] = Envelope(columns[i].plan);
    return boxes;
  }

  std::vector<Column> owned_;
  std::vector<Box> ownedBounds_;
  std::unique_ptr<BoxGrid> ownedGrid_;
  const std::vector<Column>* source_;
  const std::vector<Box>* bounds_;
  BoxGrid* grid_;
  std::vector<int32_t> runOf_;  // per column, its run; -1 while no piece has met it
  std::vector<std::vector<Column>> runs_;
  std::vector<std::vector<Box>> boxes_;
};

// Applies one piece to the columns: `inside` decides what becomes of a column's part inside the piece. A
// column the piece's box does not meet stays as it is.
template <typename Inside>
void ApplyPiece(ColumnRuns& runs, const SurfacePiece& piece, Inside inside) {
  Ring region;
  for (const API_Coord& c : piece.plan)
    region.push_back(BPoint{c.x, c.y});
  if (RingArea(region) < 0.0)
    std::reverse(region.begin(), region.end());
  const Box regionBox = Envelope(PolygonOfRing(region));
  runs.ForRunsMeeting(regionBox, [&](std::vector<Column>& columns, std::vector<Box>& boxes) {
    std::size_t first = 0;
    while (first < columns.size() && Disjoint(boxes[first], regionBox))
      ++first;
    if (first == columns.size())
      return;
    std::vector<Column> out;
    std::vector<Box> outBoxes;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i < first || Disjoint(boxes[i], regionBox)) {
        out.push_back(std::move(columns[i]));
        outBoxes.push_back(boxes[i]);
        continue;
      }
      const Column& column = columns[i];
      const std::size_t made = out.size();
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
      std::vector<Ring> convex;
      ConvexParts(column.plan, convex);
      for (const Ring& ring : convex)
        split(ring);
      for (const Ring& part : parts)
        inside(column, part, out);
      for (std::size_t k = made; k < out.size(); ++k)
        outBoxes.push_back(Envelope(out[k].plan));
    }
    columns = std::move(out);
    boxes = std::move(outBoxes);
  });
}

// An upward subtraction by a body bounded below by the piece's plane: inside the piece, what lies above
// the plane goes; the column keeps its part below, capped by the plane.
void SubtractAbove(ColumnRuns& runs, const SurfacePiece& piece) {
  const Top cap = PlaneTop(piece.plane);
  ApplyPiece(runs, piece, [&](const Column& column, const Ring& part, std::vector<Column>& out) {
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
void AddBelow(ColumnRuns& runs, const SurfacePiece& piece, double bottom) {
  const Top raised = PlaneTop(piece.plane);
  ApplyPiece(runs, piece, [&](const Column& column, const Ring& part, std::vector<Column>& out) {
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
  const double area = Area(column.plan);
  if (area <= 0.0)
    return 0.0;
  const BPoint centroid = Centroid(column.plan);
  Plane plane;
  if (!PlaneOf(column.top, plane))
    return 0.0;
  return area * (plane.At(centroid.x, centroid.y) - column.bottom);
}

// --- Faces ----------------------------------------------------------------------------------------

// Exact coordinates as a key: equal numbers are equal keys (0 and -0 alike), as an ordered map finds them.
template <std::size_t N>
struct ExactKey {
  std::array<double, N> values;
  bool operator==(const ExactKey& other) const {
    for (std::size_t i = 0; i < N; ++i)
      if (!(values[i] == other.values[i]))
        return false;
    return true;
  }
};

template <std::size_t N>
struct ExactKeyHash {
  std::size_t operator()(const ExactKey<N>& key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (double v : key.values) {
      const double normal = v + 0.0;  // -0 hashes as 0
      uint64_t bits;
      std::memcpy(&bits, &normal, sizeof bits);
      h ^= bits + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xFF51AFD7ED558CCDull;
    }
    return static_cast<std::size_t>(h ^ (h >> 33));
  }
};

template <std::size_t N>
using ExactMap = std::unordered_map<ExactKey<N>, int32_t, ExactKeyHash<N>>;

class BodyBuilder {
public:
  int32_t Vertex(double x, double y, double z) {
    auto [it, added] = index_.try_emplace(ExactKey<3>{{x, y, z}}, static_cast<int32_t>(body_.vertices.size()));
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
  ExactMap<3> index_;
};

// One wall under a column's edge, from a to b with the solid on its left.
struct Wall {
  BPoint a, b;
  double topA, topB, bottom;
  ExactKey<7> Key() const { return {{a.x, a.y, b.x, b.y, topA, topB, bottom}}; }
  ExactKey<7> ReverseKey() const { return {{b.x, b.y, a.x, a.y, topB, topA, bottom}}; }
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
        if (a.x == b.x && a.y == b.y)
          continue;
        walls.push_back({a, b, HeightAt(column.top, a.x, a.y), HeightAt(column.top, b.x, b.y), column.bottom});
      }
    };
    ring(column.plan.outer);
    for (const auto& inner : column.plan.inners)
      ring(inner);
  }
  // A wall between two columns of the same heights is inside the solid.
  ExactMap<7> present;
  for (const Wall& w : walls)
    ++present[w.Key()];
  for (const Wall& w : walls) {
    if (present.count(w.ReverseKey()) != 0)
      continue;
    const int32_t a0 = builder.Vertex(w.a.x, w.a.y, w.bottom);
    const int32_t b0 = builder.Vertex(w.b.x, w.b.y, w.bottom);
    const int32_t a1 = builder.Vertex(w.a.x, w.a.y, w.topA);
    const int32_t b1 = builder.Vertex(w.b.x, w.b.y, w.topB);
    builder.Triangle(a0, b0, b1);
    builder.Triangle(a0, b1, a1);
  }
  return builder.Take();
}

// Applies an operator bounded by its surface pieces to the runs.
bool ApplySurface(ColumnRuns& runs, const SolidOperator& op, std::string& error) {
  for (const SurfacePiece& piece : op.surface) {
    if (piece.plan.size() < 3)
      continue;
    for (const API_Coord& c : piece.plan)
      if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
        error = "an operator's surface is not a finite number";
        return false;
      }
    if (op.operation == SolidOperation::Add)
      AddBelow(runs, piece, op.bottom);
    else if (op.operation == SolidOperation::SubtractUpward)
      SubtractAbove(runs, piece);
  }
  return true;
}

// Whether the operator leaves the columns as they are without a surface of its own (see OperateAll).
bool SkippedWithoutSurface(const SolidOperator& op) {
  return op.surface.empty() &&
         (op.operation == SolidOperation::Add || op.rings.empty() || op.rings.front().size() < 3);
}

bool OperateAll(std::vector<Column>& columns, const std::vector<SolidOperator>& operators, std::string& error) {
  std::optional<ColumnRuns> runs;  // while operators bounded by surfaces follow one another
  for (const SolidOperator& op : operators) {
    if (!op.surface.empty()) {
      if (!runs)
        runs.emplace(columns);
      if (!ApplySurface(*runs, op, error))
        return false;
      continue;
    }
    if (SkippedWithoutSurface(op))
      continue;  // an addition needs a body bounded by its surface; an operator without a plan removes nothing
    BPolygon region = PolygonOf(op.rings);
    std::string why;
    if (!IsValid(region, why)) {
      error = "an operator's plan cannot be used: " + why;
      return false;
    }
    if (runs) {
      runs->TakeInto(columns);
      runs.reset();
    }
    std::vector<Column> next;
    Operate(columns, op, region, next);
    columns = std::move(next);
  }
  if (runs)
    runs->TakeInto(columns);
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
  if (!Cgal::TriangulateSurface(mesh.contours, mesh.levelLines, triangles, error))
    return false;
  columns.reserve(columns.size() + triangles.size());
  for (const auto& t : triangles) {
    Column column;
    column.plan.outer.reserve(4);
    for (int i = 0; i <= 3; ++i)  // the triangulation's faces are counter-clockwise
      column.plan.outer.push_back(BPoint{t[static_cast<std::size_t>(i % 3)].x, t[static_cast<std::size_t>(i % 3)].y});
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

// A surface's columns with what finds them by place: each one's plan box filed in a grid, and how high
// a cut's top must reach for a cut to remove the column whole.
struct SurfaceColumns {
  MeshSurface surface;
  std::vector<Column> columns;
  std::vector<Box> boxes;
  BoxGrid grid{std::vector<Box>{}};
  Box extent{};
  double widest = 0.0;   // the longest diagonal of a column's box
  double highest = 0.0;  // no column's top reaches above this
  // Every column's clear height (see ClearHeight), highest first, with the column's index.
  std::vector<std::pair<double, std::size_t>> clearHeights;

  // The height a cut's top must pass for SplitByPlane to find the whole column below it without clipping:
  // every corner of its top lower than the cut's top by more than 1e-5 (4 (diagonal + the centre's
  // distance) + 1) times the slope, here with four times that margin.
  static double ClearHeight(double highest, double range, double slope, double diagonal) {
    const double needed = 4.0 * 1e-5 * (8.0 * slope * diagonal + 4.0 * range + slope);
    return highest + needed / (1.0 - 4e-5) + 1e-9 * (1.0 + std::fabs(highest));
  }

  void Index() {
    boxes.resize(columns.size());
    clearHeights.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      boxes[i] = Envelope(columns[i].plan);
      if (i == 0)
        extent = boxes[i];
      Expand(extent, boxes[i]);
      const double diagonal = std::hypot(boxes[i].max.x - boxes[i].min.x, boxes[i].max.y - boxes[i].min.y);
      widest = std::max(widest, diagonal);
      const auto& t = columns[i].top.triangle;
      const double high = std::max({t[0].z, t[1].z, t[2].z}), low = std::min({t[0].z, t[1].z, t[2].z});
      highest = i == 0 ? high : std::max(highest, high);
      Plane plane;
      const double slope = PlaneOf(columns[i].top, plane) ? std::hypot(plane.a, plane.b) : HUGE_VAL;
      clearHeights[i] = {ClearHeight(high, high - low, slope, diagonal), i};
    }
    std::sort(clearHeights.begin(), clearHeights.end(), std::greater<>());
    grid = BoxGrid(boxes);
  }
};

// The columns a downward cut by the prism over `region` may leave, in their order; false when the cut
// is not of the form whose columns far from its holes it removes whole. That form is the level reading's
// cut: a rectangle reaching past the whole surface with holes, applied before any operator that could
// raise a top or change the extent of what the cut is given. A column whose box meets none of the holes'
// boxes then lies inside the region with no edge of it near, and when its top lies clearly below the
// cut's top, the cut removes it whole (Operate's inside path): leaving it out changes nothing that
// follows. The others are the columns near the holes and those whose tops come near the cut's top.
bool ColumnsNearHoles(SurfaceColumns& surface, const std::vector<SolidOperator>& operators,
                      std::vector<Column>& columns) {
  const SolidOperator* cut = nullptr;
  double faces = 0.0;  // the steepest face an earlier upward subtraction caps a top with
  for (const SolidOperator& op : operators) {
    if (op.surface.empty()) {
      cut = &op;
      break;
    }
    // Upward subtractions only lower tops; anything else ends the search.
    if (op.operation != SolidOperation::SubtractUpward)
      return false;
    for (const SurfacePiece& piece : op.surface)
      faces = std::max(faces, std::hypot(piece.plane.a, piece.plane.b));
  }
  if (cut == nullptr || cut->operation != SolidOperation::SubtractDownward || cut->rings.size() < 2 ||
      surface.columns.empty() || !std::isfinite(cut->top) || !std::isfinite(faces))
    return false;
  const PlanRing& outer = cut->rings.front();
  Box outerBox = Envelope(outer);
  for (const API_Coord& c : outer)
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || (c.x != outerBox.min.x && c.x != outerBox.max.x) ||
        (c.y != outerBox.min.y && c.y != outerBox.max.y))
      return false;  // not a rectangle along the axes
  const Box& extent = surface.extent;
  const double span = std::max(outerBox.max.x - outerBox.min.x, outerBox.max.y - outerBox.min.y);
  const double reach = std::max({std::fabs(outerBox.min.x), std::fabs(outerBox.min.y), std::fabs(outerBox.max.x),
                                 std::fabs(outerBox.max.y)});
  // Far above the proximity margin of Operate (1e-5 of the span): no column comes near the rectangle.
  const double clearance = 1e-3 * span + 1e-6 * (1.0 + reach);
  if (!(extent.min.x - outerBox.min.x > clearance && outerBox.max.x - extent.max.x > clearance &&
        extent.min.y - outerBox.min.y > clearance && outerBox.max.y - extent.max.y > clearance))
    return false;
  // A top capped by a face is lower than the surface there but takes the face's slope.
  if (faces > 0.0 &&
      !(cut->top > SurfaceColumns::ClearHeight(surface.highest, faces * surface.widest, faces, surface.widest)))
    return false;
  // The holes' boxes, widened far past the proximity margin.
  Box holes = Envelope(cut->rings[1]);
  for (std::size_t r = 1; r < cut->rings.size(); ++r) {
    Expand(holes, Envelope(cut->rings[r]));
    for (const API_Coord& c : cut->rings[r])
      if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return false;
  }
  holes.min.x -= clearance;
  holes.min.y -= clearance;
  holes.max.x += clearance;
  holes.max.y += clearance;
  std::vector<std::size_t> near;
  surface.grid.ForNear(holes, [&](std::size_t i) {
    if (!Disjoint(surface.boxes[i], holes))
      near.push_back(i);
  });
  // Columns whose tops come near the cut's top take the cut in full wherever they are.
  for (const auto& [height, i] : surface.clearHeights) {
    if (!(height >= cut->top))
      break;
    if (Disjoint(surface.boxes[i], holes))
      near.push_back(i);
  }
  std::sort(near.begin(), near.end());
  columns.clear();
  columns.reserve(near.size());
  for (std::size_t i : near)
    columns.push_back(surface.columns[i]);
  return true;
}

// The columns of the surfaces asked for last, each kept until it is pushed out by others: a terrain is
// cut again and again by level queries while it stays the same, and its triangulation is the costly
// part of a cut. A surface is found by its points, so any change of the terrain makes it anew.
SurfaceColumns* CachedMeshColumns(const MeshSurface& mesh, std::string& error) {
  static std::list<SurfaceColumns> kept;
  constexpr std::size_t kKept = 4;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->surface.bottom == mesh.bottom && SamePoints(it->surface.contours, mesh.contours) &&
        SamePoints(it->surface.levelLines, mesh.levelLines)) {
      kept.splice(kept.begin(), kept, it);
      return &kept.front();
    }
  SurfaceColumns made;
  if (!MeshColumns(mesh, made.columns, error))
    return nullptr;
  made.surface = mesh;
  made.Index();
  kept.push_front(std::move(made));
  if (kept.size() > kKept)
    kept.pop_back();
  return &kept.front();
}

}  // namespace

bool MeshSurfaceTriangles(const MeshSurface& mesh, std::vector<std::array<API_Coord3D, 3>>& triangles,
                          std::string& error) {
  if (!Cgal::TriangulateSurface(mesh.contours, mesh.levelLines, triangles, error))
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
  SurfaceColumns* surface = CachedMeshColumns(mesh, error);
  if (surface == nullptr)
    return false;
  // A level reading's cut leaves only the columns near its holes: only those are copied and cut.
  std::vector<Column> columns;
  if (!ColumnsNearHoles(*surface, operators, columns))
    columns = surface->columns;
  return ApplyOperators(std::move(columns), operators, bodies, error);
}

bool MeshVolume(const MeshSurface& mesh, const std::vector<SolidOperator>& operators, double& volume,
                std::string& error) {
  volume = 0.0;
  SurfaceColumns* surface = CachedMeshColumns(mesh, error);
  if (surface == nullptr)
    return false;
  // Operators bounded by surfaces (earthworks) alone: only the columns their pieces meet are copied and
  // cut, the others are read where the surface keeps them, in the same order.
  if (std::all_of(operators.begin(), operators.end(),
                  [](const SolidOperator& op) { return !op.surface.empty() || SkippedWithoutSurface(op); })) {
    ColumnRuns runs(surface->columns, surface->boxes, surface->grid);
    for (const SolidOperator& op : operators)
      if (!op.surface.empty() && !ApplySurface(runs, op, error))
        return false;
    runs.ForEachColumn([&volume](const Column& column) { volume += ColumnVolume(column); });
    return true;
  }
  std::vector<Column> columns = surface->columns;
  if (!OperateAll(columns, operators, error))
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
  if (!IsValid(plan, why)) {
    error = "the plan cannot be used: " + why;
    return false;
  }
  Column column;
  column.plan = plan;
  column.bottom = bottom;
  column.top.z = top;
  return ApplyOperators({column}, operators, bodies, error);
}

bool ApexBody(const PlanRing& base, double bottom, const API_Coord3D& apex, Body3D& body, std::string& error) {
  body = Body3D{};
  if (base.size() < 3 || !(apex.z > bottom)) {
    error = "a body to an apex needs a base of three points and the apex above it";
    return false;
  }
  // The base counter-clockwise seen from above.
  PlanRing ring = base;
  double twice = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i)
    twice += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
  if (twice < 0)
    std::reverse(ring.begin(), ring.end());
  const int32_t n = static_cast<int32_t>(ring.size());
  for (const API_Coord& p : ring)
    body.vertices.push_back({p.x, p.y, bottom});
  body.vertices.push_back(apex);
  std::vector<std::vector<API_Coord>> closed{ring};
  closed[0].push_back(ring.front());
  std::vector<std::array<API_Coord, 3>> triangles;
  Cgal::TriangulateRings(closed, triangles);
  auto indexOf = [&ring](const API_Coord& p) {
    for (std::size_t i = 0; i < ring.size(); ++i)
      if (ring[i].x == p.x && ring[i].y == p.y)
        return static_cast<int32_t>(i);
    return -1;
  };
  for (const auto& t : triangles) {
    const int32_t a = indexOf(t[0]), b = indexOf(t[1]), c = indexOf(t[2]);
    if (a < 0 || b < 0 || c < 0) {
      error = "the base's triangulation added a point";
      return false;
    }
    const double turn = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    // The base faces down: clockwise seen from above.
    if (turn > 0)
      body.triangles.push_back({a, c, b});
    else
      body.triangles.push_back({a, b, c});
  }
  for (int32_t i = 0; i < n; ++i)
    body.triangles.push_back({i, (i + 1) % n, n});
  return true;
}

bool BodyVolume(const Body3D& body, double& volume, std::string& error) {
  return Cgal::ClosedMeshVolume(body, volume, error);
}

}  // namespace Geometry
