#pragma once
// Polygons from the outlines of hatches (a drawing's filled areas), and the outer contour of a polygon.
#include <vector>

#include "host/geometry/Polygon2DData.h"

namespace Geometry {

// The record of an outline as a drawing keeps it: its vertices contour after contour (0-based), the
// index one past each contour's last vertex, and its arc edges between 0-based vertices of one contour.
// Taken as it is, without regularising; ErrIrregularPolygon when it is malformed. The caller frees it.
GSErrCode ContoursToPolygon2DData(const std::vector<API_Coord>& coords, const std::vector<int32_t>& contourEnds,
                                  const std::vector<PolyArcRec>& arcs, Polygon2DData* result);

// The one polygon a hatch covers: its outline regularised by the even-odd rule with its arcs kept, the
// outer contour counter-clockwise first and the holes after it. ErrIrregularPolygon when the outline is
// malformed or does not cover exactly one connected area. The caller frees it.
GSErrCode HatchToPolygon2DData(const std::vector<API_Coord>& coords, const std::vector<int32_t>& contourEnds,
                               const std::vector<PolyArcRec>& arcs, Polygon2DData* result);

// Keeps the first contour (the outer one of a regularised polygon) with its arcs and drops the holes;
// ErrIrregularPolygon for a malformed or empty record, which is left as it was.
GSErrCode RemovePolygon2DDataHoles(Polygon2DData* poly);

}  // namespace Geometry
