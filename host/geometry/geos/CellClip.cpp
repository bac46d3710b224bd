/*
 * Cuts one cell to an outline with holes by a GEOS intersection and hands back bare point rings.
 * Both inputs become GEOS polygons, an invalid outline is repaired first, and the result is walked
 * down to its polygons, whose rings are copied out without their closing points. The helpers all
 * use one GEOS context per thread.
 */
#include "host/geometry/geos/CellClip.h"

#include <geos_c.h>

#include <memory>

namespace HostGeometry {

namespace {

struct Context {
  GEOSContextHandle_t handle = GEOS_init_r();
  ~Context() { GEOS_finish_r(handle); }
};

GEOSContextHandle_t Geos() {
  // A GEOS handle must not serve two threads at once, so each thread makes its own on first use
  // and releases it when it ends.
  thread_local Context context;
  return context.handle;
}

struct Deleter {
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(Geos(), g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;

// Wrapping the index closes the ring: four points give five coordinates, the last being point 0.
// The ring takes over the sequence. Callers pass three points or more, so the modulo never divides
// by zero.
GEOSGeometry* Ring(const std::vector<API_Coord>& points) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(points.size() + 1), 2);
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const API_Coord& p = points[i % points.size()];
    GEOSCoordSeq_setX_r(Geos(), seq, static_cast<unsigned>(i), p.x);
    GEOSCoordSeq_setY_r(Geos(), seq, static_cast<unsigned>(i), p.y);
  }
  return GEOSGeom_createLinearRing_r(Geos(), seq);
}

void AppendRing(const GEOSGeometry* ring, std::vector<std::vector<API_Coord>>& out) {
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(Geos(), ring);
  unsigned size = 0;
  GEOSCoordSeq_getSize_r(Geos(), seq, &size);
  std::vector<API_Coord> points;
  // Written as i + 1 < size because size is unsigned: size - 1 would wrap around for an empty
  // ring.
  for (unsigned i = 0; i + 1 < size; ++i) {
    API_Coord p{};
    GEOSCoordSeq_getX_r(Geos(), seq, i, &p.x);
    GEOSCoordSeq_getY_r(Geos(), seq, i, &p.y);
    points.push_back(p);
  }
  if (points.size() >= 3)
    out.push_back(std::move(points));
}

// Recurses because an intersection may mix polygons with lines or points, which are dropped.
void AppendPolygons(const GEOSGeometry* g, std::vector<std::vector<API_Coord>>& out) {
  const int type = GEOSGeomTypeId_r(Geos(), g);
  if (type == GEOS_POLYGON) {
    AppendRing(GEOSGetExteriorRing_r(Geos(), g), out);
    for (int i = 0, n = GEOSGetNumInteriorRings_r(Geos(), g); i < n; ++i)
      AppendRing(GEOSGetInteriorRingN_r(Geos(), g, i), out);
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    for (int i = 0, n = GEOSGetNumGeometries_r(Geos(), g); i < n; ++i)
      AppendPolygons(GEOSGetGeometryN_r(Geos(), g, i), out);
  }
}

}  // namespace

std::vector<std::vector<API_Coord>> ClipCellToOutline(const std::vector<API_Coord>& cell,
                                                       const std::vector<std::vector<API_Coord>>& outline) {
  std::vector<std::vector<API_Coord>> out;
  if (cell.size() < 3 || outline.empty() || outline[0].size() < 3)
    return out;
  std::vector<GEOSGeometry*> holes;
  for (std::size_t i = 1; i < outline.size(); ++i)
    if (outline[i].size() >= 3)
      holes.push_back(Ring(outline[i]));
  // The polygon takes over the shell and the holes, though not the array that lists them.
  Geometry area(GEOSGeom_createPolygon_r(Geos(), Ring(outline[0]), holes.data(), static_cast<unsigned>(holes.size())));
  Geometry piece(GEOSGeom_createPolygon_r(Geos(), Ring(cell), nullptr, 0));
  if (!area || !piece)
    return out;
  // An outline drawn by hand may touch itself; its valid form is what it encloses.
  Geometry valid(GEOSisValid_r(Geos(), area.get()) == 1 ? nullptr : GEOSMakeValid_r(Geos(), area.get()));
  Geometry cut(GEOSIntersection_r(Geos(), valid ? valid.get() : area.get(), piece.get()));
  if (cut)
    AppendPolygons(cut.get(), out);
  return out;
}

}  // namespace HostGeometry
