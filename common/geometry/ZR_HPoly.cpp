#include "common/geometry/ZR_HPoly.h"

#include "host/gsroot/OutOfMemoryException.h"

// The empty contour is built in place, in a block of its size from the start: inserting a temporary
// would build and copy it twice more, and growing an empty block costs a reallocation, where results
// of many polygons build one per polygon.
ZR_HPoly::ZR_HPoly() : ZR_List<ZR_Poly>(1) {}

void ZR_HPoly::FromGdlPoints(const ZR_List<ZR_CoordLong>& points, int32_t mode) {
  Clear();
  const int32_t count = points.GetCount();
  ZR_List<ZR_CoordLong> run;
  for (int32_t i = 0; i < count; ++i) {
    if (!run.Insert(points[i], -1))
      throw GS::OutOfMemoryException();
    if (points[i].code != -1 && i + 1 < count)
      continue;
    // Built in its slot: a copy whose arc list could not be had would keep indices past its arcs.
    if (!Insert(ZR_Poly(), -1))
      throw GS::OutOfMemoryException();
    (*this)[GetCount() - 1].FromGdlPoints(run, mode);
    run.Clear();
  }
  if (GetCount() == 0 && !Insert(ZR_Poly(), -1))
    throw GS::OutOfMemoryException();
}
