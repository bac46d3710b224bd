#pragma once
// Roads and sidewalks drawn by what their objects' parameters mean, in place of their parts' scripts: the
// result object's band between its edges (a road's "road_SX", "road_DX"; a sidewalk's edge lines
// "perimetro_base_SX", "perimetro_base_DX"; relative to the object) and the two edges as lines. The cut
// and fill objects are operators of the terrain and draw nothing of their own.
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Whether the element is a road object of "GD3_ROAD". A longitudinal section ("sezione" not 0) carries
// its road's parameters but draws the road's profile, not its band: it is drawn as any placed object.
bool IsRoadElement(const StoredElement& element);
// Draws a road or sidewalk object into the plan's SVG (w: the sheet's line width); false for another
// element.
bool DrawRoadElement(std::ostream& out, const StoredElement& element, double w);
// The plan box of a road's or sidewalk's band; false for another element or edges of fewer than two
// points.
bool RoadBandBox(const StoredElement& element, API_Box3D& box);

}  // namespace HostCore
