#include "host/parts/terrain/EarthworkBodies.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/api/APIParameters.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/plan/Views.h"
#include "host/geometry/SlopedBody.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace {

const API_AddParType* Param(const StoredMemo& memo, const char* name) {
  GSConstHandle params = memo.params.Get();
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i)
    if (std::string(records[i].name) == name)
      return &records[i];
  return nullptr;
}

std::optional<double> Number(const StoredMemo& memo, const char* name) {
  const API_AddParType* p = Param(memo, name);
  if (p == nullptr || p->typeID == API_ParT_CString || API_AddParIsArray(*p))
    return std::nullopt;
  return p->value.real;
}

std::string Text(const StoredMemo& memo, const char* name) {
  const API_AddParType* p = Param(memo, name);
  if (p == nullptr || p->typeID != API_ParT_CString || API_AddParIsArray(*p))
    return {};
  std::u16string text;
  for (int32_t i = 0; i < API_AddParStrLen && p->value.uStr[i] != 0; ++i)
    text.push_back(p->value.uStr[i]);
  return GS::UniString(text).ToUtf8();
}

// The rows of x and y of a numeric array of at least two columns.
bool Points(const StoredMemo& memo, const char* name, Geometry::PlanRing& points) {
  const API_AddParType* p = Param(memo, name);
  if (p == nullptr || p->typeID == API_ParT_CString || !API_AddParIsArray(*p) || p->dim2 < 2 || p->dim1 < 0 ||
      p->value.array == nullptr)
    return false;
  const std::size_t cells = static_cast<std::size_t>(p->dim1) * static_cast<std::size_t>(p->dim2);
  if (static_cast<std::size_t>(BMGetHandleSize(p->value.array)) < cells * sizeof(double))
    return false;
  const double* values = reinterpret_cast<const double*>(*p->value.array);
  for (int32_t r = 0; r < p->dim1; ++r)
    points.push_back({values[r * p->dim2], values[r * p->dim2 + 1]});
  return true;
}

double StoryLevel(const StoredElement& element) {
  double level = 0.0;
  Views::StoryLevel(element.record.header.story, level);
  return level;
}

// A point of the object's own system in the plan: mirrored, turned by its angle, moved to its position.
API_Coord ToPlan(const API_ObjectType& object, double x, double y) {
  if (object.reflected)
    x = -x;
  const double c = std::cos(object.angle), s = std::sin(object.angle);
  return {object.pos.x + c * x - s * y, object.pos.y + s * x + c * y};
}

// A point of a numeric array of x, y and, in column zColumn, z.
bool Points3(const StoredMemo& memo, const char* name, std::vector<API_Coord3D>& points, int32_t zColumn = 2) {
  const API_AddParType* p = Param(memo, name);
  if (p == nullptr || p->typeID == API_ParT_CString || !API_AddParIsArray(*p) || p->dim2 <= zColumn ||
      p->dim2 < 3 || p->dim1 < 0 || p->value.array == nullptr)
    return false;
  const std::size_t cells = static_cast<std::size_t>(p->dim1) * static_cast<std::size_t>(p->dim2);
  if (static_cast<std::size_t>(BMGetHandleSize(p->value.array)) < cells * sizeof(double))
    return false;
  const double* values = reinterpret_cast<const double*>(*p->value.array);
  for (int32_t r = 0; r < p->dim1; ++r)
    points.push_back({values[r * p->dim2], values[r * p->dim2 + 1], values[r * p->dim2 + zColumn]});
  return true;
}

// The plane through three points; false when they lie on one line in plan.
bool PlaneThrough(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c, Geometry::Plane& plane) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  const double nz = ux * vy - uy * vx;
  if (std::fabs(nz) < 1e-12)
    return false;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz;
  plane.a = -nx / nz;
  plane.b = -ny / nz;
  plane.c = a.z - plane.a * a.x - plane.b * a.y;
  return true;
}

void AddTriangle(std::vector<Geometry::SurfacePiece>& pieces, const API_Coord3D& a, const API_Coord3D& b,
                 const API_Coord3D& c) {
  Geometry::Plane plane;
  if (PlaneThrough(a, b, c, plane))
    pieces.push_back({{{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, plane});
}

// The operators of a strip between two edges running the same way (plan coordinates, absolute levels):
// its band at the edges' levels, widened on each side by that side's slope angle; an angle of 90 degrees
// or more gives no slope on that side. `what` names the strip in errors.
bool StripOperators(const std::vector<API_Coord3D>& left, const std::vector<API_Coord3D>& right, double leftSlope,
                    double rightSlope, bool cut, const TargetExtent& target,
                    std::vector<Geometry::SolidOperator>& operators, std::string& error, const std::string& what) {
  // The band: two triangles between each pair of edge segments; edges of unequal node counts are zipped,
  // each step advancing the edge that lags behind along its own length.
  std::vector<Geometry::SurfacePiece> pieces;
  if (left.size() == right.size()) {
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
      AddTriangle(pieces, left[i], left[i + 1], right[i + 1]);
      AddTriangle(pieces, left[i], right[i + 1], right[i]);
    }
  } else {
    auto along = [](const std::vector<API_Coord3D>& edge) {
      std::vector<double> at(edge.size(), 0.0);
      for (std::size_t i = 1; i < edge.size(); ++i)
        at[i] = at[i - 1] + std::hypot(edge[i].x - edge[i - 1].x, edge[i].y - edge[i - 1].y);
      for (double& a : at)
        a = at.back() > 0.0 ? a / at.back() : 0.0;
      return at;
    };
    const std::vector<double> l = along(left), r = along(right);
    for (std::size_t i = 0, j = 0; i + 1 < left.size() || j + 1 < right.size();) {
      if (j + 1 >= right.size() || (i + 1 < left.size() && l[i + 1] <= r[j + 1])) {
        AddTriangle(pieces, left[i], left[i + 1], right[j]);
        ++i;
      } else {
        AddTriangle(pieces, left[i], right[j + 1], right[j]);
        ++j;
      }
    }
  }
  // The slopes: a face running out from every segment of the band's outline, on the outer side, rising
  // (cut) or falling (fill) at its side's angle, far enough to pass the target's top or bottom. The
  // strip's two ends take the mean of the two sides' angles (our rule). At a convex corner the two
  // faces are carried on to the corner's bisector, so that they meet in a mitre as a plateau's do; at
  // a concave one they overlap and the nearer face counts.
  std::vector<API_Coord3D> ring(left.begin(), left.end());
  ring.insert(ring.end(), right.rbegin(), right.rend());
  const std::size_t n = left.size(), m = ring.size();
  std::vector<double> angles;
  for (std::size_t i = 0; i < m; ++i)
    angles.push_back(i + 1 < n ? leftSlope : (i + 1 == n || i + 1 == m) ? 0.5 * (leftSlope + rightSlope) : rightSlope);
  double signedArea = 0.0;
  for (std::size_t i = 0; i < m; ++i)
    signedArea += ring[i].x * ring[(i + 1) % m].y - ring[(i + 1) % m].x * ring[i].y;
  const double outward = signedArea > 0.0 ? 1.0 : -1.0;  // counter-clockwise: the outside is on the right
  struct Face {
    bool made = false;
    double nx = 0.0, ny = 0.0, d = 0.0;
    Geometry::Plane plane;
  };
  std::vector<Face> faces(m);
  for (std::size_t i = 0; i < m; ++i) {
    if (angles[i] >= M_PI / 2 - 1e-12)
      continue;  // a wall over the edge itself
    const API_Coord3D &a = ring[i], &b = ring[(i + 1) % m];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1e-9)
      continue;
    Face face;
    face.nx = outward * (b.y - a.y) / length;
    face.ny = -outward * (b.x - a.x) / length;
    const double g = std::tan(angles[i]);
    const double reach = cut ? target.top + 1.0 - std::min(a.z, b.z) : std::max(a.z, b.z) - target.bottom;
    if (reach <= 0.0)
      continue;
    face.d = reach / g;
    const double rise = cut ? reach : -reach;
    const API_Coord3D outerA{a.x + face.nx * face.d, a.y + face.ny * face.d, a.z + rise};
    const API_Coord3D outerB{b.x + face.nx * face.d, b.y + face.ny * face.d, b.z + rise};
    if (!PlaneThrough(a, b, outerB, face.plane))
      continue;
    face.made = true;
    pieces.push_back({{{a.x, a.y}, {b.x, b.y}, {outerB.x, outerB.y}, {outerA.x, outerA.y}}, face.plane});
    faces[i] = face;
  }
  for (std::size_t i = 0; i < m; ++i) {
    const Face& before = faces[(i + m - 1) % m];
    const Face& after = faces[i];
    if (!before.made || !after.made)
      continue;
    // Convex when the outward normal turns the way the outline runs.
    const double turn = outward * (before.nx * after.ny - before.ny * after.nx);
    const double cosine = before.nx * after.nx + before.ny * after.ny;
    if (turn <= 0.0 || cosine > 1.0 - 1e-12)
      continue;
    const API_Coord3D& c = ring[i];
    double bx = before.nx + after.nx, by = before.ny + after.ny;
    const double bl = std::hypot(bx, by);
    if (bl < 1e-9)
      continue;  // the outline turns back on itself
    bx /= bl;
    by /= bl;
    const double reach = std::max(before.d, after.d) / (bl / 2.0);  // cos of half the corner's turn
    const API_Coord corner{c.x, c.y}, mitre{c.x + bx * reach, c.y + by * reach};
    pieces.push_back({{corner, {c.x + before.nx * before.d, c.y + before.ny * before.d}, mitre}, before.plane});
    pieces.push_back({{corner, mitre, {c.x + after.nx * after.d, c.y + after.ny * after.d}}, after.plane});
  }
  if (pieces.empty()) {
    error = "the " + what + "'s band has no area";
    return false;
  }
  // An upward subtraction removes what lies above any of its pieces and an addition adds below any of
  // them: the lowest of the overlapping cut faces and the highest of the fill faces count, as the
  // slopes of an earthwork meet.
  for (Geometry::SurfacePiece& piece : pieces) {
    Geometry::SolidOperator solid;
    solid.operation = cut ? Geometry::SolidOperation::SubtractUpward : Geometry::SolidOperation::Add;
    solid.bottom = target.bottom;
    solid.surface.push_back(std::move(piece));
    operators.push_back(std::move(solid));
  }
  return true;
}

// A point of an edge array (rows of x, y, z, ... relative to the object) in the plan, at its absolute level.
void EdgeToPlan(const StoredElement& op, std::vector<API_Coord3D>& edge) {
  const API_ObjectType& object = op.record.object;
  const double dz = StoryLevel(op) + object.level;
  for (API_Coord3D& p : edge) {
    const API_Coord at = ToPlan(object, p.x, p.y);
    p = {at.x, at.y, p.z + dz};
  }
}

// A road object ("operatore" "cut" or "fill"): its band between the edges "road_SX" and "road_DX" (the
// right edge stored from the road's end back to its start; each edge with its own number of nodes) at
// their levels, widened on each side by
// that side's slope ("slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill").
bool RoadOperators(const StoredElement& op, bool cut, const TargetExtent& target,
                   std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  const StoredMemo& memo = op.memo;
  std::vector<API_Coord3D> left, right;
  const std::optional<double> leftSlope = Number(memo, cut ? "slope_SX_cut" : "slope_SX_fill");
  const std::optional<double> rightSlope = Number(memo, cut ? "slope_DX_cut" : "slope_DX_fill");
  if (!Points3(memo, "road_SX", left) || !Points3(memo, "road_DX", right) || !leftSlope || !rightSlope)
    return true;
  // The edges of a bend have node counts of their own (the inner edge fewer than the outer one): the
  // band zips them by their length.
  if (left.size() < 2 || right.size() < 2) {
    error = "the road's edges \"road_SX\" and \"road_DX\" need at least two points each";
    return false;
  }
  for (double slope : {*leftSlope, *rightSlope})
    if (!(slope > 0.0 && slope <= M_PI / 2 + 1e-12)) {
      error = "a road's slope angle lies outside (0, 90] degrees";
      return false;
    }
  std::reverse(right.begin(), right.end());
  EdgeToPlan(op, left);
  EdgeToPlan(op, right);
  return StripOperators(left, right, *leftSlope, *rightSlope, cut, target, operators, error, "road");
}

// A sidewalk object ("operatore" "cut" or "fill"): its strip between the edge lines "perimetro_base_SX"
// and "perimetro_base_DX" (rows of x, y, code, z; both running the same way; an arc's middle node taken
// as a node) at their levels. Our rule: a sidewalk's sides stand upright (a kerb), so its body has no slopes.
bool SidewalkOperators(const StoredElement& op, bool cut, const TargetExtent& target,
                       std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  std::vector<API_Coord3D> left, right;
  if (!Points3(op.memo, "perimetro_base_SX", left, 3) || !Points3(op.memo, "perimetro_base_DX", right, 3))
    return true;
  if (left.size() < 2 || right.size() < 2) {
    error = "the sidewalk's edge lines \"perimetro_base_SX\" and \"perimetro_base_DX\" need two nodes each";
    return false;
  }
  EdgeToPlan(op, left);
  EdgeToPlan(op, right);
  return StripOperators(left, right, M_PI / 2, M_PI / 2, cut, target, operators, error, "sidewalk");
}

}  // namespace

// A road object (one with "road_SX") or a sidewalk object as above; else a plateau object ("operatore"
// "cut" or "fill"): its outline "perimetro_base" at "livello", or on the plane through "X_origo"/"Y_origo"
// at that level rising by "slope" towards "slope_direction" (both in the object's own system); its
// slopes "slope_angle_cut" and "slope_angle_fill".
bool EarthworkOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                        std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  const StoredMemo& memo = op.memo;
  const std::string role = Text(memo, "operatore");
  const std::string code = FourCCText(link.operation);
  const bool cut = role == "cut" && code == "SSUU";
  const bool fill = role == "fill" && code == "SADD";
  if (!cut && !fill)
    return true;
  if (Param(memo, "road_SX") != nullptr)
    return RoadOperators(op, cut, target, operators, error);
  const int32_t sidewalk = FindLibraryPart("GD3_SIDEWALK");
  if (sidewalk > 0 && op.record.object.libInd == sidewalk)
    return SidewalkOperators(op, cut, target, operators, error);
  Geometry::PlanRing local;
  const std::optional<double> level = Number(memo, "livello");
  const std::optional<double> slope = Number(memo, cut ? "slope_angle_cut" : "slope_angle_fill");
  if (!Points(memo, "perimetro_base", local) || !level || !slope)
    return true;
  const API_ObjectType& object = op.record.object;
  Geometry::SlopedOutline body;
  for (const API_Coord& p : local)
    body.outline.push_back(ToPlan(object, p.x, p.y));
  const double z = StoryLevel(op) + object.level + *level;
  body.base = {0.0, 0.0, z};
  if (std::optional<double> xo = Number(memo, "X_origo")) {
    const std::optional<double> yo = Number(memo, "Y_origo");
    const std::optional<double> rise = Number(memo, "slope");
    const std::optional<double> direction = Number(memo, "slope_direction");
    if (!yo || !rise || !direction)
      return true;
    // Our rule: the plane rises towards the slope direction, which turns with the object.
    const API_Coord origin = ToPlan(object, *xo, *yo);
    const double angle = *direction + (object.reflected ? M_PI - 2 * *direction : 0.0) + object.angle;
    const double g = std::tan(*rise);
    body.base = {g * std::cos(angle), g * std::sin(angle), z - g * (std::cos(angle) * origin.x + std::sin(angle) * origin.y)};
  }
  body.slope = *slope;
  body.upward = cut;
  // Our rule: a cut body reaches up past the target's top, a fill body down to the target's bottom.
  body.limit = cut ? target.top + 1.0 : target.bottom;
  std::vector<std::vector<Geometry::SurfacePiece>> parts;
  if (!Geometry::SlopedSurfaces(body, parts, error))
    return false;
  for (auto& part : parts) {
    Geometry::SolidOperator solid;
    solid.operation = cut ? Geometry::SolidOperation::SubtractUpward : Geometry::SolidOperation::Add;
    solid.bottom = target.bottom;
    solid.surface = std::move(part);
    operators.push_back(std::move(solid));
  }
  return true;
}

}  // namespace HostCore
