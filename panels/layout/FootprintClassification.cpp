#include "panels/layout/FootprintClassification.h"

#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/PolygonClipper.h"

int32_t ClipElementToOutline(const ZR_List<Poly2D>& outline, const ZR_List<Poly2D>& footprint, double* area,
                             bool compareHoles) {
  ZR_List<Poly2D> pieces;
  ClipPolygons(kClipIntersection, outline, footprint, pieces);
  if (pieces.GetCount() == 0)
    return kFootprintOutside;
  if (pieces.GetCount() == 1 && Poly2DListsEqual(footprint, pieces, compareHoles))
    return kFootprintWhole;
  if (area != nullptr) {
    double sum = 0.0;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
      sum += Poly2DArea(pieces[i]);
    *area = sum;
  }
  return kFootprintCut;
}
