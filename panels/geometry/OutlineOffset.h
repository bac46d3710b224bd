#pragma once
// Outline contours moved outwards or inwards through the host's polygon resize, and the host's polygon
// record read back as an outline point list.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/geometry/Polygon2DData.h"

// The contour (one contour of a point list, its arc closing pair allowed) moved by the signed distance:
// a positive one grows the region it encloses. True when the host made exactly one contour of it,
// which then replaces the list (clockwise); false with the list unchanged otherwise.
bool OffsetContour(ZR_List<ZR_CoordLong>& contour, double distance);
// Appends the record's first contour as a clockwise closed contour of the point list (arcs as centre,
// middle point and end).
void Polygon2DToContour(const Geometry::Polygon2DData& poly, ZR_List<ZR_CoordLong>& out);
// Whether the record's first contour turns clockwise (arcs measured along chords within 0.001).
bool IsPolygon2DClockwise(const Geometry::Polygon2DData& poly);
