#pragma once
// Between outline point lists, clipper contours and plan elements: contours from point lists (arcs cut
// into chords), their area and comparison, the self-crossing test, and the outlines of meshes, zones,
// fills and polylines read as point lists with every contour clockwise.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "panels/geometry/Poly2D.h"

// One contour's entries into a Poly2D: arcs (centre entries) become segmentCount chords; with closed and
// close both set the first vertex is repeated at the end when it is not there already.
void PointsToPoly2D(Poly2D& out, const ZR_List<ZR_CoordLong>& points, bool closed, bool close, int32_t segmentCount);
// One Poly2D per contour of the list (the first not a hole, the others holes), appended to `out`.
void PointsToPoly2DList(const ZR_List<ZR_CoordLong>& points, ZR_List<Poly2D>& out, bool close, int32_t segmentCount);
// Sum of (y(i+1) + y(i)) / 2 · (x(i+1) − x(i)) over the closed contour: positive when clockwise; 0 for an
// open contour.
double Poly2DArea(const Poly2D& poly);
// Same contour count and, contour by contour, the same vertex count (and hole flags when asked) with every
// vertex of a found in b within 0.0001.
bool Poly2DListsEqual(const ZR_List<Poly2D>& a, const ZR_List<Poly2D>& b, bool compareHoles);
// Whether two segments of the outline (arcs as chords of at most 1 mm sagitta) cross; segments sharing an
// end point do not count. The list is the same afterwards.
bool OutlineSelfIntersects(ZR_List<ZR_CoordLong>& points);

// The outline of a mesh, zone, fill or polyline (by type and GUID) as a point list: its first contour,
// or all of them. False for another type or when the host cannot read it.
bool ElementPolygonToPoints(ZR_List<ZR_CoordLong>& out, const API_Elem_Head& head, bool allContours);
// Whether coordinates first..last (and the edge from last to last + 1) run clockwise, arcs as chords.
bool ContourIsClockwise(const API_Coord* coords, int32_t first, int32_t last, const API_PolyArc* arcs, int32_t arcCount);
// One clockwise flag per contour of the element (only the first without allContours).
bool ElementContourOrientations(ZR_List<bool>& out, const API_Elem_Head& head, bool allContours);
// Contour n (from 1) of the list: the index after the (n-1)-th -1 entry and the index of the n-th.
bool ContourRange(const ZR_List<ZR_CoordLong>& points, int32_t n, int32_t& first, int32_t& last);
// The contour in the opposite direction, arcs included.
void ReverseContour(ZR_List<ZR_CoordLong>& contour);
// ElementPolygonToPoints with every contour turned clockwise, holes included.
bool ElementOutlinePoints(ZR_List<ZR_CoordLong>& out, const API_Elem_Head& head, bool allContours);
