#include "panels/geometry/OutlinePoints.h"

#include <cmath>

namespace {

bool Coincide(const ZR_CoordLong& a, const ZR_CoordLong& b) {
  return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7;
}

void DropArcClosing(ZR_List<ZR_CoordLong>& out, bool dropClosing) {
  if (dropClosing && ContourEndsWithArcClosing(out))
    out.Delete(out.GetCount() - 1);
}

}  // namespace

bool ContourEndsWithArcClosing(const ZR_List<ZR_CoordLong>& points) {
  const int32_t n = points.GetCount();
  return n >= 3 && Coincide(points[n - 1], points[n - 2]) && points[n - 2].code == PointArcEnd &&
         points[n - 1].code == PointContourEnd;
}

void CopyFirstContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, bool dropClosing) {
  out.Clear();
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    out.Insert(points[i], -1);
    if (points[i].code == PointContourEnd)
      break;
  }
  DropArcClosing(out, dropClosing);
}

bool CopyContour(const ZR_List<ZR_CoordLong>& points, ZR_List<ZR_CoordLong>& out, int32_t n, bool dropClosing) {
  out.Clear();
  int32_t ends = 0;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    if (ends == n - 1)
      out.Insert(points[i], -1);
    if (points[i].code == PointContourEnd && ++ends == n) {
      DropArcClosing(out, dropClosing);
      return true;
    }
  }
  out.Clear();
  return false;
}
