#pragma once
// Panel coverings ("Brevanto FLOOR" and "Brevanto CEILING" objects) drawn by what their parameters mean,
// in place of their parts' scripts: the outline with its holes, every whole panel, every cut panel cut to
// the outline, the panel numbers while they are shown; and their box.
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Whether the element is a placed covering object.
bool IsCoveringElement(const StoredElement& element);
// Draws a covering into the plan's SVG (w: the sheet's line width); false for another element.
bool DrawCoveringElement(std::ostream& out, const StoredElement& element, double w);
// The display number (1, 2 ... over the panels inside the outline, in panel order) of the drawn panel
// whose shape holds the plan point; false when the point is on no drawn panel or the element is no
// covering.
bool CoveringPanelAt(const StoredElement& element, const API_Coord& point, int32_t& displayNumber);
// Whether the element is a placed structure object ("F_Structure", "C_Structure").
bool IsStructureElement(const StoredElement& element);
// Draws a structure object: its run along "A" from its position, a support every "passo" (and at the
// run's end with "last_support"); false for another element.
bool DrawStructureElement(std::ostream& out, const StoredElement& element, double w);
// The covering's outline box placed by the object, from its level to level + "ZZYZX" (the story's level
// not added), or a structure object's run from its level up by "ZZYZX"; false for another element or a
// covering without an outline.
bool CoveringElementBox(const StoredElement& element, API_Box3D& box);

}  // namespace HostCore
