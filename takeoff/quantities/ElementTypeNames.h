#pragma once
// The upper-case name of an element's type in the current language, as the lists and the
// element-quantity text print it.
#include <cstdint>

#include "common/text/ZR_String.h"

// The curtain-wall type names (entries 37 to 41, + language offset).
constexpr int16_t TakeoffCurtainWallList = 32540;

// "WALL", "WINDOW", "STAIR" ... for a host type and, for objects, its variation; "" for a type the
// lists do not name.
ZR_String ElementTypeName(int32_t elementType, int32_t variation);
