#pragma once
// The terrain add-on's basins and buildings as the plan shows them, in place of their parts' scripts,
// and the basin builder's 2D symbol: the closed contours of the terrain model the builder embeds at
// its level "livello", which the basin tool explodes to find a basin's outline.
#include <array>
#include <ostream>
#include <vector>

#include "host/api/APICoord.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// The contours of the surface at the level, each a ring of points (the first not repeated). The cut
// crosses each mesh edge at one point computed the same way from both triangles that share the edge,
// so the pieces join exactly; a vertex on the level counts as above it. A contour that runs out at the
// surface's border is closed straight from its end back to its start.
std::vector<std::vector<API_Coord>> LevelContours(const std::vector<std::array<API_Coord3D, 3>>& triangles,
                                                  double level);

bool IsBasinBuilderElement(const StoredElement& element);
// The builder's symbol: per contour of its terrain at "livello" one filled polygon between fill
// markers, in plan coordinates; nothing when the terrain model is missing.
std::vector<StoredPrimitive> BasinBuilderPrimitives(const StoredElement& element);

// A basin ("GD3_BASIN") draws its outline ("perimetro_base", rows of x, y, status relative to the
// object) with its level; a building ("GD3_BUILDING") its footprint (rows of x, y, index, z) with its
// top level. False for any other element.
bool DrawBasinElement(std::ostream& out, const StoredElement& element, double w);
bool DrawBuildingElement(std::ostream& out, const StoredElement& element, double w);

}  // namespace HostCore
