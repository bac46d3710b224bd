#pragma once
// Surveyed rooms ("Orvenna_ROOM" objects) drawn by what their parameters mean, in place of their part's
// script: the sides placed by the object (measured ones solid, the others dashed) with their lengths, the
// openings as gaps with their names, the diagonals and right-angle chords with their lengths (a third of
// the way along) while "flag_dimension" is 1, the hotspots numbered while "flag_marker" is 1 (a
// provisional one marked), and the room's name at the middle of its box. A click on a drawn side names the room.
#include <ostream>

#include "host/api/APIElements.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// Draws a room into the plan's SVG (w: the sheet's line width); false for another element.
bool DrawRoomElement(std::ostream& out, const StoredElement& element, double w);
// The box of the room's nodes in the plan; false for another element or a room without nodes.
bool RoomElementBox(const StoredElement& element, API_Box3D& box);
// The side (1-based) of the room drawn under the plan point; false when the point is on none.
bool RoomSideAt(const StoredElement& element, const API_Coord& point, int32_t& side);

}  // namespace HostCore
