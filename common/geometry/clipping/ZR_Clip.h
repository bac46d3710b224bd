#pragma once
// The polygon boolean operations under one name each, for every add-on: Union, Intersect, Difference
// and Xor, all on the one scanbeam sweep, at two levels.
//
// - Polygons with holes (ZR_HPoly): the result is a list of valid polygons with holes, as
//   ZR_HPoly::Clip gives them (rounding noise merged, touching places made vertices of both contours).
// - Contour sets (ZR_ClipPolygon, or contours read in place through ContourView): the sweep's own
//   chains, newest first, outer contours counter-clockwise and holes clockwise, each of at least three
//   vertices with the first not repeated, nothing merged or added. Contours of an input whose box meets
//   no box of the other input are left out of the sweep where they cannot change the result.
//
// Every input is read by the even-odd rule over all its contours: which contour is a hole and how each
// runs do not matter. The operation codes are those of ZR_ClipOperation; a code outside them gives an
// empty result. Records of the add-ons keep their own layouts and go through the converters below or
// beside the record (the covering's contours: panels/geometry/PolygonClipper).
#include <cstdint>
#include <span>
#include <vector>

#include "common/geometry/ZR_HPoly.h"
#include "common/geometry/clipping/ZR_PolygonClip.h"
#include "host/api/APICoord.h"

// One closed contour: its points in order, the closing point not repeated.
struct ZR_ClipContour {
  std::vector<API_Coord> points;
  bool hole = false;  // written on results; not read on inputs
};

// The facade's polygon: a set of contours read together by the even-odd rule.
using ZR_ClipPolygon = std::vector<ZR_ClipContour>;

namespace ZR_Clip {

// A contour read where it lies: `count` points from `points` (none when count is 0 or less).
struct ContourView {
  const API_Coord* points;
  int32_t count;
};

// Receives the result contours of a contour-set operation, in result order.
class ContourSink {
public:
  virtual void Contour(const API_Coord* points, int32_t count, bool hole) = 0;

protected:
  ~ContourSink() = default;
};

// The operation by its code on contours read in place; the sink receives the result contours. Whatever
// the sink raises leaves the call as it is.
void Apply(int32_t operation, std::span<const ContourView> subject, std::span<const ContourView> clip,
           ContourSink& sink);

// Contour sets.
ZR_ClipPolygon Apply(int32_t operation, const ZR_ClipPolygon& subject, const ZR_ClipPolygon& clip);
inline ZR_ClipPolygon Union(const ZR_ClipPolygon& a, const ZR_ClipPolygon& b) { return Apply(ZR_ClipUnion, a, b); }
inline ZR_ClipPolygon Intersect(const ZR_ClipPolygon& a, const ZR_ClipPolygon& b) {
  return Apply(ZR_ClipIntersection, a, b);
}
// a minus b.
inline ZR_ClipPolygon Difference(const ZR_ClipPolygon& a, const ZR_ClipPolygon& b) {
  return Apply(ZR_ClipDifference, a, b);
}
inline ZR_ClipPolygon Xor(const ZR_ClipPolygon& a, const ZR_ClipPolygon& b) { return Apply(ZR_ClipExclusiveOr, a, b); }

// Polygons with holes: the result's contents are replaced. Raise GS::OutOfMemoryException when the host
// has no memory.
inline void Union(const ZR_HPoly& a, const ZR_HPoly& b, ZR_List<ZR_HPoly>& result) { a.Clip(ZR_ClipUnion, b, result); }
inline void Intersect(const ZR_HPoly& a, const ZR_HPoly& b, ZR_List<ZR_HPoly>& result) {
  a.Clip(ZR_ClipIntersection, b, result);
}
inline void Difference(const ZR_HPoly& a, const ZR_HPoly& b, ZR_List<ZR_HPoly>& result) {
  a.Clip(ZR_ClipDifference, b, result);
}
inline void Xor(const ZR_HPoly& a, const ZR_HPoly& b, ZR_List<ZR_HPoly>& result) {
  a.Clip(ZR_ClipExclusiveOr, b, result);
}

// Converters between the common polygon and the facade's. A contour's nodes become its points, as the
// sweep reads them (an arc edge taken as the straight edge between its nodes); every contour after the
// first is a hole. Back, one ZR_HPoly holds every contour (one empty contour when there is none), each
// of straight edges with its clockwise flag from its area: read by the even-odd rule it covers what the
// contour set covers. Raises GS::OutOfMemoryException when the host has no memory.
ZR_ClipPolygon ToClipPolygon(const ZR_HPoly& polygon);
void FromClipPolygon(const ZR_ClipPolygon& polygon, ZR_HPoly& out);

}  // namespace ZR_Clip
