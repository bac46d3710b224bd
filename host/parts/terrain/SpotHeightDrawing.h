#pragma once
// The terrain add-on's spot heights as the plan shows them, in place of their parts' scripts: a level
// marker ("GD3_LEVEL_MARKER") draws a small cross at its point with the level, a map of spot heights
// one such mark per grid point that has a level, and a survey-point object ("GD3_POINT_MARKER") one
// per survey point with its level.
#include <ostream>

#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// False for any other element.
bool DrawSpotHeightElement(std::ostream& out, const StoredElement& element, double w);

}  // namespace HostCore
