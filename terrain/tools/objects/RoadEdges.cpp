// The road's edge geometry: an edge line densified into the road edge, and the points along segments and
// between an object's own system and the plan that it needs.
#include <cmath>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/tools/objects/Roads.h"

namespace {

constexpr double kDirectionTolerance = 1e-7;

// The step per unit of distance along the segment on each axis: the direction angle folded into the
// first quadrant, signed by the ends; 0 on an axis where both ends agree within the tolerance.
void SegmentSteps(const API_Coord& from, const API_Coord& to, double& sx, double& sy) {
  double angle = 0.0;
  if (std::fabs(to.x - from.x) < kDirectionTolerance)
    angle = M_PI / 2.0;
  else if (std::fabs(to.y - from.y) < kDirectionTolerance)
    angle = 0.0;
  else {
    angle = ZR_Segment2D{from, to}.GetAngle(kDirectionTolerance);
    angle = std::fmod(angle, M_PI);
    if (angle < 0.0)
      angle += M_PI;
    if (angle > M_PI / 2.0)
      angle = M_PI - angle;
  }
  sx = std::fabs(to.x - from.x) >= kDirectionTolerance ? (to.x > from.x ? 1.0 : -1.0) * std::cos(angle) : 0.0;
  sy = std::fabs(to.y - from.y) >= kDirectionTolerance ? (to.y > from.y ? 1.0 : -1.0) * std::sin(angle) : 0.0;
}

}  // namespace

void PointAlongSegment(const API_Coord& from, const API_Coord& to, API_Coord& out, double distance) {
  double sx = 0.0, sy = 0.0;
  SegmentSteps(from, to, sx, sy);
  out = {from.x + distance * sx, from.y + distance * sy};
}

void OffsetPointPolar(API_Coord& out, const API_Coord& point, double angle, double distance, bool backwards) {
  const double sign = backwards ? -1.0 : 1.0;
  out.x = point.x + sign * distance * std::cos(angle);
  out.y = point.y + sign * distance * std::sin(angle);
}

void DensifyEdgeLine(const ZR_List<ZR_Coord3DLong>& line, ZR_List<API_Coord3D>& out) {
  out.Clear();
  const int32_t n = line.GetCount();
  if (n == 0)
    return;
  constexpr int32_t steps = RoadCls::kStepsPerSegment;
  int32_t segments = 0;
  for (int32_t i = 0; i + 1 < n; i += (line[i + 1].code == 2 && i + 2 < n) ? 2 : 1)
    ++segments;
  if (!out.SetSize(segments * steps + 1))
    return;
  API_Coord3D* points = &out[0];
  int32_t at = 0;
  int32_t i = 0;
  while (i + 1 < n) {
    const ZR_Coord3DLong& a = line[i];
    points[at++] = API_Coord3D{a.x, a.y, a.z};
    if (line[i + 1].code == 2 && i + 2 < n) {
      const ZR_Coord3DLong& m = line[i + 1];
      const ZR_Coord3DLong& b = line[i + 2];
      ZR_Arc arc{};
      arc.SetFromThreePoints({a.x, a.y}, {b.x, b.y}, {m.x, m.y}, nullptr);
      for (int32_t k = 1; k < steps; ++k) {
        const API_Coord p = arc.PointAt(arc.beginAngle + k * (arc.endAngle - arc.beginAngle) / steps);
        points[at++] = API_Coord3D{p.x, p.y, 0.0};
      }
      i += 2;
    } else {
      const ZR_Coord3DLong& b = line[i + 1];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      // One direction per segment; each point as PointAlongSegment gives it.
      double sx = 0.0, sy = 0.0;
      SegmentSteps({a.x, a.y}, {b.x, b.y}, sx, sy);
      for (int32_t k = 1; k < steps; ++k) {
        const double distance = length * k / steps;
        points[at++] = API_Coord3D{a.x + distance * sx, a.y + distance * sy, 0.0};
      }
      i += 1;
    }
  }
  const ZR_Coord3DLong& last = line[n - 1];
  points[at] = API_Coord3D{last.x, last.y, last.z};
}

void RoadEdgesToPlan(const API_Element& object, ZR_List<API_Coord3D>& points) {
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    API_Coord p{};
    ZR_LocalToPlan(p, {points[i].x, points[i].y}, object.object.pos, object.object.angle, object.object.reflected,
                   1.0, 1.0);
    points[i].x = p.x;
    points[i].y = p.y;
  }
}

void RoadEdgesToObject(const API_Element& object, ZR_List<API_Coord3D>& points) {
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    API_Coord p{};
    ZR_PlanToLocal(p, {points[i].x, points[i].y}, object.object.pos, object.object.angle, object.object.reflected,
                   1.0, 1.0);
    points[i].x = p.x;
    points[i].y = p.y;
  }
}

