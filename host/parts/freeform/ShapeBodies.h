#pragma once
// The free-form objects ("Quorvale.lib") drawn and measured by what their parameters mean, in place of
// their parts' scripts: the prism, cylinder, pyramid, cone and extrusion as bodies (their base, up
// "zzyzx" from the object's level, to a top equal to the base or to an apex), the sphere by its ellipse,
// the 3D text by its text, the cut plane by its trace, the other types by their profiles, paths and
// polylines. Offsets, fillets, slices and cut faces are not modelled.
#include <ostream>
#include <string>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// The parts' names, for the part table.
extern const std::vector<std::string> kShapePartNames;

// Draws the object: a body's horizontal section at its mid-height in the object's pen and cut fill,
// another type's ellipse, text, trace or lines; false when there is nothing to draw from.
bool DrawShapeElement(std::ostream& out, const StoredElement& element, double w);
// The body's 3D box (a 3D polyline's: its vertices'), the story's level not added; false for none.
bool ShapeElementBox(const StoredElement& element, API_Box3D& box);
// The volume of the object's body; false for an object without one.
bool ShapeElementVolume(const StoredElement& element, double& volume);

}  // namespace HostCore
