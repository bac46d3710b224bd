#include "panels/parts/PartCreationChecks.h"

#include "panels/geometry/OutlinePoints.h"

bool ModuleFillPasses(const ZR_List<ZR_CoordLong>& points) {
  int32_t ends = 0, sides = 0;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    if (points[i].code == PointContourEnd)
      ++ends;
    else if (ends == 0 && points[i].code != PointArcCentre)
      ++sides;  // every entry but an arc's centre starts a side; the closing entry starts none
  }
  return ends == 1 && points.GetCount() > 0 && points[points.GetCount() - 1].code == PointContourEnd && sides >= 4;
}
