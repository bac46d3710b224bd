#pragma once
// Outline point lists: x, y and a status per entry (15 a vertex, 900 an arc's centre, 3015 an arc's
// point or end, -1 the entry that closes a contour). Contours follow one another, each ended by its -1
// entry.
#include <cstdint>

#include "common/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"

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
