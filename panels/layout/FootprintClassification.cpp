#include "panels/layout/FootprintClassification.h"

#include <cmath>
#include <utility>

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

namespace {

constexpr double kStructureHalfWidth = 0.0125;
constexpr double kBeamShortening = 0.01;

}  // namespace

bool ClassifyFootprints(const ZR_List<Poly2D>& outline, const ZR_List<API_Coord>& centres,
                        const ZR_List<API_Coord>& supportOffsets, double hx, double hy, const API_Coord& origin,
                        double angle, double minimumArea, LayoutCodes& out) {
  const int32_t n = centres.GetCount();
  if (supportOffsets.GetCount() < n)
    return false;
  out.panels.Clear();
  out.supports.Clear();
  out.beams.Clear();
  const double c = std::cos(angle), s = std::sin(angle);
  auto turned = [&](double x, double y) -> ZR_CoordLong {
    const double dx = x - origin.x, dy = y - origin.y;
    return {origin.x + c * dx - s * dy, origin.y + s * dx + c * dy, 15};
  };
  // One footprint rebuilt in the same lists for every cell.
  ZR_List<ZR_CoordLong> corners;
  ZR_List<Poly2D> footprint;
  auto classify = [&](double x, double y, double ex, double ey, double* area) {
    corners.Clear();
    for (const auto& [sx, sy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
      corners.Insert(turned(x + sx * ex, y + sy * ey), -1);
    ZR_CoordLong closing = corners[0];
    closing.code = -1;
    corners.Insert(closing, -1);
    footprint.Clear();
    PointsToPoly2DList(corners, footprint, false, 60);
    return ClipElementToOutline(outline, footprint, area, false);
  };
  for (int32_t i = 0; i < n; ++i) {
    const API_Coord& p = centres[i];
    const API_Coord& offset = supportOffsets[i];
    double area = 0.0;
    int32_t panel = classify(p.x, p.y, hx, hy, &area);
    if (panel == kFootprintCut && std::fabs(area) <= minimumArea)
      panel = kFootprintOutside;
    const int32_t support = classify(p.x - hx + offset.x, p.y - hy + offset.y, kStructureHalfWidth, kStructureHalfWidth, nullptr);
    const int32_t bottom = classify(p.x, p.y - hy, hx - kBeamShortening, kStructureHalfWidth, nullptr);
    const int32_t left = classify(p.x - hx, p.y, kStructureHalfWidth, hy - kBeamShortening, nullptr);
    if (!out.panels.Insert(panel, -1) || !out.supports.Insert(support, -1) || !out.beams.Insert(bottom, -1) ||
        !out.beams.Insert(left, -1))
      return false;
  }
  return true;
}
