/*
 * Adds, reclassifies and deletes the diagonals and right angles of a surveyed room, which share
 * one table in the room record. Each command picks an element, reads the room into a handle,
 * changes the table there and writes the room back through UpdateRoomElement, leaving the outcome
 * in Survey.lastStatus. After a removal or a status switch the remaining entries are classified
 * again, because whether a diagonal is primary depends on what it crosses. Declaring a right angle
 * can also move nodes through the length solver, and a failed solution is dropped by reading the
 * stored room again.
 */
#include "survey/commands/Diagonals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/api/APICoord.h"
#include "survey/commands/CommandSupport.h"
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
constexpr int32_t FirstNode = 10, SecondNode = 11, DeleteDiagonal = 15, DeleteRightAngle = 16, RightAngle = 17;
constexpr int32_t ToggleStatus = 26;
}  // namespace Prompt

namespace Msg {
constexpr int32_t AlreadyPresent = 12, OverlapsSide = 13, SameNodeTwice = 18, CannotModify = 30, Redundant = 32;
constexpr int32_t Sufficient = 33, AngleUnmeasured = 27, TooMany = 40, ConflictsRightAngle = 42, Controlled = 43;
constexpr int32_t NoRightAngles = 44, NotARightAngle = 45;
}  // namespace Msg

// The counts come from the record and are clamped, so no loop here runs past RoomMaxNodes entries
// whatever is stored.
int32_t NodeCount(const RoomRecord& room) { return std::clamp(room.counts[CountNodes], 0, RoomMaxNodes); }
int32_t SideCount(const RoomRecord& room) { return std::clamp(room.counts[CountSides], 0, RoomMaxNodes); }
int32_t EntryCount(const RoomRecord& room) { return std::clamp(room.counts[CountDiagonals], 0, RoomMaxNodes); }
// The magnitude is 1 for a primary diagonal, 2 for a secondary one and 3 for a right angle. The
// sign is separate information, which promoting and demoting preserve.
int32_t Kind(const RoomDiagonal& d) { return static_cast<int32_t>(d.kind); }
int32_t AbsKind(const RoomDiagonal& d) { return std::abs(Kind(d)); }
bool IsRightAngle(const RoomDiagonal& d) { return AbsKind(d) == 3; }
// A stored 1-based node as a 0-based index; -1 outside the room.
int32_t Node0(const RoomRecord& room, double stored) {
  // Stored 1 becomes index 0; stored 0 becomes -1 and is refused with the other values outside the
  // room.
  const auto i = static_cast<int32_t>(stored) - 1;
  return i >= 0 && i < NodeCount(room) ? i : -1;
}
bool Joins(const RoomRecord& room, const RoomDiagonal& d, int32_t a, int32_t b) {
  // Either order of the two nodes counts as the same diagonal.
  const int32_t f = Node0(room, d.firstNode), s = Node0(room, d.secondNode);
  return (f == a && s == b) || (f == b && s == a);
}
bool Crosses(const RoomRecord& room, int32_t a, int32_t b, int32_t c, int32_t d) {
  // Node0 answers -1 for a bad stored node, which must not reach the node array; such an entry
  // crosses nothing.
  if (a < 0 || b < 0 || c < 0 || d < 0)
    return false;
  const double s1[4] = {room.nodes[a].x, room.nodes[a].y, room.nodes[b].x, room.nodes[b].y};
  const double s2[4] = {room.nodes[c].x, room.nodes[c].y, room.nodes[d].x, room.nodes[d].y};
  API_Coord at{};
  const int32_t meeting = IntersectSegments(s1, s2, at);
  // Any other answer, such as no meeting, leaves both diagonals free to be primary.
  return meeting == SegmentsCross || meeting == SegmentsOverlap;
}
double Sign(double kind) { return kind < 0 ? -1.0 : 1.0; }

void Append(RoomRecord& room, const RoomDiagonal& entry) {
  const int32_t k = EntryCount(room);
  // A full table drops the entry without a message. The commands test TableIsFull first, which
  // stops well below this limit.
  if (k >= RoomMaxNodes)
    return;
  room.diagonals[k] = entry;
  room.counts[CountDiagonals] = k + 1;
}

// Checks of a second node against the first; false after the messages that refuse it.
bool SecondNodeAccepted(const RoomRecord& room, int32_t first, int32_t second) {
  const int32_t n = NodeCount(room);
  if (second == first) {
    Report(Msg::SameNodeTwice);
    return false;
  }
  // Neighbouring nodes are already joined by a side. The second test catches the closing side: in
  // a room of 5 nodes, nodes 0 and 4 differ by 4 = n - 1.
  if (std::abs(second - first) == 1 || std::abs(second - first) == n - 1) {
    Report(Msg::OverlapsSide);
    return false;
  }
  // The checks below do not stop at the first refusal, so one pair can bring up more than one
  // message.
  bool accepted = true;
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    if (!Joins(room, room.diagonals[e], first, second))
      continue;
    Report(IsRightAngle(room.diagonals[e]) ? Msg::ConflictsRightAngle : Msg::AlreadyPresent);
    accepted = false;
  }
  if (IsDiagonalRedundant(room, first, second)) {
    Report(Msg::Redundant);
    accepted = false;
  }
  return accepted;
}

// Dialog 32503 when the diagonal can only be secondary: the kind to store, 0 when the user cancelled.
double NewDiagonalKind(const RoomRecord& room, int32_t first, int32_t second) {
  // Skip is -1 because the new diagonal has no entry in the table yet.
  const int32_t status = ClassifyNewDiagonal(room, first, second, -1);
  if (status == 2 && RunSurveyDialog(32503, DiagonalIntersectionDialogProc) == 2)
    return 0.0;
  // Gives -1 or -2, never 0, which leaves 0 free to mean cancelled. A new diagonal starts
  // negative, with its length taken from the drawn nodes.
  return -static_cast<double>(status);
}

void AppendDiagonal(RoomRecord& room, int32_t first, int32_t second, double kind) {
  RoomDiagonal entry{};
  // Nodes are stored 1-based with the smaller first: indices 4 and 1 become 2 and 5.
  entry.firstNode = std::min(first, second) + 1;
  entry.secondNode = std::max(first, second) + 1;
  entry.length = CalcDistance(room.nodes[first].x, room.nodes[first].y, room.nodes[second].x, room.nodes[second].y);
  entry.kind = kind;
  Append(room, entry);
}

// A polygon of n sides is fully triangulated by n - 3 diagonals, so 5 sides allow 2 entries and a
// triangle none. Right angles take up places in the same count.
bool TableIsFull(const RoomRecord& room) { return EntryCount(room) >= SideCount(room) - 3; }

// The plan direction of the room's first side with the object's present placement.
double FirstSidePlanDirection(const RoomRecord& room, int32_t roomIndex) {
  // Called before and after a solution; the difference tells how far the first side has turned.
  // The placement is read from the object, so both calls must come before the room is written.
  API_Coord p0{room.nodes[0].x, room.nodes[0].y}, p1{room.nodes[1].x, room.nodes[1].y};
  ObjectPointToPlan(p0, roomIndex);
  ObjectPointToPlan(p1, roomIndex);
  return CalcSegmentAngle(p0.x, p0.y, p1.x, p1.y);
}

}  // namespace

// --- Supporting operations -------------------------------------------------------------------------------

bool IsDiagonalRedundant(const RoomRecord& room, int32_t a, int32_t b) {
  // Two nodes are redundant when known lengths already fix their distance. From each side's two
  // nodes a group grows by every later node with at least two edges to members. In a square with
  // measured sides and diagonal 0-2, the group from side 0-1 takes node 2 (edges to 0 and 1), then
  // node 3 (edges to 0 and 2), so 1-3 is redundant. Without 0-2, nodes 2 and 3 have one link each
  // and stay out.
  const int32_t sides = SideCount(room), nodes = NodeCount(room);
  if (a < 0 || b < 0 || a >= nodes || b >= nodes)
    return false;
  // Each node's list of the nodes its edges reach (a pair listed twice is there twice).
  std::vector<std::vector<int32_t>> reach(static_cast<std::size_t>(nodes));
  const auto addEdge = [&](double first, double second) {
    const int32_t f = Node0(room, first), s = Node0(room, second);
    if (f < 0 || s < 0)
      return;
    reach[static_cast<std::size_t>(f)].push_back(s);
    reach[static_cast<std::size_t>(s)].push_back(f);
  };
  // An unmeasured side fixes no distance and is left out, whereas every table entry counts,
  // secondary diagonals and right angles included.
  for (int32_t i = 0; i < sides; ++i)
    if (room.sides[i].measured != 0.0)
      addEdge(room.sides[i].firstNode, room.sides[i].secondNode);
  for (int32_t e = 0; e < EntryCount(room); ++e)
    addEdge(room.diagonals[e].firstNode, room.diagonals[e].secondNode);

  std::vector<char> member(static_cast<std::size_t>(nodes));
  // links[j]: the edges joining node j to a member, kept as members join.
  std::vector<int32_t> links(static_cast<std::size_t>(nodes));
  // Counting links as a node joins saves going through the edges again on each pass.
  const auto join = [&](int32_t node) {
    member[static_cast<std::size_t>(node)] = 1;
    for (int32_t other : reach[static_cast<std::size_t>(node)])
      ++links[static_cast<std::size_t>(other)];
  };
  for (int32_t d = 0; d < sides; ++d) {
    const int32_t next = d + 1 == sides ? 0 : d + 1;
    if (d >= nodes || next >= nodes)
      continue;
    std::fill(member.begin(), member.end(), 0);
    std::fill(links.begin(), links.end(), 0);
    join(d);
    join(next);
    // Passes repeat until one adds nothing, since a node that joins late can give an earlier one
    // its second link.
    for (bool added = true; added;) {
      added = false;
      for (int32_t j = d + 2; j < nodes; ++j)
        if (!member[static_cast<std::size_t>(j)] && links[static_cast<std::size_t>(j)] >= 2) {
          join(j);
          added = true;
        }
    }
    if (member[static_cast<std::size_t>(a)] && member[static_cast<std::size_t>(b)])
      return true;
  }
  return false;
}

int32_t ClassifyNewDiagonal(const RoomRecord& room, int32_t a, int32_t b, int32_t skip) {
  if (a < 0 || b < 0 || a >= NodeCount(room) || b >= NodeCount(room))
    return 1;
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    const RoomDiagonal& d = room.diagonals[e];
    // Only primary diagonals and right angles of kind 3 stand in the way; secondary diagonals and
    // right angles of kind -3 can be crossed. The skipped entry is the one being classified, when
    // it is already in the table.
    if (e == skip || (Kind(d) != 1 && Kind(d) != -1 && Kind(d) != 3))
      continue;
    if (Crosses(room, a, b, Node0(room, d.firstNode), Node0(room, d.secondNode)))
      return 2;
  }
  return 1;
}

void PromoteFreeSecondaryDiagonals(RoomRecord& room, int32_t skip) {
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    RoomDiagonal& d = room.diagonals[e];
    if (e == skip || AbsKind(d) != 2)
      continue;
    // A promotion counts at once for the entries after it. If two secondary diagonals cross only
    // each other, the first becomes primary and the second then finds it in the way and stays
    // secondary.
    if (ClassifyNewDiagonal(room, Node0(room, d.firstNode), Node0(room, d.secondNode), e) == 1)
      d.kind = Sign(d.kind);
  }
}

void DemoteCrossingDiagonals(RoomRecord& room, int32_t entry) {
  if (entry < 0 || entry >= EntryCount(room))
    return;
  const RoomDiagonal& given = room.diagonals[entry];
  const int32_t a = Node0(room, given.firstNode), b = Node0(room, given.secondNode);
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    RoomDiagonal& d = room.diagonals[e];
    if (e == entry || AbsKind(d) == 2)
      continue;
    // The sign survives: -1 becomes -2. The given entry itself is left as it is.
    if (Crosses(room, a, b, Node0(room, d.firstNode), Node0(room, d.secondNode)))
      d.kind = 2.0 * Sign(d.kind);
  }
}

int32_t FindRightAngleOfSide(const RoomRecord& room, int32_t side, int32_t& previousNode, int32_t& cornerNode) {
  for (int32_t e = 0; e < EntryCount(room); ++e) {
    const RoomDiagonal& d = room.diagonals[e];
    if (!IsRightAngle(d))
      continue;
    // These two fields hold 0-based indices, unlike firstNode and secondNode. Side i starts at
    // node i, so the angle's two sides are numbered previousNode and cornerNode. When the answer
    // is -1, the outputs may still hold the last right angle looked at.
    previousNode = static_cast<int32_t>(d.previousNode);
    cornerNode = static_cast<int32_t>(d.cornerNode);
    if (previousNode == side || cornerNode == side)
      return e;
  }
  return -1;
}

void RemoveDiagonalEntry(RoomRecord& room, int32_t k) {
  const int32_t count = EntryCount(room);
  if (k < 0 || k >= count)
    return;
  // The last entry fills the gap, so the order changes and an index kept from before may point
  // elsewhere: removing entry 1 of 4 moves entry 3 to place 1.
  room.diagonals[k] = room.diagonals[count - 1];
  room.diagonals[count - 1] = RoomDiagonal{};
  room.counts[CountDiagonals] = count - 1;
}

// --- The commands ---------------------------------------------------------------------------------------

namespace {

// The second node clicked until one is accepted, the diagonal from the first appended and the room
// written: false when the input ended or the diagonal was not wanted.
bool AddDiagonalFromNode(int32_t roomIndex, const RoomHandle& record, int32_t first) {
  RoomRecord& room = record.Room();
  int32_t second = -1;
  for (;;) {
    const int32_t answer = PickEntityInRoom(roomIndex, PickNode, second, Prompts(), Prompt::SecondNode, true);
    if (answer < 0)
      return false;
    // A positive answer or a refused node asks again; only a negative one ends the input.
    if (answer == 0 && SecondNodeAccepted(room, first, second))
      break;
  }
  const double newKind = NewDiagonalKind(room, first, second);
  if (newKind == 0.0)
    return false;
  AppendDiagonal(room, first, second, newKind);
  // The room is written after each diagonal, so ending the input later keeps those already added.
  // True means a diagonal was appended; the outcome of the write is in lastStatus.
  Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
  return true;
}

}  // namespace

// Command 21: diagonals between two clicked nodes, pair after pair.
void InsertDiagonal() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  for (;;) {
    int32_t kind = 0, first = 0;
    int32_t roomIndex = PickRoom(PickNode, kind, first, Prompt::FirstNode);
    if (roomIndex < 0)
      return;
    // Made anew for each pair, since the next click may be in a different room.
    RoomHandle record;
    if (!ReadPickedRoom(roomIndex, record))
      return;
    RoomRecord& room = record.Room();
    if (TableIsFull(room)) {
      Report(Msg::Sufficient);
      return;
    }
    if (!AddDiagonalFromNode(roomIndex, record, first))
      return;
  }
}

// Command 22: diagonals from one clicked node to each further clicked node.
void InsertDiagonalsFromNode() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 0, first = 0;
  int32_t roomIndex = PickRoom(PickNode, kind, first, Prompt::FirstNode);
  if (roomIndex < 0)
    return;
  RoomHandle record;
  if (!ReadPickedRoom(roomIndex, record))
    return;
  RoomRecord& room = record.Room();
  // The record is read once and reused: each appended entry stays in it, so the table test and the
  // redundancy check see the earlier ones.
  while (!TableIsFull(room)) {
    if (!AddDiagonalFromNode(roomIndex, record, first))
      return;
  }
  Report(Msg::Sufficient);
}

// Command 23: the corner at a clicked node declared a right angle, the room solved again.
void ConstrainRightAngle() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 0, corner = 0;
  int32_t roomIndex = PickRoom(PickNode, kind, corner, Prompt::RightAngle);
  if (roomIndex < 0)
    return;
  RoomHandle record;
  if (!ReadPickedRoom(roomIndex, record))
    return;
  RoomRecord& room = record.Room();
  if (TableIsFull(room)) {
    Report(Msg::TooMany);
    return;
  }
  const int32_t n = NodeCount(room);
  // The angle is stored as the chord between the corner's neighbours: corner 0 of a 5-node room
  // uses nodes 4 and 1.
  const int32_t p = NodeBefore(corner, n), q = NodeAfter(corner, n);
  for (int32_t e = 0; e < EntryCount(room); ++e)
    if (Joins(room, room.diagonals[e], p, q)) {
      Report(Msg::Controlled);
      return;
    }
  // Side p runs into the corner and side corner leaves it; both lengths are needed for the
  // hypotenuse.
  if (room.sides[corner].measured == 0.0 || room.sides[p].measured == 0.0) {
    Report(Msg::AngleUnmeasured);
    return;
  }
  if (IsDiagonalRedundant(room, p, q)) {
    Report(Msg::TooMany);
    return;
  }
  const int32_t status = ClassifyNewDiagonal(room, p, q, -1);
  // The change of direction at the corner, brought into one full turn: from 0 to 270 degrees gives
  // 270, and from 270 to 0 gives -270, which becomes 90.
  double turn = CalcSegmentAngle(room.nodes[corner].x, room.nodes[corner].y, room.nodes[q].x, room.nodes[q].y) -
                CalcSegmentAngle(room.nodes[p].x, room.nodes[p].y, room.nodes[corner].x, room.nodes[corner].y);
  if (turn < 0.0)
    turn += SurveyTwoPi;
  if (turn > SurveyTwoPi)
    turn -= SurveyTwoPi;
  // The chord length that makes the corner square: sides 3 and 4 need 5.
  const double hypotenuse = std::sqrt(room.sides[corner].length * room.sides[corner].length +
                                      room.sides[p].length * room.sides[p].length);
  // The chord cannot act as a primary length when it crosses one or when the corner turns by more
  // than pi. The entry then gets kind -3 and the hypotenuse at once; otherwise it starts from the
  // drawn distance and the solver brings it to the hypotenuse.
  const bool chordUnusable = status == 2 || turn > SurveyPi;
  RoomDiagonal entry{};
  entry.firstNode = std::min(p, q) + 1;
  entry.secondNode = std::max(p, q) + 1;
  entry.kind = chordUnusable ? -3.0 : 3.0;
  entry.length = chordUnusable ? hypotenuse
                               : CalcDistance(room.nodes[p].x, room.nodes[p].y, room.nodes[q].x, room.nodes[q].y);
  entry.previousNode = p;
  entry.cornerNode = corner;
  // The entry goes into the table before solving because the solver calls name it by this index.
  const int32_t newEntry = EntryCount(room);
  Append(room, entry);

  // Has to be taken before the solver moves any node.
  const double before = FirstSidePlanDirection(room, roomIndex);
  double angleChange = 0.0;
  // Rereading the stored room drops the solver's changes together with the new entry. The update
  // that follows then writes the room as it was, with an angle change of 0.
  const auto readBack = [&] { ReadRoomHandleByIndex(roomIndex, record.handle); };
  if (chordUnusable) {
    // A room of n nodes is determined by 2n - 3 lengths, 5 for four sides. With any other count
    // the right angle is stored without moving the nodes.
    if (CountMeasuredLengths(room, nullptr, nullptr) == 2 * SideCount(room) - 3) {
      if (SolveRoomFromLengths(room, newEntry, SolverEntry, hypotenuse) != 0) {
        readBack();
      } else if (CheckRoomCrossings(room) == 1) {
        Report(Msg::CannotModify);
        readBack();
      } else {
        angleChange = before - FirstSidePlanDirection(room, roomIndex);
        FixAllRoomNodes(room);
      }
    }
    Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, angleChange, 1);
    return;
  }
  // Goes in as 1 and is read again after the call: 2 fixes all nodes, anything else has their
  // status worked out anew.
  int32_t mode = 1;
  if (ApplyMeasuredLength(room, newEntry, SolverEntry, hypotenuse, mode) != 0) {
    readBack();
  } else if (CheckRoomCrossings(room) == 1) {
    Report(Msg::CannotModify);
    readBack();
  } else {
    angleChange = before - FirstSidePlanDirection(room, roomIndex);
    if (mode == 2)
      FixAllRoomNodes(room);
    else
      MarkRoomNodeStatus(room);
  }
  Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, angleChange, 1);
  ZoomToRoom(record.handle, roomIndex);
}

// Command 24: a clicked diagonal switched between primary and secondary, click after click.
void ToggleDiagonalStatus() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  RoomHandle record;
  if (!record) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  // The loop runs on this shared status, so a failure left by an earlier command would end it
  // before the first pick.
  Survey.lastStatus = NoError;
  while (Survey.lastStatus == NoError) {
    int32_t kind = 0, entry = 0;
    int32_t roomIndex = PickRoom(PickDiagonal, kind, entry, Prompt::ToggleStatus);
    if (roomIndex < 0)
      return;
    if (ReadRoomHandleByIndex(roomIndex, record.handle) != NoError)
      return;
    RoomRecord& room = record.Room();
    // Right angles cannot be switched; the click is ignored and the user asked again.
    if (entry < 0 || entry >= EntryCount(room) || IsRightAngle(room.diagonals[entry]))
      continue;
    RoomDiagonal& d = room.diagonals[entry];
    if (AbsKind(d) == 1) {
      d.kind = 2.0 * Sign(d.kind);
    } else {
      d.kind = Sign(d.kind);
      // Comes after the entry has become primary: whatever crosses it has to give way.
      DemoteCrossingDiagonals(room, entry);
    }
    // The switch may have freed other diagonals. The entry itself is skipped, or one just made
    // secondary would be promoted straight back when nothing crosses it.
    PromoteFreeSecondaryDiagonals(room, entry);
    Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
  }
}

// Command 51: clicked diagonals removed while the room has any entry left.
void DeleteDiagonal() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  RoomHandle record;
  if (!record) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  do {
    int32_t kind = 0, entry = 0;
    int32_t roomIndex = PickRoom(PickDiagonal, kind, entry, Prompt::DeleteDiagonal);
    if (roomIndex < 0)
      return;
    if (ReadRoomHandleByIndex(roomIndex, record.handle) != NoError)
      return;
    RoomRecord& room = record.Room();
    // Here continue goes to the loop's condition, so the user is asked again only while the room
    // just read has entries.
    if (entry < 0 || entry >= EntryCount(room) || IsRightAngle(room.diagonals[entry]))
      continue;
    RemoveDiagonalEntry(room, entry);
    MarkRoomNodeStatus(room);
    // Runs after the removal, with no entry to skip, so that secondary diagonals crossed only by
    // the removed one become primary.
    PromoteFreeSecondaryDiagonals(room, -1);
    Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
  } while (EntryCount(record.Room()) > 0);
}

// Command 55: the right angle at a clicked corner removed.
void DeleteRightAngle() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 0, corner = 0;
  int32_t roomIndex = PickRoom(PickNode, kind, corner, Prompt::DeleteRightAngle);
  if (roomIndex < 0)
    return;
  RoomHandle record;
  if (!ReadPickedRoom(roomIndex, record))
    return;
  RoomRecord& room = record.Room();
  if (CountRightAngles(room) == 0) {
    Report(Msg::NoRightAngles);
    return;
  }
  const int32_t n = NodeCount(room);
  const int32_t p = NodeBefore(corner, n), q = NodeAfter(corner, n);
  int32_t found = -1;
  // The angle is found by its chord, the same pair of neighbours under which ConstrainRightAngle
  // stored it.
  for (int32_t e = 0; e < EntryCount(room) && found < 0; ++e)
    if (Joins(room, room.diagonals[e], p, q))
      found = e;
  // An ordinary diagonal can join the same two nodes; it is refused here and left in the table.
  if (found < 0 || !IsRightAngle(room.diagonals[found])) {
    Report(Msg::NotARightAngle);
    return;
  }
  RemoveDiagonalEntry(room, found);
  MarkRoomNodeStatus(room);
  PromoteFreeSecondaryDiagonals(room, -1);
  Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
}
