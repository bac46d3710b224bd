/*
 * Joins two rooms at the door they share and takes a room out of such a group again. Joining finds
 * the door nearest the click, looks for a door of the same name in another room, turns and drags
 * that room against the first and groups them. Separating dissolves the whole group, drags the
 * clicked room to a new place and groups the remaining rooms again. Both work with the host's
 * group suspension lifted and restore it afterwards, and both wrap their changes in one undo
 * command.
 */
#include "survey/commands/RoomGroups.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/api/APICoord.h"
#include "host/api/APISelection.h"
#include "host/glue/HostCalls.h"
#include "survey/commands/CommandSupport.h"
#include "survey/commands/Openings.h"
#include "survey/commands/Triangulation.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/geometry/SurveyText.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/model/SharedOperations.h"
#include "survey/shell/SurveyOperations.h"

using namespace SurveyCommand;

namespace {

namespace Prompt {
constexpr int32_t JoinDoor = 44, SeparateRoom = 46, Anchor = 47;
}  // namespace Prompt

namespace Msg {
constexpr int32_t NotARoom = 38, NotJoined = 57, NotADoor = 60, NoOpenings = 98, NoDoorOnSide = 99, NoPartner = 100;
}  // namespace Msg

constexpr int32_t DoorKind = 2;
constexpr int32_t SeparateCursor = 2;

bool GroupSuspended() {
  bool suspended = false;
  HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr);
  return suspended;
}

// This flips the state instead of setting it, so a caller asks GroupSuspended first and calls this
// a second time to restore what it found.
void ToggleSuspension() { HostElementTool(nullptr, 0, HostOps::FourCC("SUSP")); }

GSErrCode ReadRoomObject(int32_t index, API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  element.header.index = index;
  return HostElementGet(&element);
}

// The edit works on a handle, and item is read back from it, so that a following edit or index
// lookup refers to the element as the edit left it. When no handle can be allocated, item stays
// unchanged.
GSErrCode EditOne(API_Neig& item, const API_EditPars& pars) {
  GSHandle neigs = BMAllocateHandle(sizeof(API_Neig), 0, 0);
  if (neigs == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(*neigs, &item, sizeof item);
  const GSErrCode err = HostElementEdit(neigs, 1, &pars);
  std::memcpy(&item, *neigs, sizeof item);
  BMKillHandle(&neigs);
  return err;
}

API_Neig ItemOf(const API_Element& element) {
  API_Neig item{};
  item.neigID = APINeig::kByElemType[APIElem::Object];
  item.guid = element.header.guid;
  return item;
}

std::vector<int32_t> AllRoomIndices() {
  int32_t objects = 0;
  HostElementGetCount(APIElem::Object, &objects);
  // At least one slot is reserved even when the plan has no objects; the list is then cut to the
  // number of rooms found.
  std::vector<int32_t> indices(static_cast<std::size_t>(objects > 0 ? objects : 1));
  indices.resize(static_cast<std::size_t>(CollectRoomIndices(indices.data(), objects)));
  return indices;
}

bool IsDoor(const RoomRecord& room, int32_t opening) { return std::fabs(room.openings[opening].kind) == DoorKind; }

// The two edges of a door in the plan: es the one nearer the side's first node, ee the other.
void DoorEdges(const RoomRecord& room, int32_t opening, const API_Element& element, API_Coord& es, API_Coord& ee) {
  const RoomOpening& door = room.openings[opening];
  const RoomSide& side = room.sides[static_cast<int32_t>(door.side) - 1];
  // The distance counts from the reference node, so the edges trade places when that is the side's
  // second node. On a side of length 4 with distance 1 and width 1 from the second node, nearEdge
  // lies 3 from the first node and farEdge 2, so es is farEdge.
  const bool fromSecond = door.referenceNode == side.secondNode;
  const int32_t r = static_cast<int32_t>(fromSecond ? side.secondNode : side.firstNode) - 1;
  const int32_t o = static_cast<int32_t>(fromSecond ? side.firstNode : side.secondNode) - 1;
  const double ux = room.nodes[o].x - room.nodes[r].x, uy = room.nodes[o].y - room.nodes[r].y;
  const double length = side.length;
  API_Coord nearEdge{room.nodes[r].x + door.distance / length * ux, room.nodes[r].y + door.distance / length * uy};
  API_Coord farEdge{room.nodes[r].x + (door.distance + door.width) / length * ux,
                    room.nodes[r].y + (door.distance + door.width) / length * uy};
  ObjectPointToPlanByElement(nearEdge, element);
  ObjectPointToPlanByElement(farEdge, element);
  es = fromSecond ? farEdge : nearEdge;
  ee = fromSecond ? nearEdge : farEdge;
}

// The first room (by index, other than `skip`) with a door named exactly `name`: its index and the door.
int32_t FindPartnerDoor(const char* name, int32_t skip, RoomRecord& partner, int32_t& door) {
  // On success partner holds the record of the returned room, which JoinRoomsByDoor goes on to use
  // without reading it again.
  for (int32_t index : AllRoomIndices()) {
    if (index == skip || ReadRoomRecordByIndex(index, partner) != NoError)
      continue;
    for (int32_t k = 0; k < partner.counts[CountOpenings] && k < RoomMaxEntries - 1; ++k) {
      const char* other = partner.names[k + 1][0];
      if (other[0] == '\0')
        break;
      if (IsDoor(partner, k) && CompareText(other, name) == 0) {
        door = k;
        return index;
      }
    }
  }
  return -1;
}

// The outermost group of a room object ("GMGR"), null when it has none or the request fails.
API_Guid MainGroupOf(const API_Element& element) {
  API_Guid group = APINULLGuid;
  if (HostUtilityRequest(HostOps::FourCC("GMGR"), const_cast<API_Guid*>(&element.header.guid), &group) != NoError)
    return APINULLGuid;
  return group;
}

void ApplyTool(const std::vector<API_Elem_Head>& heads, int32_t code, int32_t times) {
  if (heads.empty())
    return;
  GSHandle list = BMAllocateHandle(static_cast<GSSize>(heads.size() * sizeof(API_Elem_Head)), 0, 0);
  if (list == nullptr)
    return;
  for (int32_t t = 0; t < times; ++t) {
    std::memcpy(*list, heads.data(), heads.size() * sizeof(API_Elem_Head));
    HostElementTool(list, static_cast<int32_t>(heads.size()), code);
  }
  BMKillHandle(&list);
}

// The room object under a click, or -1 after message 38.
int32_t ClickedRoom(const API_GetPointType& click, API_Element& room) {
  // Each test needs the one before it: something was hit, its header is known, it is an object,
  // its data can be read, and its library part is the room part.
  API_Elem_Head head{};
  if (click.neig.neigID != APINeig::None &&
      HostUtilityRequest(HostOps::FourCC("NTOE"), const_cast<API_Neig*>(&click.neig), &head) == NoError &&
      head.typeID == APIElem::Object && ReadRoomObject(head.index, room) == NoError &&
      room.object.libInd == Survey.roomPartIndex)
    return head.index;
  Report(Msg::NotARoom);
  return -1;
}

}  // namespace

int32_t MoveRoomRotateDrag(double dx, double dy, double angle, int32_t& roomIndex) {
  // A suspension in force is lifted for both edits and restored at the end, even when the room
  // could not be read.
  const bool suspended = GroupSuspended();
  if (suspended)
    ToggleSuspension();
  API_Element room{};
  if (ReadRoomObject(roomIndex, room) == NoError) {
    API_Neig item = ItemOf(room);
    const double x0 = room.object.pos.x, y0 = room.object.pos.y;
    API_EditPars turn{};
    turn.typeID = HostOps::FourCC("ROTZ");
    turn.withDelete = 1;
    // The room turns about its own position, which therefore stays put, so the drag can start from
    // the coordinates read before. The angle is given by two points at distance 1: 90 degrees
    // leads from (x0 + 1, y0) to (x0, y0 + 1).
    turn.origC = API_Coord3D{x0, y0, 0.0};
    turn.begC = API_Coord3D{x0 + 1.0, y0, 0.0};
    turn.endC = API_Coord3D{x0 + std::cos(angle), y0 + std::sin(angle), 0.0};
    EditOne(item, turn);
    API_EditPars drag{};
    drag.typeID = HostOps::FourCC("DRAG");
    drag.withDelete = 1;
    drag.begC = API_Coord3D{x0, y0, 0.0};
    drag.endC = API_Coord3D{x0 + dx, y0 + dy, 0.0};
    EditOne(item, drag);
    // The edits can change the room's index, so the caller gets the current one back through the
    // reference.
    roomIndex = GetNeigElementIndex(item);
  }
  if (suspended)
    ToggleSuspension();
  return 0;
}

void JoinRoomsByDoor() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  RoomHandle first, second;
  if (!first || !second) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  RoomRecord& room1 = first.Room();
  int32_t index1 = -1, door1 = -1;
  for (;;) {
    int32_t kind = 0, side = -1;
    index1 = PickRoom(PickSide, kind, side, Prompt::JoinDoor);
    if (index1 < 0)
      return;
    const API_Coord click = SurveyInput.firstAnchor;
    if (ReadRoomRecordByIndex(index1, room1) != NoError)
      return;
    if (room1.counts[CountOpenings] == 0) {
      Report(Msg::NoOpenings);
      return;
    }
    door1 = FindNearestOpening(click, room1, index1, side);
    if (door1 < 0)
      Report(Msg::NoDoorOnSide);
    else if (!IsDoor(room1, door1))
      Report(Msg::NotADoor);
    else
      break;
  }
  RoomRecord& room2 = second.Room();
  int32_t door2 = -1;
  int32_t index2 = FindPartnerDoor(room1.names[door1 + 1][0], index1, room2, door2);
  if (index2 < 0) {
    Report(Msg::NoPartner);
    return;
  }
  API_Element element1{}, element2{};
  if (ReadRoomObject(index1, element1) != NoError || ReadRoomObject(index2, element2) != NoError)
    return;
  API_Coord es1{}, ee1{}, es2{}, ee2{};
  DoorEdges(room1, door1, element1, es1, ee1);
  DoorEdges(room2, door2, element2, es2, ee2);
  const int32_t side1 = static_cast<int32_t>(room1.openings[door1].side) - 1;
  const int32_t side2 = static_cast<int32_t>(room2.openings[door2].side) - 1;
  const double theta1 = room1.sideAngles[side1] + element1.object.angle;
  const double theta2 = room2.sideAngles[side2] + element2.object.angle;
  const API_Guid group1 = element1.header.groupGuid, group2 = element2.header.groupGuid;

  // Room 2 turns so that its door side runs against room 1's, then moves so that its door edge lies a
  // wall thickness outside room 1's, facing it.
  const double alpha = theta1 - theta2 + SurveyPi;
  const API_Coord p2 = element2.object.pos;
  // The point `turned` is where ee2 lies once room 2 has been rotated about p2. With p2 at (0, 0),
  // ee2 at (2, 0) and alpha at 90 degrees it is (0, 2); for a target of (1, -0.1) the drag is then
  // (1, -2.1).
  const double c = std::cos(alpha), s = std::sin(alpha);
  const API_Coord turned{p2.x + c * (ee2.x - p2.x) - s * (ee2.y - p2.y), p2.y + s * (ee2.x - p2.x) + c * (ee2.y - p2.y)};
  const double thickness = room2.openings[door2].thickness;
  // After the turn the two sides run in opposite directions, so ee2 belongs at es1. Theta1 minus
  // 90 degrees points to the right of side 1, the outside of a counterclockwise room: es1 at (1,
  // 0), theta1 0 and thickness 0.1 give (1, -0.1).
  const API_Coord target{es1.x + thickness * std::cos(theta1 - SurveyPi / 2.0),
                         es1.y + thickness * std::sin(theta1 - SurveyPi / 2.0)};
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  // The move comes before the grouping because it updates index2, which JoinedRoomHeads needs.
  MoveRoomRotateDrag(target.x - turned.x, target.y - turned.y, alpha, index2);
  GroupRoomHeads(JoinedRoomHeads(index1, index2, group1, group2));
  ZR_EndUndoCommand();
  ZoomToAllRooms();
}

void SeparateRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  API_Element room{};
  API_Guid group = APINULLGuid;
  for (;;) {
    API_GetPointType click{};
    if (InputPointRecord(click, Prompts(), Prompt::SeparateRoom, SeparateCursor) != NoError)
      return;
    if (ClickedRoom(click, room) < 0)
      continue;
    group = MainGroupOf(room);
    if (!group.IsNull())
      break;
    Report(Msg::NotJoined);
  }
  const bool suspended = GroupSuspended();
  if (suspended)
    ToggleSuspension();
  API_Coord anchor{};
  // From the toggle on, each way out has to restore the suspension, this early return included.
  if (InputPoint(anchor, Prompts(), Prompt::Anchor, PointCursor) != NoError) {
    if (suspended)
      ToggleSuspension();
    return;
  }
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  // Every member of the group, however many: leaving some out would leave them in a group of their own
  // that the user never made.
  std::vector<API_Elem_Head> members, others;
  for (int32_t index : AllRoomIndices()) {
    API_Element member{};
    if (ReadRoomObject(index, member) != NoError || ZR_GuidsDiffer(MainGroupOf(member), group))
      continue;
    members.push_back(member.header);
    if (index != room.header.index)
      others.push_back(member.header);
  }
  // Repeating the call once per member covers nested groups as well: groups within groups of n
  // rooms are at most n - 1 deep, so three rooms have at most two levels.
  ApplyTool(members, HostOps::FourCC("UGRP"), static_cast<int32_t>(members.size()));
  API_Neig item = ItemOf(room);
  API_EditPars drag{};
  drag.typeID = HostOps::FourCC("DRAG");
  drag.withDelete = 1;
  drag.begC = API_Coord3D{room.object.pos.x, room.object.pos.y, 0.0};
  // The room's own position point, not the point clicked on it, lands on the anchor.
  drag.endC = API_Coord3D{anchor.x, anchor.y, 0.0};
  EditOne(item, drag);
  // These headers were read while the group still existed, so they are read again before the
  // remaining rooms are grouped.
  for (API_Elem_Head& head : others) {
    API_Element fresh{};
    if (ReadRoomObject(head.index, fresh) == NoError)
      head = fresh.header;
  }
  ApplyTool(others, HostOps::FourCC("GRUP"), 1);
  ZR_EndUndoCommand();
  if (suspended)
    ToggleSuspension();
}
