/*
 * Copies the plain plan records into Boost.Geometry models, runs an algorithm on them and copies
 * the result back, so callers handle no Boost types. The conversions take rings exactly as they
 * come, while the polygon model presumes closed rings with a counter-clockwise outer and clockwise
 * holes. Correct is the function that establishes this, so it belongs before measuring or
 * clipping.
 */
#include "host/geometry/boostgeom/PlanPolygons.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/ring.hpp>

namespace Geometry::BoostGeom {

namespace {

namespace bg = boost::geometry;

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;
using BBox = bg::model::box<BPoint>;
using OpenRing = bg::model::ring<BPoint, false, false>;  // counter-clockwise, open

BPoint PointOf(const API_Coord& c) { return BPoint(c.x, c.y); }
API_Coord CoordOf(const BPoint& p) { return API_Coord{p.x(), p.y()}; }

// Appends to the ring without clearing it, so the ring must come in empty.
template <typename Ring>
void Fill(Ring& ring, const std::vector<API_Coord>& points) {
  ring.reserve(points.size());
  for (const API_Coord& c : points)
    ring.push_back(PointOf(c));
}

template <typename Ring>
std::vector<API_Coord> PointsOf(const Ring& ring) {
  std::vector<API_Coord> points;
  points.reserve(ring.size());
  for (const BPoint& p : ring)
    points.push_back(CoordOf(p));
  return points;
}

BPolygon ToBoost(const PlanPolygon& polygon) {
  BPolygon b;
  Fill(b.outer(), polygon.outer);
  b.inners().resize(polygon.inners.size());
  for (std::size_t i = 0; i < polygon.inners.size(); ++i)
    Fill(b.inners()[i], polygon.inners[i]);
  return b;
}

PlanPolygon FromBoost(const BPolygon& b) {
  PlanPolygon polygon{PointsOf(b.outer()), {}};
  polygon.inners.reserve(b.inners().size());
  for (const auto& inner : b.inners())
    polygon.inners.push_back(PointsOf(inner));
  return polygon;
}

BBox ToBoost(const PlanBox& box) { return BBox(PointOf(box.min), PointOf(box.max)); }
PlanBox FromBoost(const BBox& box) { return {CoordOf(box.min_corner()), CoordOf(box.max_corner())}; }

}  // namespace

// This only closes and reverses rings; a self-crossing outline stays invalid, which IsValid can
// then tell.
void Correct(PlanPolygon& polygon) {
  BPolygon b = ToBoost(polygon);
  bg::correct(b);
  polygon = FromBoost(b);
}

bool IsValid(const PlanPolygon& polygon, std::string& why) { return bg::is_valid(ToBoost(polygon), why); }

// The sign follows the ring direction: a clockwise unit square gives -1, and a hole running
// counter-clockwise would be added instead of subtracted.
double Area(const PlanPolygon& polygon) { return bg::area(ToBoost(polygon)); }

// The edges of the holes count too, not just the outer ring.
double Perimeter(const PlanPolygon& polygon) { return bg::perimeter(ToBoost(polygon)); }

// Boost throws a centroid exception for a polygon without points.
API_Coord Centroid(const PlanPolygon& polygon) {
  BPoint centroid(0.0, 0.0);
  bg::centroid(ToBoost(polygon), centroid);
  return CoordOf(centroid);
}

PlanBox Envelope(const PlanPolygon& polygon) { return FromBoost(bg::return_envelope<BBox>(ToBoost(polygon))); }

PlanBox Envelope(const std::vector<API_Coord>& ring) {
  BPolygon::ring_type b;
  Fill(b, ring);
  return FromBoost(bg::return_envelope<BBox>(b));
}

// The box only ever grows and its present corners take part in the result, so it must already hold
// a real extent.
void Expand(PlanBox& box, const PlanBox& other) {
  BBox b = ToBoost(box);
  bg::expand(b, ToBoost(other));
  box = FromBoost(b);
}

void Expand(PlanBox& box, const API_Coord& point) {
  BBox b = ToBoost(box);
  bg::expand(b, PointOf(point));
  box = FromBoost(b);
}

// Boxes that merely touch are not disjoint.
bool Disjoint(const PlanBox& a, const PlanBox& b) { return bg::disjoint(ToBoost(a), ToBoost(b)); }

// A point on the box's border counts as covered.
bool CoveredBy(const API_Coord& point, const PlanBox& box) { return bg::covered_by(PointOf(point), ToBoost(box)); }

// The polygons go in as one multipolygon, whose members must not overlap one another; CoveredArea
// merges its parts one by one and so accepts overlaps.
PlanPolygons Intersection(const PlanPolygons& polygons, const PlanPolygon& polygon) {
  BMulti multi;
  multi.reserve(polygons.size());
  for (const PlanPolygon& p : polygons)
    multi.push_back(ToBoost(p));
  BMulti result;
  bg::intersection(multi, ToBoost(polygon), result);
  PlanPolygons out;
  out.reserve(result.size());
  for (const BPolygon& p : result)
    out.push_back(FromBoost(p));
  return out;
}

// Two parts of area 10 that share an area of 4 give 16, not 20.
double CoveredArea(const PlanPolygons& polygons, const PlanPolygon& within) {
  const BPolygon area = ToBoost(within);
  BMulti covered;
  for (const PlanPolygon& p : polygons) {
    BMulti part;
    bg::intersection(ToBoost(p), area, part);
    if (part.empty())
      continue;
    // The union needs an output separate from its inputs, so it is built aside and then moved into
    // covered.
    BMulti merged;
    bg::union_(covered, part, merged);
    covered = std::move(merged);
  }
  return bg::area(covered);
}

// The open ring model supplies the closing edge itself: (0,0), (1,0), (1,1), (0,1) gives 1, and
// the reverse order -1.
double OpenRingArea(const std::vector<API_Coord>& ring) {
  OpenRing b;
  Fill(b, ring);
  return bg::area(b);
}

double Distance(const API_Coord& a, const API_Coord& b) { return bg::distance(PointOf(a), PointOf(b)); }

}  // namespace Geometry::BoostGeom
