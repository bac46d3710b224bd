#pragma once
// The bodies with which operator elements act on a target, in one place: slabs as prisms, placed objects
// by their part's entry in the part table (host/parts/PartTable.h). Library parts' scripts are not run
// here, so a placed object whose part has no body there leaves the target unchanged.
#include <string>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/geometry/Solid3D.h"

namespace HostCore {

// What an operator body needs of its target: the top the cut bodies must reach and the bottom the fill
// bodies reach down to.
struct TargetExtent {
  double top = 0.0;
  double bottom = 0.0;
};

// Appends the operators of one link; false with the reason when the operator's numbers cannot be used.
bool AppendOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                     std::vector<Geometry::SolidOperator>& operators, std::string& error);

}  // namespace HostCore
