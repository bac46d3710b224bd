#pragma once
// Turning a click into an entity of a room object: any room (PickRoomEntity), a given room
// (PickEntityInRoom), and the hotspot nearest the click among all rooms (PickNearestHotspot). Only
// placed objects of the room part (Survey.roomPartIndex) count. Messages go to the report window from
// the message list in the language.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APISelection.h"

// Entity kinds the pickers take: 1 node, 2 side, 3 diagonal-table entry, 4 side or diagonal, 5 side or
// node.
constexpr int32_t PickNode = 1, PickSide = 2, PickDiagonal = 3, PickSideOrDiagonal = 4, PickSideOrNode = 5;

// The element index of the one room holding an entity of the kind under the click (kind becomes the
// kind found, index its 0-based index); 0 with index -2 after a message when the click hit no room or
// several; -1 when there is no room (message 8), memory is short (110) or the input was cancelled.
int32_t PickRoomEntity(int32_t& kind, int32_t& index, int16_t listId, int32_t prompt, int32_t cursor);
// 0 when the click hit an entity of exactly that kind in that room (index set); 1 after a message when
// it did not (index -1, or the entity's index when it lies in another room); -1 when cancelled or short
// of memory.
int32_t PickEntityInRoom(int32_t roomIndex, int32_t kind, int32_t& index, int16_t listId, int32_t prompt,
                         bool withLine);
// 0 with the stored position (the room's own system) of the hotspot nearest the click among all rooms,
// however far, and its room's element index; -7003 after message 95 when no room has a hotspot; the
// host's answer when the input failed. With asLine the click ends a line from the first anchor, else it
// becomes the first anchor.
GSErrCode PickNearestHotspot(API_Coord& point, int16_t listId, int32_t prompt, int32_t cursor, bool asLine,
                             int32_t& roomIndex);

// The element index of the element a clicked selection item names (read from the floor plan, see
// GetNeigElement); -1 when it cannot be read.
int32_t GetNeigElementIndex(const API_Neig& item);

// The placed room objects of the current database, by element index.
int32_t CollectRoomIndices(int32_t* indices, int32_t capacity);
