/*
 * Makes sidewalks as groups of a result, a cut and a fill object, and later edits them, places
 * them on a terrain again or refreshes their levels. A new strip comes either from a fill, where
 * the user picks two end sides and the far edge, or from an open polyline widened to one side.
 * Both ways, like re-applying, end with a left and a right edge line in plan coordinates that get
 * terrain levels and go through PlaceObjects; updating instead rewrites the parameters of the
 * existing members. The right line runs against the left one until the group is placed, and side
 * tells which line is the far edge: 1 for the left, 0 for the right.
 */
#include "terrain/tools/objects/Sidewalks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::UndoStep;

// Answered by ApplyToTerrain and Update when the levels cannot be applied; the two creating
// methods answer 43 for the same failure.
constexpr int32_t kStatusLevels = 26;
constexpr int32_t kStatusDirection = 35;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusClosed = 45;

// Messages shown while a side or the far edge is picked; the question is asked again.
constexpr int32_t kMessageHole = 20;
constexpr int32_t kMessageArc = 21;
constexpr int32_t kMessageSameSide = 22;
constexpr int32_t kMessageOffFill = 23;
constexpr int32_t kMessageNeighbour = 24;

constexpr int16_t kPromptList = 32525;
constexpr int32_t kFirstSidePrompt = 3;
constexpr int32_t kLastSidePrompt = 4;
constexpr int32_t kFarEdgePrompt = 5;


// Tolerance for x and y separately, and for a point lying on a line.
constexpr double kSame = 1e-7;
constexpr const char* kSidewalkPart = "GD3_SIDEWALK";

bool Coincide(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame;
}

// Compares in plan only; the node's z is ignored.
bool Coincide(const ZR_Coord3DLong& a, const API_Coord& b) { return Coincide(API_Coord{a.x, a.y}, b); }

// The edge of the fill whose first vertex is the memo's vertex `first` (as the host names a clicked
// edge): its end points, and whether it belongs to a hole. False when the fill has no such edge.
bool FillEdge(const API_Elem_Head& fillHead, int32_t first, API_Coord& begin, API_Coord& end, bool& hole) {
  API_Element fill{};
  if (ZR_GetElementByGuid(&fill, fillHead.guid, APIElem::Fill) != NoError)
    return false;
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, fill) != NoError || memo.memo.coords == nullptr || memo.memo.pends == nullptr)
    return false;
  const auto vertices = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.memo.coords)) /
                                             static_cast<GSSize>(sizeof(API_Coord)));
  const auto ends = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.memo.pends)) /
                                         static_cast<GSSize>(sizeof(int32_t)));
  // The edge ends at the next vertex, so first + 1 must be a valid index too, and pends needs two
  // entries because its entry 1 is read below.
  if (first < 1 || first + 1 >= vertices || ends < 2)
    return false;
  begin = (*memo.memo.coords)[first];
  end = (*memo.memo.coords)[first + 1];
  // Entry 1 of pends is the index of the outer contour's closing vertex. With a square outline at
  // 1 to 5, where 5 repeats 1, the edge starting at 4 is still on the outline, while one starting
  // at 6 belongs to a hole.
  hole = first >= (*memo.memo.pends)[1];
  return true;
}

// Whether the point lies on a piece of the line: at a piece's begin, on a straight piece or on an arc.
bool OnLine(const ZR_List<ZR_Coord3DLong>& line, const API_Coord& point) {
  ZR_List<PrimPoly> pieces;
  PrimPolysFromPolyline(line, pieces);
  for (int32_t i = 0; i < pieces.GetCount(); ++i) {
    const PrimPoly& piece = pieces[i];
    if (Coincide(piece.begin, point))
      return true;
    if (piece.straight) {
      if (ZR_Segment2D(piece.begin, piece.end).ContainsPoint(point, kSame))
        return true;
    } else {
      ZR_Arc arc{};
      // The middle argument is the arc's end and the third a point on the arc, not the order in
      // which they lie along it.
      arc.SetFromThreePoints(piece.begin, piece.end, piece.arcPoint, nullptr);
      double tolerance = kSame;
      if (arc.ContainsPoint(point, tolerance))
        return true;
    }
  }
  return false;
}

// Every node between the object's own system and the plan.
void EdgesToPlan(const API_Element& object, ZR_List<ZR_Coord3DLong>& left, ZR_List<ZR_Coord3DLong>& right) {
  ZR_ObjectPoints3DToPlan(object, left);
  ZR_ObjectPoints3DToPlan(object, right);
}

}  // namespace

int32_t SideWalkDirectionFeedback(const API_Coord3D* cursor) { return RetainingWallSideFeedback(cursor); }

SideWalkCls::SideWalkCls(CommandSettings& manager, SideWalkToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults();
}

void SideWalkCls::EditDefaults() {
  // The dialog edits this working copy, so cancelling leaves the stored defaults as they were. A
  // null ui_ counts as cancelling here and in the other methods that open the dialog.
  settings = manager_.sideWalkSettings;
  SideWalkDialogResult result;
  if (ui_ == nullptr || !ui_->RunSideWalkDialog(settings, false, false, true, result))
    return;
  manager_.SetSideWalkSettings(settings);
}

// --- Creation ------------------------------------------------------------------------------------------

int32_t SideWalkCls::CreateFromFill(const API_Element& fill, const API_Element& terrain) {
  // PickSide and PickFarEdge compare the clicked element with this head to tell whether the user
  // hit the fill.
  operatorHead = fill.header;
  if (!LoadTerrain(terrain, true) || !ReadOperatorPrimitives(false, true, false, false, false))
    return kStatusModify;
  settings = manager_.sideWalkSettings;
  SideWalkDialogResult result;
  if (ui_ == nullptr || !ui_->RunSideWalkDialog(settings, false, false, false, result))
    return 0;
  // Stored before the picking starts, so the new defaults remain even when the user then gives up.
  manager_.SetSideWalkSettings(settings);
  deletePrimitives = result.deletePrimitives;
  // The messages were shown while the user picked; giving up there is no failure.
  if (!PickSides() || !BuildEdgeLines() || !PickFarEdge())
    return 0;
  // Opened only after the last pick, so no user input is awaited while the step is open.
  UndoStep step;
  // With false the far edge is not levelled to the near one; a sidewalk from a polyline passes
  // true.
  if (!ApplyTerrainLevels() || !PlaceObjects(nullptr, false))
    return kStatusModify;
  ContourLinesRebuildForTerrain(source.header, nullptr);
  manager_.SetShortSetting(0, 0, deletePrimitives ? 1 : 0);
  // The fill goes last, when the group stands; a failure above returns before it is touched.
  if (deletePrimitives)
    ZR_DeleteElement(fill.header);
  return 0;
}

int32_t SideWalkCls::CreateFromPolyline(const API_Element& polyline, const API_Element& terrain) {
  operatorHead = polyline.header;
  if (!LoadTerrain(terrain, true) || !ReadOperatorPolygon())
    return kStatusModify;
  if (closed)
    return kStatusClosed;
  settings = manager_.sideWalkSettings;
  SideWalkDialogResult result;
  if (ui_ == nullptr || !ui_->RunSideWalkDialog(settings, true, false, false, result))
    return 0;
  manager_.SetSideWalkSettings(settings);
  // The width matters only on this path: a sidewalk from a fill takes its breadth from the fill's
  // own edges.
  manager_.SetDoubleSetting(0, 4, result.width);
  const double width = result.width;
  deletePrimitives = result.deletePrimitives;
  bool error = false;
  // A false answer has two meanings: with error set it is a failure (35), otherwise the user gave
  // up (0).
  if (!PickDirection(error))
    return error ? kStatusDirection : 0;
  leftPolys.Clear();
  rightPolys.Clear();
  // The polyline is the near edge; the offset on the chosen side the far one.
  if (side == 1) {
    OffsetPrimPolys(false, width, leftPolys);
    rightPolys = primPolys;
    // The right edge has to run against the left one until PlaceStripGroup turns it, so the
    // polyline is reversed when it serves as the right edge and kept as drawn when it serves as
    // the left.
    ReversePrimPolys(rightPolys);
  } else {
    OffsetPrimPolys(true, width, rightPolys);
    leftPolys = primPolys;
  }
  if (!BuildOutline())
    return kStatusModify;
  UndoStep step;
  // The outline fill stays on the terrain's story, as a road's does.
  if (!CreateOutlineFill(source.header.story, true) || !BuildEdgeLines() || !ApplyTerrainLevels() ||
      !PlaceObjects(nullptr, true))
    return kStatusModify;
  ContourLinesRebuildForTerrain(source.header, nullptr);
  manager_.SetShortSetting(0, 0, deletePrimitives ? 1 : 0);
  if (deletePrimitives)
    ZR_DeleteElement(polyline.header);
  return 0;
}

// --- Input -----------------------------------------------------------------------------------------------

bool SideWalkCls::PickSide(int32_t promptEntry, int32_t other, int32_t& segment) {
  const ZR_String prompt = TerrainText(kPromptList, promptEntry);
  // Repeats until a click names a usable side or the input ends without a point. The side is
  // returned in segment as a number from 1, with 0 meaning none found.
  for (;;) {
    API_Coord3D clicked{};
    API_Neig neig{};
    if (ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                    true) != NoError)
      return false;
    const API_Coord point{clicked.x, clicked.y};
    segment = 0;
    int32_t message = 0;
    API_Coord begin{}, end{};
    bool hole = false;
    // A click the host resolves to an edge of the fill is matched by that edge's end points; when
    // the host names no usable edge, the clicked point itself is tested against the segments.
    if (ZR_GuidsEqual(neig.guid, operatorHead.guid) && FillEdge(operatorHead, neig.inIndex, begin, end, hole)) {
      if (hole) {
        message = kMessageHole;
      } else {
        // Both orders of the end points are accepted, so a segment matches even if it runs against
        // the fill's edge.
        for (int32_t k = 0; k < primSegs.GetCount() && segment == 0; ++k)
          if ((Coincide(primSegs[k].begin, begin) && Coincide(primSegs[k].end, end)) ||
              (Coincide(primSegs[k].begin, end) && Coincide(primSegs[k].end, begin)))
            segment = k + 1;
        if (segment == 0)
          message = kMessageOffFill;
        else if (!primSegs[segment - 1].straight)
          message = kMessageArc;
      }
    } else {
      for (int32_t k = 0; k < primSegs.GetCount() && segment == 0; ++k) {
        const PrimSeg& s = primSegs[k];
        // The segment's end is excluded, so a corner belongs to the segment that begins there.
        // With segments (0,0)-(4,0) and (4,0)-(4,3), a click on (4,0) gives segment 2.
        if (Coincide(s.begin, point) ||
            (ZR_Segment2D(s.begin, s.end).ContainsPoint(point, kSame) && !Coincide(s.end, point)))
          segment = k + 1;
      }
      if (segment == 0)
        message = kMessageOffFill;
    }
    // The first pick passes 0 as other, which no found segment equals, so this test bites only on
    // the second pick.
    if (message == 0 && segment == other)
      message = kMessageSameSide;
    if (message == 0)
      return true;
    ReportCommandError(message, -1);
  }
}

bool SideWalkCls::PickSides() {
  int32_t first = 0, last = 0;
  if (!PickSide(kFirstSidePrompt, 0, first))
    return false;
  const int32_t count = primSegs.GetCount();
  for (;;) {
    if (!PickSide(kLastSidePrompt, first, last))
      return false;
    // The numbering wraps round the outline. With four segments, first 4 and last 1 are neighbours
    // because 4 % 4 + 1 is 1; 1 and 3 are not. Only the second pick is repeated, the first one
    // stays.
    const bool neighbour = last == (first % count) + 1 || first == (last % count) + 1;
    if (!neighbour)
      break;
    ReportCommandError(kMessageNeighbour, -1);
  }
  // The caps are numbers into prims, not into primSegs, and also count from 1; a 0 from either
  // lookup makes the pick fail.
  startCap = PrimitiveOfSegment(first);
  endCap = PrimitiveOfSegment(last);
  return startCap > 0 && endCap > 0;
}

int32_t SideWalkCls::PrimitiveOfSegment(int32_t segment) const {
  if (segment < 1 || segment > primSegs.GetCount())
    return 0;
  // The two lists are matched by end points, in either direction, since their numbering need not
  // agree.
  const PrimSeg& s = primSegs[segment - 1];
  for (int32_t k = 0; k < prims.GetCount(); ++k) {
    const Prim& p = prims[k];
    if ((Coincide(p.p0, s.begin) && Coincide(p.p1, s.end)) || (Coincide(p.p0, s.end) && Coincide(p.p1, s.begin)))
      return k + 1;
  }
  return 0;
}

bool SideWalkCls::PickFarEdge() {
  const ZR_String prompt = TerrainText(kPromptList, kFarEdgePrompt);
  for (;;) {
    API_Coord3D clicked{};
    API_Neig neig{};
    if (ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                    true) != NoError)
      return false;
    const API_Coord point{clicked.x, clicked.y};
    if (ZR_GuidsEqual(neig.guid, operatorHead.guid)) {
      // Needs the edge lines, so BuildEdgeLines has to run before this pick. The left line is
      // tested first and wins if the point lies on both.
      if (OnLine(leftEdge, point)) {
        side = 1;
        return true;
      }
      if (OnLine(rightEdge, point)) {
        side = 0;
        return true;
      }
    }
    ReportCommandError(kMessageOffFill, -1);
  }
}

bool SideWalkCls::PickDirection(bool& error) {
  bool left = false;
  if (!AskSideOfLine(nodes2D, &SideWalkDirectionFeedback, left, error))
    return false;
  side = left ? 1 : 0;
  return true;
}

// --- The object group ------------------------------------------------------------------------------------

void SideWalkCls::LevelFarEdge() {
  // Gives the far edge the near edge's levels so that the strip is level across. Nodes are paired
  // by index, so both lines must already run the same way; if the far line has more nodes, the
  // surplus ones keep their own z.
  ZR_List<ZR_Coord3DLong>& far = side == 1 ? leftEdge : rightEdge;
  const ZR_List<ZR_Coord3DLong>& near = side == 1 ? rightEdge : leftEdge;
  for (int32_t i = 0; i < far.GetCount() && i < near.GetCount(); ++i)
    far[i].z = near[i].z;
}

bool SideWalkCls::PlaceObjects(const API_Element* existing, bool levelFarEdge) {
  // A new sidewalk records its side in the settings, since ApplyToTerrain and Update later read
  // from there which edge is the far one. A re-made one already carries it.
  if (existing == nullptr)
    settings.leftSide = side;
  const StripGroupPlan plan{kSidewalkPart, Kind, settings.layer, settings.pen3D, settings.name};
  return PlaceStripGroup(
      *this, plan, existing,
      [&](const API_Coord&) {
        // PlaceStripGroup calls this after it has turned the right line and before it makes the
        // members: earlier the nodes would pair crosswise, later the members would miss the
        // levels.
        if (levelFarEdge)
          LevelFarEdge();
      },
      [this](API_Element& element, API_ElementMemo& memo, int16_t layer, const char* role) {
        return CreateGroupObject(element, memo, layer, role);
      },
      made);
}

bool SideWalkCls::CreateGroupObject(API_Element& element, API_ElementMemo& memo, int16_t layer,
                                    const char* operatorText) {
  SideWalkLP lp(Kind);
  return CreateStripMember(*this, lp, Kind, element, memo, layer, operatorText, [&] {
    // TransferSettings reads with 0 and writes with 1 through the same argument; handing it a copy
    // keeps settings out of its reach while the members are made.
    SideWalkSettings written = settings;
    return lp.TransferSettings(written, 1);
  });
}

// --- Editing -----------------------------------------------------------------------------------------------

bool SideWalkCls::ReadFirstSettings(const ZR_List<API_Element>& results) {
  return ToolSteps::ReadFirstSettings(ToolSteps::kSideWalkItems.items, results, SideWalkLP(Kind), settings);
}

int32_t SideWalkCls::EditSelected(ZR_List<API_Element>& results) {
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kResultEdit, [&] { return ReadFirstSettings(results); },
      [&] {
        SideWalkDialogResult result;
        // Without a user interface the dialog counts as cancelled. The flags in changed decide
        // later which items ApplyChangedSettings writes.
        return ToolSteps::TakeChanges(ui_ != nullptr && ui_->RunSideWalkDialog(settings, false, true, true, result), result, changed);
      },
      [&] { return ApplyChangedSettings(results); });
}

bool SideWalkCls::ApplyChangedSettings(ZR_List<API_Element>& results) {
  // Only what the user changed: each sidewalk keeps its own layer, pen, listing ID and side otherwise.
  return ToolSteps::WriteChangedItems<SideWalkSettings>(
      ToolSteps::kSideWalkItems, changed, {settings.layer, settings.pen3D, 0, settings.name}, results,
      [] { return SideWalkLP(Kind); },
      [&](SideWalkSettings& own) { SideWalkSettings::CopyChanged(changed, own, settings); });
}

int32_t SideWalkCls::ApplyToTerrain(const API_Element& sidewalk, const API_Element& terrain) {
  return ToolSteps::ReapplyResultObject(
      *this, ToolSteps::kSideWalkReapply, SideWalkLP(Kind), sidewalk, terrain, settings,
      [&](SideWalkLP& lp) {
        // The lists may hold nodes of earlier work; they are emptied before the object's own lines
        // are read. Each line needs at least two nodes, which is one segment.
        leftEdge.Clear();
        rightEdge.Clear();
        return lp.TransferLeftBasePerimeter(leftEdge, 0) && lp.TransferRightBasePerimeter(rightEdge, 0) &&
               lp.TransferSettings(settings, 0) && leftEdge.GetCount() >= 2 && rightEdge.GetCount() >= 2;
      },
      [&] {
        side = settings.leftSide == 1 ? 1 : 0;
        // The stored lines run the same way, but levels are applied with the right one reversed,
        // as on creation. A stored right line A, B, C becomes C, B, A here, and PlaceStripGroup
        // turns it back to A, B, C.
        ReverseEdgeLine(rightEdge);
        // The object keeps its nodes in its own system; they must be in plan coordinates before
        // they are matched with the terrain.
        EdgesToPlan(sidewalk, leftEdge, rightEdge);
        if (!ApplyTerrainLevels())
          return kStatusLevels;
        // The new result object takes over the old one's record, and its far edge is levelled
        // again from the side read above.
        return PlaceObjects(&sidewalk, true) ? 0 : kStatusModify;
      });
}

int32_t SideWalkCls::Update(const API_Element& sidewalk) {
  return ToolSteps::RunFromPlan([&] {
    // Starts as failure, so every early return of the inner lambda answers 43 unless it sets
    // another status; 0 is set only after the last step.
    int32_t status = kStatusModify;
    [&] {
      SideWalkLP lp(Kind);
      API_Guid terrainGuid{};
      API_Element terrain{};
      if (!lp.LoadLinkedTerrain(Kind, sidewalk, &terrainGuid, false) || terrainGuid.IsNull() ||
          ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError || !LoadTerrain(terrain, false))
        return;
      leftEdge.Clear();
      rightEdge.Clear();
      {
        MemoHolder memo;
        if (ZR_GetElementMemo(&memo.memo, sidewalk) != NoError)
          return;
        lp.AttachMemoParams(memo.memo, true, true);
        const bool read = lp.TransferLeftBasePerimeter(leftEdge, 0) && lp.TransferRightBasePerimeter(rightEdge, 0) &&
                          lp.TransferSettings(settings, 0);
        // Detached before the result is checked, so lp no longer refers to the memo's parameters
        // when the holder goes out of scope, whether the reading succeeded or not.
        lp.AttachParams(nullptr, true, true);
        if (!read || leftEdge.GetCount() < 2 || rightEdge.GetCount() < 2)
          return;
      }
      // Reversed only for the levels; the same call below turns the line back, as no
      // PlaceStripGroup does it on this path.
      ReverseEdgeLine(rightEdge);
      EdgesToPlan(sidewalk, leftEdge, rightEdge);
      if (!ApplyTerrainLevels()) {
        status = kStatusLevels;
        return;
      }
      ReverseEdgeLine(rightEdge);
      // The first node is passed as a separate coordinate, so the offset stays fixed while the
      // nodes, leftEdge[0] among them, are moved.
      BaseCls::TranslateNodes(API_Coord{leftEdge[0].x, leftEdge[0].y});
      // LevelFarEdge reads side and pairs nodes by index, so it comes after this line and after
      // the right line was turned back.
      side = settings.leftSide == 1 ? 1 : 0;
      LevelFarEdge();
      ZR_PlanPoints3DToObject(sidewalk, leftEdge);
      ZR_PlanPoints3DToObject(sidewalk, rightEdge);
      // The cut and fill objects are what the terrain undergoes: they take the new edge lines as the
      // result does, or the ground would keep the sidewalk's old levels. The group's other parameters
      // follow the object below.
      const double skirtLevel = terrain.mesh.skirtLevel;
      // The mesh level counts from its story, so the story's height is added: a level of 0.5 on a
      // story at 3.0 gives 3.5.
      const double originalLevel = terrain.mesh.level + ZR_GetStoryLevel(sidewalk.header.story);
      API_Elem_Head fresh{};
      const bool written = WriteStripMembers(sidewalk, Kind, [&](const API_Element&, API_ElementMemo& memo) {
        SideWalkLP member(Kind);
        member.AttachMemoParams(memo, true, true);
        // Fresh copies for each member, because the transfer takes lists it could alter and all
        // members must get the same lines.
        ZR_List<ZR_Coord3DLong> left = leftEdge, right = rightEdge;
        const bool done = member.TransferLeftBasePerimeter(left, 1) && member.TransferRightBasePerimeter(right, 1) &&
                          member.WriteTerrainLevels(cutsA, cutsB, skirtLevel, originalLevel);
        // The memo belongs to WriteStripMembers, which stores it after this returns, so member
        // must let go of the parameters first, also when a transfer failed.
        member.AttachParams(nullptr, true, true);
        return done;
      }, fresh);
      if (!written)
        return;
      // Takes the head fetched after the memo was stored; the one in sidewalk dates from before
      // the write.
      if (!SyncResultGroup(fresh, Kind, false))
        return;
      ContourLinesRebuildForTerrain(terrain.header, nullptr);
      status = 0;
    }();
    return status;
  });
}
