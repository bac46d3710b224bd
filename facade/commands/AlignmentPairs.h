#pragma once
// The four point pairs of an alignment object ("VN_triangle"): the two ends of a horizontal or vertical
// alignment line and two triangulation points picked on the picture, and the five measured lengths
// L1 A-B (the line), L2 A-C, L3 B-C, L4 A-D, L5 B-D, where A is the line's end and B its start.
#include <cstdint>

#include "host/api/APICoord.h"

struct AlignmentObject {
  API_Coord start, end, first, second;  // plan co-ordinates: x1 y1, x2 y2, x3 y3, x4 y4
  double lengths[5];
  int16_t kind;  // 0 horizontal ("hor"), 1 vertical ("ver")
};

constexpr int32_t kAlignmentUnusable = 26;

// Plan points and their real co-ordinates by triangulation: 0, or 26 when L1 is 0 or the lengths cannot
// form the two triangles (a height would be the square root of a negative number).
int32_t AlignmentPointPairs(const AlignmentObject& object, API_Coord plan[4], API_Coord real[4]);
