// Rooms drawn from clicks (a rectangle, a rectangle with a corner cut back, a free polygon) and renamed.
#include <cstring>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIElements.h"
#include "host/glue/HostCalls.h"
#include "survey/commands/CommandSupport.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/geometry/SurveyText.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/model/SharedOperations.h"
#include "survey/shell/SurveyOperations.h"

using namespace SurveyCommand;

namespace {

namespace Prompt {
constexpr int32_t FirstCorner = 1, OppositeCorner = 2, Inset = 3, FirstPoint = 4, NextPoint = 5, Rename = 50;
}  // namespace Prompt

namespace Msg {
constexpr int32_t InsetNotCorrect = 1, Overlaps = 21, TooManyNodes = 112;
}  // namespace Msg

constexpr double SamePoint = 0.00001;
// How near a click must come to the polygon's start, or to the end of its last line, to close the
// outline.
constexpr double ClosingDistance = 0.05;

double Distance(const API_Coord& a, const API_Coord& b) { return CalcDistance(a.x, a.y, b.x, b.y); }

// A new room of those nodes, named through the name dialog and placed counterclockwise.
void MakeRoom(const std::vector<API_Coord>& nodes) {
  // The caller keeps the number of points within RoomMaxNodes; the polygon command does so as it
  // collects them.
  RoomHandle record;
  if (!record) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  RoomRecord& room = record.Room();
  const auto n = static_cast<int32_t>(nodes.size());
  room.counts[CountNodes] = room.counts[CountSides] = n;
  for (int32_t k = 0; k < n; ++k) {
    room.nodes[k].x = nodes[static_cast<std::size_t>(k)].x;
    room.nodes[k].y = nodes[static_cast<std::size_t>(k)].y;
    room.sides[k].firstNode = k + 1;
    // Sides refer to nodes by numbers from 1, and the last side returns to node 1: four nodes give
    // 1-2, 2-3, 3-4 and 4-1.
    room.sides[k].secondNode = k + 1 < n ? k + 2 : 1;
  }
  char name[64] = {};
  if (AskRoomName(name, room.notes[0]) != 0)
    return;
  ZR_StrCopy(room.names[0][0], name);
  // The clicks can run either way round, so the nodes are put in counterclockwise order before the
  // object is created from them.
  OrientRoomCounterclockwise(record.handle);
  Survey.lastStatus = CreateRoomObject(record.handle);
}

// The opposite corner of the rectangle from the first anchor, asked again while it is on the first.
bool AskOppositeCorner(const API_Coord& a, API_Coord& c) {
  SurveyInput.firstAnchor = a;
  for (;;) {
    if (InputRectangleCorner(c, Prompts(), Prompt::OppositeCorner, PointCursor) != NoError)
      return false;
    if (Distance(a, c) >= SamePoint)
      return true;
    Report(Msg::Overlaps);
  }
}

}  // namespace

// Command 11.
void CreateRectangleRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  API_Coord a{}, c{};
  if (InputPoint(a, Prompts(), Prompt::FirstCorner, PointCursor) != NoError || !AskOppositeCorner(a, c))
    return;
  // With a at (0, 0) and c at (4, 3) the nodes are (0, 0), (4, 0), (4, 3) and (0, 3).
  MakeRoom({a, {c.x, a.y}, c, {a.x, c.y}});
}

// Command 12.
void CreateInsetRectangleRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  API_Coord a{}, c{}, p{};
  if (InputPoint(a, Prompts(), Prompt::FirstCorner, PointCursor) != NoError || !AskOppositeCorner(a, c))
    return;
  SurveyInput.secondAnchor = c;
  for (;;) {
    if (InputInsetCorner(p, Prompts(), Prompt::Inset, PointCursor) != NoError)
      return;
    if (Distance(p, a) >= SamePoint && Distance(p, c) >= SamePoint)
      break;
    Report(Msg::Overlaps);
  }
  // The inset point must lie inside the rectangle on both axes; a point on or beyond an edge ends
  // the command after the message.
  if (!IsStrictlyBetween(p.x, a.x, c.x) || !IsStrictlyBetween(p.y, a.y, c.y)) {
    Report(Msg::InsetNotCorrect);
    return;
  }
  // The corner at c is the one cut back. With a at (0, 0), c at (4, 3) and p at (3, 2) the outline
  // runs (0, 0), (4, 0), (4, 2), (3, 2), (3, 3), (0, 3).
  MakeRoom({a, {c.x, a.y}, {c.x, p.y}, p, {p.x, c.y}, {a.x, c.y}});
}

// Command 13: the perimeter drawn as temporary lines, removed on every way out.
void CreatePolygonRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  API_Element line{};
  line.header.typeID = APIElem::Line;
  HostElementGetDefaults(&line, nullptr);
  API_Coord start{};
  if (InputPoint(start, Prompts(), Prompt::FirstPoint, PointCursor) != NoError)
    return;
  std::vector<API_Guid> lines;
  std::vector<API_Coord> nodes;
  // It holds a reference and so sees the lines added later. On success it runs after MakeRoom has
  // returned, which keeps the outline in the plan while the name is asked.
  struct Cleanup {
    std::vector<API_Guid>& lines;
    ~Cleanup() {
      if (!lines.empty())
        DeleteLinesByGuid(static_cast<int32_t>(lines.size()), lines.data());
    }
  } cleanup{lines};
  API_Coord current = start;
  for (bool closed = false; !closed;) {
    SurveyInput.firstAnchor = current;
    API_Coord p{};
    for (;;) {
      if (InputLineEnd(p, Prompts(), Prompt::NextPoint, PointCursor) != NoError)
        return;
      // A click that crosses the outline or hits the end of a drawn line is passed over without a
      // message, and the same segment is asked for again.
      const auto drawn = static_cast<int32_t>(lines.size());
      if (CrossesDrawnOutline(p, lines.data(), drawn) || IsAtDrawnLineEnd(p, lines.data(), drawn))
        continue;
      closed = Distance(p, current) < ClosingDistance || Distance(p, start) < ClosingDistance;
      // A room needs three sides; a closing click before the second point is on a drawn point.
      if (closed && drawn < 2) {
        Report(Msg::Overlaps);
        closed = false;
        continue;
      }
      // The record holds RoomMaxNodes nodes: the last segment must close the outline.
      if (!closed && drawn + 1 >= RoomMaxNodes) {
        Report(Msg::TooManyNodes);
        continue;
      }
      break;
    }
    // Both ways of closing end exactly on the start point, so an inexact click leaves no gap in
    // the outline.
    if (closed)
      p = start;
    line.line.begC = current;
    line.line.endC = p;
    // One element serves for all the lines, so the guid of the previous line is cleared before the
    // next is created.
    line.header.guid = API_Guid{};
    ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
    const GSErrCode err = HostElementCreate(&line, nullptr);
    ZR_EndUndoCommand();
    if (err != NoError) {
      Survey.lastStatus = err;
      return;
    }
    lines.push_back(line.header.guid);
    // Only the beginning of each segment is stored, so the start is not repeated at the end: four
    // lines give four nodes.
    nodes.push_back(current);
    current = p;
  }
  MakeRoom(nodes);
}

// Command 14: a clicked room's name and note.
void RenameRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 0, index = 0;
  int32_t roomIndex = PickRoom(PickSideOrNode, kind, index, Prompt::Rename);
  if (roomIndex < 0)
    return;
  RoomHandle record;
  if (!ReadPickedRoom(roomIndex, record))
    return;
  RoomRecord& room = record.Room();
  ZR_StrCopy(SurveyDialog.name, room.names[0][0]);
  // The record keeps the note with its line breaks escaped; they are restored for the dialog and
  // escaped again before the note is stored.
  UnescapeLineBreaks(room.notes[0], SurveyDialog.note, sizeof SurveyDialog.note);
  if (RunSurveyDialog(32509, RenameRoomDialogProc) != 1)
    return;
  ZR_StrCopy(room.names[0][0], SurveyDialog.name[0] != '\0' ? SurveyDialog.name : "-");
  EscapeLineBreaks(SurveyDialog.note, room.notes[0]);
  Survey.lastStatus = UpdateRoomElement(record.handle, roomIndex, 0.0, 1);
}
