#pragma once
// The clicks that pick where an object made from selected profiles or polylines starts: the two start
// points of a ruled solid, the tube's origin and path end, the two start ends of a ruled surface. The
// inputs themselves are declared with the tools' other entries.
#include <cstdint>

#include "freeform/model/ShapePolyline.h"
#include "host/api/APICoord.h"

// The turning sense of a profile: 1 or 2 by the first vertex (rotating from slot 1) whose two edges make
// a clear corner, 0 when none does.
int16_t ProfileOrientation(const ShapePolyline& record);

// The rubber bands of the upper start points: a line from the lower point to the cursor and the glyph.
int32_t FeedbackRuledStart(const API_Coord3D* cursor);
int32_t FeedbackRuledSurfaceStart(const API_Coord3D* cursor);
