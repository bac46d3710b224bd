#pragma once
// The per-cell point arrays of a covering object ("posizione", "support_offset": n x 2) as flat double
// lists and back: interleaved (x0, y0, x1, y1 ...) or by column (all x, then all y). Reading appends
// count / 2 points (an odd last value is ignored); writing appends. Both never clear the output first.
#include "common/libparts/ZR_ParamAccessor.h"

inline void CoordsFromDoubles(const ZR_List<double>& values, ZR_List<API_Coord>& points, bool interleaved) {
  ZR_ArrayToCoords(values, points, interleaved);
}
inline void CoordsToDoubles(const ZR_List<API_Coord>& points, ZR_List<double>& values, bool interleaved) {
  ZR_CoordsToArray(points, values, interleaved);
}
