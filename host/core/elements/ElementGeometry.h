#pragma once
// What an element looks like in the plan: its 2D primitives (enumerated for explode and drawn into the
// plan) and its 3D box.
#include <functional>
#include <vector>

#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// The element's own primitives when it has any; else those its type implies (a line, an arc, a
// polygon between fill-attribute brackets ...); a library-part element takes its part's symbol from the
// provider, placed at its position, angle and sizes. Coordinates are in the plan.
std::vector<StoredPrimitive> ElementPrimitives(const StoredElement& element);

// The library's 2D symbol of a part (in the part's own coordinates, A x B box from the origin), for
// placed objects that have no primitives of their own; registered by the library.
using LibPartSymbolProvider = std::function<std::vector<StoredPrimitive>(int32_t libInd, double& a, double& b)>;
void RegisterLibPartSymbolProvider(LibPartSymbolProvider provider);

// x, y, z minimum and maximum, the story's level included; false when the element has no extent.
bool ElementBox3D(const StoredElement& element, API_Box3D& box);

}  // namespace HostCore
