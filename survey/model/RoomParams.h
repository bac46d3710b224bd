#pragma once
// The room record kept in the room object's additional parameters, and the room display settings that
// travel with it. Numbers are stored as doubles, arrays cell by cell in row-major order; side directions
// in degrees; texts as text arrays ("name" 51 x 2, "note" 51). Parameter names are matched exactly.
//
// A parameter list is the additional-parameter handle of a room object's memo or of the room part's
// defaults. A part that lacks a parameter the transfer needs shows message 101; the transfer stops
// there and what it did so far stays.
#include <cstdint>

#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"
#include "survey/model/RoomRecord.h"

// Degrees per radian, as the side directions are stored.
constexpr double RoomDegreesPerRadian = 57.29577951308232;

// Writes the record and the display settings into the list. The sides' lengths and directions are first
// recomputed from the nodes (side i from node i to node i + 1, the last back to node 0) and the
// diagonal-table lengths from theirs, in the record too. 0, or -7003 after message 101.
GSErrCode WriteRoomParams(RoomRecord& record, GSHandle params);
GSErrCode WriteRoomHandleParams(GSHandle room, API_ElementMemo& memo);

// Reads the list into the record and the display settings. A missing parameter, or a count that is not
// a finite number within its table, shows message 101 and answers -7003; what was read before stays.
// A cell beyond a parameter's size reads as 0 (as the empty text); a text longer than 255 bytes is cut.
GSErrCode ReadRoomParams(RoomRecord& record, GSHandle params);
GSErrCode ReadRoomParamsToHandle(GSHandle room, const API_ElementMemo& memo);

// The room object's memo read by its GUID, then ReadRoomParams; -7003 when the memo cannot be read (the
// record untouched).
GSErrCode ReadRoomRecordFromElement(const API_Element& element, RoomRecord& record);
GSErrCode ReadRoomHandleFromElement(const API_Element& element, GSHandle room);
// The same for the object of that index.
GSErrCode ReadRoomRecordByIndex(int32_t index, RoomRecord& record);
GSErrCode ReadRoomHandleByIndex(int32_t index, GSHandle room);

// Loads the display settings from the room part's defaults (a missing one gives 0). When the defaults
// cannot be read every setting is 0 and the last status -7003.
void ReadRoomDisplayDefaults();

// Sets "language" of every room object on the floor plan and in the room archive window to the language
// offset + 1, in one undoable step; the database current before is current after. The host's answer.
GSErrCode UpdateRoomLanguage();
