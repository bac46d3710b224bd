#pragma once
// Points between a placed object's own coordinates and the plan: the object's position, rotation
// angle and mirror flag, at scale 1. The points' codes are kept.
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"

void ZR_ObjectPointsToPlan(const API_Element& object, ZR_List<ZR_CoordLong>& points);
void ZR_PlanPointsToObject(const API_Element& object, ZR_List<ZR_CoordLong>& points);
// The same for 3D nodes: x and y move, z and the code stay.
void ZR_ObjectPoints3DToPlan(const API_Element& object, ZR_List<ZR_Coord3DLong>& points);
void ZR_PlanPoints3DToObject(const API_Element& object, ZR_List<ZR_Coord3DLong>& points);
