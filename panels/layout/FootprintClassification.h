#pragma once
// A footprint (a panel, support or beam rectangle) against the covering outline.
#include <cstdint>

#include "common/ZR_List.h"
#include "panels/geometry/Poly2D.h"

constexpr int32_t kFootprintOutside = -1;
constexpr int32_t kFootprintWhole = 1;
constexpr int32_t kFootprintCut = 2;

// -1 when the footprint and the outline do not overlap, 1 when their intersection is the footprint
// itself (every vertex within 0.0001), 2 when it is cut: then, when asked, the area of the pieces (the
// signed sum over the pieces, holes counting against them; its magnitude is the net area).
int32_t ClipElementToOutline(const ZR_List<Poly2D>& outline, const ZR_List<Poly2D>& footprint, double* area,
                             bool compareHoles);
