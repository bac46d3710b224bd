#pragma once
// A 3D polyline.
#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"

class ZR_Poly3D : public ZR_List<API_Coord3D> {};
