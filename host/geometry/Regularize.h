#pragma once
// Regularisation of a polygon record whose contours may cross themselves and each other.
#include <cstdint>
#include <vector>

#include "host/geometry/Polygon2DData.h"

namespace Geometry {

// The simple polygons the record encloses by the even-odd rule (keepArcs true, fillRule 1: the only
// combination the host takes), each with its outer contour counter-clockwise and its holes clockwise; an
// arc of the input stays an arc (its centre kept) where a stretch of it survives. The caller frees them.
GSErrCode RegularizePolygon2DData(const Polygon2DData& poly, std::vector<Polygon2DData>& result, bool keepArcs,
                                  int32_t fillRule);

// The stand-in's hook for tests, as the host's refuse action is for its operations: the next call of
// RegularizePolygon2DData answers code (NoError: no refusal) and leaves its result empty.
void RefuseNextRegularization(GSErrCode code);

}  // namespace Geometry
