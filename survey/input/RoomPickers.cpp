/*
 * Turns a click on the plan into a room and one of its entities or hotspots. Each pick takes its
 * point through the survey's input functions, gathers the placed room objects, loads their records
 * one after another into a single handle, and moves the click into the room's own system for
 * comparison. Entity picks demand exactly one matching room and report a message otherwise, while
 * the hotspot pick takes the nearest across the rooms. A negative answer from an entity pick means
 * that it was abandoned, which differs from a miss.
 */
#include "survey/input/RoomPickers.h"

#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/APIElements.h"
#include "host/glue/HostCalls.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/model/SharedOperations.h"

namespace {

namespace Msg {
constexpr int32_t NoRooms = 8;
constexpr int32_t OtherRoom = 85;
constexpr int32_t NoHotspots = 95;
}  // namespace Msg

constexpr int32_t kPickerCursor = 6;

// The messages of a click that hit nothing (by kind 1..5), and of one that hit several rooms.
constexpr int32_t kMissed[6] = {0, 83, 90, 86, 88, 92};
// Both tables are indexed by the kind that was asked for; entry 0 is a filler that ReportMiss does
// not reach.
constexpr int32_t kTooMany[6] = {0, 84, 91, 87, 89, 93};

void Report(int32_t message) {
  ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), message);
}

std::vector<API_Element> CollectRooms() {
  std::vector<API_Element> rooms;
  int32_t slots = 0;
  if (HostElementGetCount(APIElem::Object, &slots) != NoError)
    return rooms;
  for (int32_t index = 1; index <= slots; ++index) {
    bool passes = false;
    if (HostElementFilter(APIElem::Object, index, 0, 0, &passes) != NoError || !passes)
      continue;
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.index = index;
    // Other library objects share the same element type; only the library part index marks a room,
    // so Survey.roomPartIndex must be set before picking.
    if (HostElementGet(&element) != NoError || element.object.libInd != Survey.roomPartIndex)
      continue;
    rooms.push_back(element);
  }
  return rooms;
}

// The entity of the room under the plan point: kind 0 when none.
void EntityUnder(const API_Element& room, GSHandle record, const API_Coord& click, int32_t& kind, int32_t& index) {
  // Set first, so that a room whose record cannot be read counts as not hit.
  kind = RoomEntityNone;
  index = -1;
  if (ReadRoomHandleFromElement(room, record) != NoError)
    return;
  API_Coord local = click;
  PlanPointToObjectByElement(local, room);
  FindEntityNearPoint(RoomInHandle(record), local, &kind, &index);
}

bool Accepts(int32_t asked, int32_t found) {
  // The combined kinds exist only in the question; what is found is a single kind, which
  // PickRoomEntity hands back to the caller.
  return found == asked || (asked == PickSideOrDiagonal && (found == RoomEntitySide || found == RoomEntityDiagonal)) ||
         (asked == PickSideOrNode && (found == RoomEntitySide || found == RoomEntityNode));
}

void ReportMiss(int32_t kind, bool several) {
  if (kind >= 1 && kind <= 5)
    Report(several ? kTooMany[kind] : kMissed[kind]);
}

// A room record in a host handle, freed with the holder.
struct RecordHandle {
  // Allocated with the holder and null on failure, which callers test before use. The destructor
  // frees it on the early returns as well.
  GSHandle handle = NewRoomHandle();
  ~RecordHandle() {
    if (handle != nullptr)
      BMKillHandle(&handle);
  }
};

}  // namespace

int32_t GetNeigElementIndex(const API_Neig& item) {
  API_Element element{};
  return GetNeigElement(item, element, nullptr) == NoError ? element.header.index : -1;
}

int32_t CollectRoomIndices(int32_t* indices, int32_t capacity) {
  int32_t count = 0;
  // Rooms beyond the capacity are dropped silently, so an answer equal to the capacity may mean
  // that there are more.
  for (const API_Element& room : CollectRooms())
    if (count < capacity)
      indices[count++] = room.header.index;
  return count;
}

int32_t PickRoomEntity(int32_t& kind, int32_t& index, int16_t listId, int32_t prompt, int32_t cursor) {
  // Gathered before the input, so that the user is not asked to click when there is no room.
  const std::vector<API_Element> rooms = CollectRooms();
  if (rooms.empty()) {
    Report(Msg::NoRooms);
    return -1;
  }
  API_Coord click{};
  if (InputPointWithMarker(click, listId, prompt, cursor) != NoError)
    return -1;
  SurveyInput.firstAnchor = click;
  RecordHandle record;
  if (record.handle == nullptr) {
    Report(SurveyMessage::NoMemory);
    return -1;
  }
  // Kept aside because kind is overwritten by a hit, while the remaining rooms must still be
  // tested against the original question.
  const int32_t asked = kind;
  int32_t hits = 0, hitRoom = 0;
  for (const API_Element& room : rooms) {
    int32_t found = 0, at = -1;
    EntityUnder(room, record.handle, click, found, at);
    if (found != RoomEntityNone && Accepts(asked, found)) {
      kind = found;
      index = at;
      hitRoom = room.header.index;
      ++hits;
    }
  }
  // A click on a spot where two rooms both have a matching entity gives two hits and is refused,
  // as the room would be ambiguous.
  if (hits == 1)
    return hitRoom;
  ReportMiss(asked, hits > 1);
  // Undoes what several hits may have written, so the caller can ask again with the same kind. The
  // index -2 goes with the answer 0; a pick abandoned with -1 leaves kind and index as they were.
  kind = asked;
  index = -2;
  return 0;
}

int32_t PickEntityInRoom(int32_t roomIndex, int32_t kind, int32_t& index, int16_t listId, int32_t prompt,
                         bool withLine) {
  API_Coord click{};
  const GSErrCode err = withLine ? InputPointWithLineAndMarker(click, listId, prompt, kPickerCursor)
                                 : InputPointWithMarker(click, listId, prompt, kPickerCursor);
  if (err != NoError)
    return -1;
  RecordHandle record;
  if (record.handle == nullptr) {
    Report(SurveyMessage::NoMemory);
    return -1;
  }
  int32_t hits = 0, hitRoom = 0, hitIndex = -1;
  for (const API_Element& room : CollectRooms()) {
    int32_t found = 0, at = -1;
    EntityUnder(room, record.handle, click, found, at);
    // The kind must match exactly here; Accepts and its combined kinds are not consulted.
    if (found != RoomEntityNone && found == kind) {
      hitRoom = room.header.index;
      hitIndex = at;
      ++hits;
    }
  }
  if (hits == 1) {
    // Written before the room is checked, so after the answer 1 for a wrong room it holds an
    // entity of that other room. It is valid for roomIndex only when the answer is 0.
    index = hitIndex;
    if (hitRoom != roomIndex) {
      Report(Msg::OtherRoom);
      return 1;
    }
    return 0;
  }
  ReportMiss(kind, hits > 1);
  index = -1;
  return 1;
}

GSErrCode PickNearestHotspot(API_Coord& point, int16_t listId, int32_t prompt, int32_t cursor, bool asLine,
                             int32_t& roomIndex) {
  API_Coord click{};
  const GSErrCode err = asLine ? InputLineEnd(click, listId, prompt, cursor) : InputPoint(click, listId, prompt, cursor);
  if (err != NoError)
    return err;
  // As a line end, the click leaves the anchor of the earlier point in place.
  if (!asLine)
    SurveyInput.firstAnchor = click;
  RecordHandle record;
  if (record.handle == nullptr) {
    Report(SurveyMessage::NoMemory);
    return -1;
  }
  roomIndex = -1;
  double best = 99999.99999999999;
  API_Coord bestPoint{};
  for (const API_Element& room : CollectRooms()) {
    if (ReadRoomHandleFromElement(room, record.handle) != NoError)
      continue;
    const RoomRecord& rec = RoomInHandle(record.handle);
    API_Coord local = click;
    PlanPointToObjectByElement(local, room);
    const int32_t count = rec.counts[CountHotspots];
    // The second limit holds the loop to RoomMaxEntries should the stored count be larger.
    for (int32_t h = 0; h < count && h < RoomMaxEntries; ++h) {
      const double d = CalcDistance(local.x, local.y, rec.hotspots[h].x, rec.hotspots[h].y);
      // Strictly nearer, so of two equally distant hotspots the first one met wins, in the order
      // of rooms and then of entries.
      if (d < best) {
        best = d;
        roomIndex = room.header.index;
        bestPoint = API_Coord{rec.hotspots[h].x, rec.hotspots[h].y};
      }
    }
  }
  if (roomIndex < 0) {
    Report(Msg::NoHotspots);
    return SurveyReadFailed;
  }
  // The point is in the system of the room named by roomIndex, as the hotspot is stored, and not
  // in plan coordinates. It is left unchanged when no hotspot is found.
  point = bestPoint;
  return NoError;
}
