#pragma once
// Doors and windows in the sides of a room: inserted side after side through their dialogs, modified
// (a door's other face in another room following), and deleted. A door name stands in at most two rooms:
// the two faces of one communicating door.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "survey/model/RoomRecord.h"

// The values the insert commands start their dialogs from; each OK stores the dialog's values back.
struct RememberedOpening {
  double values[6] = {};  // wall thickness, distance, width, height, head height, sill
  int32_t check = 0;
  char libPart[256] = {};
  int32_t partIndex = -1;
  int32_t firstSwing = 1;  // doors: the first swing choice (item 21) taken
};
extern RememberedOpening RememberedWindow;
extern RememberedOpening RememberedDoor;

// A door's swing code as its other face sees it: 10 <-> 30, 20 <-> 40, the 40 of the second swing choice
// set aside and added back; anything else 0 (and the 40).
int32_t MirrorSwingCode(int32_t code);
// The centre of the opening in the room's own system: on its side, distance + width / 2 from its
// reference node towards the side's other node.
void CalcOpeningCentre(const RoomRecord& room, int32_t opening, API_Coord& centre);
// The opening on that side whose centre is nearest the plan point (the first on a tie); -1 when none.
int32_t FindNearestOpening(const API_Coord& planPoint, const RoomRecord& room, int32_t roomIndex, int32_t side);
// The swing code from the side's direction and the swing point (the second anchor, a plan point) seen
// from the opening's centre (the first anchor, the room's own system): 10, 20, 30 or 40 by quadrant, 0 on
// a line; 40 more for the second swing choice.
int32_t CalcSwingCode(int32_t roomIndex, int32_t side, const RoomRecord& room, int32_t secondChoice, int32_t referenceNode);
// The temporary circle at the opening's centre (its centre becomes the first anchor); its head.
GSErrCode ShowOpeningMarker(API_Elem_Head& head, int32_t referenceNode, double distance, double width,
                            int32_t roomIndex, int32_t side, const RoomRecord& room);
void DeleteTemporaryElement(const API_Elem_Head& head);
// Carries the door just changed (opening `opening` of the room) over to its face in another room, in the
// archive and in the plan.
void PropagateDoorChange(int32_t roomIndex, const RoomRecord& room, int32_t opening);
