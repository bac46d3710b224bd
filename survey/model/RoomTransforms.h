#pragma once
// The room object's own system and the plan, the switch between the floor plan and the room archive
// window that every room command makes first, the layer flag the archive preparation works with, and an
// accessor that reads and writes one host element with its memo, in a database of its own if need be.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"

// A point of the object's own system into the plan: mirrored (x = -x), turned by the object's angle,
// moved by its position. The ...ByElement forms take the object's record; the others read the object
// (type 6) of that index and leave the point as it was when it cannot be read.
GSErrCode ObjectPointToPlan(API_Coord& point, int32_t elementIndex);
void ObjectPointToPlanByElement(API_Coord& point, const API_Element& element);
// The inverse.
GSErrCode PlanPointToObject(API_Coord& point, int32_t elementIndex);
void PlanPointToObjectByElement(API_Coord& point, const API_Element& element);

// The targets and modes of SwitchPlanArchive.
constexpr int32_t SwitchToPlan = 0;
constexpr int32_t SwitchToArchive = 1;
constexpr int32_t SwitchDatabase = 0;  // make the target's database current
constexpr int32_t SwitchWindow = 1;    // bring the target's window to the front

// From the floor plan to the room archive window (target 1) or from a section window back to the floor
// plan (target 0); nothing when the current database is not the other one. The host's answer of the
// last request; the one of reading the current database is also the last status.
GSErrCode SwitchPlanArchive(int32_t target, int32_t mode);

// Bit 0 of a layer's flags (the host's), set or cleared; the host's answer.
GSErrCode SetLayerFirstFlag(int16_t layer);
GSErrCode ClearLayerFirstFlag(int16_t layer);

// One element and its memo. With a database of its own (kind not 0) every host call is made in that
// database and the database current before is current again afterwards, on failures too.
class RoomElementAccess {
public:
  enum : int32_t { Empty = 0, Loaded = 2 };

  RoomElementAccess() = default;
  explicit RoomElementAccess(const API_DatabaseInfo& ownDatabase) : database(ownDatabase) {}
  ~RoomElementAccess() { FreeMemo(); }
  RoomElementAccess(const RoomElementAccess&) = delete;
  RoomElementAccess& operator=(const RoomElementAccess&) = delete;

  // Reads the element (and its memo when asked); on an error the record is cleared.
  GSErrCode ReadElement(int32_t type, int32_t index, bool withMemo);
  // Reads the memo of the element of that type and index (every part).
  GSErrCode ReadMemo(int32_t type, int32_t index);
  // Changes the element's parameters from the memo; the element's header follows the host's (a changed
  // object may get a new index).
  GSErrCode WriteParams();
  void FreeMemo();

  API_Element element{};
  API_ElementMemo memo{};
  int32_t elementState = Empty;
  int32_t memoState = Empty;
  API_DatabaseInfo database{};  // kind 0: the current database

private:
  // Makes the accessor's database current when it is not; `previous` is what to restore.
  GSErrCode Enter(API_DatabaseInfo& previous, bool& switched);
  GSErrCode Leave(const API_DatabaseInfo& previous, bool switched);
};
