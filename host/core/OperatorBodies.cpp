/*
 * Turns the operator element of one link into solids that act on a target. A slab becomes one
 * prism made from its plan rings, its heights and the link's four-character code, while an object
 * is passed on to the body of its part entry.
 */
#include "host/core/OperatorBodies.h"

#include "host/core/HostCore.h"
#include "host/core/plan/Views.h"
#include "host/parts/PartTable.h"

namespace HostCore {

std::vector<Geometry::PlanRing> PlanRingsOf(const StoredMemo& memo);

namespace {

double StoryLevel(const StoredElement& element) {
  double level = 0.0;
  Views::StoryLevel(element.record.header.story, level);
  return level;
}

}  // namespace

bool AppendOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                     std::vector<Geometry::SolidOperator>& operators, std::string& error) {
  if (op.record.header.typeID == APIElem::Object) {
    const PartEntry* part = FindPartEntry(op);
    // No entry or no body ends in success with nothing appended; only the body itself can report
    // failure.
    return part == nullptr || part->body == nullptr || part->body(link, op, target, operators, error);
  }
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
  // Story level 3.0, slab level 0.2 and thickness 0.3 give a prism from 3.2 down to 2.9.
  const double top = StoryLevel(op) + op.record.slab.level;
  solid.top = top;
  solid.bottom = top - op.record.slab.thickness;
  solid.rings = PlanRingsOf(op.memo);
  operators.push_back(std::move(solid));
  return true;
}

}  // namespace HostCore
