#pragma once
// Outline point lists: x, y and a status per entry (15 a vertex, 900 an arc's centre, 3015 an arc's
// point or end, -1 the entry that closes a contour). Contours follow one another, each ended by its -1
// entry.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"

constexpr int32_t PointVertex = 15;
constexpr int32_t PointArcCentre = 900;
constexpr int32_t PointArcEnd = 3015;
constexpr int32_t PointContourEnd = -1;

// At least 3 entries, the last two coincide within 1e-7, the second-last is 3015 and the last -1: a
// contour whose last edge is an arc ending on its first vertex.
bool ContourEndsWithArcClosing(const ZR_List<ZR_CoordLong>& points);
// The entries up to and including the first -1 entry (or the whole list); with dropClosing the -1 of an
// arc closing pair is left out.
void CopyFirstContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, bool dropClosing);
// Contour n (from 1): the entries after the (n-1)-th -1 entry up to and including the n-th; false (out
// emptied) when the list has fewer contours.
bool CopyContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t n, bool dropClosing);

// A list under construction made one closed contour: -1 statuses become 15, an arc centre placed after a
// 0-status arc point moves before it, the two entries after each centre become 3015 and all others 15,
// and a copy of the first entry closes the list with status -1.
void NormalizeOutlinePoints(ZR_List<ZR_CoordLong>& points);
// The box (xmin, ymin)-(xmax, ymax) as a closed 5-entry contour from (xmin, ymin), clockwise or not.
void BuildBoxContour(const double box[6], bool clockwise, ZR_List<ZR_CoordLong>& out);
// The two halves of the arc on whose point entry i lies (entry i-2 its start, i-1 its centre, i+1 its
// end): each appends three entries, the first half walked backwards from entry i, the second from the
// end vertex to entry i; Q, the middle of each half, lies on the arc.
void SplitArcFirstPiece(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t i);
void SplitArcSecondPiece(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t i);
// The first count entries carried from the object's local system into the plan (its position, angle and
// mirror, scales 1); into `out` (resized to count) when given, else in place.
void LocalPointsToPlan(const API_Element& object, int32_t count, ZR_List<ZR_CoordLong>& points,
                       ZR_List<ZR_CoordLong>* out);
