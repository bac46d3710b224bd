#pragma once
// Stair objects ("Selvo_STAIR") drawn by what their parameters mean, in place of their part's script:
// every column's outline (its left nodes up, its right nodes back, arcs about the nodes' centres), the
// tread lines of a flight, a shaded landing or special piece, the walking line with its arrow, the
// handrails, and every node as a hotspot while the stair is being edited; and their box.
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Draws a stair into the plan's SVG (w: the sheet's line width); false for another element or a part
// without the stair's arrays, which keeps its cross.
bool DrawStairElement(std::ostream& out, const StoredElement& element, double w);
// The plan box of the stair's nodes, placed as the object is; false as above.
bool StairElementBox(const StoredElement& element, API_Box3D& box);

}  // namespace HostCore
