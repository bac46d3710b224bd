#pragma once
// Sizing a room by measured lengths: one entered length applied to a side (kind 2) or diagonal-table
// entry (kind 3) of a room, the room solved and its object rewritten so that its first side keeps its
// direction on the plan; and the red band that shows the side being asked.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"
#include "survey/model/RoomRecord.h"

// The room in a handle and its object's index (updated when the object is rewritten); mode comes back
// 2 when the room was solved whole from its lengths, else 1.
void ApplyEnteredLength(GSHandle room, int32_t& elementIndex, double length, int32_t kind, int32_t index, int32_t& mode);
// The same on a plain record and its object's element record.
void ApplyEnteredLength(RoomRecord& room, API_Element& element, double length, int32_t kind, int32_t index);
// A red fill with the contour c1-c2-c3-c4; false when the host refused it (the element record holds
// what was created).
bool CreateHighlightFill(const API_Coord& c1, const API_Coord& c2, const API_Coord& c3, const API_Coord& c4,
                         API_Element& element);
