#pragma once
// Boolean operations between two lists of contours, each list read by the even-odd rule, through the
// common clipping facade's contour sets. The results are the sweep's own chains: newest first, outer
// contours counter-clockwise and holes clockwise, at least three vertices, the first not repeated.
// Operation codes are those of ZR_ClipOperation (ZR_ClipDifference: subject minus clip).
#include <cstdint>

#include "common/geometry/clipping/ZR_Clip.h"
#include "common/text/ZR_List.h"
#include "panels/geometry/Poly2D.h"

// Clears `result` and fills it with subject (operation) clip. The result may be one of the inputs.
// Inputs are left as they were; the hole flags of the inputs are not read. Raises
// GS::OutOfMemoryException when working memory cannot be had; the result is then empty.
void ClipPolygons(int32_t operation, const ZR_List<Poly2D>& subject, const ZR_List<Poly2D>& clip,
                  ZR_List<Poly2D>& result);
