/*
 * Converts points between a room object's own system and the plan, and moves host work between the
 * floor plan and the archive section. The index forms read the object and hand it to the ByElement
 * forms, which do the arithmetic. RoomElementAccess brackets its host calls with Enter and Leave:
 * Enter notes the current database and switches only if it differs, and Leave switches back only
 * if Enter did. A loaded memo stays with the accessor until FreeMemo, which also runs before a new
 * read and on destruction.
 */
#include "survey/model/RoomTransforms.h"

#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIAttributes.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanGeometry.h"

// Mirroring has to precede turning. With (2, 1), reflected, angle pi/2 and position (10, 0):
// mirrored (-2, 1), turned (-1, -2), moved (9, -2).
void ObjectPointToPlanByElement(API_Coord& point, const API_Element& element) {
  const API_ObjectType& object = element.object;
  double x = object.reflected ? -point.x : point.x;
  double y = point.y;
  if (object.angle != 0.0) {
    const double c = std::cos(object.angle), s = std::sin(object.angle);
    const double turnedX = x * c - y * s;
    y = x * s + y * c;
    x = turnedX;
  }
  point = API_Coord{x + object.pos.x, y + object.pos.y};
}

// Mirrors and turns back about the position while still in plan co-ordinates, and subtracts the
// position last. With the same object, (9, -2) mirrors to (9, 2), turns to (12, 1) and ends as (2,
// 1).
void PlanPointToObjectByElement(API_Coord& point, const API_Element& element) {
  const API_ObjectType& object = element.object;
  const API_Coord origin = object.pos;
  double x = point.x, y = point.y;
  if (object.reflected) {
    // Across the line through the position at the object's angle + pi/2.
    const double direction = object.angle + SurveyPi / 2.0;
    // An unturned object has a vertical mirror line, whose tangent is huge; only x changes then,
    // so 8 about a position of 10 becomes 12.
    if (std::fabs(std::tan(direction)) >= 99999.99999999999) {
      x = 2.0 * origin.x - x;
    } else {
      // The mirrored offset is twice its projection on the line's unit direction, minus the offset
      // itself.
      const double ux = std::cos(direction), uy = std::sin(direction);
      const double dx = x - origin.x, dy = y - origin.y;
      const double along = dx * ux + dy * uy;
      x = origin.x + 2.0 * along * ux - dx;
      y = origin.y + 2.0 * along * uy - dy;
    }
  }
  if (std::fabs(object.angle) > PlanTolerance::NearZero) {
    const double c = std::cos(-object.angle), s = std::sin(-object.angle);
    const double dx = x - origin.x, dy = y - origin.y;
    x = origin.x + dx * c - dy * s;
    y = origin.y + dx * s + dy * c;
  }
  point = API_Coord{x - origin.x, y - origin.y};
}

GSErrCode ObjectPointToPlan(API_Coord& point, int32_t elementIndex) {
  API_Element element{};
  if (GSErrCode err = ZR_GetElementByIndex(&element, APIElem::Object, elementIndex); err != NoError)
    return err;
  ObjectPointToPlanByElement(point, element);
  return NoError;
}

GSErrCode PlanPointToObject(API_Coord& point, int32_t elementIndex) {
  API_Element element{};
  if (GSErrCode err = ZR_GetElementByIndex(&element, APIElem::Object, elementIndex); err != NoError)
    return err;
  PlanPointToObjectByElement(point, element);
  return NoError;
}

GSErrCode SwitchPlanArchive(int32_t target, int32_t mode) {
  API_DatabaseInfo current{};
  GSErrCode result = HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr);
  Survey.lastStatus = result;
  if (result != NoError)
    return result;
  API_DatabaseInfo wanted{};
  // The direction is chosen from the current window type as well as the target, so asking for the
  // place already current falls through and returns NoError without a switch. Going to the archive
  // needs its stored id, since a section is not identified by type alone.
  if (target == SwitchToArchive && current.typeID == APIWind::FloorPlan) {
    wanted.typeID = APIWind::Section;
    wanted.databaseId[0] = Survey.archiveDatabaseId[0];
    wanted.databaseId[1] = Survey.archiveDatabaseId[1];
  } else if (target == SwitchToPlan && current.typeID == APIWind::Section) {
    wanted.typeID = APIWind::FloorPlan;
  } else {
    return result;
  }
  if (mode == SwitchDatabase)
    return HostDatabaseRequest(HostOps::FourCC("CDAT"), &wanted, nullptr);
  if (mode == SwitchWindow)
    return HostAutomationRequest(HostOps::FourCC("CHWD"), &wanted, nullptr);
  return result;
}

namespace {

// Reads the whole attribute first so that the change writes back everything but bit 0 as it was:
// flags 6 become 7 when set, and 7 become 6 when cleared.
GSErrCode ChangeLayerFirstFlag(int16_t layer, bool set) {
  API_Attribute attribute{};
  attribute.header.typeID = API_LayerID;
  attribute.header.index = layer;
  if (GSErrCode err = HostAttributeGet(&attribute); err != NoError)
    return err;
  if (set)
    attribute.header.flags = static_cast<int16_t>(attribute.header.flags | 1);
  else
    attribute.header.flags = static_cast<int16_t>(attribute.header.flags & ~1);
  return HostAttributeChange(&attribute);
}

bool SameDatabase(const API_DatabaseInfo& a, const API_DatabaseInfo& b) {
  if (a.typeID != b.typeID)
    return false;
  // Several sections can exist, so both id words must match; other kinds are compared by type
  // alone.
  if (a.typeID == APIWind::Section)
    return a.databaseId[0] == b.databaseId[0] && a.databaseId[1] == b.databaseId[1];
  return true;
}

}  // namespace

GSErrCode SetLayerFirstFlag(int16_t layer) { return ChangeLayerFirstFlag(layer, true); }
GSErrCode ClearLayerFirstFlag(int16_t layer) { return ChangeLayerFirstFlag(layer, false); }

GSErrCode RoomElementAccess::Enter(API_DatabaseInfo& previous, bool& switched) {
  switched = false;
  if (database.typeID == 0)
    return NoError;
  previous = API_DatabaseInfo{};
  if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GDAT"), &previous, nullptr); err != NoError)
    return err;
  if (SameDatabase(previous, database))
    return NoError;
  if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("CDAT"), &database, nullptr); err != NoError)
    return err;
  // Set only after the switch succeeded, so that Leave never restores a database that was not
  // left.
  switched = true;
  return NoError;
}

GSErrCode RoomElementAccess::Leave(const API_DatabaseInfo& previous, bool switched) {
  if (!switched)
    return NoError;
  API_DatabaseInfo restore = previous;
  return HostDatabaseRequest(HostOps::FourCC("CDAT"), &restore, nullptr);
}

void RoomElementAccess::FreeMemo() {
  // The state decides whether the host has parts to free; resetting it lets a repeated call pass
  // without freeing twice.
  if (memoState != Empty)
    HostElementMemoFree(&memo);
  memo = API_ElementMemo{};
  memoState = Empty;
}

GSErrCode RoomElementAccess::ReadElement(int32_t type, int32_t index, bool withMemo) {
  element = API_Element{};
  elementState = Empty;
  FreeMemo();
  API_DatabaseInfo previous{};
  bool switched = false;
  GSErrCode err = Enter(previous, switched);
  if (err == NoError) {
    element.header.typeID = type;
    element.header.index = index;
    err = HostElementGet(&element);
  }
  // Runs after a failed read too, so the caller's database comes back; the read's own error takes
  // precedence over one from restoring.
  const GSErrCode left = Leave(previous, switched);
  if (err == NoError)
    err = left;
  if (err != NoError) {
    element = API_Element{};
    return err;
  }
  elementState = Loaded;
  return withMemo ? ReadMemo(type, index) : NoError;
}

GSErrCode RoomElementAccess::ReadMemo(int32_t type, int32_t index) {
  FreeMemo();
  API_DatabaseInfo previous{};
  bool switched = false;
  GSErrCode err = Enter(previous, switched);
  if (err == NoError) {
    // The lookup for the GUID goes into a scratch record, leaving the accessor's element as it
    // was.
    API_Element scratch{};
    scratch.header.typeID = type;
    scratch.header.index = index;
    err = HostElementGet(&scratch);
    if (err == NoError)
      err = HostElementMemoGet(&scratch.header.guid, &memo, APIMemoMask_All);
  }
  const GSErrCode left = Leave(previous, switched);
  if (err == NoError)
    err = left;
  if (err != NoError) {
    // memoState is still Empty here, so FreeMemo would skip whatever the host had already filled
    // in; it is freed directly.
    HostElementMemoFree(&memo);
    memo = API_ElementMemo{};
    return err;
  }
  memoState = Loaded;
  return NoError;
}

GSErrCode RoomElementAccess::WriteParams() {
  // The host takes the elements to change as a handle of headers; this one holds a single header
  // and is released on success and failure alike.
  GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLCLEAR, 0);
  if (heads == nullptr)
    return APIERR_MEMFULL;
  *reinterpret_cast<API_Elem_Head*>(*heads) = element.header;
  API_DatabaseInfo previous{};
  bool switched = false;
  GSErrCode err = Enter(previous, switched);
  if (err == NoError) {
    // The mask stays all zero, so it marks no field of the element; a loaded memo is what carries
    // new values.
    API_Element mask{};
    err = HostElementChangeParams(heads, 1, &element, memoState == Loaded ? &memo : nullptr, &mask);
    if (err == NoError)
      element.header = *reinterpret_cast<API_Elem_Head*>(*heads);
  }
  BMKillHandle(&heads);
  const GSErrCode left = Leave(previous, switched);
  return err != NoError ? err : left;
}
