#pragma once
// A polygon with holes: contour 0 is the outer contour, every further contour a hole. Copies are deep.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Poly.h"
#include "host/gsroot/OutOfMemoryException.h"

class ZR_HPoly : public ZR_List<ZR_Poly> {
public:
  // One empty contour.
  ZR_HPoly();
  // count contours, contour k made in its place from what make(k) returns, in one block of their size.
  // Raises GS::OutOfMemoryException when the block cannot be had.
  template <typename Make>
  ZR_HPoly(int32_t count, Make make) : ZR_List<ZR_Poly>(count, make) {
    if (GetCount() != count)
      throw GS::OutOfMemoryException();
  }
  ZR_HPoly(const ZR_HPoly&) = default;
  ZR_HPoly& operator=(const ZR_HPoly&) = default;

  // One contour per run of records ending with a -1 record (the last run may end with the list); one
  // empty contour when there is none. Raises GS::OutOfMemoryException when a list cannot grow.
  void FromGdlPoints(const ZR_List<ZR_CoordLong>& points, int32_t mode);

  // The boolean operation (ZR_ClipOperation, ZR_PolygonClip.h) of this polygon, the subject, with the
  // clip, each read by the even-odd rule over all its contours and with arcs taken as chords. Replaces
  // the result's contents with polygons whose outer contour runs counter-clockwise, followed by the
  // clockwise holes that lie inside it: a valid set in the usual sense (simple rings, holes inside their
  // own outer contour and touching it at one point at most, polygons meeting at points only). Other
  // operation codes give no polygon. Raises GS::OutOfMemoryException when the host has no memory.
  void Clip(int32_t operation, const ZR_HPoly& clip, ZR_List<ZR_HPoly>& result) const;

  // Marks the contours that cannot touch the result (flag 1): clip contours whose box meets no subject
  // contour's box, and for the intersection also subject contours whose box meets no clip contour's.
  static void ContributingTest(const ZR_HPoly& subject, const ZR_HPoly& clip, int32_t operation,
                               ZR_List<int>& subjectFlags, ZR_List<int>& clipFlags);
};
