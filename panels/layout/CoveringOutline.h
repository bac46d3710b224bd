#pragma once
// The check of a covering's outline.
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"

// True when the outline cannot be covered: a contour crosses itself, or a hole does not lie whole inside
// the outer contour apart from the holes after it. An empty outline is not reported here.
bool OutlineIsDefective(const ZR_List<ZR_CoordLong>& outline);
