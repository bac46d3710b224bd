/*
 * Owns the shared display settings; room records live in zero-filled host handles, reached by
 * reference.
 */
#include "survey/model/RoomRecord.h"

#include "host/gsroot/MemoryManager.h"

RoomDisplaySettings RoomDisplay{};

GSHandle NewRoomHandle() { return BMAllocateHandle(sizeof(RoomRecord), ALLCLEAR, 0); }

RoomRecord& RoomInHandle(GSHandle handle) { return *reinterpret_cast<RoomRecord*>(*handle); }
