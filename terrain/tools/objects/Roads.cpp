/*
 * Creates roads from a polyline, applies existing ones to a terrain, edits their settings and
 * recalculates them. A road is a group of up to three objects, result, cut and fill, that share
 * edge lines and settings; the tool's lists leftEdge, rightEdge, leftRoad and rightRoad hold the
 * geometry while it is worked on. New and reapplied roads run through the terrain levels,
 * BuildRoadEdges and PlaceStripGroup. Update instead measures against a temporary terrain copy
 * without the road's own operators, rewrites the existing members in place and passes the geometry
 * on to the sections. The right edge line is stored in the reverse of its working order, so
 * reading and writing each need a reversal.
 */
#include "terrain/tools/objects/Roads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/Plateaus.h"
#include "terrain/tools/objects/RoadSections.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::UndoStep;
using ToolSteps::OperatorsLayerOpen;
using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::CopyIdText;
using ToolSteps::kOperatorsLayer;

// Answered by ApplyToTerrain when the levels or the road edges cannot be worked out on the
// terrain, as distinct from a failure to place the objects.
constexpr int32_t kStatusLevels = 26;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;

constexpr int32_t kTerrainTag = 4;

constexpr const char* kRoadPart = "GD3_ROAD";

// The stored edge lines hold an arc as begin, middle (code 2), end; read back reversed, the middle
// node keeps its code, so the same three nodes still make the arc.
void ToPlan(const API_Element& object, ZR_List<ZR_Coord3DLong>& line) {
  // Only x and y go into plan coordinates. The level z and the arc code of each node stay as
  // stored.
  for (int32_t i = 0; i < line.GetCount(); ++i) {
    API_Coord p{};
    ZR_LocalToPlan(p, {line[i].x, line[i].y}, object.object.pos, object.object.angle, object.object.reflected, 1.0,
                   1.0);
    line[i].x = p.x;
    line[i].y = p.y;
  }
}

// Main order of the operators; SortOperators uses Stamp2Less only among entries equal in stamp1.
bool Stamp1Less(const void* a, const void* b, void*) {
  return static_cast<const RoadOperData*>(a)->stamp1 < static_cast<const RoadOperData*>(b)->stamp1;
}

bool Stamp2Less(const void* a, const void* b, void*) {
  return static_cast<const RoadOperData*>(a)->stamp2 < static_cast<const RoadOperData*>(b)->stamp2;
}

}  // namespace

// Reversing twice gives the original order, which Update relies on when it turns the right line
// for its calculation and back again for storage.
void ReverseEdgeLine(ZR_List<ZR_Coord3DLong>& list) {
  ZR_List<ZR_Coord3DLong> reversed;
  for (int32_t i = list.GetCount() - 1; i >= 0; --i)
    reversed.Insert(list[i], -1);
  list = reversed;
}

// A flag's position is the item number itself, so flags[2] decides about item 2. The two loops
// differ only in the type of the value, double in the first and short in the second.
void CopyChangedRoadSettings(const uint8_t* flags, RoadSettings& target, const RoadSettings& source) {
  for (int16_t item : {1, 2, 3, 4, 16, 17})
    if (flags[item] != 0)
      target.SetDouble(item, source.GetDouble(item));
  for (int16_t item : {6, 7, 8, 9, 10, 11, 13, 14, 15})
    if (flags[item] != 0)
      target.SetShort(item, source.GetShort(item));
}

// --- RoadCls -----------------------------------------------------------------------------------------

RoadCls::RoadCls(CommandSettings& manager, RoadToolUi* ui) : manager_(manager), ui_(ui) { settings.SetDefaults(); }

RoadCls::~RoadCls() { FreeTerrainLinks(); }

// The handle is released here and both fields are reset, so the call can be repeated; Update makes
// it at its start and end, and the destructor once more.
void RoadCls::FreeTerrainLinks() {
  if (terrainLinks != nullptr)
    BMKillHandle(&terrainLinks);
  terrainLinks = nullptr;
  terrainLinkCount = 0;
}

// The host answers 0x81060001 for a terrain without operators: an empty list, not a failure.
bool RoadCls::ListTerrainLinks(const API_Guid& terrain) {
  // The old handle is released first because the host's answer overwrites the pointer to it.
  FreeTerrainLinks();
  const GSErrCode err = HostSolidLinkGetList(&terrain, &terrainLinks, &terrainLinkCount);
  // The error code counts as an empty list only while no handle came back; the same code together
  // with a handle is a failure.
  if (err == APIERR_MEMFULL && terrainLinks == nullptr) {
    terrainLinkCount = 0;
    return true;
  }
  return err == NoError;
}

bool RoadCls::RemoveStaleOperators(const API_Guid& terrain) {
  bool removed = false;
  // Removing a link changes the host's list but not the handle being walked, so the indexes stay
  // valid throughout the loop.
  for (int32_t i = 0; i < terrainLinkCount; ++i) {
    const API_Guid op = reinterpret_cast<const API_Guid*>(*terrainLinks)[i];
    if (op.IsNull() || ElementExistsByGuid(op))
      continue;
    HostSolidLinkRemove(&terrain, &op);  // a link the host no longer holds is as good as gone
    removed = true;
  }
  // The list is read again only after a removal. Otherwise the handle would still name the
  // operators that no longer exist, and CollectTerrainOperators would take them over.
  return !removed || ListTerrainLinks(terrain);
}

bool RoadCls::CollectTerrainOperators(const API_Guid& terrain, const API_Guid& result, const API_Guid& fill,
                                      const API_Guid& cut) {
  operators.Clear();
  for (int32_t i = 0; i < terrainLinkCount; ++i) {
    RoadOperData d;
    d.operatorGuid = reinterpret_cast<const API_Guid*>(*terrainLinks)[i];
    if (d.operatorGuid.IsNull())
      continue;
    // A link whose data cannot be read keeps zero values; the copy then fails on it, not the listing.
    HostSolidLinkGetStamps(&terrain, &d.operatorGuid, &d.stamp1, &d.stamp2);
    HostSolidLinkGetInfoA(&terrain, &d.operatorGuid, &d.operation);
    HostSolidLinkGetInfoB(&terrain, &d.operatorGuid, &d.flags);
    // Marks the operators that are members of this road's group. DuplicateTerrain stops at the
    // first one marked.
    d.own = d.operatorGuid == result || d.operatorGuid == fill || d.operatorGuid == cut;
    operators.Insert(d, -1);
  }
  SortOperators();
  return true;
}

// Sorts by stamp1, then sorts each run of equal stamp1 by stamp2. The pairs (5,2), (3,9), (5,1)
// become (3,9), (5,2), (5,1) or a like order after the first pass, and (3,9), (5,1), (5,2) at the
// end.
void RoadCls::SortOperators() {
  ZR_SortList(operators, Stamp1Less, nullptr);
  for (int32_t first = 0; first < operators.GetCount();) {
    int32_t end = first + 1;
    while (end < operators.GetCount() && operators[end].stamp1 == operators[first].stamp1)
      ++end;
    if (end - first > 1) {
      ZR_List<RoadOperData> run;
      for (int32_t i = first; i < end; ++i)
        run.Insert(operators[i], -1);
      ZR_SortList(run, Stamp2Less, nullptr);
      for (int32_t i = first; i < end; ++i)
        operators[i] = run[i - first];
    }
    first = end;
  }
}

bool RoadCls::DuplicateTerrain(const API_Element& terrain, bool& created) {
  // The flag becomes true as soon as the copy exists, before its operators are linked, so that
  // Update deletes the copy even if a later step here fails.
  created = false;
  terrainCopy = terrain;
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, terrain) != NoError)
    return false;
  if (ZR_CreateElement(&terrainCopy, &memo.memo, false) != NoError)
    return false;
  created = true;
  for (int32_t i = 0; i < operators.GetCount(); ++i) {
    const RoadOperData& d = operators[i];
    // Relies on the order from SortOperators. With operators A, B, the road's fill and C, the copy
    // gets A and B only: it shows the terrain as it was before the road, and C, which comes after,
    // is left out as well.
    if (d.own)
      break;
    if (d.operatorGuid.IsNull())
      continue;
    if (HostSolidLinkCreate(&terrainCopy.header.guid, &d.operatorGuid, d.operation, d.flags) != NoError)
      return false;
  }
  // The copy is a terrain of the same identity, so that it loads as the tool's terrain.
  ElementTag copyTag;
  // A terrain whose tag cannot be read is given a cleared one, so the copy carries a terrain tag
  // in either case.
  if (!copyTag.ReadFromHead(kTerrainTag, terrain.header, false))
    copyTag.Clear();
  return copyTag.Write(kTerrainTag, terrainCopy.header);
}

int32_t RoadCls::Update(const API_Element& roadObject, bool ownStep) {
  FreeTerrainLinks();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  ZR_DeselectAll();
  std::optional<UndoStep> step;
  // A caller that already holds an undo step passes false, as SectionCls::Update does, and the
  // changes then belong to that step.
  if (ownStep)
    step.emplace();
  bool created = false;
  API_Guid terrainGuid{};
  // The work sits in a lambda so that each early return still reaches the clean-up after it, where
  // the terrain copy is deleted and the link list released.
  const bool done = [&] {
    RoadLP lp(Kind);
    API_Guid result{}, cut{}, fill{};
    API_Element terrain{};
    if (!lp.LoadWithResultLinks(roadObject, &result, &cut, &fill, nullptr, Kind, false) ||
        !lp.LoadLinkedTerrain(Kind, roadObject, &terrainGuid, false) || terrainGuid.IsNull() ||
        ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError)
      return false;
    // The order matters: links are listed, dead ones removed, the rest collected and sorted, and
    // only then is the terrain copied with the operators that precede the road.
    if (!ListTerrainLinks(terrainGuid) || !RemoveStaleOperators(terrainGuid) ||
        !CollectTerrainOperators(terrainGuid, result, fill, cut) || !DuplicateTerrain(terrain, created))
      return false;
    // The levels are taken from the copy. The real terrain already contains the road's own cut and
    // fill, which would feed the road's shape back into its calculation.
    if (!LoadTerrain(terrainCopy, false))
      return false;
    API_Element object = roadObject;
    MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, object) != NoError)
      return false;
    lp.AttachMemoParams(memo.memo, true, true);
    leftEdge.Clear();
    rightEdge.Clear();
    leftRoad.Clear();
    rightRoad.Clear();
    // Each edge line needs at least two nodes to be a line; the check also guarantees the
    // leftEdge[0] that is used as offset further down.
    bool ok = lp.TransferLeftBasePerimeter(leftEdge, 0) && lp.TransferRightBasePerimeter(rightEdge, 0) &&
              lp.TransferLeftEdge(leftRoad, 0) && lp.TransferRightEdge(rightRoad, 0) && leftEdge.GetCount() >= 2 &&
              rightEdge.GetCount() >= 2;
    if (ok) {
      // The right line is brought from stored to working order before the edges are built, and
      // turned back after the calculation.
      ReverseEdgeLine(rightEdge);
      ToPlan(object, leftEdge);
      ToPlan(object, rightEdge);
      RoadEdgesToPlan(object, leftRoad);
      RoadEdgesToPlan(object, rightRoad);
      ok = BuildRoadEdges();
    }
    lp.AttachParams(nullptr, true, true);
    if (!ok)
      return false;
    // The qualified call leaves out RoadCls::TranslateNodes, which would shift leftRoad and
    // rightRoad too. Those two are brought into the object's system by RoadEdgesToObject instead.
    BaseCls::TranslateNodes(API_Coord{leftEdge[0].x, leftEdge[0].y});
    ReverseEdgeLine(rightEdge);
    RoadEdgesToObject(object, leftRoad);
    RoadEdgesToObject(object, rightRoad);
    const double skirtLevel = terrain.mesh.skirtLevel;
    const double originalLevel = terrain.mesh.level + ZR_GetStoryLevel(object.header.story);
    // The road's cut and fill carry the new edges too: the terrain undergoes them, not the result.
    API_Elem_Head fresh{};
    const bool written = WriteStripMembers(object, Kind, [&](const API_Element&, API_ElementMemo& memberMemo) {
      RoadLP member(Kind);
      member.AttachMemoParams(memberMemo, true, true);
      // Each member writes from its own copies, so the lists stay unchanged for the next member
      // and for the sections.
      ZR_List<API_Coord3D> leftPoints = leftRoad, rightPoints = rightRoad;
      const bool done = member.TransferLeftEdge(leftPoints, 1) && member.TransferRightEdge(rightPoints, 1) &&
                        member.WriteTerrainLevels(cutsA, cutsB, skirtLevel, originalLevel);
      member.AttachParams(nullptr, true, true);
      return done;
    }, fresh);
    // The group is synchronised from the head that came back from the write, not from the one
    // passed in, which dates from before the change.
    if (!written || !SyncResultGroup(fresh, Kind, false))
      return false;
    // Holds references to the tool's lists and no copies, so these must not change until both
    // section updates are done.
    const SectionGeometry geometry{leftEdge, rightEdge, leftRoad, rightRoad};
    // The floor plan comes first, while its database is still current. The window pass switches
    // databases and ends on the floor plan, where the contour lines are then rebuilt for the real
    // terrain.
    if (!UpdateSectionsInPlan(result, geometry) || !UpdateSectionsInWindows(result, geometry))
      return false;
    return ContourLinesRebuildForTerrain(terrain.header, nullptr);
  }();
  // The copy serves the calculation alone and goes on success and on failure.
  if (created)
    ZR_DeleteElement(terrainCopy.header);
  FreeTerrainLinks();
  operators.Clear();
  return done ? 0 : kStatusModify;
}

void RoadCls::TranslateNodes(const API_Coord& offset) {
  BaseRSWCls::TranslateNodes(offset);
  // The road edges move along with the base class's nodes so that all lists keep the same origin.
  // With an offset of (10, 5) the point (12, 9) becomes (2, 4); levels do not change.
  for (ZR_List<API_Coord3D>* edge : {&leftRoad, &rightRoad})
    for (int32_t i = 0; i < edge->GetCount(); ++i) {
      (*edge)[i].x -= offset.x;
      (*edge)[i].y -= offset.y;
    }
}

void RoadCls::EditDefaults() {
  settings = manager_.roadSettings;
  RoadDialogResult result;
  if (ui_ == nullptr || !ui_->RunRoadDialog(settings, false, false, true, result))
    return;
  manager_.roadSettings = settings;
  manager_.SetSharedPens(settings.obstacleShow2D, settings.obstaclePen, settings.obstacleLineType);
}

int32_t RoadCls::CreateFromPolyline(const API_Element& polyline, const API_Element& terrain) {
  operatorHead = polyline.header;
  // The terrain and the polyline are checked before the dialog opens, so the user is not asked for
  // settings that could not be used.
  if (!LoadTerrain(terrain, true) || !ReadOperatorPolygon())
    return kStatusModify;
  settings = manager_.roadSettings;
  RoadDialogResult result;
  if (ui_ == nullptr || !ui_->RunRoadDialog(settings, true, false, false, result))
    return 0;
  manager_.roadSettings = settings;
  manager_.SetDoubleSetting(0, 5, result.width);
  // The polyline is the road's axis, and each edge lies half the width away from it: a width of 6
  // gives offsets of 3 to the left and to the right.
  const double half = manager_.GetDoubleSetting(0, 5) * 0.5;
  manager_.SetSharedPens(settings.obstacleShow2D, settings.obstaclePen, settings.obstacleLineType);
  deletePrimitives = result.deletePrimitives;
  leftPolys.Clear();
  rightPolys.Clear();
  OffsetPrimPolys(false, half, leftPolys);
  OffsetPrimPolys(true, half, rightPolys);
  if (!BuildOutline())
    return kStatusModify;
  // The undo step opens only after the dialog and the outline have succeeded. A cancel or an
  // unusable outline returns before it.
  UndoStep step;
  // The outline fill stays on the terrain's story: the road's plan shape for the user to hatch.
  if (!CreateOutlineFill(source.header.story, true) || !BuildEdgeLines() || !ApplyTerrainLevels() ||
      !BuildRoadEdges() || !PlaceObjects(nullptr, nullptr, nullptr))
    return kStatusModify;
  ContourLinesRebuildForTerrain(source.header, nullptr);
  manager_.SetShortSetting(0, 0, deletePrimitives ? 1 : 0);
  // The polyline is deleted last, after the objects have been placed, so that a failure on the way
  // leaves the user's line in the plan.
  if (deletePrimitives)
    ZR_DeleteElement(polyline.header);
  return 0;
}

bool RoadCls::BuildRoadEdges() {
  DensifyEdgeLine(leftEdge, leftRoad);
  DensifyEdgeLine(rightEdge, rightRoad);
  // Both edges go into one list so that a single call gives all points their terrain level.
  ZR_List<ZR_Coord3DLong> nodes;
  for (const ZR_List<API_Coord3D>* edge : {&leftRoad, &rightRoad})
    for (int32_t i = 0; i < edge->GetCount(); ++i)
      nodes.Insert(ZR_Coord3DLong{(*edge)[i].x, (*edge)[i].y, (*edge)[i].z, 0}, -1);
  if (nodes.GetCount() == 0)
    return false;
  // Repeats the first node to close the ring. With 3 left and 2 right points the list has 6 nodes:
  // 0 to 2 are the left edge, 3 and 4 the right, and node 5 is not read back.
  nodes.Insert(nodes[0], -1);
  if (!BaseCls::ApplyTerrainLevels(nodes))
    return false;
  // Runs on across both edges, so the edges must be walked in the same order as when the nodes
  // were inserted.
  int32_t k = 0;
  for (ZR_List<API_Coord3D>* edge : {&leftRoad, &rightRoad})
    for (int32_t i = 0; i < edge->GetCount(); ++i)
      (*edge)[i].z = nodes[k++].z;
  return true;
}

bool PlaceStripGroup(BaseRSWCls& tool, const StripGroupPlan& plan, const API_Element* existing,
                     const std::function<void(const API_Coord&)>& moved, const StripMemberMaker& makeMember,
                     API_Element made[3]) {
  // The first left node becomes the objects' origin below, so an empty line cannot be placed.
  if (tool.leftEdge.GetCount() == 0)
    return false;
  MemoHolder params;
  API_Element result{};
  if (ToolSteps::StartPartObject(plan.part, existing, result, params, [&](API_Element& fresh, int32_t libInd) {
        fresh.header.layer = plan.layer;
        fresh.object.pen = plan.pen;
        CopyIdText(fresh, plan.name);
        fresh.object.angle = 0.0;
        fresh.object.xRatio = fresh.object.yRatio = 1.0;
        fresh.object.reflected = false;
        fresh.object.useObjPens = true;
        fresh.object.switch120 = fresh.object.switch121 = fresh.object.switch122 = true;
        fresh.header.flagAfterLayer = 1;
        fresh.object.libInd = libInd;
      }) == 0)
    return false;
  OperatorsLayerOpen operators;
  // From here on the right line is in stored order, the form in which CreateStripMember writes it.
  // Callers must hand it over in working order.
  ReverseEdgeLine(tool.rightEdge);
  const API_Coord origin{tool.leftEdge[0].x, tool.leftEdge[0].y};
  tool.TranslateNodes(origin);
  // Lets the caller shift lists that the tool does not know by the same origin, such as the
  // obstacle nodes of a road.
  moved(origin);
  result.header.typeID = APIElem::Object;
  result.header.story = tool.source.header.story;
  // The story's level is taken off again, because the nodes carry their own heights: on a story at
  // 3.0 the object gets level -3.0, and the two add up to 0.
  result.object.level = -ZR_GetStoryLevel(tool.source.header.story);
  result.object.pos = origin;
  // An existing object keeps the layer it lies on; the layer from the settings applies to a new
  // one.
  const int16_t resultLayer = existing != nullptr ? existing->header.layer : plan.layer;
  return MakeResultGroup(
      tool, {plan.kind, false}, result, operators.Index(), resultLayer, existing != nullptr,
      [&](API_Element& member, int16_t layer, const char* operatorText) {
        // The members are made from one and the same memo, so makeMember has to write each value
        // that differs between them, such as the operator text.
        return makeMember(member, params.memo, layer, operatorText);
      },
      made);
}

bool WriteStripMembers(const API_Element& member, int32_t kind, const StripMemberWriter& write, API_Elem_Head& fresh) {
  API_Guid members[3] = {};
  ElementTag groupTag;
  if (!groupTag.ReadResultLinks(kind, member.header, &members[0], &members[1], &members[2], false))
    return false;
  // If the tag does not name the object it was read from, that object takes the first place in the
  // list, so that it is among those written.
  if (std::none_of(std::begin(members), std::end(members),
                   [&](const API_Guid& guid) { return ZR_GuidsEqual(guid, member.header.guid); }))
    members[0] = member.header.guid;
  fresh = member.header;
  for (const API_Guid& guid : members) {
    // A null link means that the group has no such member, which is no error.
    if (guid.IsNull())
      continue;
    API_Element object{};
    MemoHolder memo;
    // The first failure ends the loop; members handled before it have already been changed.
    if (ZR_GetElementByGuid(&object, guid, APIElem::Object) != NoError ||
        ZR_GetElementMemo(&memo.memo, object) != NoError || !write(object, memo.memo) ||
        ZR_ChangeElementMemo(&object, &memo.memo) != NoError)
      return false;
    // Hands back the head of the member the caller passed in, as it is after the change. Heads of
    // the other members are not reported.
    if (ZR_GuidsEqual(guid, member.header.guid))
      fresh = object.header;
  }
  return true;
}

bool CreateObservedObject(API_Element& element, API_ElementMemo& memo) {
  // Observation needs the header that creation fills in, so the order is fixed, and a failure of
  // either step counts as failure of the whole.
  return ZR_CreateElement(&element, &memo, false) == NoError && HostElementObserve(&element.header, 0) == NoError;
}

bool RoadCls::PlaceObjects(const API_Element* existing, ZR_List<int32_t>* obstacleCounts,
                           ZR_List<ZR_CoordLong>* obstacleNodes) {
  const StripGroupPlan plan{kRoadPart, Kind, settings.layer, settings.pen3D, settings.name};
  auto moveObstacles = [obstacleNodes](const API_Coord& origin) {
    // Obstacle nodes are in plan coordinates at this point and must follow the move to the
    // objects' origin. Without obstacles the pointer is null and nothing is shifted.
    if (obstacleNodes != nullptr)
      for (int32_t i = 0; i < obstacleNodes->GetCount(); ++i) {
        (*obstacleNodes)[i].x -= origin.x;
        (*obstacleNodes)[i].y -= origin.y;
      }
  };
  return PlaceStripGroup(
      *this, plan, existing, moveObstacles,
      [&](API_Element& element, API_ElementMemo& memo, int16_t layer, const char* role) {
        return CreateGroupObject(element, memo, layer, role, obstacleCounts, obstacleNodes);
      },
      made);
}

bool RoadCls::CreateGroupObject(API_Element& element, API_ElementMemo& memo, int16_t layer, const char* operatorText,
                                ZR_List<int32_t>* obstacleCounts, ZR_List<ZR_CoordLong>* obstacleNodes) {
  RoadLP lp(Kind);
  return CreateStripMember(*this, lp, Kind, element, memo, layer, operatorText, [&] {
    ZR_List<API_Coord3D> leftPoints = leftRoad, rightPoints = rightRoad;
    API_Guid original{};
    RoadSettings written = settings;
    // The null GUID marks the object as a road of its own and not a section. Obstacles are written
    // only when both lists are given, since the counts have no meaning without the nodes.
    return lp.TransferLeftEdge(leftPoints, 1) && lp.TransferRightEdge(rightPoints, 1) &&
           lp.TransferOriginalFlag(original, 1) && lp.TransferSettings(written, 1) &&
           (obstacleCounts == nullptr || obstacleNodes == nullptr ||
            lp.TransferObstacles(*obstacleCounts, *obstacleNodes, 1));
  });
}

bool CreateStripMember(BaseRSWCls& tool, BaseIDLP& lp, int32_t kind, API_Element& element, API_ElementMemo& memo,
                       int16_t layer, const char* operatorText, const std::function<bool()>& own) {
  element.header.layer = layer;
  lp.AttachParams(memo.params, true, true);
  // Copies, because the tool's lists are used again for the next member of the group.
  ZR_List<ZR_Coord3DLong> left = tool.leftEdge, right = tool.rightEdge;
  ZR_String text(operatorText);
  API_Guid terrain = tool.source.header.guid;
  double originalLevel = tool.source.mesh.level + ZR_GetStoryLevel(tool.source.header.story);
  // Every value goes into the memo only: the order they are written in changes nothing.
  const bool ok = lp.TransferLeftBasePerimeter(left, 1) && lp.TransferRightBasePerimeter(right, 1) &&
                  lp.TransferString(text, BaseIDLP::kOperatorParam, 1) && lp.TransferTerrainFlag(terrain, 1) &&
                  lp.TransferDouble(originalLevel, BaseIDLP::kOriginalMeshLevelParam, 1) && tool.WriteTerrainParams(lp, kind) &&
                  own();
  lp.AttachParams(nullptr, true, true);
  // The parameters are detached before the element is created, and a failed write means that no
  // element is created at all.
  return ok && CreateObservedObject(element, memo);
}

bool RoadCls::ReadFirstSettings(const ZR_List<API_Element>& results) {
  return ToolSteps::ReadFirstSettings(ToolSteps::kRoadItems.items, results, RoadLP(Kind), settings);
}

int32_t RoadCls::EditSelected(ZR_List<API_Element>& results) {
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kResultEdit, [&] { return ReadFirstSettings(results); },
      [&] {
        RoadDialogResult result;
        // TakeChanges receives the dialog's outcome and its result together with changed, the
        // flags that ApplyChangedSettings uses afterwards.
        return ToolSteps::TakeChanges(ui_ != nullptr && ui_->RunRoadDialog(settings, true, true, true, result), result, changed);
      },
      [&] { return ApplyChangedSettings(results); });
}

bool RoadCls::ApplyChangedSettings(ZR_List<API_Element>& results) {
  // Only what the user changed: each road keeps its own layer, pen and listing ID otherwise.
  return ToolSteps::WriteChangedItems<RoadSettings>(
      ToolSteps::kRoadItems, changed, {settings.layer, settings.pen3D, 0, settings.name}, results,
      [] { return RoadLP(Kind); },
      [&](RoadSettings& own) { CopyChangedRoadSettings(changed, own, settings); });
}

int32_t RoadCls::ApplyToTerrain(const API_Element& road, const API_Element& terrain) {
  // Filled by the reading callback and used by the placing one, so they must outlive both and are
  // declared outside the call.
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> obstacles;
  return ToolSteps::ReapplyResultObject(
      *this, ToolSteps::kRoadReapply, RoadLP(Kind), road, terrain, settings,
      [&](RoadLP& lp) {
        leftEdge.Clear();
        rightEdge.Clear();
        leftRoad.Clear();
        rightRoad.Clear();
        // Everything is read from the old road before the new one is built, including its
        // settings, so the road keeps its look on the other terrain. Lines of fewer than two nodes
        // are refused.
        return lp.TransferLeftBasePerimeter(leftEdge, 0) && lp.TransferRightBasePerimeter(rightEdge, 0) &&
               lp.TransferLeftEdge(leftRoad, 0) && lp.TransferRightEdge(rightRoad, 0) &&
               lp.TransferObstacles(counts, obstacles, 0) && lp.TransferSettings(settings, 0) &&
               leftEdge.GetCount() >= 2 && rightEdge.GetCount() >= 2;
      },
      [&] {
        ReverseEdgeLine(rightEdge);
        ToPlan(road, leftEdge);
        ToPlan(road, rightEdge);
        RoadEdgesToPlan(road, leftRoad);
        RoadEdgesToPlan(road, rightRoad);
        // The obstacles go to plan coordinates like the edges, since PlaceObjects later subtracts
        // the new origin from them.
        ZR_ObjectPointsToPlan(road, obstacles);
        if (!ApplyTerrainLevels() || !BuildRoadEdges())
          return kStatusLevels;
        // A road without obstacles passes null pointers, and CreateGroupObject then leaves the
        // obstacle parameters alone.
        const bool withObstacles = counts.GetCount() > 0;
        return PlaceObjects(&road, withObstacles ? &counts : nullptr, withObstacles ? &obstacles : nullptr)
                   ? 0
                   : kStatusModify;
      });
}
