#include "host/core/OperatorBodies.h"

#include <cmath>
#include <optional>

#include "host/api/APIParameters.h"
#include "host/core/HostCore.h"
#include "host/core/Views.h"
#include "host/geometry/SlopedBody.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

std::vector<Geometry::PlanRing> PlanRingsOf(const StoredMemo& memo);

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

// A plateau object ("operatore" "cut" or "fill"): its outline "perimetro_base" at "livello", or on the
// plane through "X_origo"/"Y_origo" at that level rising by "slope" towards "slope_direction" (both in
// the object's own system); its slopes "slope_angle_cut" and "slope_angle_fill".
bool PlateauOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                      std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  const StoredMemo& memo = op.memo;
  const std::string role = Text(memo, "operatore");
  const std::string code = FourCCText(link.operation);
  const bool cut = role == "cut" && code == "SSUU";
  const bool fill = role == "fill" && code == "SADD";
  if (!cut && !fill)
    return true;
  Geometry::PlanRing local;
  const std::optional<double> level = Number(memo, "livello");
  const std::optional<double> slope = Number(memo, cut ? "slope_angle_cut" : "slope_angle_fill");
  // Roads and sidewalks share "operatore" but keep their geometry elsewhere; they have no body here.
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

}  // namespace

bool AppendOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                     std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  if (op.record.header.typeID == APIElem::Object)
    return PlateauOperators(link, op, target, operators, error);
  if (op.record.header.typeID != APIElem::Slab)
    return true;
  Geometry::SolidOperator solid;
  const std::string code = FourCCText(link.operation);
  if (code == "SSUD")
    solid.operation = Geometry::SolidOperation::SubtractDownward;
  else if (code == "SSUU")
    solid.operation = Geometry::SolidOperation::SubtractUpward;
  else if (code == "SSUB")
    solid.operation = Geometry::SolidOperation::Subtract;
  else
    return true;
  const double top = StoryLevel(op) + op.record.slab.level;
  solid.top = top;
  solid.bottom = top - op.record.slab.thickness;
  solid.rings = PlanRingsOf(op.memo);
  operators.push_back(std::move(solid));
  return true;
}

}  // namespace HostCore
