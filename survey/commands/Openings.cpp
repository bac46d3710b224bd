/*
 * Puts doors and windows into the sides of a room, changes them and removes them. A command asks
 * for a click on a side, reads the room into a RoomRecord, works on its openings and writes the
 * record back through UpdateRoomElementFromRecord. The dialogs exchange their values through the
 * shared SurveyDialog. Clicks arrive in SurveyInput, whose firstAnchor changes its meaning on the
 * way: first it is the clicked plan point, later the opening's centre in room coordinates, so the
 * click has to be copied before a marker is shown. Opening k keeps its texts in row k + 1 of
 * names.
 */
#include "survey/commands/Openings.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/commands/OpeningCatalogue.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/RoomPickers.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"

RememberedOpening RememberedWindow;
RememberedOpening RememberedDoor;

namespace {

constexpr double kFar = 99999.99999999999;
constexpr int32_t kPickerCursor = 6;

namespace Prompt {
constexpr int32_t SideNearReference = 22, SwingDirection = 23, DeleteOpening = 24, ModifyOpening = 45;
}  // namespace Prompt

namespace Msg {
constexpr int32_t SameDoorInRoom = 31, TooLong = 34, NotIdentified = 35, Unnamed = 39, NotADoor = 60;
constexpr int32_t NotAWindow = 61, DoorUsedTwice = 94, OpeningsFull = 111;
}  // namespace Msg

namespace DialogText {
constexpr int32_t InsertWindows = 15, ModifyWindows = 16;
}  // namespace DialogText

int16_t Prompts() { return static_cast<int16_t>(SurveyPromptList + ZR_LanguageOffset); }
void Report(int32_t message) { ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), message); }

// Copies at most N - 1 characters and always ends the text, which strncpy alone does not do when
// the source fills the buffer: a 70-character name goes into char[64] as its first 63. A null
// source gives an empty text.
template <std::size_t N>
void CopyBounded(char (&to)[N], const char* from) {
  std::strncpy(to, from != nullptr ? from : "", N - 1);
  to[N - 1] = '\0';
}

// The sign of a stored kind carries the dialog's openingFlag, so kinds are compared by their
// absolute value: a flagged door is -2, a plain one 2, and both give 2.
int32_t AbsKind(double kind) { return static_cast<int32_t>(std::fabs(kind)); }

// Releases the catalogue on every way out of a command.
struct CatalogueScope {
  bool ok = AllocateOpeningCatalogue();
  ~CatalogueScope() { ReleaseOpeningCatalogue(); }
};

// Asks for a side until one is clicked (the room's index) or the input ends (-1); the click stays the
// first anchor.
int32_t AskForSide(int32_t prompt, int32_t& side) {
  int32_t roomIndex = 0;
  int32_t kind = PickSide;
  // A result of 0 puts the question again, with kind set back so that each pick starts from
  // PickSide.
  while ((roomIndex = PickRoomEntity(kind, side, Prompts(), prompt, kPickerCursor)) == 0)
    kind = PickSide;
  return roomIndex;
}

void LoadDialog(const RememberedOpening& remembered) {
  for (int32_t i = 0; i < 6; ++i)
    SurveyDialog.values[i] = remembered.values[i];
  // The head height is derived anew from height and sill, so the three agree whatever was stored:
  // 1.52 + 0.9 gives 2.42.
  SurveyDialog.values[4] = remembered.values[3] + remembered.values[5];
  SurveyDialog.openingFlag = remembered.check;
  CopyBounded(SurveyDialog.note, remembered.libPart);
  SurveyDialog.chooserPart = remembered.partIndex;
  SurveyDialog.name[0] = '\0';
}

// The insert commands call this right after OK and before they check the values, so refused input
// is still there when the dialog opens again.
void StoreDialog(RememberedOpening& remembered) {
  for (int32_t i = 0; i < 6; ++i)
    remembered.values[i] = SurveyDialog.values[i];
  remembered.check = SurveyDialog.openingFlag;
  CopyBounded(remembered.libPart, SurveyDialog.note);
  remembered.partIndex = SurveyDialog.chooserPart;
}

double SideLength(const RoomRecord& room, int32_t side) {
  return side >= 0 && side < RoomMaxNodes ? room.sides[side].length : 0.0;
}

// Appends the opening with the dialog's values; false after a message when the room is full.
bool AppendOpening(RoomRecord& room, int32_t side, int32_t referenceNode, int32_t kind, int32_t swing, const char* name) {
  const int32_t k = room.counts[CountOpenings];
  // Row 0 of names belongs to the room itself, so opening k needs row k + 1, and both the entry
  // and its row must exist.
  if (k < 0 || k >= RoomMaxEntries || k + 1 >= RoomTextRows) {
    Report(Msg::OpeningsFull);
    return false;
  }
  RoomOpening& opening = room.openings[k];
  opening.side = side + 1;
  opening.referenceNode = referenceNode + 1;
  opening.distance = SurveyDialog.values[1];
  opening.width = SurveyDialog.values[2];
  opening.height = SurveyDialog.values[3];
  opening.sill = SurveyDialog.values[5];
  opening.thickness = SurveyDialog.values[0];
  opening.kind = SurveyDialog.openingFlag != 0 ? -kind : kind;
  opening.swing = swing;
  CopyBounded(room.names[k + 1][0], name);
  CopyBounded(room.names[k + 1][1], SurveyDialog.note);
  room.counts[CountOpenings] = k + 1;
  return true;
}

// Asked before the dialog opens, so that nobody types in values which AppendOpening would then
// have to turn down.
bool RoomIsFull(const RoomRecord& room) {
  if (room.counts[CountOpenings] < RoomMaxEntries)
    return false;
  Report(Msg::OpeningsFull);
  return true;
}

// Asks where the door swings with the marker shown; -1 when the input failed or was cancelled.
int32_t AskSwing(int32_t roomIndex, int32_t side, const RoomRecord& room, int32_t referenceNode, double distance,
                 double width, int32_t secondChoice) {
  API_Elem_Head marker{};
  ShowOpeningMarker(marker, referenceNode, distance, width, roomIndex, side, room);
  // The order matters: ShowOpeningMarker has just set the first anchor to the opening's centre,
  // and CalcSwingCode measures the second anchor from it. The marker is deleted whether or not the
  // input succeeded.
  const GSErrCode err = InputSecondAnchor(Prompt::SwingDirection);
  const int32_t code = err == NoError ? CalcSwingCode(roomIndex, side, room, secondChoice, referenceNode) : -1;
  DeleteTemporaryElement(marker);
  return code;
}

int32_t CurrentDatabaseType() {
  API_DatabaseInfo current{};
  return HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr) == NoError ? current.typeID : 0;
}

std::unique_ptr<RoomRecord> NewRecord() { return std::unique_ptr<RoomRecord>(new (std::nothrow) RoomRecord()); }

}  // namespace

// --- Supporting operations ---------------------------------------------------------------------------

int32_t MirrorSwingCode(int32_t code) {
  // Codes above 40 belong to the second swing choice, while 40 itself is still a code of the
  // first. So 40 gives 20, but 50 is split into 40 and 10 and gives 70, and 70 mirrored again
  // gives 50.
  const int32_t aside = code > 40 ? 40 : 0;
  switch (code - aside) {
    case 10: return 30 + aside;
    case 20: return 40 + aside;
    case 30: return 10 + aside;
    case 40: return 20 + aside;
    default: return aside;
  }
}

// With the reference node at (0, 0), the side's other node at (4, 0), distance 0.15 and width 0.9,
// the step along the side is 0.6 and the centre (0.6, 0). A side or node number outside the room's
// node count leaves centre as the caller set it.
void CalcOpeningCentre(const RoomRecord& room, int32_t opening, API_Coord& centre) {
  const RoomOpening& o = room.openings[opening];
  const auto side = static_cast<int32_t>(o.side) - 1;
  const auto reference = static_cast<int32_t>(o.referenceNode) - 1;
  const int32_t n = room.counts[CountNodes];
  if (side < 0 || side >= n || reference < 0 || reference >= n)
    return;
  const RoomSide& s = room.sides[side];
  // The reference may be either end of the side. When it is the second node, the distance runs
  // backwards, from there towards the first.
  const auto other = static_cast<int32_t>(static_cast<int32_t>(s.firstNode) - 1 == reference ? s.secondNode : s.firstNode) - 1;
  if (other < 0 || other >= n)
    return;
  const double angle = CalcSegmentAngle(room.nodes[reference].x, room.nodes[reference].y, room.nodes[other].x,
                                        room.nodes[other].y);
  const double along = o.distance + o.width / 2.0;
  centre = API_Coord{room.nodes[reference].x + along * std::cos(angle), room.nodes[reference].y + along * std::sin(angle)};
}

// The click is a plan point while the nodes are in the room's own coordinates, so it is converted
// before distances are compared. The side is an index from 0, but openings store it counted from
// 1.
int32_t FindNearestOpening(const API_Coord& planPoint, const RoomRecord& room, int32_t roomIndex, int32_t side) {
  API_Coord local = planPoint;
  PlanPointToObject(local, roomIndex);
  double best = kFar;
  int32_t found = -1;
  const int32_t count = std::min(room.counts[CountOpenings], RoomMaxEntries);
  for (int32_t k = 0; k < count; ++k) {
    if (static_cast<int32_t>(room.openings[k].side) != side + 1)
      continue;
    API_Coord centre{};
    CalcOpeningCentre(room, k, centre);
    const double d = CalcDistance(local.x, local.y, centre.x, centre.y);
    if (d < best) {
      best = d;
      found = k;
    }
  }
  return found;
}

// The signs of two products pick the quadrant: u is positive to the right of the side's direction,
// t is positive towards its first node. For a side from (0, 0) to (4, 0), a centre at (0.6, 0) and
// a swing point at (0.2, -0.5), u is 2 and t is 1.6, so the code is 10, or 50 with the second
// choice. The side's own node order sets the direction, whichever node the distance is measured
// from.
int32_t CalcSwingCode(int32_t roomIndex, int32_t side, const RoomRecord& room, int32_t secondChoice, int32_t) {
  const RoomSide& s = room.sides[side];
  const auto from = static_cast<int32_t>(s.firstNode) - 1, to = static_cast<int32_t>(s.secondNode) - 1;
  if (from < 0 || to < 0 || from >= RoomMaxNodes || to >= RoomMaxNodes)
    return 0;
  const double dx = room.nodes[to].x - room.nodes[from].x, dy = room.nodes[to].y - room.nodes[from].y;
  API_Coord swing = SurveyInput.secondAnchor;
  PlanPointToObject(swing, roomIndex);
  const double vx = swing.x - SurveyInput.firstAnchor.x, vy = swing.y - SurveyInput.firstAnchor.y;
  const double u = -(dx * vy - dy * vx);
  const double t = -(dx * vx + dy * vy);
  int32_t code = 0;
  if (u > 0 && t > 0)
    code = 10;
  else if (u > 0 && t < 0)
    code = 20;
  else if (u < 0 && t > 0)
    code = 30;
  else if (u < 0 && t < 0)
    code = 40;
  return code + (secondChoice == 1 ? 40 : 0);
}

// During an insertion the opening is not in the room's record yet, so a scratch record with the
// room's nodes and sides and this one opening lets CalcOpeningCentre find the centre. The side and
// referenceNode arguments are indices from 0.
GSErrCode ShowOpeningMarker(API_Elem_Head& head, int32_t referenceNode, double distance, double width,
                            int32_t roomIndex, int32_t side, const RoomRecord& room) {
  RoomRecord probe{};
  probe.counts[CountNodes] = room.counts[CountNodes];
  std::memcpy(probe.nodes, room.nodes, sizeof probe.nodes);
  std::memcpy(probe.sides, room.sides, sizeof probe.sides);
  probe.openings[0].side = side + 1;
  probe.openings[0].referenceNode = referenceNode + 1;
  probe.openings[0].distance = distance;
  probe.openings[0].width = width;
  API_Coord centre{};
  CalcOpeningCentre(probe, 0, centre);
  // CalcSwingCode relies on this value being in room coordinates; only the copy below is converted
  // to the plan for drawing.
  SurveyInput.firstAnchor = centre;
  API_Coord plan = centre;
  ObjectPointToPlan(plan, roomIndex);
  API_Box zoom{};
  // The radius follows the visible width, so the marker looks equally large at different zooms: a
  // view 20 wide gives 0.25. Without a zoom box it is 0.
  const double radius = HostDatabaseRequest(HostOps::FourCC("GZOM"), &zoom, nullptr) == NoError
                            ? 0.0125 * (zoom.xMax - zoom.xMin)
                            : 0.0;
  API_Element circle{};
  circle.header.typeID = APIElem::Circle;
  HostElementGetDefaults(&circle, nullptr);
  circle.circle.pen = 3;
  circle.circle.ltypeInd = 1;
  circle.circle.origC = plan;
  circle.circle.r = radius;
  circle.circle.ratio = 1.0;
  circle.circle.whole = true;
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  const GSErrCode err = HostElementCreate(&circle, nullptr);
  ZR_EndUndoCommand();
  head = circle.header;
  return err;
}

void DeleteTemporaryElement(const API_Elem_Head& head) {
  if (head.typeID == 0)
    return;
  GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
  if (heads == nullptr) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  std::memcpy(*heads, &head, sizeof head);
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  HostElementDelete(heads, 1);
  ZR_EndUndoCommand();
  BMKillHandle(&heads);
}

// Looks in each room for a door whose name equals the one in `changed`. Width, height, sill,
// thickness, swing and flag are taken over; side, reference node and distance stay, because they
// describe where the door sits in the other room.
void PropagateDoorChange(int32_t roomIndex, const RoomRecord& changed, int32_t opening) {
  const RoomOpening& door = changed.openings[opening];
  const char* name = changed.names[opening + 1][0];
  auto record = NewRecord();
  if (!record)
    return;
  for (int32_t target : {SwitchToArchive, SwitchToPlan}) {
    SwitchPlanArchive(target, SwitchDatabase);
    // When the switch did not lead to the expected database the pass is left out; otherwise rooms
    // would be read and rewritten in the wrong one.
    const int32_t wanted = target == SwitchToPlan ? APIWind::FloorPlan : APIWind::Section;
    if (CurrentDatabaseType() != wanted)
      continue;
    static int32_t indices[10000];
    const int32_t count = CollectRoomIndices(indices, 10000);
    for (int32_t r = 0; r < count; ++r) {
      // An index is valid within one database, so the changed room is skipped by its index only in
      // the plan; in the archive the same number can be another room.
      if (target == SwitchToPlan && indices[r] == roomIndex)
        continue;
      *record = RoomRecord{};
      if (ReadRoomRecordByIndex(indices[r], *record) != NoError)
        continue;
      const int32_t openings = std::min(record->counts[CountOpenings], RoomMaxEntries);
      for (int32_t k = 0; k < openings && k + 1 < RoomTextRows; ++k) {
        if (record->names[k + 1][0][0] == '\0')
          break;
        if (AbsKind(record->openings[k].kind) != OpeningKindDoor || std::strcmp(record->names[k + 1][0], name) != 0)
          continue;
        RoomOpening& face = record->openings[k];
        face.width = door.width;
        face.height = door.height;
        face.sill = door.sill;
        face.thickness = door.thickness;
        // The other room sees the door from its opposite face, so a 10 here becomes 30 there.
        face.swing = MirrorSwingCode(static_cast<int32_t>(door.swing));
        face.kind = door.kind < 0 ? -OpeningKindDoor : OpeningKindDoor;
        int32_t index = indices[r];
        UpdateRoomElementFromRecord(*record, index, 0.0, 0);
        break;
      }
    }
  }
  // The plan is made current again here, because the caller still has to write its own room there.
  SwitchPlanArchive(SwitchToPlan, SwitchDatabase);
}

// --- The commands ---------------------------------------------------------------------------------------

void SetOpeningDialogDefaults() {
  RememberedWindow = RememberedOpening{};
  const double window[6] = {0.3, 1.0, 1.52, 1.52, 1.52 + 0.9, 0.9};
  std::memcpy(RememberedWindow.values, window, sizeof window);
  RememberedDoor = RememberedOpening{};
  const double door[6] = {0.1, 0.15, 0.9, 2.1, 2.1, 0.0};
  std::memcpy(RememberedDoor.values, door, sizeof door);
  RememberedDoor.firstSwing = 1;
}

// Takes one window per round until the side prompt is ended; a cancelled dialog, a refusal or a
// failed read ends the command too. The room is read afresh in each round and so includes the
// window just written.
void InsertWindows() {
  for (;;) {
    SwitchPlanArchive(SwitchToPlan, SwitchWindow);
    int32_t side = 0;
    const int32_t roomIndex = AskForSide(Prompt::SideNearReference, side);
    if (roomIndex < 0)
      return;
    const API_Coord clicked = SurveyInput.firstAnchor;
    CatalogueScope catalogue;
    auto room = NewRecord();
    if (!catalogue.ok || !room) {
      Report(SurveyMessage::NoMemory);
      return;
    }
    if (ReadRoomRecordByIndex(roomIndex, *room) != NoError || RoomIsFull(*room))
      return;
    BuildOpeningCatalogue(OpeningKindWindow, roomIndex);
    LoadDialog(RememberedWindow);
    SurveyDialog.openingTitle = DialogText::InsertWindows;
    if (RunSurveyDialog(32504, WindowsDialogProc) != 1)
      return;
    StoreDialog(RememberedWindow);
    const int32_t reference = GetNearerSideNode(*room, roomIndex, side, clicked);
    // The far edge must not pass the end of the side: distance 0.3 and width 1.0 need a length of
    // at least 1.3.
    if (SurveyDialog.values[1] + SurveyDialog.values[2] > SideLength(*room, side)) {
      Report(Msg::TooLong);
      return;
    }
    char name[64];
    CopyBounded(name, SurveyDialog.name);
    if (name[0] == '\0')
      NextWindowName(name);
    if (!AppendOpening(*room, side, reference, OpeningKindWindow, 0, name))
      return;
    int32_t index = roomIndex;
    UpdateRoomElementFromRecord(*room, index, 0.0, 1);
  }
}

void InsertDoors() {
  for (;;) {
    SwitchPlanArchive(SwitchToPlan, SwitchWindow);
    int32_t side = 0;
    const int32_t roomIndex = AskForSide(Prompt::SideNearReference, side);
    if (roomIndex < 0)
      return;
    const API_Coord clicked = SurveyInput.firstAnchor;
    CatalogueScope catalogue;
    auto room = NewRecord();
    if (!catalogue.ok || !room) {
      Report(SurveyMessage::NoMemory);
      return;
    }
    if (ReadRoomRecordByIndex(roomIndex, *room) != NoError || RoomIsFull(*room))
      return;
    BuildOpeningCatalogue(OpeningKindDoor, roomIndex);
    // The dialog comes back until the name is filled in, is not yet a door of this room and is not
    // already used twice, since one name links the two faces of one door. The other values survive
    // a retry through RememberedDoor, while LoadDialog clears the name.
    for (;;) {
      LoadDialog(RememberedDoor);
      SurveyDialog.slotA = RememberedDoor.firstSwing;
      SurveyDialog.slotB = RememberedDoor.firstSwing != 0 ? 0 : 1;
      SurveyDialog.openingTitle = -1;
      if (RunSurveyDialog(32505, InsertDoorsDialogProc) != 1)
        return;
      StoreDialog(RememberedDoor);
      RememberedDoor.firstSwing = SurveyDialog.slotA;
      if (SurveyDialog.name[0] == '\0')
        Report(Msg::Unnamed);
      else if (IsOpeningNameInRoom(SurveyDialog.name, *room, OpeningKindDoor))
        Report(Msg::SameDoorInRoom);
      else if (IsDoorNameUsedTwice(SurveyDialog.name))
        Report(Msg::DoorUsedTwice);
      else
        break;
    }
    const int32_t reference = GetNearerSideNode(*room, roomIndex, side, clicked);
    if (SurveyDialog.values[1] + SurveyDialog.values[2] > SideLength(*room, side)) {
      Report(Msg::TooLong);
      return;
    }
    int32_t swing = 0;
    // The title was -1 before the dialog, so any other value was put there while it ran and is
    // mirrored as the code of the other face: 20 becomes 40. A flagged door is not asked for a
    // swing; if its title is still -1, it gets 0.
    if (SurveyDialog.openingFlag != 0 || SurveyDialog.openingTitle != -1) {
      swing = MirrorSwingCode(SurveyDialog.openingTitle);
    } else {
      swing = AskSwing(roomIndex, side, *room, reference, SurveyDialog.values[1], SurveyDialog.values[2], SurveyDialog.slotB);
      if (swing < 0)
        return;
    }
    char name[64];
    CopyBounded(name, SurveyDialog.name);
    if (!AppendOpening(*room, side, reference, OpeningKindDoor, swing, name))
      return;
    int32_t index = roomIndex;
    UpdateRoomElementFromRecord(*room, index, 0.0, 1);
  }
}

// The first loop repeats until a click finds an opening of the wanted kind, the second until the
// dialog's values are accepted. No element is written before the last prompt has been answered, so
// cancelling at any of them leaves the room as it was.
void ModifyOpening(int32_t kind) {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  CatalogueScope catalogue;
  auto room = NewRecord();
  if (!catalogue.ok || !room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  int32_t side = 0, roomIndex = 0, k = -1;
  API_Coord clicked{};
  for (;;) {
    roomIndex = AskForSide(Prompt::ModifyOpening, side);
    if (roomIndex < 0)
      return;
    clicked = SurveyInput.firstAnchor;
    *room = RoomRecord{};
    if (ReadRoomRecordByIndex(roomIndex, *room) != NoError || room->counts[CountOpenings] <= 0)
      return;
    k = FindNearestOpening(clicked, *room, roomIndex, side);
    if (k < 0)
      Report(Msg::NotIdentified);
    else if (AbsKind(room->openings[k].kind) != kind)
      Report(kind == OpeningKindDoor ? Msg::NotADoor : Msg::NotAWindow);
    else
      break;
  }
  BuildOpeningCatalogue(kind, roomIndex);
  RemoveCatalogueName(room->names[k + 1][0]);
  RoomOpening& opening = room->openings[k];
  const bool doors = kind == OpeningKindDoor;
  const double storedKind = opening.kind;
  for (;;) {
    CopyBounded(SurveyDialog.name, room->names[k + 1][0]);
    CopyBounded(SurveyDialog.note, room->names[k + 1][1]);
    const double values[6] = {opening.thickness, opening.distance, opening.width, opening.height,
                              opening.height + opening.sill, opening.sill};
    std::memcpy(SurveyDialog.values, values, sizeof values);
    SurveyDialog.openingFlag = opening.kind < 0 ? 1 : 0;
    SurveyDialog.chooserPart = -1;
    if (doors) {
      SurveyDialog.slotA = opening.swing >= 50 ? 0 : 1;
      SurveyDialog.slotB = opening.swing >= 50 ? 1 : 0;
      SurveyDialog.openingTitle = -1;
    } else {
      SurveyDialog.openingTitle = DialogText::ModifyWindows;
    }
    const int16_t answer = doors ? RunSurveyDialog(32505, ModifyDoorsDialogProc) : RunSurveyDialog(32504, WindowsDialogProc);
    if (answer != 1)
      return;
    // An unchanged door name skips the usage check: a communicating door already has its name on
    // both faces and would be refused for it.
    if (SurveyDialog.values[1] + SurveyDialog.values[2] > SideLength(*room, side))
      Report(Msg::TooLong);
    else if (doors && std::strcmp(SurveyDialog.name, room->names[k + 1][0]) != 0 && IsDoorNameUsedTwice(SurveyDialog.name))
      Report(Msg::DoorUsedTwice);
    else if (doors && SurveyDialog.name[0] == '\0')
      Report(Msg::Unnamed);
    else
      break;
  }
  // An unnamed window gets a dash, because searches through the names stop at the first empty row
  // and would miss the openings after it.
  if (!doors && SurveyDialog.name[0] == '\0')
    CopyBounded(SurveyDialog.name, "-");
  CopyBounded(room->names[k + 1][0], SurveyDialog.name);
  CopyBounded(room->names[k + 1][1], SurveyDialog.note);
  opening.thickness = SurveyDialog.values[0];
  opening.distance = SurveyDialog.values[1];
  opening.width = SurveyDialog.values[2];
  opening.height = SurveyDialog.values[3];
  opening.sill = SurveyDialog.values[5];
  opening.kind = SurveyDialog.openingFlag != 0 ? -kind : kind;
  if (doors) {
    auto code = static_cast<int32_t>(opening.swing);
    // A flagged door can have been stored with swing 0, so clearing the flag asks for the swing.
    // Otherwise only the 40 of the second choice is added or taken off: 30 becomes 70, and 70
    // becomes 30.
    if (storedKind == -2.0 && SurveyDialog.openingFlag == 0) {
      const int32_t reference = GetNearerSideNode(*room, roomIndex, side, clicked);
      code = AskSwing(roomIndex, side, *room, reference, opening.distance, opening.width, SurveyDialog.slotB);
      if (code < 0)
        return;
    } else if (SurveyDialog.slotB == 1 && code < 50) {
      code += 40;
    } else if (SurveyDialog.slotA == 1 && code > 40) {
      code -= 40;
    }
    opening.swing = code;
    PropagateDoorChange(roomIndex, *room, k);
  }
  int32_t index = roomIndex;
  UpdateRoomElementFromRecord(*room, index, 0.0, 1);
}

// An opening of the other kind is reported and the question repeated, while a side without
// openings ends the command. One opening is removed per call.
void DeleteOpening(int32_t kind) {
  auto room = NewRecord();
  if (!room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  for (;;) {
    SwitchPlanArchive(SwitchToPlan, SwitchWindow);
    int32_t side = 0;
    const int32_t roomIndex = AskForSide(Prompt::DeleteOpening, side);
    if (roomIndex < 0)
      return;
    const API_Coord clicked = SurveyInput.firstAnchor;
    *room = RoomRecord{};
    if (ReadRoomRecordByIndex(roomIndex, *room) != NoError || room->counts[CountOpenings] <= 0)
      return;
    const int32_t k = FindNearestOpening(clicked, *room, roomIndex, side);
    if (k < 0)
      return;
    if (AbsKind(room->openings[k].kind) != kind) {
      Report(kind == OpeningKindDoor ? Msg::NotADoor : Msg::NotAWindow);
      continue;
    }
    const int32_t count = std::min(room->counts[CountOpenings], RoomMaxEntries);
    // Entries and text rows move together, so that opening k still matches row k + 1. Deleting
    // opening 0 of 3 moves entries 1 and 2 to 0 and 1, and rows 2 and 3 to 1 and 2; the last entry
    // and row 3 are then cleared.
    for (int32_t i = k; i + 1 < count; ++i) {
      room->openings[i] = room->openings[i + 1];
      std::memcpy(room->names[i + 1], room->names[i + 2], sizeof room->names[i + 1]);
    }
    room->openings[count - 1] = RoomOpening{};
    std::memset(room->names[count], 0, sizeof room->names[count]);
    room->counts[CountOpenings] = count - 1;
    int32_t index = roomIndex;
    UpdateRoomElementFromRecord(*room, index, 0.0, 1);
    return;
  }
}
