#pragma once
// The length of a spline through fit points with a direction record at each: between fit points i and
// i + 1 a cubic Bézier curve leaves point i along its direction for lenNext and reaches point i + 1 along
// its direction, lenPrev before it. The curve parameter t runs from 0 at the first fit point; its whole
// part names the segment, so t = n - 1 ends an open spline and a t past n - 1 runs the closing segment
// back to the first point.
#include "host/api/APIElements.h"

namespace Geometry {

// The length from parameter 0 to t (numerically, to the relative accuracy eps); 0 for t <= 0 or fewer
// than two fit points, or null handles. The handle sizes give the counts.
double SplineLen(API_Coord** coords, API_SplineDir** dirs, double t, double eps);

}  // namespace Geometry
