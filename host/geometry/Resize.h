#pragma once
// Resizing one contour of a polygon record: every edge moved parallel by a distance.
#include <cstdint>

#include "host/geometry/Polygon2DData.h"
#include "host/gsroot/VAArray.h"

namespace Geometry {

// More result polygons than the caller made room for; none is kept.
constexpr GSErrCode ErrTooManyResults = static_cast<GSErrCode>(0x81062002u);

// Contour `contour` (1-based) of the record, every straight edge moved parallel by the distance with
// mitred corners, every arc kept as an arc of the same centre with its radius changed by the distance,
// and the outline rebuilt where moved edges cross. Our sign convention: a positive distance grows the
// region the contour encloses and a negative one shrinks it, whatever the contour's orientation.
// Each resulting polygon (an outer contour counter-clockwise and any holes clockwise) is pushed on
// `results`: several when the contour splits, none when it vanishes; the caller frees them with
// FreePolygon2DData. ErrIrregularPolygon for a malformed record or contour number, ErrTooManyResults
// when more than maxResults polygons (or more than the array's room) would come back.
GSErrCode ResizePolygon2DDataContour(const Polygon2DData* poly, int32_t contour, double distance,
                                     GS::VAArray<Polygon2DData>* results, int32_t maxResults);

}  // namespace Geometry
