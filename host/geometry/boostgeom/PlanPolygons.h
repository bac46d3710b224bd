#pragma once
// Plan polygons measured and clipped with Boost.Geometry, over plain records: what the 3D model cuts its
// columns with and what the quantities measure outlines with. Internal to the host.
#include <string>
#include <vector>

#include "host/api/APICoord.h"

namespace Geometry::BoostGeom {

// A plan polygon with holes: every ring closed (its last point repeats the first), the outer ring
// counter-clockwise and the holes clockwise once corrected.
struct PlanPolygon {
  std::vector<API_Coord> outer;
  std::vector<std::vector<API_Coord>> inners;
};
using PlanPolygons = std::vector<PlanPolygon>;

// An axis-aligned box: its lowest and its highest corner.
struct PlanBox {
  API_Coord min{};
  API_Coord max{};
};

// Closes the polygon's rings and turns them the way round they should run.
void Correct(PlanPolygon& polygon);
// Whether the polygon is valid (closed, simple rings, holes inside, …); why not when it is not.
bool IsValid(const PlanPolygon& polygon, std::string& why);

double Area(const PlanPolygon& polygon);
double Perimeter(const PlanPolygon& polygon);
API_Coord Centroid(const PlanPolygon& polygon);

PlanBox Envelope(const PlanPolygon& polygon);
PlanBox Envelope(const std::vector<API_Coord>& ring);
void Expand(PlanBox& box, const PlanBox& other);
void Expand(PlanBox& box, const API_Coord& point);
bool Disjoint(const PlanBox& a, const PlanBox& b);
bool CoveredBy(const API_Coord& point, const PlanBox& box);

// The parts of the polygons inside the polygon.
PlanPolygons Intersection(const PlanPolygons& polygons, const PlanPolygon& polygon);

// The area of the plane that the polygons cover inside the polygon within: each polygon's part inside
// it, overlaps counted once.
double CoveredArea(const PlanPolygons& polygons, const PlanPolygon& within);

// The signed area of an open ring (its closing point not repeated): positive counter-clockwise.
double OpenRingArea(const std::vector<API_Coord>& ring);
// The distance between two plan points.
double Distance(const API_Coord& a, const API_Coord& b);

}  // namespace Geometry::BoostGeom
