/*
 * Joins two rooms by three measured lengths between four clicked hotspots: A and B in the first
 * room, C and D in the second. TriangulateRooms collects points and lengths in a TriangulatorData,
 * drawn meanwhile by a temporary object that Triangulation deletes when the run ends. The solver
 * keeps A, B and the distance C-D fixed, finds where C and D must lie, and expresses this as a
 * drag followed by a rotation. MoveRoomDragRotate carries the second room there, and the rooms are
 * then grouped with the members of both former groups. Lengths pass through SurveyDialog.values in
 * the order of the diagonals.
 */
#include "survey/commands/Triangulation.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/services/SurveyServices.h"
#include "host/api/APICoord.h"
#include "host/api/APISelection.h"
#include "host/glue/HostCalls.h"
#include "survey/commands/CommandSupport.h"
#include "survey/dialogs/SurveyDialogs.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomTransforms.h"
#include "survey/model/SharedOperations.h"
#include "survey/shell/SurveyOperations.h"

// Point and field from a flat cell number, three cells a point in the order x, y, picked: cell 7
// is the y of point 2, that is C.
double TriangulatorData::NodeCell(int32_t cell) const {
  const Point& p = points[cell / 3];
  const int32_t field = cell % 3;
  return field == 0 ? p.x : field == 1 ? p.y : p.picked;
}

double TriangulatorData::DiagonalCell(int32_t cell) const {
  const Diagonal& d = diagonals[cell / 3];
  const int32_t field = cell % 3;
  return field == 0 ? d.from : field == 1 ? d.to : d.length;
}

namespace {

// Indices into the points, A and B in the room that stays, C and D in the room that is moved. The
// diagonals number the same points from 1, so A is 1.0 there.
constexpr int32_t A = 0, B = 1, C = 2, D = 3;

struct Pair {
  int32_t low = -1, high = -1;
  double length = -1.0;
};

// The diagonal's point numbers as 0-based indices, smaller first; an undefined or malformed diagonal
// gives indices that join nothing.
Pair ToPair(const TriangulatorData::Diagonal& d) {
  Pair p;
  // Written as a negated range test so that a NaN is turned away too, since every comparison with
  // NaN is false.
  if (!(d.from >= 1.0 && d.from <= 4.0 && d.to >= 1.0 && d.to <= 4.0))
    return p;
  p.low = static_cast<int32_t>(d.from) - 1;
  p.high = static_cast<int32_t>(d.to) - 1;
  if (p.low > p.high)
    std::swap(p.low, p.high);
  p.length = d.length;
  return p;
}

// The measured length between points i and j (i < j), or -1 when no diagonal joins them.
double LengthBetween(const Pair pairs[3], int32_t i, int32_t j) {
  for (int32_t k = 0; k < 3; ++k)
    if (pairs[k].low == i && pairs[k].high == j && std::isfinite(pairs[k].length) && pairs[k].length >= 0.0)
      return pairs[k].length;
  return -1.0;
}

API_Coord At(const TriangulatorData& data, int32_t i) { return API_Coord{data.points[i].x, data.points[i].y}; }

// Returns 0 with the points moved and the motion filled, or 1 when the three diagonals do not form
// the needed pattern or a triangle does not close.
int32_t Solve(TriangulatorData& data, HotspotMotion& motion) {
  Pair pairs[3];
  for (int32_t k = 0; k < 3; ++k)
    pairs[k] = ToPair(data.diagonals[k]);
  const API_Coord a = At(data, A), b = At(data, B), c = At(data, C), d = At(data, D);
  // The second room is rigid, so the distance between its two hotspots on the plan must come out
  // of the solution unchanged.
  const double r = CalcDistance(c.x, c.y, d.x, d.y);

  // The point of the second room that diagonals join to both A and B is fixed first.
  int32_t v = -1;
  // With A-C, B-D and A-D measured, D has both lengths and is chosen; with B-C in place of A-D it
  // is C.
  for (int32_t candidate : {C, D})
    if (LengthBetween(pairs, A, candidate) >= 0.0 && LengthBetween(pairs, B, candidate) >= 0.0) {
      v = candidate;
      break;
    }
  if (v < 0)
    return 1;
  API_Coord vSolved = At(data, v);
  if (SolveTriangleVertex(a, b, LengthBetween(pairs, A, v), LengthBetween(pairs, B, v), vSolved) != TriangleSolved)
    return 1;

  // The remaining point hangs on the vertex just found by the distance r, and on one point of the
  // first room by its own length: A for C, B for D. With A-D as the third diagonal, C is found
  // from A and the solved D.
  const int32_t w = v == C ? D : C;
  const int32_t g = w == C ? A : B;
  const double gw = LengthBetween(pairs, g, w);
  if (gw < 0.0)
    return 1;
  API_Coord wSolved = At(data, w);
  if (SolveTriangleVertex(At(data, g), vSolved, gw, r, wSolved) != TriangleSolved)
    return 1;

  // Points are changed only now, after both triangles closed; c and d above still hold the old
  // positions for the motion.
  data.points[v].x = vSolved.x;
  data.points[v].y = vSolved.y;
  data.points[w].x = wSolved.x;
  data.points[w].y = wSolved.y;
  const API_Coord c2 = At(data, C), d2 = At(data, D);
  // The drag takes D to its solved place, and the turn about that place brings C into line. If D
  // goes from (5, 0) to (5, 1), the drag is (0, 1) and the centre (5, 1).
  motion.dx = d2.x - d.x;
  motion.dy = d2.y - d.y;
  motion.oldAngle = CalcSegmentAngle(d.x, d.y, c.x, c.y);
  motion.newAngle = CalcSegmentAngle(d2.x, d2.y, c2.x, c2.y);
  motion.centreX = d2.x;
  motion.centreY = d2.y;
  return 0;
}

}  // namespace

// A failed solve leaves the data as it came in, so lengths can be changed and tried again from the
// same positions.
int32_t SolveHotspotQuadrilateral(TriangulatorData& data, HotspotMotion& motion) {
  const TriangulatorData before = data;
  const int32_t result = Solve(data, motion);
  if (result != 0)
    data = before;
  return result;
}

// The nearest point is reported in index even when it is too far away and -7003 comes back, so
// index counts only with a 0 result.
int32_t FindTriangulatorPoint(double x, double y, const TriangulatorData& data, int32_t& index) {
  index = -1;
  double best = 99999.99999999999;
  for (int32_t i = 0; i < 4; ++i) {
    const double distance = CalcDistance(x, y, data.points[i].x, data.points[i].y);
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return best < 0.001 ? 0 : -7003;
}

GSErrCode WriteTriangulatorParams(API_ElementMemo& memo, const TriangulatorData& data, GSHandle heads,
                                  API_Element& element) {
  ZR_ParamAccessor params(memo.params, true, false);
  if (params.Find("nodes") >= 0)
    for (int32_t cell = 0; cell < TriangulatorData::NodeCells; ++cell)
      params.SetArrayDouble("nodes", cell, -1, data.NodeCell(cell));
  if (params.Find("diagonals") >= 0)
    for (int32_t cell = 0; cell < TriangulatorData::DiagonalCells; ++cell)
      params.SetArrayDouble("diagonals", cell, -1, data.DiagonalCell(cell));
  API_Element mask{};
  // All bits set marks each field of the element as changed, so the host takes the whole record.
  std::memset(&mask, 0xFF, sizeof mask);
  ZR_BeginUndoCommand(SurveyCommand::Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  const GSErrCode err = HostElementChangeParams(heads, 1, &element, &memo, &mask);
  ZR_EndUndoCommand();
  // The header is taken back from the handle, so that element and heads name the same object for
  // the next write.
  std::memcpy(&element.header, *heads, sizeof(API_Elem_Head));
  return err;
}

namespace {

bool GroupSuspended() {
  bool suspended = false;
  HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr);
  return suspended;
}

// The tool flips the state and is given no target value, so a caller must ask GroupSuspended first
// and flip it back itself.
void ToggleSuspension() { HostElementTool(nullptr, 0, HostOps::FourCC("SUSP")); }

GSErrCode ReadRoomObject(int32_t index, API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  element.header.index = index;
  return HostElementGet(&element);
}

// The edit works on a copy in a handle, which is read back because the host may change the
// reference. The same variable may serve as item and after, since item is copied before after is
// written; after stays untouched when the handle cannot be allocated.
GSErrCode EditOne(const API_Neig& item, const API_EditPars& pars, API_Neig& after) {
  GSHandle neigs = BMAllocateHandle(sizeof(API_Neig), 0, 0);
  if (neigs == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(*neigs, &item, sizeof item);
  const GSErrCode err = HostElementEdit(neigs, 1, &pars);
  std::memcpy(&after, *neigs, sizeof after);
  BMKillHandle(&neigs);
  return err;
}

}  // namespace

// Suspended groups would leave the rest of the room's group behind, so suspension is lifted for
// the edits and put back afterwards, also when the room cannot be read. In that case roomIndex
// keeps its value.
int32_t MoveRoomDragRotate(double dx, double dy, double a1, double a2, double cx, double cy, int32_t& roomIndex) {
  const bool suspended = GroupSuspended();
  if (suspended)
    ToggleSuspension();
  API_Element room{};
  if (ReadRoomObject(roomIndex, room) == NoError) {
    API_Neig item{};
    item.neigID = APINeig::kByElemType[APIElem::Object];
    item.guid = room.header.guid;
    API_EditPars drag{};
    drag.typeID = HostOps::FourCC("DRAG");
    drag.withDelete = 1;
    drag.begC = API_Coord3D{room.object.pos.x, room.object.pos.y, 0.0};
    drag.endC = API_Coord3D{room.object.pos.x + dx, room.object.pos.y + dy, 0.0};
    EditOne(item, drag, item);
    // The turn has to follow the drag, because its centre is where D lies after the drag; turning
    // first would swing the room about a point D has not reached.
    API_EditPars turn{};
    turn.typeID = HostOps::FourCC("ROTZ");
    turn.withDelete = 1;
    turn.origC = API_Coord3D{cx, cy, 0.0};
    turn.begC = API_Coord3D{cx + std::cos(a1), cy + std::sin(a1), 0.0};
    turn.endC = API_Coord3D{cx + std::cos(a2), cy + std::sin(a2), 0.0};
    EditOne(item, turn, item);
    roomIndex = GetNeigElementIndex(item);
  }
  if (suspended)
    ToggleSuspension();
  return 0;
}

namespace {

using namespace SurveyCommand;

namespace Prompt {
constexpr int32_t HotspotA = 35, HotspotC = 36, HotspotB = 37, HotspotD = 38, DiagonalFirst = 39, DiagonalSecond = 40;
}  // namespace Prompt

namespace Msg {
constexpr int32_t ObjectPrefix = 4, MissingInLibrary = 5, NoRooms = 8, SameHotspotTwice = 48, DiagonalDefined = 50;
constexpr int32_t CannotClose = 51, WrongRoom = 96, AlreadyUsed = 97;
}  // namespace Msg

constexpr const char* TriangulatorPartName = "Orvenna_Triangulator";
constexpr int16_t TriangulationTitle = 14;
constexpr int16_t TriangleLengthsDialog = 32507;
constexpr int16_t DialogCancel = 2, DialogOk = 1;

API_Guid GroupOf(int32_t roomIndex) {
  API_Element room{};
  return ReadRoomObject(roomIndex, room) == NoError ? room.header.groupGuid : APINULLGuid;
}

// Two rooms without a group are not in the same one: a null guid, which is also the result of a
// failed read, gives false.
bool SameGroup(int32_t a, int32_t b) {
  const API_Guid ga = GroupOf(a);
  return !ga.IsNull() && !ZR_GuidsDiffer(ga, GroupOf(b));
}

// The run of one triangulation: the Triangulator object shown while it lasts, and the data it draws.
class Triangulation {
public:
  // Runs on each way out of the command, cancelled or finished, and takes the helper object off
  // the plan; heads_ is still null when creation failed.
  ~Triangulation() {
    if (heads_ != nullptr) {
      ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
      HostElementDelete(heads_, 1);
      ZR_EndUndoCommand();
      BMKillHandle(&heads_);
    }
    HostElementMemoFree(&memo_);
  }

  bool CreateObject(int32_t partIndex) {
    API_Element object{};
    object.header.typeID = APIElem::Object;
    HostElementGetDefaults(&object, nullptr);
    API_ElementMemo memo{};
    double a = 0.0, b = 0.0;
    int32_t count = 0;
    HostLibPartGetParams(partIndex, &a, &b, &count, &memo.params);
    object.object.libInd = partIndex;
    object.object.xRatio = 1.0;
    object.object.yRatio = 1.0;
    object.object.angle = 0.0;
    object.object.pos = API_Coord{0.0, 0.0};
    object.object.reflected = false;
    object.object.switch120 = true;
    object.object.switch121 = true;
    ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
    const GSErrCode err = HostElementCreate(&object, &memo);
    ZR_EndUndoCommand();
    HostElementMemoFree(&memo);
    if (err != NoError)
      return false;
    heads_ = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
    if (heads_ == nullptr)
      return false;
    std::memcpy(*heads_, &object.header, sizeof(API_Elem_Head));
    element_ = object;
    // The memo used for creating is already freed; this one is read from the placed object and
    // kept for all later writes.
    return ZR_GetElementMemoByIndex(&memo_, APIElem::Object, object.header.index) == NoError;
  }

  void Write() { WriteTriangulatorParams(memo_, data, heads_, element_); }

  TriangulatorData data;

private:
  GSHandle heads_ = nullptr;
  API_Element element_{};
  API_ElementMemo memo_{};
};

// A hotspot clicked: its plan position and room; false when the pick ended the command.
bool PickHotspot(int32_t prompt, bool asLine, API_Coord& plan, int32_t& room) {
  API_Coord local{};
  if (PickNearestHotspot(local, Prompts(), prompt, PointCursor, asLine, room) != NoError)
    return false;
  // The pick gives the position in the object's own coordinates, while the rest of the command
  // works in plan coordinates.
  plan = local;
  ObjectPointToPlan(plan, room);
  return true;
}

void SetPoint(TriangulatorData& data, int32_t i, const API_Coord& p) { data.points[i] = {p.x, p.y, 1.0}; }

double PlanDistance(const TriangulatorData& data, int32_t i, int32_t j) {
  return CalcDistance(data.points[i].x, data.points[i].y, data.points[j].x, data.points[j].y);
}

// The triangle-lengths dialog with rows 0 .. lastRow; its answer.
int16_t AskLengths(int32_t lastRow, int32_t p, int32_t q) {
  SurveyDialog.slotA = 1;
  SurveyDialog.slotB = 3;
  SurveyDialog.openingFlag = 2;
  SurveyDialog.openingTitle = 4;
  SurveyDialog.chooserPart = p;
  SurveyDialog.chooserNext = q;
  SurveyDialog.triangleRows = lastRow;
  SurveyDialog.triangleTitle = TriangulationTitle;
  return RunSurveyDialog(TriangleLengthsDialog, TriangleLengthsDialogProc);
}

// Steps 5 to 14 of the command: the four hotspots and the three lengths. False when cancelled.
bool GatherHotspots(Triangulation& run, int32_t& room1, int32_t& room2) {
  TriangulatorData& data = run.data;
  API_Coord point{};
  if (!PickHotspot(Prompt::HotspotA, false, point, room1))
    return false;
  SurveyInput.firstAnchor = point;
  SetPoint(data, A, point);
  run.Write();

  // C lies in another room than A, and not in a room of A's group: moving that room would move the
  // room of A with it.
  for (;;) {
    if (!PickHotspot(Prompt::HotspotC, true, point, room2))
      return false;
    if (room2 != room1 && !SameGroup(room1, room2))
      break;
    Report(Msg::WrongRoom);
  }
  SetPoint(data, C, point);
  run.Write();

  SurveyDialog.values[0] = PlanDistance(data, A, C);
  if (AskLengths(0, 0, 0) == DialogCancel)
    return false;
  data.diagonals[0] = {1.0, 3.0, SurveyDialog.values[0]};
  run.Write();

  int32_t room = -1;
  for (;;) {
    if (!PickHotspot(Prompt::HotspotB, false, point, room))
      return false;
    if (room != room1)
      Report(Msg::WrongRoom);
    else if (CalcDistance(point.x, point.y, data.points[A].x, data.points[A].y) < 0.001)
      Report(Msg::AlreadyUsed);
    else
      break;
  }
  SurveyInput.firstAnchor = point;
  SetPoint(data, B, point);
  run.Write();

  for (;;) {
    if (!PickHotspot(Prompt::HotspotD, true, point, room))
      return false;
    if (room != room2)
      Report(Msg::WrongRoom);
    else if (CalcDistance(point.x, point.y, data.points[C].x, data.points[C].y) < 0.001)
      Report(Msg::AlreadyUsed);
    else
      break;
  }
  SetPoint(data, D, point);
  run.Write();

  SurveyDialog.values[1] = PlanDistance(data, B, D);
  if (AskLengths(1, 0, 0) == DialogCancel)
    return false;
  // The second dialog shows the first length too, so it is stored again in case it was changed.
  data.diagonals[0].length = SurveyDialog.values[0];
  data.diagonals[1] = {2.0, 4.0, SurveyDialog.values[1]};
  run.Write();

  int32_t p = -1, firstRoom = -1;
  for (;;) {
    if (!PickHotspot(Prompt::DiagonalFirst, false, point, firstRoom))
      return false;
    if ((firstRoom == room1 || firstRoom == room2) && FindTriangulatorPoint(point.x, point.y, data, p) == 0)
      break;
    Report(Msg::WrongRoom);
  }
  SurveyInput.firstAnchor = point;
  int32_t q = -1;
  for (;;) {
    if (!PickHotspot(Prompt::DiagonalSecond, true, point, room))
      return false;
    // The second end must lie in the other room, since a diagonal inside one room would tell
    // nothing about how the two stand to each other.
    if ((room != room1 && room != room2) || room == firstRoom || FindTriangulatorPoint(point.x, point.y, data, q) != 0) {
      Report(Msg::WrongRoom);
      continue;
    }
    // Points are identified by position alone, so hotspots of two touching rooms can give the same
    // index although the rooms differ. Ordering the pair lets C-A be recognised as A-C.
    const int32_t low = p < q ? p : q, high = p < q ? q : p;
    if (q == p)
      Report(Msg::SameHotspotTwice);
    else if ((low == A && high == C) || (low == B && high == D))
      Report(Msg::DiagonalDefined);
    else
      break;
  }
  data.diagonals[2] = {static_cast<double>(p + 1), static_cast<double>(q + 1), 0.0};
  run.Write();

  SurveyDialog.values[2] = PlanDistance(data, p, q);
  return true;
}

}  // namespace

// Every room object whose group is set and is one of the two, after the two rooms themselves.
std::vector<API_Elem_Head> JoinedRoomHeads(int32_t room1, int32_t room2, const API_Guid& group1, const API_Guid& group2) {
  std::vector<API_Elem_Head> heads;
  API_Element e{};
  for (int32_t index : {room1, room2})
    if (ReadRoomObject(index, e) == NoError)
      heads.push_back(e.header);
  int32_t objects = 0;
  HostElementGetCount(APIElem::Object, &objects);
  std::vector<int32_t> indices(static_cast<std::size_t>(objects > 0 ? objects : 1));
  const int32_t count = CollectRoomIndices(indices.data(), objects);
  for (int32_t i = 0; i < count; ++i) {
    if (ReadRoomObject(indices[static_cast<std::size_t>(i)], e) != NoError || e.header.groupGuid.IsNull())
      continue;
    if ((!group1.IsNull() && !ZR_GuidsDiffer(e.header.groupGuid, group1)) ||
        (!group2.IsNull() && !ZR_GuidsDiffer(e.header.groupGuid, group2)))
      heads.push_back(e.header);
  }
  return heads;
}

// Groups the listed heads with the host's "GRUP" tool.
void GroupRoomHeads(const std::vector<API_Elem_Head>& heads) {
  if (heads.empty())
    return;
  GSHandle list = BMAllocateHandle(static_cast<GSSize>(heads.size() * sizeof(API_Elem_Head)), 0, 0);
  if (list == nullptr)
    return;
  std::memcpy(*list, heads.data(), heads.size() * sizeof(API_Elem_Head));
  HostElementTool(list, static_cast<int32_t>(heads.size()), HostOps::FourCC("GRUP"));
  BMKillHandle(&list);
}

void TriangulateRooms() {
  int32_t indices[1];
  if (CollectRoomIndices(indices, 1) == 0) {
    Report(Msg::NoRooms);
    return;
  }
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  const int32_t partIndex = ZR_FindLibPartLoadingLibrary(TriangulatorPartName, SurveyLibraryFolder, ZR_LibPartTypeObject);
  if (partIndex <= 0) {
    const int16_t messages = static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset);
    std::string text = ZR_GetLangString(messages, Msg::ObjectPrefix).GetText();
    text += TriangulatorPartName;
    text += ZR_GetLangString(messages, Msg::MissingInLibrary).GetText();
    HostReportWrite(text.c_str(), true);
    return;
  }
  Triangulation run;
  if (!run.CreateObject(partIndex))
    return;
  run.Write();
  int32_t room1 = -1, room2 = -1;
  if (!GatherHotspots(run, room1, room2))
    return;

  HotspotMotion motion;
  for (;;) {
    // OK stores and redraws the lengths and shows the dialog again; an answer other than OK and
    // cancel starts the solving. Point numbers go in from 1, as the diagonal holds them.
    const int16_t answer = AskLengths(2, static_cast<int32_t>(run.data.diagonals[2].from),
                                      static_cast<int32_t>(run.data.diagonals[2].to));
    if (answer == DialogCancel)
      return;
    for (int32_t k = 0; k < 3; ++k)
      run.data.diagonals[k].length = SurveyDialog.values[k];
    run.Write();
    if (answer == DialogOk)
      continue;
    if (SolveHotspotQuadrilateral(run.data, motion) == 0)
      break;
    Report(Msg::CannotClose);
  }

  // Both groups are read before the edits, while the indices are still those that were picked; the
  // move may give room2 a new one.
  const API_Guid group1 = GroupOf(room1), group2 = GroupOf(room2);
  // Move and grouping share one undo command, so they are taken back together. The move comes
  // first because it updates room2, which the grouping then uses.
  ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false);
  MoveRoomDragRotate(motion.dx, motion.dy, motion.oldAngle, motion.newAngle, motion.centreX, motion.centreY, room2);
  GroupRoomHeads(JoinedRoomHeads(room1, room2, group1, group2));
  ZR_EndUndoCommand();
  ZoomToAllRooms();
}
