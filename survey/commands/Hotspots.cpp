// A room's hotspots: inserted one after another (by two distances from two nodes, or along a side), the
// nearest one of all rooms moved to new distances or deleted.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "survey/commands/CommandSupport.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/geometry/SurveyText.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"

using namespace SurveyCommand;

namespace {

namespace Prompt {
// The numbers are indices into Prompts(), passed on with each pick or point input.
constexpr int32_t SideOrNode = 28, SecondNode = 29, ReferenceNode = 30, DeleteHotspot = 33, MoveHotspot = 34;
constexpr int32_t Position = 56;
}  // namespace Prompt

namespace Msg {
constexpr int32_t SameNodeTwice = 18, HotspotsFull = 113, NotOnSide = 114;
}  // namespace Msg

namespace HotspotDialog {
constexpr int32_t SideIcon = 32110, DistanceTitle = 11, DistancesTitle = 13;
}  // namespace HotspotDialog

constexpr int32_t PointOnlyCursor = 2;
// Starting value of the nearest search; the first hotspot closer than this replaces it.
constexpr double Far = 99999.99999999999;

// Gives null instead of throwing when memory runs out, so each caller tests the result. The record
// is zeroed by the value initialisation.
std::unique_ptr<RoomRecord> NewRecord() { return std::unique_ptr<RoomRecord>(new (std::nothrow) RoomRecord()); }

// Clears the first six fields of a hotspot being placed and gives its place back.
void DropHotspot(RoomRecord& room, int32_t k) {
  // Setting the count to k drops everything from k on, so k must be the last hotspot, the one just
  // appended. The distances and the sign may stay, because the next insertion at k assigns the
  // whole entry.
  RoomHotspot& h = room.hotspots[k];
  h.x = h.y = h.reference = h.firstNode = h.secondNode = h.provisional = 0.0;
  room.counts[CountHotspots] = k;
}

// The point of a hotspot on a side: the reference node moved towards the side's other node by the
// distance's share of the side's length.
API_Coord PointOnSide(const RoomRecord& room, int32_t node, int32_t side, double distance) {
  const RoomSide& s = room.sides[side];
  // Node numbers are stored 1-based in doubles; subtracting 1 gives the index into room.nodes.
  auto other = static_cast<int32_t>(s.firstNode) - 1;
  if (other == node)
    other = static_cast<int32_t>(s.secondNode) - 1;
  const int32_t n = std::min(room.counts[CountNodes], RoomMaxNodes);
  // Without a usable other node, or with a zero length that cannot be divided by, the hotspot
  // falls on the reference node itself.
  if (other < 0 || other >= n || s.length == 0.0)
    return API_Coord{room.nodes[node].x, room.nodes[node].y};
  // The share is taken of the stored length and applied to the drawn nodes, so the full length
  // ends exactly on the other node. With nodes at (0,0) and (4,0), length 4 and distance 1, the
  // share is 0.25 and the point (1,0). A distance above the length lands beyond the other node.
  const double share = distance / s.length;
  return API_Coord{room.nodes[node].x + share * (room.nodes[other].x - room.nodes[node].x),
                   room.nodes[node].y + share * (room.nodes[other].y - room.nodes[node].y)};
}

API_Coord NodeAt(const RoomRecord& room, int32_t node) { return API_Coord{room.nodes[node].x, room.nodes[node].y}; }

// Appends a provisional hotspot at the clicked place so that the room shows it during the dialog,
// then replaces it with the solved one or drops it. Setting `ended` stops the command's loop; the
// caller must have checked that there is room for one more entry.
void InsertByDistances(RoomRecord& room, int32_t& roomIndex, int32_t a, bool& ended) {
  int32_t b = -1;
  for (;;) {
    const int32_t answer = PickEntityInRoom(roomIndex, PickNode, b, Prompts(), Prompt::SecondNode, false);
    // A negative answer ends the whole command, 1 asks again, and other answers leave the picked
    // node in b.
    if (answer < 0) {
      ended = true;
      return;
    }
    if (answer == 1)
      continue;
    if (b != a)
      break;
    Report(Msg::SameNodeTwice);
  }
  API_Coord planA = NodeAt(room, a), planB = NodeAt(room, b);
  ObjectPointToPlan(planA, roomIndex);
  ObjectPointToPlan(planB, roomIndex);
  // The anchors go to the input in plan coordinates, the system in which the click comes back.
  SurveyInput.firstAnchor = planA;
  SurveyInput.secondAnchor = planB;
  API_Coord click{};
  InputPointWithTwoLinesNoStatus(click, Prompts(), Prompt::Position, PickerCursor);
  if (Survey.lastStatus != NoError) {
    ended = true;
    return;
  }
  // The side is taken in the room's own system, where the hotspot is solved again whenever the room
  // changes: a mirrored room keeps its hotspot where the user put it.
  API_Coord local = click;
  PlanPointToObject(local, roomIndex);
  const API_Coord localA = NodeAt(room, a), localB = NodeAt(room, b);
  // The cross product tells on which side of the line a-b the click lies. With a at (0,0), b at
  // (4,0) and the click at (1,2) it is 4*2 - 0*1 = 8, so the sign is -1; a click below the line,
  // or exactly on it, gives 1.
  const double cross = (localB.x - localA.x) * (local.y - localA.y) - (localB.y - localA.y) * (local.x - localA.x);
  const double sign = cross > 0 ? -1.0 : 1.0;
  const int32_t k = room.counts[CountHotspots];
  RoomHotspot& h = room.hotspots[k];
  // Reference 0 means placed from two nodes, whose 1-based numbers follow; the 1.0 after them
  // marks the entry provisional, with distances and sign still 0.
  h = RoomHotspot{local.x, local.y, 0.0, static_cast<double>(a + 1), static_cast<double>(b + 1), 1.0, 0.0, 0.0, 0.0};
  room.counts[CountHotspots] = k + 1;
  Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
  // The dialog opens with the distances as clicked, so confirming without typing keeps the hotspot
  // about where it was put.
  SurveyDialog.values[0] = CalcDistance(click.x, click.y, planA.x, planA.y);
  SurveyDialog.values[1] = CalcDistance(click.x, click.y, planB.x, planB.y);
  SurveyDialog.note[0] = '\0';
  SurveyDialog.slotB = HotspotDialog::DistancesTitle;
  // A result other than 1 cancels: the provisional hotspot is dropped and the room element updated
  // again, since it already shows that hotspot.
  if (RunSurveyDialog(32506, TwoLengthsDialogProc) != 1) {
    DropHotspot(room, k);
    Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
    ended = true;
    return;
  }
  API_Coord solved{};
  const double l1 = SurveyDialog.values[0], l2 = SurveyDialog.values[1];
  // Solved in room coordinates, with the sign choosing between the two places the distances allow.
  // A non-zero result drops the hotspot but leaves `ended` alone, so the command goes on with the
  // next pick.
  if (PlaceHotspotByDistances(l1, l2, localA, localB, sign, solved, 1) != 0) {
    DropHotspot(room, k);
  } else {
    // The sign is stored with the distances because MoveHotspot passes it on when it solves new
    // ones.
    h = RoomHotspot{solved.x, solved.y, 0.0, static_cast<double>(a + 1), static_cast<double>(b + 1), 0.0, l1, l2, sign};
    EscapeLineBreaks(SurveyDialog.note, room.notes[k + 1]);
  }
  // Serves both outcomes: the solved hotspot replaces the provisional one, or the dropped one
  // disappears.
  Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
}

// Works like InsertByDistances, but with one reference node and one distance along the side.
// `sideClick` is the plan point where the side was picked and serves as the provisional place.
void InsertOnSide(RoomRecord& room, int32_t& roomIndex, int32_t side, const API_Coord& sideClick, bool& ended) {
  const RoomSide& s = room.sides[side];
  int32_t node = -1;
  for (;;) {
    const int32_t answer = PickEntityInRoom(roomIndex, PickNode, node, Prompts(), Prompt::ReferenceNode, false);
    if (answer < 0) {
      ended = true;
      return;
    }
    if (answer == 1)
      continue;
    // The distance is measured along the side from one of its own ends.
    if (node == static_cast<int32_t>(s.firstNode) - 1 || node == static_cast<int32_t>(s.secondNode) - 1)
      break;
    Report(Msg::NotOnSide);
  }
  API_Coord local = sideClick;
  PlanPointToObject(local, roomIndex);
  const int32_t k = room.counts[CountHotspots];
  RoomHotspot& h = room.hotspots[k];
  // Reference 1 means placed along a side. The fifth field stays 0 until the dialog is confirmed
  // and then takes the 1-based side number, not a node number.
  h = RoomHotspot{local.x, local.y, 1.0, static_cast<double>(node + 1), 0.0, 1.0, 0.0, 0.0, 0.0};
  room.counts[CountHotspots] = k + 1;
  Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
  // Both points are in the room's own system here, so this is the straight distance from the
  // reference node to the click.
  SurveyDialog.values[0] = CalcDistance(room.nodes[node].x, room.nodes[node].y, local.x, local.y);
  SurveyDialog.slotA = HotspotDialog::SideIcon;
  SurveyDialog.slotB = HotspotDialog::DistanceTitle;
  SurveyDialog.note[0] = '\0';
  if (RunSurveyDialog(32513, LengthNoteDialogProc) != 1) {
    DropHotspot(room, k);
    Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
    ended = true;
    return;
  }
  EscapeLineBreaks(SurveyDialog.note, room.notes[k + 1]);
  const double distance = SurveyDialog.values[0];
  // The typed distance alone fixes the final place, so a click slightly off the side ends up on
  // it.
  const API_Coord at = PointOnSide(room, node, side, distance);
  h = RoomHotspot{at.x, at.y, 1.0, static_cast<double>(node + 1), static_cast<double>(side + 1), 0.0, distance,
                  h.secondDistance, h.sideSign};
  Survey.lastStatus = UpdateRoomElementFromRecord(room, roomIndex, 0.0, 0);
}

// A room index together with the 0-based position of a hotspot in that room's record.
struct NearestHotspot {
  int32_t roomIndex = -1;
  int32_t hotspot = -1;
};

// The hotspot of all rooms nearest a clicked point, however far; roomIndex -1 when there is none or the
// input ended.
NearestHotspot FindNearestHotspot(int32_t prompt) {
  // Static because 10000 indices are a large load for the stack; each call overwrites the list of
  // the one before.
  static int32_t indices[10000];
  const int32_t count = CollectRoomIndices(indices, 10000);
  auto record = NewRecord();
  if (!record)
    return {};
  std::vector<int32_t> rooms;
  int32_t total = 0;
  // The first pass only counts hotspots and keeps the readable rooms, so that the user is not
  // asked for a click when there is nothing to find.
  for (int32_t r = 0; r < count; ++r) {
    *record = RoomRecord{};
    if (ReadRoomRecordByIndex(indices[r], *record) != NoError)
      continue;
    total += std::clamp(record->counts[CountHotspots], 0, RoomMaxEntries);
    rooms.push_back(indices[r]);
  }
  if (total == 0)
    return {};
  API_Coord click{};
  if (InputPoint(click, Prompts(), prompt, PointOnlyCursor) != NoError)
    return {};
  NearestHotspot found;
  double best = Far;
  for (int32_t index : rooms) {
    *record = RoomRecord{};
    if (ReadRoomRecordByIndex(index, *record) != NoError)
      continue;
    API_Coord local = click;
    // Hotspots are stored in their room's own system, so the click is converted anew for each room
    // before distances are compared.
    PlanPointToObject(local, index);
    for (int32_t h = 0; h < std::clamp(record->counts[CountHotspots], 0, RoomMaxEntries); ++h) {
      const double d = CalcDistance(local.x, local.y, record->hotspots[h].x, record->hotspots[h].y);
      // The strict comparison keeps the first hotspot found when two are equally near.
      if (d < best) {
        best = d;
        found = NearestHotspot{index, h};
      }
    }
  }
  return found;
}

}  // namespace

// Command 25.
void InsertHotspot() {
  // Each round picks a side or node, reads that room afresh and inserts one hotspot. The loop runs
  // until a pick finds no room, a read fails or an insertion sets `ended`.
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  auto room = NewRecord();
  if (!room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  for (bool ended = false; !ended;) {
    int32_t kind = 0, index = 0;
    int32_t roomIndex = PickRoom(PickSideOrNode, kind, index, Prompt::SideOrNode);
    if (roomIndex < 0)
      return;
    // Copied at once, because SurveyInput is shared state that later input steps write to.
    const API_Coord sideClick = SurveyInput.firstAnchor;
    *room = RoomRecord{};
    if (ReadRoomRecordByIndex(roomIndex, *room) != NoError)
      return;
    // The record holds RoomMaxEntries hotspots (and as many descriptions after the room's own note).
    if (room->counts[CountHotspots] < 0 || room->counts[CountHotspots] >= RoomMaxEntries) {
      Report(Msg::HotspotsFull);
      continue;
    }
    if (kind == RoomEntityNode)
      InsertByDistances(*room, roomIndex, index, ended);
    else
      InsertOnSide(*room, roomIndex, index, sideClick, ended);
  }
}

// Command 26.
void MoveHotspot() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  auto room = NewRecord();
  if (!room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  NearestHotspot nearest = FindNearestHotspot(Prompt::MoveHotspot);
  // FindNearestHotspot discards its own record, so the room is read again for editing.
  if (nearest.roomIndex < 0 || ReadRoomRecordByIndex(nearest.roomIndex, *room) != NoError)
    return;
  const int32_t k = nearest.hotspot;
  RoomHotspot& h = room->hotspots[k];
  // Only the two kinds of placement that InsertHotspot creates can be moved.
  if (h.reference != 0.0 && h.reference != 1.0)
    return;
  int32_t& roomIndex = nearest.roomIndex;
  // The hotspot is shown as provisional while its dialog is open; both the cancel path and the
  // final step clear the mark.
  h.provisional = 1.0;
  Survey.lastStatus = UpdateRoomElementFromRecord(*room, roomIndex, 0.0, 0);
  const int32_t n = std::min(room->counts[CountNodes], RoomMaxNodes);
  // For a hotspot on a side, `second` is the index of the side rather than of a node.
  const auto first = static_cast<int32_t>(h.firstNode) - 1, second = static_cast<int32_t>(h.secondNode) - 1;
  // The place, distances and note are written only after a confirmed and solved dialog, so
  // clearing the mark restores the hotspot fully.
  const auto cancel = [&] {
    h.provisional = 0.0;
    Survey.lastStatus = UpdateRoomElementFromRecord(*room, roomIndex, 0.0, 0);
  };
  if (h.reference == 0.0) {
    for (;;) {
      // Filled inside the loop, so when the distances have no solution the dialog opens again with
      // the stored values, not the typed ones.
      SurveyDialog.values[0] = h.firstDistance;
      SurveyDialog.values[1] = h.secondDistance;
      UnescapeLineBreaks(room->notes[k + 1], SurveyDialog.note, sizeof SurveyDialog.note);
      SurveyDialog.slotB = HotspotDialog::DistancesTitle;
      if (RunSurveyDialog(32506, TwoLengthsDialogProc) != 1)
        return cancel();
      if (first < 0 || second < 0 || first >= n || second >= n)
        return cancel();
      API_Coord solved{};
      if (PlaceHotspotByDistances(SurveyDialog.values[0], SurveyDialog.values[1], NodeAt(*room, first),
                                  NodeAt(*room, second), h.sideSign, solved, 1) != 0)
        continue;
      h.x = solved.x;
      h.y = solved.y;
      h.firstDistance = SurveyDialog.values[0];
      h.secondDistance = SurveyDialog.values[1];
      break;
    }
  } else {
    SurveyDialog.values[0] = h.firstDistance;
    SurveyDialog.slotA = HotspotDialog::SideIcon;
    SurveyDialog.slotB = HotspotDialog::DistanceTitle;
    UnescapeLineBreaks(room->notes[k + 1], SurveyDialog.note, sizeof SurveyDialog.note);
    if (RunSurveyDialog(32513, LengthNoteDialogProc) != 1)
      return cancel();
    // The same two fields are checked against different limits, the node count for `first` and the
    // side count for `second`, before PointOnSide indexes with them.
    if (first < 0 || first >= n || second < 0 || second >= std::min(room->counts[CountSides], RoomMaxNodes))
      return cancel();
    const API_Coord at = PointOnSide(*room, first, second, SurveyDialog.values[0]);
    h.x = at.x;
    h.y = at.y;
    h.firstDistance = SurveyDialog.values[0];
  }
  h.provisional = 0.0;
  EscapeLineBreaks(SurveyDialog.note, room->notes[k + 1]);
  Survey.lastStatus = UpdateRoomElementFromRecord(*room, roomIndex, 0.0, 0);
}

// Command 52.
void DeleteHotspot() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  auto room = NewRecord();
  if (!room) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  NearestHotspot nearest = FindNearestHotspot(Prompt::DeleteHotspot);
  if (nearest.roomIndex < 0 || ReadRoomRecordByIndex(nearest.roomIndex, *room) != NoError)
    return;
  const int32_t count = std::clamp(room->counts[CountHotspots], 0, RoomMaxEntries);
  // Later hotspots move down one place together with their notes, which sit one row higher because
  // row 0 is the room's own. Deleting hotspot 1 of 3 copies hotspot 2 to 1 and note row 3 to row
  // 2; then hotspot 2 and row 3 are cleared and the count becomes 2.
  for (int32_t m = nearest.hotspot; m + 1 < count; ++m) {
    room->hotspots[m] = room->hotspots[m + 1];
    std::memcpy(room->notes[m + 1], room->notes[m + 2], RoomTextSize);
  }
  if (count > 0) {
    room->hotspots[count - 1] = RoomHotspot{};
    std::memset(room->notes[count], 0, RoomTextSize);
    room->counts[CountHotspots] = count - 1;
  }
  Survey.lastStatus = UpdateRoomElementFromRecord(*room, nearest.roomIndex, 0.0, 0);
}
