// Changing a room's sketch at one node: moved to a clicked place, turned about the far end of a side of
// fixed length, or mirrored across the line through its neighbours.
#include <algorithm>
#include <cmath>

#include "survey/commands/CommandSupport.h"
#include "survey/commands/Diagonals.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"

using namespace SurveyCommand;

namespace {

namespace Prompt {
constexpr int32_t MoveNode = 18, NewPosition = 19, FixedSide = 21, RotateNode = 27;
}  // namespace Prompt

namespace Msg {
constexpr int32_t NotTouchingSide = 26, CannotModify = 30;
}  // namespace Msg

// What EditNode does with the picked node; it decides how the new place is found and which
// measures are lost.
enum class NodeEdit { Move, Rotate, Mirror };

// The outcome of computing a node's new place.
enum class Step { Done, Ended, PickAgain };

API_Coord NodeInPlan(const RoomRecord& room, int32_t node, int32_t roomIndex) {
  API_Coord p{room.nodes[node].x, room.nodes[node].y};
  ObjectPointToPlan(p, roomIndex);
  return p;
}

// Every entry ending at node b loses its measure, and becomes secondary when it now crosses a primary.
void UnmeasureEntriesAt(RoomRecord& room, int32_t b) {
  // A negative kind stands for an entry without a measure, and magnitude 2 for a secondary one.
  // Kind 1 thus becomes -1, or -2 if it crosses a primary entry at the node's new place, so the
  // node must be moved first.
  const int32_t count = std::min(room.counts[CountDiagonals], RoomMaxNodes);
  for (int32_t e = 0; e < count; ++e) {
    RoomDiagonal& d = room.diagonals[e];
    const auto f = static_cast<int32_t>(d.firstNode) - 1, s = static_cast<int32_t>(d.secondNode) - 1;
    if (f != b && s != b)
      continue;
    if (d.kind > 0)
      d.kind = -d.kind;
    // Entry e is passed as the one to skip, so that it is not tested against itself. Entries
    // already turned to -2 no longer count as primary for those after them.
    if (ClassifyNewDiagonal(room, f, s, e) == 2)
      d.kind = -2.0;
  }
}

// The entry joining the two neighbours of a moved node can no longer serve as a chord.
void MarkNeighbourChord(RoomRecord& room, int32_t a, int32_t c) {
  // The ends may be stored in either order, so both are compared.
  const int32_t count = std::min(room.counts[CountDiagonals], RoomMaxNodes);
  for (int32_t e = 0; e < count; ++e) {
    RoomDiagonal& d = room.diagonals[e];
    const auto f = static_cast<int32_t>(d.firstNode) - 1, s = static_cast<int32_t>(d.secondNode) - 1;
    if ((f == a && s == c) || (f == c && s == a))
      d.kind = -3.0;
  }
}

// Drops a perpendicular from b to the line a-c and takes the point at the same distance on its
// other side. With a (0,0), c (4,0) and b (1,2) the foot is (1,0) and r is 2, giving (1,2) and
// (1,-2); the one farther from b, (1,-2), is the image. When b lies on the line, both fall on the
// foot.
void MirroredPosition(const RoomRecord& room, int32_t a, int32_t b, int32_t c, API_Coord& out) {
  const RoomNode &na = room.nodes[a], &nb = room.nodes[b], &nc = room.nodes[c];
  const double t = CalcSegmentAngle(na.x, na.y, nc.x, nc.y);
  API_Coord foot{};
  ProjectPointOnLine(na.x, na.y, nc.x, nc.y, nb.x, nb.y, foot);
  const double r = CalcDistance(nb.x, nb.y, foot.x, foot.y);
  const API_Coord one{foot.x + r * std::cos(t + SurveyPi / 2), foot.y + r * std::sin(t + SurveyPi / 2)};
  const API_Coord two{foot.x + r * std::cos(t - SurveyPi / 2), foot.y + r * std::sin(t - SurveyPi / 2)};
  out = CalcDistance(one.x, one.y, nb.x, nb.y) > CalcDistance(two.x, two.y, nb.x, nb.y) ? one : two;
}

// Shared course of the three commands: pick a node, compute its new place, test it, then update
// flags, lengths and the element. A refused edit starts over with a new pick, and one successful
// edit ends the command.
void EditNode(NodeEdit edit) {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  for (;;) {
    int32_t kind = 0, b = 0;
    int32_t roomIndex = PickRoom(PickNode, kind, b, edit == NodeEdit::Rotate ? Prompt::RotateNode : Prompt::MoveNode);
    if (roomIndex < 0)
      return;
    RoomHandle record;
    if (!ReadPickedRoom(roomIndex, record))
      return;
    RoomRecord& room = record.Room();
    const int32_t n = std::min(room.counts[CountNodes], RoomMaxNodes);
    if (b < 0 || b >= n)
      continue;
    // Side a joins a to b and side b joins b to c, so these indices name both the neighbours and
    // the two sides touching the node.
    const int32_t a = NodeBefore(b, n), c = NodeAfter(b, n);
    API_Coord place{room.nodes[b].x, room.nodes[b].y};
    int32_t unmeasured[2] = {-1, -1};
    if (edit == NodeEdit::Move) {
      SurveyInput.firstAnchor = NodeInPlan(room, a, roomIndex);
      SurveyInput.secondAnchor = NodeInPlan(room, c, roomIndex);
      if (InputPointWithTwoLines(place, Prompts(), Prompt::NewPosition, PointCursor) != NoError)
        return;
      PlanPointToObject(place, roomIndex);
      // Moving b freely changes the lengths of both adjoining sides, so both lose their measure.
      unmeasured[0] = a;
      unmeasured[1] = b;
    } else if (edit == NodeEdit::Rotate) {
      int32_t side = -1, answer = 1;
      while ((answer = PickEntityInRoom(roomIndex, PickSide, side, Prompts(), Prompt::FixedSide, false)) == 1) {
      }
      if (answer < 0)
        return;
      int32_t pivot = 0, free = 0;
      // The picked side keeps its length, so b turns about that side's far end and only the other
      // adjoining side loses its measure.
      if (side == b) {
        pivot = c;
        free = a;
        unmeasured[0] = a;
      } else if (side == a) {
        pivot = a;
        free = c;
        unmeasured[0] = b;
      } else {
        Report(Msg::NotTouchingSide);
        continue;
      }
      SurveyInput.firstAnchor = NodeInPlan(room, pivot, roomIndex);
      SurveyInput.secondAnchor = NodeInPlan(room, free, roomIndex);
      SurveyInput.fixedLength = room.sides[side].length;
      if (InputPointAtFixedDistance(place, Prompts(), Prompt::NewPosition, PointCursor) != NoError)
        return;
      PlanPointToObject(place, roomIndex);
    } else {
      // Mirroring across a-c keeps both side lengths, so no side is marked unmeasured.
      MirroredPosition(room, a, b, c, place);
    }
    // Written before the crossing test, which looks at the record. A refused position stays in
    // this round's record and is not passed to UpdateRoomElement.
    room.nodes[b].x = place.x;
    room.nodes[b].y = place.y;
    if (CheckRoomCrossings(room) == 1) {
      Report(Msg::CannotModify);
      continue;
    }
    for (int32_t side : unmeasured)
      if (side >= 0)
        room.sides[side].measured = 0.0;
    // Comes before MarkNeighbourChord, so the entry a-c still counts with its old kind when the
    // diagonals at b are classified.
    UnmeasureEntriesAt(room, b);
    // A mirrored node leaves a, c and both side lengths as they were, so the chord keeps its kind.
    if (edit != NodeEdit::Mirror)
      MarkNeighbourChord(room, a, c);
    // Needs the final node position and the cleared measures, so it follows all the marking above.
    RecomputeRoomLengths(room);
    MarkRoomNodeStatus(room);
    Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
    return;
  }
}

}  // namespace

void MoveNode() { EditNode(NodeEdit::Move); }
void RotateNodeAboutSide() { EditNode(NodeEdit::Rotate); }
void MirrorNode() { EditNode(NodeEdit::Mirror); }
