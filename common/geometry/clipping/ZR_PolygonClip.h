#pragma once
// Boolean operations on polygons with holes: ZR_HPoly::Clip(operation, clip, result).
#include <cstdint>

#include "common/geometry/ZR_HPoly.h"

enum ZR_ClipOperation : int32_t {
  ZR_ClipDifference = 0,    // the subject minus the clip
  ZR_ClipIntersection = 1,  // the part common to both
  ZR_ClipExclusiveOr = 2,   // the parts covered by exactly one of them
  ZR_ClipUnion = 3,         // the parts covered by either
};
