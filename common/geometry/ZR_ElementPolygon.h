#pragma once
// Outlines of plan elements: the polygon counts of an element record, and (ZR_Poly::SetFromElement)
// the outer contour read from the host.
#include <cstdint>

#include "common/geometry/ZR_Poly.h"
#include "host/api/APIElements.h"

// The element's coordinate, contour and arc counts as its record gives them, for the types whose
// record has a polygon (walls, slabs, roofs, meshes, zones, fills and polylines). Any other type answers
// false with the three counts 0.
bool ZR_GetElementPolygonCounts(const API_Element& element, int32_t& coords, int32_t& subPolys, int32_t& arcs);

// The length of the polygon the element's memo holds: straight edges by their distance, arc edges by
// their arc length; the step from one contour to the next is not measured. Without allContours only
// the first contour counts. When the memo cannot be read the answer is 0 and *failed (when given) is
// set; otherwise *failed is cleared. Types without a polygon measure 0.
double ZR_ElementOutlineLength(const API_Element& element, bool allContours, bool* failed);
