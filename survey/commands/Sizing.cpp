/*
 * Applies measured lengths to a room and rewrites its plan object, either for clicked sides and
 * diagonals or for the whole room in turn. Both commands offer the current length in
 * SurveyDialog.values[0], read the answer from the same slot and hand it to ApplyEnteredLength.
 * That works on the room record first, through SolveEnteredLength, and rewrites the object only
 * when this succeeds; otherwise the record is read again from the object. Kind and index travel
 * together, because an index means a side or a diagonal entry depending on the kind.
 */
#include "survey/commands/Sizing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_List.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "survey/commands/CommandSupport.h"
#include "survey/commands/Diagonals.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"
#include "survey/solver/LengthSolver.h"

using namespace SurveyCommand;

namespace {

namespace Prompt {
constexpr int32_t ModifyLength = 9, SizeRoom = 55;
}  // namespace Prompt

namespace Msg {
constexpr int32_t CannotModify = 30, Grouped = 102;
}  // namespace Msg

namespace LengthDialog {
constexpr int32_t SideIcon = 32110, DiagonalIcon = 32111, SideTitle = 9, DiagonalTitle = 10;
}  // namespace LengthDialog

// Width of the highlight band as a share of the visible plan width: a view 40 wide gives a band
// 0.5 wide, which MeasureRoom halves to 0.25 on each side of the segment.
constexpr double BandShare = 0.0125;

// Both end nodes go through the object's placement first, so the angle is the one seen on the
// plan. Called before and after solving with the same element, it shows how far solving turned the
// room.
double FirstSideDirection(const RoomRecord& room, const API_Element& element) {
  API_Coord p0{room.nodes[0].x, room.nodes[0].y}, p1{room.nodes[1].x, room.nodes[1].y};
  ObjectPointToPlanByElement(p0, element);
  ObjectPointToPlanByElement(p1, element);
  return CalcSegmentAngle(p0.x, p0.y, p1.x, p1.y);
}

// Steps 1 to 6 of applying a length: true with the angle change when the object is to be rewritten;
// false after the record was read back from the object.
bool SolveEnteredLength(RoomRecord& room, const API_Element& element, double length, int32_t kind, int32_t index,
                        int32_t& mode, double& angleChange) {
  mode = 1;
  const double before = FirstSideDirection(room, element);
  int32_t lastIndex = -1, lastKind = 0;
  const int32_t measured = CountMeasuredLengths(room, &lastIndex, &lastKind);
  int32_t status = 0;
  // With no other measured length there is nothing to contradict, so the whole room is scaled;
  // entering the only measured length again counts as this case too. Once another length is
  // measured, the solver has to reconcile them.
  if (measured == 0 || (measured == 1 && lastIndex == index && lastKind == kind))
    ScaleRoomToLength(room, index, kind, length);
  else
    status = ApplyMeasuredLength(room, index, kind, length, mode);
  // The right angle a side belongs to follows the side, but only on a room that solved: a part-solved
  // record must never reach the object.
  int32_t previous = 0, corner = 0;
  const int32_t right = kind == SolverSide && status == 0 ? FindRightAngleOfSide(room, index, previous, corner) : -1;
  if (right >= 0 && previous >= 0 && corner >= 0 && previous < RoomMaxNodes && corner < RoomMaxNodes) {
    // The entered length is stored before the root is taken, so that it counts if this side is one
    // of the two legs. Legs of 3 and 4 give the entry across the corner a length of 5.
    room.sides[index].length = length;
    const double a = room.sides[previous].length, b = room.sides[corner].length;
    status = ApplyMeasuredLength(room, right, SolverEntry, std::sqrt(a * a + b * b), mode);
  }
  if (status != 0) {
    ReadRoomRecordFromElement(element, room);
    return false;
  }
  // Lengths can agree with each other and still fold the outline over itself, so this test comes
  // after the solver and before anything is written to the object.
  if (CheckRoomCrossings(room) == 1) {
    Report(Msg::CannotModify);
    ReadRoomRecordFromElement(element, room);
    return false;
  }
  // Positive when the first side's angle got smaller: 0.30 before and 0.10 after give 0.20, the
  // turn that brings the side back to its old direction when the object is rewritten.
  angleChange = before - FirstSideDirection(room, element);
  if (mode == 2)
    FixAllRoomNodes(room);
  else
    MarkRoomNodeStatus(room);
  return true;
}

bool ReadObject(int32_t index, API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  element.header.index = index;
  return HostElementGet(&element) == NoError;
}

bool InGroup(const API_Element& element) {
  const API_Guid none{};
  return std::memcmp(&element.header.groupGuid, &none, sizeof none) != 0;
}

// Dialog 32514 on the length with the side's or the diagonal's icon and title; true on OK.
bool AskLength(double current, bool side) {
  // The slot works both ways: it offers the current length and, after OK, holds the entered one
  // for the caller.
  SurveyDialog.values[0] = current;
  SurveyDialog.slotA = side ? LengthDialog::SideIcon : LengthDialog::DiagonalIcon;
  SurveyDialog.slotB = side ? LengthDialog::SideTitle : LengthDialog::DiagonalTitle;
  return RunSurveyDialog(32514, MeasureDialogProc) == 1;
}

// The length asked with the segment shown by a red band of that half width; true on OK.
bool AskWithBand(const API_Element& element, const RoomRecord& room, double first, double second, double current,
                 bool side, double half) {
  // The record stores node numbers from 1 as doubles, so 3.0 becomes index 2. A number outside the
  // node table only costs the band; the length is still asked.
  const auto i = static_cast<int32_t>(first) - 1, j = static_cast<int32_t>(second) - 1;
  const int32_t n = std::min(room.counts[CountNodes], RoomMaxNodes);
  ZR_List<API_Elem_Head> bands;
  if (i >= 0 && j >= 0 && i < n && j < n) {
    API_Coord s{room.nodes[i].x, room.nodes[i].y}, e{room.nodes[j].x, room.nodes[j].y};
    ObjectPointToPlanByElement(s, element);
    ObjectPointToPlanByElement(e, element);
    const double t = CalcSegmentAngle(s.x, s.y, e.x, e.y);
    // Offsets at right angles to the segment, a quarter turn to either side: for a segment along x
    // and half 0.25 they are (0, 0.25) and (0, -0.25).
    const double lx = half * std::cos(t + SurveyPi / 2), ly = half * std::sin(t + SurveyPi / 2);
    const double rx = half * std::cos(t - SurveyPi / 2), ry = half * std::sin(t - SurveyPi / 2);
    API_Element band{};
    ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
    CreateHighlightFill({s.x + lx, s.y + ly}, {e.x + lx, e.y + ly}, {e.x + rx, e.y + ry}, {s.x + rx, s.y + ry}, band);
    ZR_EndUndoCommand();
    bands.Insert(band.header, -1);
  }
  const bool ok = AskLength(current, side);
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  ZR_DeleteElementHeads(bands);
  ZR_EndUndoCommand();
  bands.Clear();
  return ok;
}

}  // namespace

void ApplyEnteredLength(GSHandle room, int32_t& elementIndex, double length, int32_t kind, int32_t index, int32_t& mode) {
  API_Element element{};
  // Set before the read, so that mode is defined even when the object cannot be read.
  mode = 1;
  if (!ReadObject(elementIndex, element))
    return;
  double angleChange = 0.0;
  if (!SolveEnteredLength(RoomInHandle(room), element, length, kind, index, mode, angleChange))
    return;
  Survey.lastStatus = UpdateRoomElement(room, elementIndex, angleChange, 1);
  ZoomToRoom(room, elementIndex);
}

void ApplyEnteredLength(RoomRecord& room, API_Element& element, double length, int32_t kind, int32_t index) {
  int32_t mode = 1;
  double angleChange = 0.0;
  if (!SolveEnteredLength(room, element, length, kind, index, mode, angleChange))
    return;
  Survey.lastStatus = UpdateGivenRoomElement(room, element, angleChange, 1);
  ZoomToRoomRecord(room, element);
}

bool CreateHighlightFill(const API_Coord& c1, const API_Coord& c2, const API_Coord& c3, const API_Coord& c4,
                         API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Fill;
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  element.header.layer = 1;
  const auto red = static_cast<int16_t>(FindRedPen());
  element.hatch.contPen = red;
  element.hatch.fillPen = red;
  element.hatch.fillInd = 64;
  element.hatch.ltypeInd = 1;
  element.hatch.flags[3] = 0;
  element.hatch.poly = API_PolyCounts{5, 1, 0};
  API_ElementMemo memo{};
  // Coordinates and contour ends count from 1 in the host's polygons, hence one slot more than the
  // 5 points and the 1 contour; slot 0 stays zero.
  memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(6 * sizeof(API_Coord), ALLCLEAR, 0));
  memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(2 * sizeof(int32_t), ALLCLEAR, 0));
  if (memo.coords == nullptr || memo.pends == nullptr) {
    HostElementMemoFree(&memo);
    return false;
  }
  const API_Coord corners[5] = {c1, c2, c3, c4, c1};
  for (int32_t k = 0; k < 5; ++k)
    (*memo.coords)[k + 1] = corners[k];
  (*memo.pends)[1] = 5;
  return ZR_CreateElement(&element, &memo, true) == NoError;
}

// Command 31: a clicked side or diagonal gets its measured length, click after click, until the room is
// solved whole.
void ModifyMeasuredLength() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  RoomHandle record;
  if (!record) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  for (;;) {
    int32_t kind = 0, index = 0;
    int32_t roomIndex = PickRoom(PickSideOrDiagonal, kind, index, Prompt::ModifyLength);
    if (roomIndex < 0)
      return;
    API_Element element{};
    if (!ReadObject(roomIndex, element))
      return;
    if (InGroup(element)) {
      Report(Msg::Grouped);
      return;
    }
    if (ReadRoomHandleByIndex(roomIndex, record.handle) != NoError)
      return;
    const RoomRecord& room = record.Room();
    double current = 0.0;
    if (kind == RoomEntitySide) {
      current = room.sides[index].length;
    } else {
      // Entries of kind 3 or -3 take no length here; the click is passed over and the next pick
      // starts.
      if (std::fabs(room.diagonals[index].kind) == 3.0)
        continue;
      current = room.diagonals[index].length;
    }
    if (!AskLength(current, kind == RoomEntitySide))
      return;
    int32_t mode = 1;
    ApplyEnteredLength(record.handle, roomIndex, SurveyDialog.values[0], kind, index, mode);
    if (mode == 2)
      return;
  }
}

// Commands 32 (mode 1: every side and diagonal) and 33 (mode 0: those not yet measured).
void MeasureRoom(int32_t mode) {
  const bool askAll = mode == 1;
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 0, index = 0;
  int32_t roomIndex = PickRoom(PickSideOrDiagonal, kind, index, Prompt::SizeRoom);
  if (roomIndex < 0)
    return;
  auto room = std::unique_ptr<RoomRecord>(new (std::nothrow) RoomRecord());
  API_Element element{};
  if (!room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  if (!ReadObject(roomIndex, element) || ReadRoomRecordFromElement(element, *room) != NoError)
    return;
  API_Box zoom{};
  HostDatabaseRequest(HostOps::FourCC("GZOM"), &zoom, nullptr);
  const double half = BandShare * (zoom.xMax - zoom.xMin) * 0.5;
  // Applying a length changes this same record, and side refers into it, so each test and each
  // offered length reflects what the earlier entries did. Cancelling stops the run but keeps the
  // lengths already applied.
  for (int32_t i = 0; i < std::min(room->counts[CountSides], RoomMaxNodes); ++i) {
    const RoomSide& side = room->sides[i];
    if (!askAll && side.measured == 1.0)
      continue;
    if (!AskWithBand(element, *room, side.firstNode, side.secondNode, side.length, true, half))
      return;
    ApplyEnteredLength(*room, element, SurveyDialog.values[0], SolverSide, i);
  }
  for (int32_t j = 0; j < std::min(room->counts[CountDiagonals], RoomMaxNodes); ++j) {
    const RoomDiagonal& d = room->diagonals[j];
    // When only unmeasured entries are wanted, a kind above 0 counts as measured and is passed
    // over.
    if (std::fabs(d.kind) == 3.0 || (!askAll && d.kind > 0))
      continue;
    if (!AskWithBand(element, *room, d.firstNode, d.secondNode, d.length, false, half))
      return;
    ApplyEnteredLength(*room, element, SurveyDialog.values[0], SolverEntry, j);
  }
}
