#pragma once
// A footprint (a panel, support or beam rectangle) against the covering outline.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"
#include "panels/geometry/Poly2D.h"

constexpr int32_t kFootprintOutside = -1;
constexpr int32_t kFootprintWhole = 1;
constexpr int32_t kFootprintCut = 2;

// -1 when the footprint and the outline do not overlap, 1 when their intersection is the footprint
// itself (every vertex within 0.0001), 2 when it is cut: then, when asked, the area of the pieces (the
// signed sum over the pieces, holes counting against them; its magnitude is the net area).
int32_t ClipElementToOutline(const ZR_List<Poly2D>& outline, const ZR_List<Poly2D>& footprint, double* area,
                             bool compareHoles);

// The codes of every cell's four footprints: the panel (its centre, half sizes hx, hy), the support
// (0.025 square at the panel's lower-left corner moved by the cell's support offset), the bottom and the
// left beam (0.025 wide along those edges, stopping 0.01 short of the corners). The corners are turned by
// `angle` about `origin` before they meet the outline. A panel cut to no more than `minimumArea` counts
// as outside. `beams` receives two codes per cell (bottom, left).
struct LayoutCodes {
  ZR_List<int32_t> panels;
  ZR_List<int32_t> supports;
  ZR_List<int32_t> beams;
};
bool ClassifyFootprints(const ZR_List<Poly2D>& outline, const ZR_List<API_Coord>& centres,
                        const ZR_List<API_Coord>& supportOffsets, double hx, double hy, const API_Coord& origin,
                        double angle, double minimumArea, LayoutCodes& out);
