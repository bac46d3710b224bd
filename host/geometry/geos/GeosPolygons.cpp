/*
 * Turns plain rings into valid polygons through GEOS, by two routes that share the code copying
 * the results back. One builds a polygon from a shell and holes and has GEOS repair it. The other
 * splits a closed curve at its crossings, forms faces from the pieces, asks the caller about a
 * point in each face and unions the accepted ones. Each call works in a GEOS context of its own.
 */
#include "host/geometry/geos/GeosPolygons.h"

#include <geos_c.h>

namespace Geometry::Geos {

namespace {

struct Context {
  GEOSContextHandle_t handle = GEOS_init_r();
  ~Context() { GEOS_finish_r(handle); }
};

// Frees its geometry on each way out of the scope. Declare it after the Context it uses: locals
// are destroyed in reverse order, and the handle has to outlive the geometry. A null geometry
// stands for a failed GEOS step.
struct Owned {
  GEOSContextHandle_t geos;
  GEOSGeometry* g;
  Owned(GEOSContextHandle_t context, GEOSGeometry* geometry) : geos(context), g(geometry) {}
  ~Owned() {
    if (g != nullptr)
      GEOSGeom_destroy_r(geos, g);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// The points of a GEOS ring, its closing point included.
ClosedRing RingPoints(GEOSContextHandle_t geos, const GEOSGeometry* ring) {
  ClosedRing points;
  const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(geos, ring);
  unsigned size = 0;
  GEOSCoordSeq_getSize_r(geos, sequence, &size);
  for (unsigned i = 0; i < size; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(geos, sequence, i, &x, &y);
    points.push_back({x, y});
  }
  return points;
}

// Every polygon of the geometry (lines and points are passed over), its outer ring and holes.
void AppendPolygons(GEOSContextHandle_t geos, const GEOSGeometry* geometry, std::vector<RingsOfPolygon>& out) {
  // A lone polygon counts as one part and is its own part 0, so it needs no separate case.
  for (int p = 0, parts = GEOSGetNumGeometries_r(geos, geometry); p < parts; ++p) {
    const GEOSGeometry* part = GEOSGetGeometryN_r(geos, geometry, p);
    if (GEOSGeomTypeId_r(geos, part) != GEOS_POLYGON || GEOSisEmpty_r(geos, part) == 1)
      continue;
    RingsOfPolygon rings{RingPoints(geos, GEOSGetExteriorRing_r(geos, part))};
    for (int h = 0, holes = GEOSGetNumInteriorRings_r(geos, part); h < holes; ++h)
      rings.push_back(RingPoints(geos, GEOSGetInteriorRingN_r(geos, part, h)));
    out.push_back(std::move(rings));
  }
}

}  // namespace

bool MakeValid(const std::vector<ClosedRing>& closedRings, std::vector<RingsOfPolygon>& polygons) {
  // Cleared before any GEOS work, so a false answer leaves no polygons from an earlier call.
  polygons.clear();
  GEOSContextHandle_t geos = GEOS_init_r();
  std::vector<GEOSGeometry*> rings;
  for (const ClosedRing& points : closedRings) {
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(points.size()), 2);
    for (std::size_t i = 0; i < points.size(); ++i)
      GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), points[i].x, points[i].y);
    rings.push_back(GEOSGeom_createLinearRing_r(geos, sequence));
  }
  bool made = false;
  if (!rings.empty()) {
    // The even-odd rule: GEOS makes the figure valid from its noded lines, keeping the areas that the
    // contours enclose an odd number of times.
    GEOSGeometry* shell = rings.front();
    // The polygon takes over the rings, so they are not destroyed one by one. With three rings the
    // hole pointer starts at the second and the count is 2.
    GEOSGeometry* figure = GEOSGeom_createPolygon_r(geos, shell, rings.size() > 1 ? rings.data() + 1 : nullptr,
                                                    static_cast<unsigned>(rings.size() - 1));
    // The repaired geometry is a new one beside the figure, so both are destroyed, and before the
    // context is finished.
    GEOSGeometry* valid = figure != nullptr ? GEOSMakeValid_r(geos, figure) : nullptr;
    if (valid != nullptr) {
      AppendPolygons(geos, valid, polygons);
      made = true;
      GEOSGeom_destroy_r(geos, valid);
    }
    if (figure != nullptr)
      GEOSGeom_destroy_r(geos, figure);
  }
  GEOS_finish_r(geos);
  return made;
}

bool KeptFaces(const std::vector<API_Coord>& ring, const std::function<bool(double x, double y)>& keep,
               std::vector<RingsOfPolygon>& polygons) {
  polygons.clear();
  Context context;
  GEOSContextHandle_t geos = context.handle;
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(ring.size() + 1), 2);
  for (std::size_t i = 0; i <= ring.size(); ++i)
    GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
  Owned line(geos, GEOSGeom_createLineString_r(geos, sequence));
  // The union of a single line splits it where it crosses itself; polygonizing needs lines that
  // meet only at their endpoints.
  Owned noded(geos, line.g != nullptr ? GEOSUnaryUnion_r(geos, line.g) : nullptr);
  if (noded.g == nullptr)
    return false;
  const GEOSGeometry* lines[] = {noded.g};
  Owned faces(geos, GEOSPolygonize_r(geos, lines, 1));
  if (faces.g == nullptr)
    return false;
  std::vector<GEOSGeometry*> kept;
  for (int f = 0, count = GEOSGetNumGeometries_r(geos, faces.g); f < count; ++f) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(geos, faces.g, f);
    // A centroid may fall outside a concave face, whereas this point lies on the face itself.
    Owned inside(geos, GEOSPointOnSurface_r(geos, face));
    double x = 0.0, y = 0.0;
    if (inside.g == nullptr || GEOSGeomGetX_r(geos, inside.g, &x) != 1 || GEOSGeomGetY_r(geos, inside.g, &y) != 1)
      continue;
    if (!keep(x, y))
      continue;
    // The face belongs to the collection it came from, so a copy is kept; the collection built
    // below takes over the copies.
    kept.push_back(GEOSGeom_clone_r(geos, face));
  }
  Owned collection(geos, GEOSGeom_createCollection_r(geos, GEOS_GEOMETRYCOLLECTION, kept.data(),
                                                      static_cast<unsigned>(kept.size())));
  // Dissolves the edges between neighbouring kept faces. When keep refuses each face the union is
  // empty, and the answer is true with no polygons.
  Owned merged(geos, collection.g != nullptr ? GEOSUnaryUnion_r(geos, collection.g) : nullptr);
  if (merged.g == nullptr)
    return false;
  AppendPolygons(geos, merged.g, polygons);
  return true;
}

}  // namespace Geometry::Geos
