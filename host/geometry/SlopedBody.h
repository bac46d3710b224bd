#pragma once
// Bodies widened from a plan outline by a slope, as earthworks are: a base plane over the outline and
// slope faces running out from its edges, upward (a cut, removing the ground above it) or downward (a
// fill, reaching down to a bottom). The faces meet in mitred edges, as a truncated pyramid's do.
#include <string>
#include <vector>

#include "host/geometry/Solid3D.h"

namespace Geometry {

struct SlopedOutline {
  PlanRing outline;     // a simple polygon, either orientation, its first point not repeated
  Plane base;           // the base over the outline: a level or an inclined plane
  double slope = 0.0;   // the faces' angle against the horizontal in radians; a right angle makes walls
  bool upward = true;   // faces rise outward (a cut body) or fall outward (a fill body)
  double limit = 0.0;   // the level where the faces end: above the base for upward, below for downward
};

// The body's surface as convex pieces, one list per convex part of the outline (a non-convex outline is
// split into convex parts, each widened on its own, and the body is their union). False with the
// reason when the outline or the numbers cannot be used.
bool SlopedSurfaces(const SlopedOutline& body, std::vector<std::vector<SurfacePiece>>& parts, std::string& error);

}  // namespace Geometry
