#pragma once
// Plateaus drawn by what their objects' parameters mean, in place of their parts' scripts: the result
// object's outline ("perimetro_base", relative to the object) with its level. The cut and fill objects
// of a plateau are operators of the terrain and draw nothing of their own.
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Whether the element is an object of "GD3_PLATEAU" or "GD3_SLOPED_PLATEAU".
bool IsPlateauElement(const StoredElement& element);
// Draws a plateau object into the plan's SVG (w: the sheet's line width); false for another element.
bool DrawPlateauElement(std::ostream& out, const StoredElement& element, double w);
// The plan box of a plateau result's outline; false for another element or an outline of fewer than
// three nodes.
bool PlateauOutlineBox(const StoredElement& element, API_Box3D& box);

}  // namespace HostCore
