#pragma once
// Road longitudinal sections: "GD3_ROAD" objects whose "sezione" is 1, each tied to its road's result
// object by a tag of kind 17. A road update writes the road's new geometry into every section of the
// road, in the floor plan and in every section window.
#include "common/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"

// The road geometry a section receives: the edge lines in plan coordinates as the road stores them
// (right line in stored order, stored levels) and the road edges in the road object's own system.
struct SectionGeometry {
  const ZR_List<ZR_Coord3DLong>& leftEdge;
  const ZR_List<ZR_Coord3DLong>& rightEdge;
  const ZR_List<API_Coord3D>& leftRoad;
  const ZR_List<API_Coord3D>& rightRoad;
};

// Keeps only the road sections of the list; false when an element cannot be read.
bool FilterRoadSections(ZR_List<API_Element>& list);
// The geometry into every section of the current database tied to the road (its result object); changed counts them.
bool UpdateSectionsInCurrentDatabase(const API_Guid& road, const SectionGeometry& geometry, int32_t& changed);
// The same in the floor plan, and in the database of every section window.
bool UpdateSectionsInPlan(const API_Guid& road, const SectionGeometry& geometry);
bool UpdateSectionsInWindows(const API_Guid& road, const SectionGeometry& geometry);
