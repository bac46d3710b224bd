#pragma once
// A segment in space: its start and end point.
#include "host/api/APIElements.h"

struct ZR_Segment3D {
  ZR_Segment3D() = default;
  ZR_Segment3D(const API_Coord3D& start, const API_Coord3D& end) : start(start), end(end) {}
  API_Coord3D start{};
  API_Coord3D end{};
};
