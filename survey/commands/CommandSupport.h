#pragma once
// What the room commands share: their string lists in the language, the message reporter, a room
// record in a host handle freed on every way out, and the pick that is asked again while a click hits
// nothing usable.
#include <cstdint>

#include "common/addon/ZR_Language.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/input/RoomPickers.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomRecord.h"

namespace SurveyCommand {

constexpr int32_t PickerCursor = 6;
constexpr int32_t PointCursor = 1;

inline int16_t Prompts() { return static_cast<int16_t>(SurveyPromptList + ZR_LanguageOffset); }
inline void Report(int32_t message) {
  ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), message);
}

// A room record in a host handle for the run of a command.
struct RoomHandle {
  GSHandle handle = NewRoomHandle();
  RoomHandle() = default;
  RoomHandle(const RoomHandle&) = delete;
  RoomHandle& operator=(const RoomHandle&) = delete;
  ~RoomHandle() {
    if (handle != nullptr)
      BMKillHandle(&handle);
  }
  explicit operator bool() const { return handle != nullptr; }
  RoomRecord& Room() const { return RoomInHandle(handle); }
};

// The picked room's record read into the command's handle: false when there is nothing to work on (the
// handle could not be made, reported as such, or the room could not be read).
inline bool ReadPickedRoom(int32_t roomIndex, RoomHandle& record) {
  if (!record) {
    Report(SurveyMessage::NoMemory);
    return false;
  }
  return ReadRoomHandleByIndex(roomIndex, record.handle) == NoError;
}

// PickRoomEntity asked again while the click hits nothing usable: the room's element index, or -1 when
// the input ended. kind comes back as the kind found.
inline int32_t PickRoom(int32_t askedKind, int32_t& kind, int32_t& index, int32_t prompt) {
  int32_t room = 0;
  do {
    kind = askedKind;
    room = PickRoomEntity(kind, index, Prompts(), prompt, PickerCursor);
  } while (room == 0);
  return room;
}

// The node before and after node b of an n-node room.
inline int32_t NodeBefore(int32_t b, int32_t n) { return b == 0 ? n - 1 : b - 1; }
inline int32_t NodeAfter(int32_t b, int32_t n) { return b == n - 1 ? 0 : b + 1; }

}  // namespace SurveyCommand
