// The retaining-wall tool: walls made along a drawn polyline on the side the user picks, attached to a
// terrain again after a copy, fitted to their terrain by Data update and edited in place; and the
// obstacles it adds to and removes from plateaus and roads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "host/api/APIInput.h"
#include "host/api/HostOperations.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/geometry/MeshModel.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::CopyIdText;
using ToolSteps::ListingId;
using ToolSteps::LinkRemoved;
using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::UndoStep;

// Answers of the tool's entry points. 0 stands for done and also for the user's cancel, so a
// caller cannot tell the two apart; kStatusNotTarget is reported while picking and never returned.
constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusDirection = 35;
constexpr int32_t kStatusNoObstacles = 37;
constexpr int32_t kStatusPick = 38;
constexpr int32_t kStatusNotTarget = 39;
constexpr int32_t kStatusRemove = 40;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusClosed = 45;
constexpr int32_t kStatusLinked = 50;

constexpr int16_t kPromptList = 32525;
constexpr int32_t kDirectionPrompt = 10;
constexpr int32_t kObstaclePrompt = 11;

constexpr int32_t kParamSkirt = 10;
constexpr int32_t kParamPicking = 20;  // "cancella_obs"
constexpr int32_t kParamOriginalMeshLevel = 38;
constexpr int32_t kParamOnLeft = 44;  // "a_sinistra"

// kBaseGap sets the base line off from the drawn line. kSame is the tolerance, compared separately
// in x and y, within which two plan points count as one node. kFar builds the inverted box that
// GetZoomBox hands out on failure.
constexpr double kBaseGap = 0.001;
constexpr double kSame = 1e-7;
constexpr double kFar = 1.79769313486231e308;

constexpr const char* kWallPart = "GD3_RETAINING_WALL";

// The drawn line whose first segment the side arrow stands on, while the side is asked.
const ZR_List<ZR_CoordLong>* gSideLine = nullptr;

void DrawRubberLine(const API_Coord& from, const API_Coord& to, int32_t kind) {
  API_RubberLineInfo line{};
  line.c1 = {from.x, from.y, 0.0};
  line.c2 = {to.x, to.y, 0.0};
  line.drawFlags = kind;
  HostInterfaceRequest(HostOps::FourCC("DRLI"), &line, nullptr);
}

// Every piece's begin point and the last end point, z 0 and status 0.
void NodesOfPieces(const ZR_List<PrimPoly>& pieces, ZR_List<ZR_Coord3DLong>& nodes) {
  // Arc middles are dropped here, so n pieces give n + 1 nodes and an arc shows as its chord. Use
  // PathNodes where the arcs have to survive.
  nodes.Clear();
  for (int32_t i = 0; i < pieces.GetCount(); ++i)
    nodes.Insert(ZR_Coord3DLong{pieces[i].begin.x, pieces[i].begin.y, 0.0, 0}, -1);
  if (pieces.GetCount() > 0) {
    const API_Coord end = pieces[pieces.GetCount() - 1].end;
    nodes.Insert(ZR_Coord3DLong{end.x, end.y, 0.0, 0}, -1);
  }
}

// The first begin point, then per piece its middle (arcs, status 2) and its end; z 0.
void PathNodes(const ZR_List<PrimPoly>& pieces, ZR_List<ZR_Coord3DLong>& nodes) {
  // Consecutive pieces share a node, so only the first begin point is written. A straight piece
  // followed by an arc gives four nodes with the codes 0, 0, 2, 0.
  nodes.Clear();
  if (pieces.GetCount() == 0)
    return;
  nodes.Insert(ZR_Coord3DLong{pieces[0].begin.x, pieces[0].begin.y, 0.0, 0}, -1);
  for (int32_t i = 0; i < pieces.GetCount(); ++i) {
    if (!pieces[i].straight)
      nodes.Insert(ZR_Coord3DLong{pieces[i].arcPoint.x, pieces[i].arcPoint.y, 0.0, 2}, -1);
    nodes.Insert(ZR_Coord3DLong{pieces[i].end.x, pieces[i].end.y, 0.0, 0}, -1);
  }
}

// A stored node list the pieces can be read from: at least two nodes, an arc's middle node never first
// or last nor next to another one.
bool ValidPolyline(const ZR_List<ZR_CoordLong>& nodes) {
  // The codes 0, 2, 0 pass as one arc. 0, 2 fails because the arc has no end, and 0, 2, 2, 0 fails
  // because two middles stand side by side. The size test comes first, so the list is never
  // indexed while empty.
  const int32_t n = nodes.GetCount();
  if (n < 2 || nodes[0].code == 2 || nodes[n - 1].code == 2)
    return false;
  for (int32_t i = 1; i < n; ++i)
    if (nodes[i].code == 2 && nodes[i - 1].code == 2)
      return false;
  return true;
}

bool ChangeMemo(API_Element& element, const API_ElementMemo& memo) {
  return ZR_ChangeElementMemo(&element, &memo) == NoError;
}

// The obstacles written into the element's own parameters.
bool WriteObstacles(API_Element& element, int32_t kind, ZR_List<int32_t> counts, ZR_List<ZR_CoordLong> nodes) {
  // The lists come in by value because TransferObstacles uses the same arguments for reading (0)
  // and writing (1); the caller's lists stay as they are for the next member of the group.
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, element) != NoError)
    return false;
  BaseIDLP lp(kind);
  lp.AttachMemoParams(memo.memo, true, true);
  const bool written = lp.TransferObstacles(counts, nodes, 1);
  lp.AttachParams(nullptr, true, true);
  return written && ChangeMemo(element, memo.memo);
}

// The obstacles reach every object of the target's group: the cut and fill objects are what the
// terrain undergoes, so an obstacle only on the result would change nothing in the ground. Then the
// group's other parameters are brought in line with the target.
bool CompleteObstacleGroup(const API_Element& target, int32_t kind, const ZR_List<int32_t>& counts,
                           const ZR_List<ZR_CoordLong>& nodes) {
  // Expects the target itself to carry the new obstacles already: it is skipped below along with
  // links that are null. The first member that cannot be read or written ends the work with false,
  // before the group is synchronised.
  ElementTag tag;
  API_Guid members[3] = {};
  if (!tag.ReadResultLinks(kind, target.header, &members[0], &members[1], &members[2], false))
    return false;
  for (const API_Guid& guid : members) {
    if (guid.IsNull() || ZR_GuidsEqual(guid, target.header.guid))
      continue;
    API_Element member{};
    if (ZR_GetElementByGuid(&member, guid, APIElem::Object) != NoError || !WriteObstacles(member, kind, counts, nodes))
      return false;
  }
  return SyncResultGroup(target.header, kind, false);
}

}  // namespace

// The input feedback is a plain function without a context argument, so the line reaches it
// through gSideLine. Only the address is kept: the list must outlive the scope. Scopes must not be
// nested, since the destructor sets null and does not bring back an earlier line.
SideLineScope::SideLineScope(const ZR_List<ZR_CoordLong>& line) { gSideLine = &line; }
SideLineScope::~SideLineScope() { gSideLine = nullptr; }

// On failure the box is inverted, its minimum far above its maximum, so its width means nothing.
// Check the returned code before computing with it.
GSErrCode GetZoomBox(ZR_Box& box) {
  API_Box zoom{};
  const GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GZOM"), &zoom, nullptr);
  if (err != NoError) {
    box = ZR_Box{kFar, kFar, -kFar, -kFar};
    return err;
  }
  box = ZR_Box{zoom.xMin, zoom.yMin, zoom.xMax, zoom.yMax};
  return NoError;
}

// Called with the cursor position while the side is being asked. Without a cursor, a line in scope
// or a first segment it draws nothing. The arrow is four rubber lines: the shaft with draw flag 2
// and the three edges of its head with flag 1.
int32_t RetainingWallSideFeedback(const API_Coord3D* cursor) {
  if (cursor == nullptr || gSideLine == nullptr || gSideLine->GetCount() < 2)
    return 0;
  ZR_Box box{};
  // If the zoom cannot be read the arrow is still computed, with a view width of 0, so the input
  // goes on.
  const double width = GetZoomBox(box) == NoError ? box.xMax - box.xMin : 0.0;
  const ZR_List<ZR_CoordLong>& line = *gSideLine;
  const SideArrow arrow =
      RetainingWallSideArrow(width, {line[0].x, line[0].y}, {line[1].x, line[1].y}, {cursor->x, cursor->y});
  DrawRubberLine(arrow.shaftBegin, arrow.shaftEnd, 2);
  DrawRubberLine(arrow.baseLeft, arrow.baseRight, 1);
  DrawRubberLine(arrow.baseLeft, arrow.tip, 1);
  DrawRubberLine(arrow.baseRight, arrow.tip, 1);
  return 0;
}

// ui may be null: the steps that need the dialog then behave as if the user had cancelled it.
ObstacleCls::ObstacleCls(CommandSettings& manager, ObstacleToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults();
}

// Makes offset the new origin of the node lists by subtracting it: with offset (10, 5) the node
// (12, 5) becomes (2, 0). Levels are left alone. CreateObject and UpdateOnTerrain call it after
// the levels are measured, because measuring needs plan coordinates.
void ObstacleCls::TranslateNodes(const API_Coord& offset) {
  BaseCls::TranslateNodes(offset);
  for (ZR_List<ZR_Coord3DLong>* line : {&nodes3D, &offsetNodes})
    for (int32_t i = 0; i < line->GetCount(); ++i) {
      (*line)[i].x -= offset.x;
      (*line)[i].y -= offset.y;
    }
  for (int32_t i = 0; i < nodes2D.GetCount(); ++i) {
    nodes2D[i].x -= offset.x;
    nodes2D[i].y -= offset.y;
  }
}

// The dialog works on a copy of the stored defaults, so a cancel leaves the manager's values
// untouched. The thickness travels in the dialog result and is kept apart from the settings as
// double setting (0, 6), where CreateOnTerrain reads it.
void ObstacleCls::EditDefaultSettings() {
  settings = manager_.obstacleSettings;
  ObstacleDialogResult result;
  if (ui_ == nullptr || !ui_->RunObstacleDialog(settings, false, true, result))
    return;
  manager_.obstacleSettings = settings;
  manager_.SetDoubleSetting(0, 6, result.thickness);
}

bool AskSideOfLine(const ZR_List<ZR_CoordLong>& line, int32_t (*feedback)(const API_Coord3D*), bool& left,
                   bool& error) {
  // A false answer with error false is the user's cancel; with error true the line was too short
  // or the input failed. left is written only when the answer is true.
  error = false;
  if (line.GetCount() < 2) {
    error = true;
    return false;
  }
  const ZR_String prompt = TerrainText(kPromptList, kDirectionPrompt);
  API_Coord3D clicked{};
  API_Neig neig{};
  GSErrCode err = NoError;
  {
    // The inner block ends the scope right after the input, so gSideLine does not keep pointing at
    // the line once the click is over.
    SideLineScope scope(line);
    err = ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0, feedback, nullptr,
                      true);
  }
  if (err != NoError) {
    error = err != APIERR_CANCEL;
    return false;
  }
  // Only the first segment decides, the same one the arrow stands on; later bends of the line have
  // no influence.
  left = PointLeftOfFirstSegment({line[0].x, line[0].y}, {line[1].x, line[1].y}, {clicked.x, clicked.y});
  return true;
}

// With keepDirection false, as for obstacles, a click on the left reverses the nodes, so the
// picked side ends up on the right of the stored line. For (0,0), (10,0) and a click at (5,3) the
// list becomes (10,0), (0,0). wallOnLeft still describes the line as drawn. Walls keep the
// direction and leave the side to BuildBand.
bool ObstacleCls::AskSide(bool keepDirection, bool& error) {
  if (!AskSideOfLine(nodes2D, &RetainingWallSideFeedback, wallOnLeft, error))
    return false;
  if (!keepDirection && wallOnLeft) {
    ZR_List<ZR_CoordLong> reversed;
    for (int32_t i = nodes2D.GetCount() - 1; i >= 0; --i)
      reversed.Insert(nodes2D[i], -1);
    nodes2D = reversed;
  }
  return true;
}

// Takes the resolution from the manager and not from settings, so the dialog's values must be
// stored there before this call, as CreateOnTerrain does. nodes2D is rebuilt from the pieces with
// code 0 throughout; it is the line the object later stores as its original.
void ObstacleCls::SegmentArcs() {
  SegmentArcPieces(primPolys, manager_.obstacleSettings.resolution);
  NodesOfPieces(primPolys, nodes3D);
  nodes2D.Clear();
  for (int32_t i = 0; i < nodes3D.GetCount(); ++i)
    nodes2D.Insert(ZR_CoordLong{nodes3D[i].x, nodes3D[i].y, 0}, -1);
}

// Turns the drawn pieces into the two long sides of the wall and gives them levels. Needs the
// terrain loaded and primPolys, wallOnLeft and thickness set. primPolys is replaced by the base
// line, while nodes2D keeps the drawn line; an update starts again from that one, so the 0.001 gap
// does not add up from update to update.
bool ObstacleCls::BuildBand() {
  if (primPolys.GetCount() == 0)
    return false;
  // The base line runs 0.001 outside the drawn line, on the side away from the wall, in the drawn
  // direction.
  ZR_List<PrimPoly> base;
  OffsetPrimPolys(wallOnLeft, kBaseGap, base);
  if (wallOnLeft)
    ReversePrimPolys(base);
  // The base line must be in place before the second offset, which starts from it: with a
  // thickness of 0.3 the other side lies 0.3 from the base line and so 0.299 from the drawn line.
  primPolys = base;
  NodesOfPieces(primPolys, nodes3D);
  offsetPolys.Clear();
  OffsetPrimPolys(!wallOnLeft, thickness, offsetPolys);
  // An offset made with the side flag true is turned round, here as for the base line above, so
  // that both lines run in the same direction. MeasureLevels and the pairing of nodes by index
  // depend on that.
  if (!wallOnLeft)
    ReversePrimPolys(offsetPolys);
  RebuildNodeLists();
  if (!MeasureLevels(true))
    return false;
  return CompleteOffsetLine();
}

// Both lists come back with level 0, so levels measured earlier are lost. Call it before
// MeasureLevels, not after.
void ObstacleCls::RebuildNodeLists() {
  PathNodes(primPolys, nodes3D);
  PathNodes(offsetPolys, offsetNodes);
}

// Walks the band as one closed ring, the base line forwards and the offset line backwards, and
// lets the terrain model fill in the levels. With copy true it also levels the offset line, adds
// terrain vertices to the base line and then calls itself with copy false. That second pass
// refreshes the base levels and returns early, so the recursion is one call deep.
bool ObstacleCls::MeasureLevels(bool copy) {
  const int32_t baseCount = nodes3D.GetCount();
  const int32_t offsetCount = offsetNodes.GetCount();
  if (baseCount == 0)
    return false;
  ZR_List<ZR_Coord3DLong> ring;
  for (int32_t i = 0; i < baseCount; ++i)
    ring.Insert(nodes3D[i], -1);
  for (int32_t j = offsetCount - 1; j >= 0; --j)
    ring.Insert(offsetNodes[j], -1);
  ring.Insert(nodes3D[0], -1);
  MeshModel model;
  if (!model.MeasureNodeLevels(source, ring, minLevel, maxLevel))
    return false;
  // The last node repeats the first one merely to close the ring; it belongs to neither line.
  ring.Delete(ring.GetCount() - 1);
  for (int32_t i = 0; i < baseCount; ++i)
    nodes3D[i].z = ring[i].z;
  if (!copy)
    return true;
  // The offset line was put in backwards, so its indices are mirrored. With three nodes on each
  // side, ring[5] is offsetNodes[0] and ring[3] is offsetNodes[2].
  for (int32_t j = 0; j < offsetCount; ++j)
    offsetNodes[j].z = ring[baseCount + offsetCount - 1 - j].z;
  // Nodes with a partner of the same index on the base line take its level, which makes the wall
  // level across its width there. Just the surplus nodes of a longer offset line keep the level
  // measured above.
  for (int32_t j = 0; j < baseCount && j < offsetCount; ++j)
    offsetNodes[j].z = nodes3D[j].z;

  // Terrain vertices lying on the base line become nodes of it, so that the line can follow the
  // ground between its drawn corners.
  ZR_List<API_Coord3D> points = model.vertices;
  MergeNearPoints(points);
  // A point on a node of the line already (the band's corners are cut out of the terrain too) would
  // only add a piece of no length.
  for (int32_t i = points.GetCount() - 1; i >= 0; --i)
    for (int32_t j = 0; j < baseCount; ++j)
      if (std::fabs(points[i].x - nodes3D[j].x) <= kSame && std::fabs(points[i].y - nodes3D[j].y) <= kSame) {
        // The node loop has to stop here, since index i now names another point or none. The outer
        // loop runs downwards so that a deletion does not shift points still to be tested.
        points.Delete(i);
        break;
      }
  ZR_List<int32_t> pieceOfPoint;
  if (FindPrimPolysOfPoints(points, primPolys, pieceOfPoint)) {
    // Nodes and pieces are split together and stay in step. The new nodes make another measuring
    // pass necessary.
    InsertPointsIntoPolyline(points, nodes3D, primPolys, pieceOfPoint);
    return MeasureLevels(false);
  }
  return true;
}

// Gives the offset line the counterparts of the base line's corners. It must follow MeasureLevels,
// whose inserted points are by then part of primPolys and nodes3D. Points that already match an
// offset node only pass on their level; the rest are inserted. A point that lies on no piece is
// not treated as a failure.
bool ObstacleCls::CompleteOffsetLine() {
  ZR_List<API_Coord3D> points;
  OffsetBaseVertices(points);
  SetOffsetNodeLevels(points);
  ZR_List<int32_t> pieceOfPoint;
  if (points.GetCount() > 0 && FindPrimPolysOfPoints(points, offsetPolys, pieceOfPoint))
    InsertPointsIntoPolyline(points, offsetNodes, offsetPolys, pieceOfPoint);
  return true;
}

// Gives one point for each piece's begin and one for the end of the last piece, each with the
// level of its base corner. With no corners in nodes3D the list stays empty.
void ObstacleCls::OffsetBaseVertices(ZR_List<API_Coord3D>& points) {
  points.Clear();
  // The levels of the base line's corners, in order: a piece's begin takes the k-th.
  ZR_List<double> levels;
  // Arc middles are left out so that the levels count in step with the pieces. An arc followed by
  // a straight piece has the codes 0, 2, 0, 0 and gives three levels: the two begins and the end.
  for (int32_t i = 0; i < nodes3D.GetCount(); ++i)
    if (nodes3D[i].code == 0)
      levels.Insert(nodes3D[i].z, -1);
  if (levels.GetCount() == 0)
    return;
  auto moved = [&](const PrimPoly& piece, const API_Coord& at) {
    API_Coord n{0.0, 0.0};
    if (piece.straight) {
      const double dx = piece.end.x - piece.begin.x, dy = piece.end.y - piece.begin.y;
      const double length = std::hypot(dx, dy);
      if (length > 0.0)
        n = {-dy / length, dx / length};  // the left normal
    } else {
      const double rx = at.x - piece.centre.x, ry = at.y - piece.centre.y;
      const double r = std::hypot(rx, ry);
      const double turn = (piece.arcPoint.x - piece.begin.x) * (piece.end.y - piece.begin.y) -
                          (piece.end.x - piece.begin.x) * (piece.arcPoint.y - piece.begin.y);
      // Running counter-clockwise (turn < 0) the centre lies on the left.
      if (r > 0.0)
        n = turn < 0.0 ? API_Coord{-rx / r, -ry / r} : API_Coord{rx / r, ry / r};
    }
    // For a straight piece from (0,0) to (10,0) the left normal is (0,1); with a thickness of 0.3
    // its begin moves to (0, 0.3) for a wall on the left and to (0, -0.3) for one on the right.
    const double side = wallOnLeft ? thickness : -thickness;
    return API_Coord{at.x + side * n.x, at.y + side * n.y};
  };
  const int32_t last = levels.GetCount() - 1;
  for (int32_t k = 0; k < primPolys.GetCount(); ++k) {
    const API_Coord p = moved(primPolys[k], primPolys[k].begin);
    // The index is held at the last level, so a list shorter than the pieces cannot be overrun.
    points.Insert(API_Coord3D{p.x, p.y, levels[std::min(k, last)]}, -1);
  }
  if (primPolys.GetCount() > 0) {
    const PrimPoly& end = primPolys[primPolys.GetCount() - 1];
    const API_Coord p = moved(end, end.end);
    points.Insert(API_Coord3D{p.x, p.y, levels[last]}, -1);
  }
}

// Points that coincide with an offset node hand over their level and leave the list; what remains
// is for the caller to insert. The index advances only when nothing was deleted, otherwise the
// next point would be skipped.
void ObstacleCls::SetOffsetNodeLevels(ZR_List<API_Coord3D>& points) {
  for (int32_t i = 0; i < points.GetCount();) {
    bool matched = false;
    for (int32_t j = 0; j < offsetNodes.GetCount(); ++j)
      if (std::fabs(offsetNodes[j].x - points[i].x) <= kSame && std::fabs(offsetNodes[j].y - points[i].y) <= kSame) {
        offsetNodes[j].z = points[i].z;
        matched = true;
      }
    if (matched)
      points.Delete(i);
    else
      ++i;
  }
}

// Places the band as a new object on the source terrain. With existing, the new object takes over
// that element's record, its layer, pen and ID included; the old object is left for the caller to
// delete. The node lists are shifted to the object's origin on the way and are no longer in plan
// coordinates afterwards.
bool ObstacleCls::CreateObject(const API_Element* existing) {
  if (nodes3D.GetCount() == 0 || offsetNodes.GetCount() == 0)
    return false;
  const ZR_String link = ZR_GuidToString(source.header.guid);
  API_Element element{};
  element.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  const int32_t libInd = ZR_FindLibPart(kWallPart, ZR_LibPartTypeObject);
  MemoHolder memo;
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  if (libInd <= 0 || HostLibPartGetParams(libInd, &a, &b, &count, &memo.memo.params) != NoError)
    return false;
  if (existing != nullptr) {
    element = *existing;
    // The identity is cleared so that the record describes a new element and not the one it was
    // copied from.
    element.header.guid = API_Guid{};
    element.header.index = 0;
  } else {
    element.header.layer = settings.layer;
    element.object.pen = settings.pen3D;
    CopyIdText(element, ListingId(settings.name));
    element.object.angle = 0.0;
    element.object.reflected = false;
    element.object.xRatio = element.object.yRatio = 1.0;
    element.object.useObjPens = true;
    element.object.switch120 = element.object.switch121 = element.object.switch122 = true;
    element.header.flagAfterLayer = 1;
    element.object.libInd = libInd;
  }
  // The first node of the right-hand line becomes the object's position. UpdateOnTerrain must pick
  // the same node, because it rewrites the lines without moving the object.
  const ZR_Coord3DLong& first = wallOnLeft ? nodes3D[0] : offsetNodes[0];
  // origin has to be a copy: first refers into a list that TranslateNodes changes, and reading it
  // during the shift would give an offset that is already zero.
  const API_Coord origin{first.x, first.y};
  TranslateNodes(origin);
  element.header.typeID = APIElem::Object;
  element.object.pos = origin;
  element.header.story = source.header.story;
  element.object.level = source.mesh.level;

  ObstacleLP lp;
  lp.AttachParams(memo.memo.params, true, true);
  ZR_List<ZR_Coord3DLong> left = wallOnLeft ? offsetNodes : nodes3D;
  ZR_List<ZR_Coord3DLong> right = wallOnLeft ? nodes3D : offsetNodes;
  API_Guid terrain = source.header.guid;
  double onLeft = wallOnLeft ? 1.0 : 0.0;
  // Level of the mesh plus that of its story: a mesh at 1.5 on a story at 3.0 gives 4.5.
  double originalLevel = source.mesh.level + ZR_GetStoryLevel(source.header.story);
  ObstacleSettings written = settings;
  const bool ok = lp.TransferLeftBasePerimeter(left, 1) && lp.TransferRightBasePerimeter(right, 1) &&
                  lp.TransferTerrainFlag(terrain, 1) && lp.TransferOriginal(nodes2D, 1) &&
                  lp.TransferDouble(onLeft, kParamOnLeft, 1) && lp.TransferSettings(written, 1) &&
                  lp.TransferDouble(originalLevel, kParamOriginalMeshLevel, 1) && WriteTerrainParams(lp, Kind);
  lp.AttachParams(nullptr, true, true);
  if (!ok)
    return false;
  // Set before the creation and taken back if it fails. After a success it stays set when this
  // function returns.
  SelfEditFlag = true;
  if (ZR_CreateElement(&element, &memo.memo, false) != NoError) {
    SelfEditFlag = false;
    return false;
  }
  made = element;
  HostElementObserve(&made.header, 0);
  ElementTag tag;
  return tag.Attach(Kind, made.header, link.GetText(), existing != nullptr) && LinkToTerrain(source.header, made);
}

// Asks for the settings and then the side, and changes the plan only after both. A line that
// closes on itself is refused before the dialog opens.
int32_t ObstacleCls::CreateOnTerrain(const API_Element& polyline, const API_Element& terrain) {
  operatorHead = polyline.header;
  if (!LoadTerrain(terrain, true) || !ReadOperatorPolygon())
    return kStatusModify;
  if (closed)
    return kStatusClosed;
  settings = manager_.obstacleSettings;
  ObstacleDialogResult result;
  if (ui_ == nullptr || !ui_->RunObstacleDialog(settings, false, false, result))
    return 0;
  // The settings are kept from here on, even if the user then cancels the side input. SegmentArcs
  // also relies on finding the new resolution in the manager.
  manager_.obstacleSettings = settings;
  manager_.SetDoubleSetting(0, 6, result.thickness);
  thickness = manager_.GetDoubleSetting(0, 6);
  bool error = false;
  if (!AskSide(true, error))
    return error ? kStatusDirection : 0;
  SegmentArcs();
  UndoStep step;
  if (!BuildBand() || !CreateObject(nullptr))
    return kStatusModify;
  // The drawn line goes last, once the wall stands; after a failed build it is still there.
  manager_.SetShortSetting(0, 0, result.deletePrimitives ? 1 : 0);
  if (result.deletePrimitives)
    ZR_DeleteElement(polyline.header);
  return 0;
}

// Restores from the object what BuildBand needs: side, thickness, the drawn line and its pieces.
// withSettings is false for an update, which leaves the object's settings parameters as they are,
// and true for a new attachment, where CreateObject writes them again.
bool ObstacleCls::ReadStoredWall(const API_Element& wall, bool withSettings) {
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, wall) != NoError)
    return false;
  ObstacleLP lp;
  lp.AttachMemoParams(memo.memo, true, true);
  ZR_List<ZR_CoordLong> drawn;
  ZR_List<ZR_Coord3DLong> left, right;
  double onLeft = 0.0;
  bool ok = lp.TransferOriginal(drawn, 0) && lp.TransferDouble(onLeft, kParamOnLeft, 0) &&
            lp.TransferLeftBasePerimeter(left, 0) && lp.TransferRightBasePerimeter(right, 0);
  if (ok && withSettings)
    ok = lp.TransferSettings(settings, 0);
  lp.AttachParams(nullptr, true, true);
  // A node list ending on an arc's middle node has no arc end to read: the wall cannot be rebuilt.
  if (!ok || !ValidPolyline(drawn) || left.GetCount() == 0 || right.GetCount() == 0)
    return false;
  wallOnLeft = onLeft == 1.0;
  // The object keeps no thickness of its own: its band is as wide as the distance between the first
  // nodes of its two lines, whatever thickness was typed in a dialog since.
  thickness = std::hypot(left[0].x - right[0].x, left[0].y - right[0].y);
  // Only the drawn line is taken into the plan. The two stored side lines served for the width
  // alone, as BuildBand makes them anew.
  ZR_ObjectPointsToPlan(wall, drawn);
  nodes2D = drawn;
  nodes3D.Clear();
  for (int32_t i = 0; i < drawn.GetCount(); ++i)
    nodes3D.Insert(ZR_Coord3DLong{drawn[i].x, drawn[i].y, 0.0, drawn[i].code}, -1);
  PrimPolysFromPolyline(nodes3D, primPolys);
  return primPolys.GetCount() > 0;
}

// Refuses a wall that still has a terrain link with 50. Otherwise the wall is built again from its
// stored line and the old object is deleted only after the new one has been created, so a failure
// before that leaves it in place.
int32_t ObstacleCls::AttachToTerrain(const API_Element& wall, const API_Element& terrain) {
  nodes3D.Clear();
  nodes2D.Clear();
  primPolys.Clear();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  UndoStep step;
  ObstacleLP lp;
  API_Guid linked{};
  if (!lp.LoadLinkedTerrain(Kind, wall, &linked, false))
    return kStatusModify;
  if (!linked.IsNull())
    return kStatusLinked;
  if (!LoadTerrain(terrain, false) || !ReadStoredWall(wall, true))
    return kStatusModify;
  if (!BuildBand() || !CreateObject(&wall))
    return kStatusModify;
  ZR_DeleteElement(wall.header);
  return 0;
}

// Keeps the object and rewrites its lines, cuts, skirt and level from the terrain as it is now.
// The window in front is noted first, because the plan is brought forward for the work and the 3D
// window is restored at the end.
int32_t ObstacleCls::UpdateOnTerrain(const API_Element& wall) {
  const bool front3D = ZR_Is3DWindowFront();
  nodes3D.Clear();
  nodes2D.Clear();
  primPolys.Clear();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  int32_t status = kStatusModify;
  {
    UndoStep step;
    ObstacleLP lp;
    API_Guid terrainGuid{};
    API_Element terrain{};
    API_Element object = wall;
    bool unlinked = false;
    // The steps run in a function called on the spot, so that each early return still reaches the
    // relinking and the window change below. status stays 43 until the last step is done.
    [&] {
      if (!lp.LoadLinkedTerrain(Kind, wall, &terrainGuid, false) || terrainGuid.IsNull() ||
          ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError || !LoadTerrain(terrain, false))
        return;
      API_Guid op = terrain.header.guid;
      if (!LinkRemoved(HostSolidLinkRemove(&object.header.guid, &op)))
        return;
      // From here until LinkToTerrain succeeds the wall is off its terrain, and an exit in between
      // leads to the relinking after the block.
      unlinked = true;
      if (!ReadStoredWall(wall, false) || !BuildBand())
        return;
      const ZR_Coord3DLong& first = wallOnLeft ? nodes3D[0] : offsetNodes[0];
      TranslateNodes({first.x, first.y});
      MemoHolder memo;
      if (ZR_GetElementMemo(&memo.memo, object) != NoError)
        return;
      lp.AttachMemoParams(memo.memo, true, true);
      ZR_List<ZR_Coord3DLong> left = wallOnLeft ? offsetNodes : nodes3D;
      ZR_List<ZR_Coord3DLong> right = wallOnLeft ? nodes3D : offsetNodes;
      double skirt = terrain.mesh.skirtLevel;
      double originalLevel = terrain.mesh.level + ZR_GetStoryLevel(object.header.story);
      const bool written = lp.TransferLeftBasePerimeter(left, 1) && lp.TransferRightBasePerimeter(right, 1) &&
                           lp.TransferOriginal(nodes2D, 1) && lp.WriteCuts(cutsA, cutsB) &&
                           lp.TransferDouble(skirt, kParamSkirt, 1) &&
                           lp.TransferDouble(originalLevel, kParamOriginalMeshLevel, 1);
      lp.AttachParams(nullptr, true, true);
      if (!written || !ChangeMemo(object, memo.memo))
        return;
      if (!LinkToTerrain(terrain.header, object))
        return;
      unlinked = false;
      // The contour lines come after the link, so that they are rebuilt with the updated wall in
      // place.
      ContourLinesRebuildForTerrain(terrain.header, nullptr);
      status = 0;
    }();
    // A wall whose update failed after its link was taken off still belongs to its terrain: linked
    // again, it keeps cutting the ground as before the update.
    if (unlinked)
      LinkToTerrain(terrain.header, object);
  }
  if (front3D)
    ActivateWindowKind4(false);
  return status;
}

bool ObstacleCls::LoadSettings(const ZR_List<API_Element>& walls) {
  return ToolSteps::ReadFirstSettings(ToolSteps::kObstacleItems.items, walls, ObstacleLP(), settings);
}

// Passes loading, dialog and writing as three steps. They share the members settings and changed:
// the dialog step records in changed which items the user touched, and the writing step goes by
// it.
int32_t ObstacleCls::EditSelected(ZR_List<API_Element>& walls) {
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kLinkedEdit, [&] { return LoadSettings(walls); },
      [&] {
        ObstacleDialogResult result;
        return ToolSteps::TakeChanges(ui_ != nullptr && ui_->RunObstacleDialog(settings, true, true, result), result, changed);
      },
      [&] { return ApplyChangedSettings(walls); });
}

// Each wall's own settings are taken and only the changed items copied over them, so walls that
// differ in other items stay different.
bool ObstacleCls::ApplyChangedSettings(ZR_List<API_Element>& walls) {
  return ToolSteps::WriteChangedItems<ObstacleSettings>(
      ToolSteps::kObstacleItems, changed, {settings.layer, settings.pen3D, 0, ListingId(settings.name)}, walls,
      [] { return ObstacleLP(); }, [&](ObstacleSettings& own) { own.CopyChanged(changed, settings); });
}

// kind selects the target's parameter set and its tag. The side is asked before anything is
// written, so a cancel leaves the target as it was.
int32_t ObstacleCls::AddObstacle(const API_Element& polyline, const API_Element& target, int32_t kind) {
  targetElement = target;
  targetKind = kind;
  operatorHead = polyline.header;
  if (!ReadOperatorPolygon())
    return kStatusNoData;
  if (closed)
    return kStatusClosed;
  bool error = false;
  if (!AskSide(false, error))
    return error ? kStatusDirection : 0;
  return StoreObstacle();
}

int32_t ObstacleCls::StoreObstacle() {
  ZR_DeselectAll();
  const API_Coord at = targetElement.object.pos;
  for (int32_t i = 0; i < nodes2D.GetCount(); ++i) {
    nodes2D[i].x -= at.x;
    nodes2D[i].y -= at.y;
  }
  UndoStep step;
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, targetElement) != NoError)
    return kStatusModify;
  BaseIDLP lp(targetKind);
  lp.AttachMemoParams(memo.memo, true, true);
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> nodes;
  bool ok = lp.TransferObstacles(counts, nodes, 0);
  lp.AttachParams(nullptr, true, true);
  // The terrain is looked up before the target is written, so a target without a readable terrain
  // link is left unchanged.
  ElementTag tag;
  API_Guid terrainGuid{};
  API_Element terrain{};
  if (!ok || !tag.ReadLinkGuid(targetKind, targetElement.header, &terrainGuid, false) ||
      ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError)
    return kStatusModify;
  // counts and nodes must grow together: nodes holds the obstacles one after another and counts
  // says how many nodes each has. RemoveObstacle finds an obstacle by adding up these counts.
  counts.Insert(nodes2D.GetCount(), -1);
  for (int32_t i = 0; i < nodes2D.GetCount(); ++i)
    nodes.Insert(nodes2D[i], -1);
  lp.AttachMemoParams(memo.memo, true, true);
  ok = lp.TransferObstacles(counts, nodes, 1);
  lp.AttachParams(nullptr, true, true);
  if (!ok || !ChangeMemo(targetElement, memo.memo) ||
      !CompleteObstacleGroup(targetElement, targetKind, counts, nodes))
    return kStatusModify;
  ContourLinesRebuildForTerrain(terrain.header, nullptr);
  return 0;
}

// False with status 0 is the user's cancel, false with 38 a failed input. The answer is
// pickedNode, counted from 1 across all obstacles: with counts 4 and 3 the indices 1 to 7 are
// accepted.
bool ObstacleCls::PickObstacle(int32_t& status) {
  status = 0;
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> nodes;
  int32_t stored = 0;
  {
    MemoHolder memo;
    BaseIDLP lp(targetKind);
    if (ZR_GetElementMemo(&memo.memo, targetElement) == NoError) {
      lp.AttachMemoParams(memo.memo, true, true);
      if (lp.TransferObstacles(counts, nodes, 0))
        for (int32_t i = 0; i < counts.GetCount(); ++i)
          stored += counts[i];
      lp.AttachParams(nullptr, true, true);
    }
  }
  const ZR_String prompt = TerrainText(kPromptList, kObstaclePrompt);
  for (;;) {
    API_Coord3D clicked{};
    API_Neig neig{};
    const GSErrCode err = ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0,
                                      nullptr, nullptr, true);
    if (err == APIERR_CANCEL)
      return false;
    if (err != NoError) {
      status = kStatusPick;
      return false;
    }
    // A click beside the target's obstacle nodes (another element, or a hotspot of the target that is
    // no obstacle node) removes nothing: the user is told and picks again.
    if (!ZR_GuidsEqual(neig.guid, targetElement.header.guid) || neig.inIndex < 1 || neig.inIndex > stored) {
      ReportCommandError(kStatusNotTarget, -1);
      continue;
    }
    pickedNode = neig.inIndex;
    return true;
  }
}

// Switches the target into its picking state, lets the user pick a node and removes the whole
// obstacle that node belongs to, from the target first and then from its group.
int32_t ObstacleCls::RemoveObstacle(const API_Element& target, int32_t kind) {
  targetElement = target;
  targetKind = kind;
  UndoStep step;
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, targetElement) != NoError)
    return kStatusRemove;
  BaseIDLP lp(kind);
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> nodes;
  lp.AttachMemoParams(memo.memo, true, true);
  bool ok = lp.TransferObstacles(counts, nodes, 0);
  lp.AttachParams(nullptr, true, true);
  if (!ok)
    return kStatusRemove;
  if (counts.GetCount() == 0)
    return kStatusNoObstacles;
  // Each switch is written to the element and followed by a rebuild, so that the target is shown
  // in its new state before the user picks.
  auto setPicking = [&](double value) {
    lp.AttachMemoParams(memo.memo, true, true);
    const bool set = lp.TransferDouble(value, kParamPicking, 1);
    lp.AttachParams(nullptr, true, true);
    const bool changedMemo = set && ChangeMemo(targetElement, memo.memo);
    ZR_Rebuild(0);
    return changedMemo;
  };
  if (!setPicking(1.0))
    return kStatusRemove;
  int32_t status = 0;
  const bool picked = PickObstacle(status);
  // The picking state is ended before the result is looked at, so a cancelled or failed pick does
  // not leave the target in it.
  if (!setPicking(0.0))
    return picked ? kStatusRemove : status;
  if (!picked)
    return status;

  // before counts the nodes of the obstacles passed over. With counts 4 and 3 and node 5 picked,
  // the first obstacle ends at 4, so k becomes 1 and before 4.
  int32_t before = 0, k = 0;
  for (; k < counts.GetCount(); ++k) {
    if (before + counts[k] >= pickedNode)
      break;
    before += counts[k];
  }
  if (k >= counts.GetCount())
    return kStatusRemove;
  // The index stays at before, because each deletion moves the next node into that place. The
  // count is removed afterwards, as the loop still needs it.
  for (int32_t n = 0; n < counts[k] && before < nodes.GetCount(); ++n)
    nodes.Delete(before);
  counts.Delete(k);

  ElementTag tag;
  API_Guid terrainGuid{};
  API_Element terrain{};
  if (!tag.ReadLinkGuid(kind, targetElement.header, &terrainGuid, false) ||
      ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError)
    return kStatusNoData;
  lp.AttachMemoParams(memo.memo, true, true);
  ok = lp.TransferObstacles(counts, nodes, 1);
  lp.AttachParams(nullptr, true, true);
  if (!ok || !ChangeMemo(targetElement, memo.memo) || !CompleteObstacleGroup(targetElement, kind, counts, nodes))
    return kStatusNoData;
  ContourLinesRebuildForTerrain(terrain.header, nullptr);
  return 0;
}
