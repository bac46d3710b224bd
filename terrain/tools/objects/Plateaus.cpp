/*
 * Creates, edits, re-applies and updates plateaus, each held as a group of three objects: a cut
 * body, a fill body and the visible result. A polygon or a stored outline gets terrain levels, is
 * shifted to its first node and is then written three times with differing layer and operator
 * text, after which the group is tagged and linked to the terrain. nodes3D, slopeOrigin and
 * settings carry the data between these steps, so they must be in plan coordinates when the build
 * starts. The group functions at the end take any tool and a callback that makes one member.
 */
#include "terrain/tools/objects/Plateaus.h"

#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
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

constexpr int32_t kStatusSlopeInput = 28;
constexpr int32_t kStatusModify = 43;

constexpr int16_t kPromptList = 32525;
constexpr int32_t kPointPrompt = 5;
constexpr int32_t kSlopePrompt = 6;

constexpr int32_t kDirectionParam = 42;
constexpr int32_t kOriginXParam = 44;
constexpr int32_t kOriginYParam = 45;
constexpr int32_t kLevelParam = 41;

constexpr const char* kFlatPart = "GD3_PLATEAU";
constexpr const char* kSlopedPart = "GD3_SLOPED_PLATEAU";

// Copies the items a plateau's objects keep in their parameters whose flag is set; the kind, the layer,
// the identifier and the pen travel in the element record or come with the object.
void CopyChanged(const uint8_t* flags, const DiggingSettings& from, DiggingSettings& to) {
  // Items are split by accessor, double here and short below, so a new item has to join the list
  // that fits its type. Flags 0, 2, 5 and 13 do nothing in this function.
  for (int16_t item : {1, 3, 4, 9, 17, 18})
    if (flags[item] != 0)
      to.SetDouble(item, from.GetDouble(item));
  for (int16_t item : {6, 7, 8, 10, 11, 12, 14, 15, 16})
    if (flags[item] != 0)
      to.SetShort(item, from.GetShort(item));
}

// Subtracts the given point, making it the new origin: node (12, 5) by (10, 5) becomes (2, 0). The
// z values stay as they are.
void TranslateList(ZR_List<ZR_Coord3DLong>& list, const API_Coord& by) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    list[i].x -= by.x;
    list[i].y -= by.y;
  }
}

}  // namespace

DiggingCls::DiggingCls(CommandSettings& manager, PlateauToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults();
}

// Edits a copy of the stored settings; false means cancelled, with the manager unchanged. There is
// no polygon to slope yet, so the direction starts at zero.
bool DiggingCls::EditDefaultSettings() {
  settings = manager_.diggingSettings;
  slopeDirection = 0.0;
  PlateauDialogResult result;
  if (ui_ == nullptr || !ui_->RunPlateauDialog(settings, slopeDirection, false, false, true, result))
    return false;
  manager_.diggingSettings = settings;
  manager_.SetSharedPens(settings.obstacleShow2D, settings.obstaclePen, settings.obstacleLineType);
  return true;
}

int32_t DiggingCls::CreateFromPolygon(const API_Element& polygon, const API_Element& terrain) {
  operatorHead = polygon.header;
  // The outline repeats its first node at the end, so a triangle already has four nodes and
  // anything less encloses no area.
  if (!LoadTerrain(terrain, true) || !ReadOperatorPrimitives(true, false, false, true, false) || nodes3D.GetCount() < 4)
    return kStatusModify;
  slopeDirection = 0.0;
  settings = manager_.diggingSettings;
  PlateauDialogResult result;
  if (ui_ == nullptr || !ui_->RunPlateauDialog(settings, slopeDirection, false, false, false, result))
    return 0;
  manager_.diggingSettings = settings;
  manager_.SetSharedPens(settings.obstacleShow2D, settings.obstaclePen, settings.obstacleLineType);
  deletePrimitives = result.deletePrimitives;
  // The direction is asked for before the undo step opens and before anything is built. Cancelling
  // the line returns 0 with no plateau made, although the dialog's values have by then been stored
  // as defaults.
  if (settings.sloped == 1) {
    bool failed = false;
    if (!InputSlopeDirection(failed))
      return failed ? kStatusSlopeInput : 0;
  }
  UndoStep step;
  // The levels must be in nodes3D first, because the build shifts x and y to the object's origin
  // and the nodes no longer lie at their plan positions afterwards.
  if (!ApplyTerrainLevels(nodes3D) || !BuildPlateau(nullptr, nullptr, nullptr, nullptr, nullptr))
    return kStatusModify;
  ContourLinesRebuildForTerrain(source.header, 0);
  manager_.SetShortSetting(0, 0, deletePrimitives ? 1 : 0);
  // Only now: a build that failed leaves the user's polygon where it was.
  if (deletePrimitives)
    ZR_DeleteElement(polygon.header);
  return 0;
}

// Takes a line of two clicks. False with failed unset means the user cancelled, false with failed
// set means the input itself broke down; the caller turns only the latter into status 28.
bool DiggingCls::InputSlopeDirection(bool& failed) {
  failed = false;
  const ZR_String first = TerrainText(kPromptList, kPointPrompt);
  const ZR_String second = TerrainText(kPromptList, kSlopePrompt);
  API_Coord3D a{}, b{};
  API_Neig neigA{}, neigB{};
  const ZR_LineSecondClick secondClick{second.GetText(), nullptr, 0, nullptr, nullptr, 0, &ZR_DrawRubberLine, nullptr};
  const GSErrCode err = ZR_GetLine(&a, &b, &neigA, &neigB, first.GetText(), nullptr, nullptr, nullptr, nullptr, 0,
                                   nullptr, nullptr, secondClick, true);
  if (err != NoError) {
    failed = err != APIERR_CANCEL;
    return false;
  }
  // The first click fixes the origin and the direction runs from it to the second, so the order of
  // the clicks matters. The point is still in plan coordinates; the build makes it relative.
  slopeOrigin = a;
  slopeDirection = ZR_Segment2D{{a.x, a.y}, {b.x, b.y}}.GetAngle(1e-7);
  return true;
}

// Expects source loaded and nodes3D in the plan with levels and a repeated first node. A new
// plateau passes null pointers and uses settings; a re-applied one passes its old record, slope
// kind and level, which override settings. The call shifts nodes3D and slopeOrigin and drops the
// closing node, so it cannot be repeated without filling them again.
bool DiggingCls::BuildPlateau(const API_Element* record, const bool* slopedGiven, const double* levelGiven,
                              ZR_List<int32_t>* obstacleCounts, ZR_List<ZR_CoordLong>* obstacleNodes) {
  const bool sloped = slopedGiven != nullptr ? *slopedGiven : settings.sloped == 1;
  settings.sloped = sloped ? 1 : 0;
  if (levelGiven != nullptr)
    settings.level = *levelGiven;
  if (nodes3D.GetCount() < 3)
    return false;

  MemoHolder params;
  API_Element result{};
  if (ToolSteps::StartPartObject(sloped ? kSlopedPart : kFlatPart, record, result, params,
                                 [&](API_Element& fresh, int32_t libInd) {
                                   fresh.header.layer = settings.layer;
                                   fresh.object.pen = settings.pen3D;
                                   CopyIdText(fresh, settings.name);
                                   // The outline is written as plain offsets from the position, so
                                   // a new object has to be unturned, unscaled and not mirrored
                                   // for them to land on the polygon.
                                   fresh.object.angle = 0.0;
                                   fresh.object.xRatio = fresh.object.yRatio = 1.0;
                                   fresh.object.afterRatio1 = fresh.object.afterRatio2 = 0.0;
                                   fresh.object.switch120 = fresh.object.switch121 = fresh.object.switch122 = true;
                                   fresh.object.reflected = false;
                                   fresh.object.useObjPens = true;
                                   fresh.header.flagAfterLayer = 1;
                                   fresh.object.libInd = libInd;
                                 }) == 0)
    return false;
  OperatorsLayerOpen operators;
  // The objects' geometry is held relative to their position, the outline's first node; the slope
  // origin too, whether clicked for a new plateau or read back from a re-applied one, so that a
  // plateau moved with its objects keeps its inclined plane.
  const API_Coord origin{nodes3D[0].x, nodes3D[0].y};
  // An outline (10, 20), (14, 20), (14, 23), (10, 20) with slope origin (12, 21) ends up as (0,
  // 0), (4, 0), (4, 3) with slope origin (2, 1), placed at (10, 20). Obstacles and terrain cut
  // lines move by the same amount, or they would no longer match the outline.
  TranslateList(nodes3D, origin);
  TranslateNodes(origin);
  if (obstacleNodes != nullptr)
    for (int32_t i = 0; i < obstacleNodes->GetCount(); ++i) {
      (*obstacleNodes)[i].x -= origin.x;
      (*obstacleNodes)[i].y -= origin.y;
    }
  slopeOrigin.x -= origin.x;
  slopeOrigin.y -= origin.y;
  // The repeated first node is dropped because the stored outline is open; re-applying adds it
  // again.
  nodes3D.Delete(nodes3D.GetCount() - 1);

  result.header.typeID = APIElem::Object;
  result.header.story = source.header.story;
  // Cancels the story's level, so a story at 3.2 gives -3.2 and the object's base lies at absolute
  // zero.
  result.object.level = -ZR_GetStoryLevel(source.header.story);
  result.object.pos = origin;
  // A re-applied plateau keeps the layer its result object has now; a new one takes the layer from
  // the dialog.
  const int16_t resultLayer = record != nullptr ? record->header.layer : settings.layer;

  if (!ExtendTerrainSkirt(settings.level))
    return false;
  // All three members are made from the same record and the same memo. This works because each
  // call rewrites the parameters, operator text included, before its element is created.
  return MakeResultGroup(
      *this, {Kind, true}, result, operators.Index(), resultLayer, record != nullptr,
      [&](API_Element& member, int16_t layer, const char* operatorText) {
        return CreatePlateauObject(member, params.memo, sloped, layer, operatorText, obstacleCounts, obstacleNodes);
      },
      made);
}

// Writes the full parameter set into the shared memo and creates one member from it. The record is
// also an output: the group code reads the new element's guid from it afterwards.
bool DiggingCls::CreatePlateauObject(API_Element& record, API_ElementMemo& memo, bool sloped, int16_t layer,
                                     const char* operatorText, ZR_List<int32_t>* obstacleCounts,
                                     ZR_List<ZR_CoordLong>* obstacleNodes) {
  DiggingLP lp(Kind, sloped);
  lp.AttachParams(memo.params, true, true);
  record.header.layer = layer;
  ZR_List<ZR_Coord3DLong> outline = nodes3D;
  ZR_String text(operatorText);
  API_Guid terrain = source.header.guid;
  DiggingSettings written = settings;
  double original = source.mesh.level + ZR_GetStoryLevel(record.header.story);
  bool ok = lp.TransferBasePerimeter(outline, 1) && lp.TransferString(text, BaseIDLP::kOperatorParam, 1) &&
            lp.TransferTerrainFlag(terrain, 1) && lp.TransferSettings(written, 1) &&
            lp.TransferDouble(original, BaseIDLP::kOriginalMeshLevelParam, 1) && WriteTerrainParams(lp, Kind);
  // Origin and direction belong to the sloped part, so a flat plateau skips them.
  if (ok && sloped) {
    double x = slopeOrigin.x, y = slopeOrigin.y, direction = slopeDirection;
    ok = lp.TransferDouble(x, kOriginXParam, 1) && lp.TransferDouble(y, kOriginYParam, 1) &&
         lp.TransferDouble(direction, kDirectionParam, 1);
  }
  if (ok && obstacleCounts != nullptr && obstacleNodes != nullptr)
    ok = lp.TransferObstacles(*obstacleCounts, *obstacleNodes, 1);
  // The parameters are detached before the memo is handed on, and on a failed transfer as well,
  // which is why ok is carried along instead of returning early.
  lp.AttachParams(nullptr, true, true);
  if (!ok || ZR_CreateElement(&record, &memo, false) != NoError)
    return false;
  return HostElementObserve(&record.header, 0) == NoError;
}

// The first object stands for the whole selection. An empty selection fails before the settings
// are cleared.
bool DiggingCls::LoadSettingsFromObject(const ZR_List<API_Element>& objects) {
  if (objects.GetCount() == 0)
    return false;
  settings.Clear();
  const API_Element& first = objects[0];
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, first) != NoError)
    return false;
  DiggingLP lp(Kind);
  lp.AttachMemoParams(memo.memo, true, true);
  bool ok = lp.TransferSettings(settings, 0);
  // A flat object has no direction to read, so slopeDirection then keeps its earlier value.
  if (ok && settings.sloped == 1)
    ok = lp.TransferDouble(slopeDirection, kDirectionParam, 0);
  lp.AttachParams(nullptr, true, true);
  if (!ok)
    return false;
  // Layer, pen and name come from the element record and are set after the parameters have been
  // read, so they have the last word.
  settings.layer = first.header.layer;
  settings.pen3D = first.object.pen;
  settings.name = first.object.idText;
  return true;
}

// The three callbacks load, ask and write. The loading one also fills allSloped, which the dialog
// callback hands on, so the order matters; the dialog's direction and its changed flag are kept in
// members for the writing one.
int32_t DiggingCls::EditSelected(ZR_List<API_Element>& results) {
  bool allSloped = false;
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kResultEdit, [&] { return LoadSettingsFromObject(results) && AllSloped(allSloped, results); },
      [&] {
        PlateauDialogResult result;
        if (!ToolSteps::TakeChanges(
                ui_ != nullptr && ui_->RunPlateauDialog(settings, slopeDirection, true, allSloped, true, result),
                result, changed))
          return false;
        slopeDirection = result.direction;
        slopeDirectionChanged = result.directionChanged ? 1 : 0;
        return true;
      },
      [&] { return UpdateSelected(results); });
}

bool DiggingCls::UpdateSelected(ZR_List<API_Element>& objects) {
  return ToolSteps::WriteChangedItems<DiggingSettings>(
      ToolSteps::kPlateauItems, changed, slopeDirectionChanged != 0,
      {settings.layer, settings.pen3D, 0, settings.name}, objects,
      [] { return DiggingLP(Kind); }, [&](DiggingSettings& own) { CopyChanged(changed, settings, own); },
      [&](const DiggingSettings& own, DiggingLP& params) {
        // Flat plateaus in a mixed selection are passed over here; returning true means there was
        // nothing to write, not that something failed.
        if (slopeDirectionChanged == 0 || own.sloped != 1)
          return true;
        double direction = slopeDirection;
        return params.TransferDouble(direction, kDirectionParam, 1);
      });
}

// Undoes the shift made by the build, using the object's present position, angle and mirroring.
// For an unturned object at (10, 20) the stored (2, 1) comes back as (12, 21); z is left alone.
void DiggingCls::TransformSlopeOrigin(const API_Element& object, API_Coord3D& point) {
  API_Coord moved{};
  ZR_LocalToPlan(moved, {point.x, point.y}, object.object.pos, object.object.angle, object.object.reflected, 1.0,
                 1.0);
  point.x = moved.x;
  point.y = moved.y;
}

// Reads a plateau back from its result object, brings the geometry into the plan and builds a new
// group on the given terrain. Since the object's present placement is used, a plateau that was
// moved or turned is rebuilt where it now stands.
int32_t DiggingCls::ApplyToTerrain(const API_Element& resultObject, const API_Element& terrain) {
  bool sloped = false;
  double level = 0.0;
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> obstacles;
  const auto read = [&](DiggingLP& lp) {
    nodes3D.Clear();
    nodes2D.Clear();
    // The kind is taken from the parameters the object really has and set in lp before the
    // transfers start.
    sloped = lp.HasSlopeParams();
    lp.sloped = sloped;
    bool ok = lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferDouble(level, kLevelParam, 0) &&
              lp.TransferObstacles(counts, obstacles, 0) && lp.TransferSettings(settings, 0);
    if (ok && sloped)
      ok = lp.TransferDouble(slopeOrigin.x, kOriginXParam, 0) && lp.TransferDouble(slopeOrigin.y, kOriginYParam, 0) &&
           lp.TransferDouble(slopeDirection, kDirectionParam, 0);
    // Three nodes are enough here because the stored outline lacks the repeated first node.
    return ok && nodes3D.GetCount() >= 3;
  };
  return ToolSteps::ReapplyResultObject(
      *this, ToolSteps::kPlateauReapply, DiggingLP(Kind), resultObject, terrain, settings, read, [&] {
        // Into the plan, where the build takes its origin from again.
        for (int32_t i = 0; i < nodes3D.GetCount(); ++i) {
          API_Coord p{};
          ZR_LocalToPlan(p, {nodes3D[i].x, nodes3D[i].y}, resultObject.object.pos, resultObject.object.angle,
                         resultObject.object.reflected, 1.0, 1.0);
          nodes3D[i].x = p.x;
          nodes3D[i].y = p.y;
        }
        // Obstacles and slope origin were stored relative to the object like the outline, so they
        // need the same way back before the build subtracts the new origin.
        ZR_ObjectPointsToPlan(resultObject, obstacles);
        if (sloped)
          TransformSlopeOrigin(resultObject, slopeOrigin);
        // The stored outline is open; the build expects the first node repeated last.
        ZR_Coord3DLong closing = nodes3D[0];
        nodes3D.Insert(closing, -1);
        // Without stored obstacles both lists are passed as null, which makes the object writer
        // skip the obstacle transfer.
        const bool withObstacles = counts.GetCount() > 0;
        return ApplyTerrainLevels(nodes3D) && BuildPlateau(&resultObject, &sloped, &level,
                                                           withObstacles ? &counts : nullptr,
                                                           withObstacles ? &obstacles : nullptr)
                   ? 0
                   : kStatusModify;
      });
}

// Refreshes the terrain data inside the existing result object: cut lines, skirt and terrain
// level. The outline is read to find the origin and is not written back.
int32_t DiggingCls::DataUpdate(const API_Element& resultObject) {
  return ToolSteps::RunFromPlan([&] {
    // The inner function lets each failed step leave early while the contour rebuild and the
    // status stay in one place below.
    const bool done = [&] {
      DiggingLP lp(Kind);
      API_Guid terrainGuid{};
      API_Element terrain{};
      if (!lp.LoadLinkedTerrain(Kind, resultObject, &terrainGuid, false) || terrainGuid.IsNull() ||
          ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError || !LoadTerrain(terrain, false))
        return false;
      API_Element object = resultObject;
      MemoHolder memo;
      if (ZR_GetElementMemo(&memo.memo, object) != NoError)
        return false;
      lp.AttachMemoParams(memo.memo, true, true);
      nodes3D.Clear();
      bool ok = lp.TransferBasePerimeter(nodes3D, 0) && nodes3D.GetCount() > 0;
      if (ok) {
        // The cut lines go in relative to the object, like its outline.
        API_Coord first{};
        ZR_LocalToPlan(first, {nodes3D[0].x, nodes3D[0].y}, object.object.pos, object.object.angle,
                       object.object.reflected, 1.0, 1.0);
        TranslateNodes(first);
        double skirt = terrain.mesh.skirtLevel;
        double original = terrain.mesh.level + ZR_GetStoryLevel(object.header.story);
        ok = lp.WriteTerrainLevels(cutsA, cutsB, skirt, original);
      }
      lp.AttachParams(nullptr, true, true);
      // The order counts: the group is synchronised after the object's own memo has been stored,
      // and not at all if that failed.
      return ok && ZR_ChangeElementMemo(&object, &memo.memo) == NoError &&
             SyncResultGroup(object.header, Kind, false);
    }();
    if (done)
      ContourLinesRebuildForTerrain(source.header, 0);
    return done ? 0 : kStatusModify;
  });
}

// Puts one tag with all four links on cut, fill and result, so that each member names the whole
// group and its terrain. With replace set, the result's user data is cleared first.
bool WriteResultTags(ElementTag& tag, int32_t kind, const API_Element& cut, const API_Element& fill,
                     const API_Element& result, const API_Element& terrain, bool replace) {
  tag.Clear();
  tag.resultLink = ZR_GuidToString(result.header.guid);
  tag.fillLink = ZR_GuidToString(fill.header.guid);
  tag.cutLink = ZR_GuidToString(cut.header.guid);
  tag.terrainLink = ZR_GuidToString(terrain.header.guid);
  // A result object made from an old one's record carries no user data yet: nothing to remove is no
  // failure.
  if (replace) {
    const GSErrCode err = HostElementUserDataClear(&result.header);
    if (err != NoError && err != APIERR_NOUSERDATA)
      return false;
  }
  return tag.Write(kind, cut.header) && tag.Write(kind, fill.header) && tag.Write(kind, result.header);
}

// Makes cut, fill and result in this order, stores their mutual links, tags them and ties cut and
// fill to the terrain. The callback must leave the new element's guid in the record it is given,
// as all later steps work by guid. The made array is filled on success alone.
bool MakeResultGroup(BaseCls& tool, const ResultGroupRow& row, const API_Element& record, int16_t operatorsLayer,
                     int16_t resultLayer, bool replace, const ResultMemberMaker& makeMember, API_Element made[3]) {
  API_Element cut = record;
  API_Element fill = record;
  API_Element result = record;
  SelfEditFlag = true;
  // Failures from here on leave through this helper, since it also lowers SelfEditFlag; a plain
  // return would leave the flag raised. The list names the members finished before the failing
  // step.
  auto fail = [&](std::initializer_list<const API_Element*> undo) {
    for (const API_Element* e : undo)
      ZR_DeleteElement(e->header);
    SelfEditFlag = false;
    return false;
  };
  if (!makeMember(cut, operatorsLayer, "cut"))
    return fail({});
  if (!makeMember(fill, operatorsLayer, "fill"))
    return fail({&cut});
  if (!makeMember(result, resultLayer, "result"))
    return fail({&cut, &fill});

  // A group that cannot be tied together goes again whole: three loose objects, or a terrain that
  // undergoes its cut but not its fill, would be a group in appearance only.
  const API_Guid r = result.header.guid, c = cut.header.guid, f = fill.header.guid;
  for (API_Element* member : {&cut, &fill, &result}) {
    // Storing the memo may give a library-part element a new index: the tag is written by index.
    if (!StoreResultLinks(*member, r, c, f, static_cast<int16_t>(row.kind)) ||
        ZR_GetElementByGuid(member, member->header.guid, APIElem::Object) != NoError)
      return fail({&cut, &fill, &result});
  }
  ElementTag tag;
  // Linking comes last, when all members exist and carry their tags, so the terrain is not tied to
  // a half-made group.
  if (!WriteResultTags(tag, row.kind, cut, fill, result, tool.source, replace) || !tool.LinkCutAndFill(c, f))
    return fail({&cut, &fill, &result});
  // With selfEditAfter set the flag stays raised after success, and lowering it is then left to
  // code outside this function.
  if (!row.selfEditAfter)
    SelfEditFlag = false;
  made[0] = cut;
  made[1] = fill;
  made[2] = result;
  ZR_Rebuild(0);
  return true;
}

// The answer is in all; the return value says whether the flags could be read. Sloped, flat,
// sloped gives false, and an empty list gives true, a case the edit command excludes by loading
// the settings first.
bool AllSloped(bool& all, const ZR_List<API_Element>& objects) {
  all = true;
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    DiggingLP lp(DiggingCls::Kind);
    bool sloped = false;
    // After a failed read, all reflects just the objects before this one and must not be used.
    if (!lp.ReadSlopedFlag(objects[i], sloped))
      return false;
    all = all && sloped;
  }
  return true;
}
