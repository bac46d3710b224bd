/*
 * Moves lists of points in place between an object's own coordinates and the plan. The four entry
 * points differ only in their point type and in the conversion they hand to one shared template.
 */
#include "common/geometry/ZR_ObjectPlacement.h"

namespace {

using Transform = API_Coord& (*)(API_Coord&, const API_Coord&, const API_Coord&, double, bool, double, double);

template <typename Point>
void TransformPoints(const API_Element& object, ZR_List<Point>& points, Transform transform) {
  // Read without a look at the element's type, so the caller must pass an object element.
  const API_ObjectType& placed = object.object;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    Point& point = points[i];
    API_Coord moved{};
    transform(moved, {point.x, point.y}, placed.pos, placed.angle, placed.reflected, 1.0, 1.0);
    // Only x and y are written back, which keeps z and the code.
    point.x = moved.x;
    point.y = moved.y;
  }
}

}  // namespace

void ZR_ObjectPointsToPlan(const API_Element& object, ZR_List<ZR_CoordLong>& points) {
  TransformPoints(object, points, ZR_LocalToPlan);
}

void ZR_PlanPointsToObject(const API_Element& object, ZR_List<ZR_CoordLong>& points) {
  TransformPoints(object, points, ZR_PlanToLocal);
}

void ZR_ObjectPoints3DToPlan(const API_Element& object, ZR_List<ZR_Coord3DLong>& points) {
  TransformPoints(object, points, ZR_LocalToPlan);
}

void ZR_PlanPoints3DToObject(const API_Element& object, ZR_List<ZR_Coord3DLong>& points) {
  TransformPoints(object, points, ZR_PlanToLocal);
}
