#pragma once
// A convex cell (a panel's rectangle) cut to an outline with holes, for drawing.
#include <vector>

#include "host/api/APICoord.h"

namespace HostGeometry {

// The part of `cell` inside `outline` (its first ring the outer contour, the others holes, each ring
// without its closing repeat): the rings of the pieces, outer rings and holes alike, to be filled by the
// even-odd rule. Empty when nothing is left or the outline is not a valid area.
std::vector<std::vector<API_Coord>> ClipCellToOutline(const std::vector<API_Coord>& cell,
                                                       const std::vector<std::vector<API_Coord>>& outline);

}  // namespace HostGeometry
