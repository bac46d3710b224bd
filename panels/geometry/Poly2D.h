#pragma once
// The covering add-on's contour record for polygon clipping and the contour tests.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"

struct Poly2D {
  bool closed = false;  // set by every builder; an open contour has no area
  bool hole = false;    // the contour is a hole (written by the clipper on its results)
  int32_t count = 0;    // the number of vertices
  ZR_List<API_Coord> vertices;  // in order, the closing vertex not repeated
};
