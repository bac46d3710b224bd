#pragma once
// Retaining walls drawn by what their objects' parameters mean, in place of their part's script: the
// wall's two base lines ("perimetro_base_SX", "perimetro_base_DX", rows of x, y, z, status relative to
// the object). And the obstacle nodes that a plateau or road object offers as hotspots while its
// "cancella_obs" is 1, so that a click on one names it.
#include <cstdint>
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Whether the element is an object of "GD3_RETAINING_WALL".
bool IsRetainingWallElement(const StoredElement& element);
// Draws a retaining-wall object into the plan's SVG (w: the sheet's line width); false for another element.
bool DrawRetainingWallElement(std::ostream& out, const StoredElement& element, double w);
// The plan box of a wall's base lines; false for another element or lines of fewer than two nodes.
bool RetainingWallBox(const StoredElement& element, API_Box3D& box);
// The hotspot at the point of a plateau or road object picking its obstacles: an obstacle node's 1-based
// number over all obstacles in storage order, or for the object's origin the number after the last
// node; false for anything else or no hotspot there.
bool ObstacleNodeAt(const StoredElement& element, const API_Coord& point, double tolerance, int32_t& number);

}  // namespace HostCore
