#pragma once
// Checks of the part-creation command on what the user selected.
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"

// The fill that trims a new module: one contour (no hole) of at least four sides. `points` is the
// fill's outline as a point list with every contour (each ended by its -1 entry).
bool ModuleFillPasses(const ZR_List<ZR_CoordLong>& points);
