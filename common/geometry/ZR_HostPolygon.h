#pragma once
// The host's polygon record from a point list.
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/geometry/Polygon2DData.h"

// One contour from the points: a record with code 1 opens an arc (its coordinates are not used), the
// record after it lies on the arc and the one after that ends it; every other record is a vertex. The
// record is boxed, oriented and checked by the host; on any failure it is freed and the answer is false.
bool ZR_PointsToPolygon2DData(Geometry::Polygon2DData& poly, const ZR_List<ZR_CoordLong>& points);
