#pragma once
// Room objects in the plan: a new room placed from its record, an existing one rewritten after a
// command changed its record (turned, its hotspots recomputed), a room duplicated at a clicked anchor,
// the box a room covers in the plan and the zoom to it, and a hotspot placed from two distances. Every
// change runs in one undoable step named "External command", joining a step already open.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"
#include "survey/model/RoomRecord.h"

// A new room object holding the record, its nodes moved so that the object's origin is the centre of
// their box; the host's answer.
GSErrCode CreateRoomObject(GSHandle room);
// Rewrites the room object of that index from the record, adding angleChange (radians) to its rotation;
// with recomputeHotspots 1 the hotspots are placed again first. index becomes the object's index after
// the change. The host's answer of the change.
GSErrCode UpdateRoomElement(GSHandle room, int32_t& index, double angleChange, int32_t recomputeHotspots);
GSErrCode UpdateRoomElementFromRecord(RoomRecord& room, int32_t& index, double angleChange, int32_t recomputeHotspots);
// The same for an object whose record the caller holds (its angle is changed there).
GSErrCode UpdateGivenRoomElement(RoomRecord& room, API_Element& element, double angleChange, int32_t recomputeHotspots);

// The box of the room's nodes as the plan shows them (mirrored and turned as the object is); with
// addPosition 1 in plan co-ordinates.
void GetRoomBoundingBox(const RoomRecord& room, API_Box& box, const API_Element& element, int32_t addPosition);
GSErrCode GetRoomHandleBoundingBox(GSHandle room, API_Box& box, int32_t elementIndex, int32_t addPosition);
// Zooms the plan to the room's box widened by a tenth of its size on every side.
GSErrCode ZoomToRoom(GSHandle room, int32_t elementIndex);
GSErrCode ZoomToRoomRecord(const RoomRecord& room, const API_Element& element);

// Every hotspot's position from its reference fields (by two distances, or along a side).
void RecomputeHotspotPositions(RoomRecord& room);
void RecomputeHotspotPositions(GSHandle room);
// The point at distance a from A and b from B on the side sign g names (+1 right of A->B, -1 left): 0;
// 1 after message 46 (choice 1) or 47 (choice 0) when the three lengths make no triangle.
int32_t PlaceHotspotByDistances(double a, double b, const API_Coord& A, const API_Coord& B, double g, API_Coord& out,
                                int32_t choice);
// The 1-based index of the first pure red pen of the host's pen table; 91 when there is none.
int32_t FindRedPen();

// The copy's door name: "<name> copy 1", or the number after "copy" one higher.
void NextCopyName(const char* name, const char* copyWord, char (&out)[RoomTextSize]);
