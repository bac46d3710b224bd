#pragma once
// One GEOS context for a test or benchmark process, and geometries that give themselves back to it.
#include <geos_c.h>

#include <memory>

inline GEOSContextHandle_t Geos() {
  static GEOSContextHandle_t context = GEOS_init_r();
  return context;
}

struct GeosGeometryDeleter {
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(Geos(), g); }
};
using GeosGeometry = std::unique_ptr<GEOSGeometry, GeosGeometryDeleter>;
