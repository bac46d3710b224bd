/*
 * Places buildings on a terrain as library-part objects and keeps their footprint levels and tops
 * in step with it. An outline from a polyline or fill passes through terrain levels, level range
 * and dialog before the object is written and linked; re-applying and updating read the footprint
 * back from the object's parameters and repeat the level steps. The steps share nodes3D, lowest,
 * highest and settings, so levels must be applied before the range is computed, and the range
 * before a top is derived. Creating needs the terrain loaded first, because the record in source
 * supplies story, level and guid.
 */
#include "terrain/tools/objects/Buildings.h"

#include <algorithm>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::UndoStep;
using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::CopyIdText;
using ToolSteps::ListingId;
using ToolSteps::LinkRemoved;

constexpr int32_t kStatusLevels = 26;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusOpen = 44;

constexpr const char* kBuildingPart = "GD3_BUILDING";
constexpr int32_t kParamOriginalMeshLevel = 38;

// The largest finite double: the minimum search starts from it and the maximum search from its
// negative, so the first node replaces both.
constexpr double kLowestStart = 1.79769313486231e308;

}  // namespace

double BuildingTopLevel(double height, double lowest, double highest) {
  // The height is measured from the lowest point to the top and so already holds the clearance the
  // dialog gave the top: adding it again would raise the building by a millimetre at every update.
  return std::max(height + lowest, highest + 0.001);
}

BuildingCls::BuildingCls(CommandSettings& manager, BuildingToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults();
}

// The dialog works on a copy, so a cancel leaves the manager's defaults as they were. Both lengths
// are null because no footprint exists yet.
void BuildingCls::EditDefaultSettings() {
  settings = manager_.buildingSettings;
  BuildingDialogResult result;
  if (ui_ != nullptr && ui_->RunBuildingDialog(settings, nullptr, nullptr, true, false, false, false, result))
    manager_.buildingSettings = settings;
}

int32_t BuildingCls::CreateFromPolyline(const API_Element& polyline, const API_Element& terrain) {
  return Create(polyline, terrain, false);
}

int32_t BuildingCls::CreateFromFill(const API_Element& fill, const API_Element& terrain) {
  return Create(fill, terrain, true);
}

// Shared path of both outline kinds. A cancelled dialog returns 0 like a success, so the caller
// cannot tell from the status whether a building was made.
int32_t BuildingCls::Create(const API_Element& element, const API_Element& terrain, bool fromFill) {
  operatorHead = element.header;
  if (!LoadTerrain(terrain, true))
    return kStatusModify;
  if (fromFill) {
    if (!ReadOperatorPrimitives(false, false, true, true, true))
      return kStatusModify;
  } else {
    if (!ReadOperatorPolygon())
      return kStatusModify;
    if (!closed)
      return kStatusOpen;
    nodes3D[nodes3D.GetCount() - 1].code = -1;  // the footprint's one contour ends here
  }
  if (nodes3D.GetCount() < 4)
    return kStatusModify;
  UndoStep step;
  // Levels and range come before the dialog because it is handed the lowest level and the rise of
  // this footprint.
  if (!ApplyTerrainLevels(fromFill))
    return kStatusModify;
  ComputeLevelRange();
  settings = manager_.buildingSettings;
  BuildingDialogResult result;
  if (ui_ == nullptr || !ui_->RunBuildingDialog(settings, &lowest, &difference, false, false, false, false, result))
    return 0;
  // Stored before the object is built, so the accepted values become the new defaults even if the
  // building then fails.
  manager_.buildingSettings = settings;
  deletePrimitives = result.deletePrimitives;
  if (!CreateBuildingObject(nullptr))
    return kStatusModify;
  manager_.SetShortSetting(0, 0, deletePrimitives ? 1 : 0);
  // The outline element goes last: each failure above returns before this point and leaves it in
  // the plan.
  if (deletePrimitives)
    ZR_DeleteElement(element.header);
  return 0;
}

// For the first contour, its nodes up to and including the one with code -1 are copied out, given
// their levels and written back. Nodes of later contours keep the z they had.
bool BuildingCls::ApplyTerrainLevels(bool firstContour) {
  if (!firstContour)
    return BaseCls::ApplyTerrainLevels(nodes3D);
  ZR_List<ZR_Coord3DLong> contour;
  for (int32_t i = 0; i < nodes3D.GetCount(); ++i) {
    // The -1 passed here is a position and appends at the end; it is unrelated to the code -1 that
    // closes a contour.
    contour.Insert(nodes3D[i], -1);
    if (nodes3D[i].code == -1)
      break;
  }
  if (!BaseCls::ApplyTerrainLevels(contour))
    return false;
  // Written back by index, which relies on the contour being the head of nodes3D and on the base
  // call keeping the number and order of its nodes.
  for (int32_t i = 0; i < contour.GetCount(); ++i)
    nodes3D[i].z = contour[i].z;
  return true;
}

// Looks at the first contour alone, since later ones may carry no terrain levels. Levels 100.2,
// 101.7 and 100.9 give lowest 100.2, highest 101.7 and difference 1.5. The callers rule out an
// empty list, which would leave the start values in place.
void BuildingCls::ComputeLevelRange() {
  highest = -kLowestStart;
  lowest = kLowestStart;
  for (int32_t i = 0; i < nodes3D.GetCount(); ++i) {
    highest = std::max(highest, nodes3D[i].z);
    lowest = std::min(lowest, nodes3D[i].z);
    if (nodes3D[i].code == -1)
      break;
  }
  difference = highest - lowest;
}

// Builds the object from nodes3D in plan coordinates and settings, both already brought up to date
// by the caller. A null template means a new building; re-applying passes the old one.
bool BuildingCls::CreateBuildingObject(const API_Element* templateElement) {
  API_Element object{};
  MemoHolder memo;
  const int32_t libInd =
      ToolSteps::StartPartObject(kBuildingPart, templateElement, object, memo, [&](API_Element& fresh, int32_t part) {
        fresh.header.layer = settings.layer;
        fresh.object.xRatio = fresh.object.yRatio = 1.0;
        fresh.object.angle = 0.0;
        fresh.object.reflected = false;
        CopyIdText(fresh, ListingId(settings.name));
        fresh.object.libInd = part;
      });
  if (libInd <= 0 || nodes3D.GetCount() == 0)
    return false;
  // A copy is shifted so that nodes3D stays in plan coordinates. Nodes (12, 5) and (15, 5) become
  // (0, 0) and (3, 0) with the object placed at (12, 5); the contour codes are kept.
  ZR_List<ZR_Coord3DLong> footprint = nodes3D;
  const API_Coord origin{footprint[0].x, footprint[0].y};
  for (int32_t i = 0; i < footprint.GetCount(); ++i) {
    footprint[i].x -= origin.x;
    footprint[i].y -= origin.y;
    footprint[i].z = 0.0;
  }
  object.object.pos = origin;
  object.header.story = source.header.story;
  object.object.level = source.mesh.level;

  BuildingLP lp;
  lp.AttachParams(memo.memo.params, true, true);
  API_Guid terrainId = source.header.guid;
  BuildingSettings written = settings;
  // The mesh level counts from its story, so the story's own level is added: a story at 3.0 with a
  // mesh at 1.5 gives 4.5.
  double original = ZR_GetStoryLevel(object.header.story) + source.mesh.level;
  // The last argument sets the direction of a transfer, 1 into the parameters and 0 out of them.
  // The values go by way of local copies, so the members are not handed over for writing.
  const bool ok = lp.TransferBasePerimeter(footprint, 1) && lp.TransferTerrainFlag(terrainId, 1) &&
                  lp.TransferSettings(written, 1) && lp.TransferDouble(original, kParamOriginalMeshLevel, 1);
  // The outcome is held in ok instead of returned at once, so that the parameters are detached on
  // failure too.
  lp.AttachParams(nullptr, true, true);
  return ok && ToolSteps::CreateTarget(*this, object, memo.memo) && ToolSteps::TagAndLinkTarget(*this, Kind);
}

// The first callback reads footprint and settings from the building, the second builds it anew on
// the given terrain. Missing terrain levels are reported as 26 here, whereas creating answers 43.
int32_t BuildingCls::ApplyToTerrain(const API_Element& building, const API_Element& terrain) {
  nodes3D.Clear();
  return ToolSteps::ReapplyLinkedObject(
      *this, ToolSteps::kBuildingReapply, BuildingLP(), building, terrain, settings,
      [&](BuildingLP& lp) {
        return lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferSettings(settings, 0) && nodes3D.GetCount() != 0;
      },
      [&] {
        ZR_ObjectPoints3DToPlan(building, nodes3D);
        if (!ApplyTerrainLevels(true))
          return kStatusLevels;
        ComputeLevelRange();
        // The stored building height is kept and the top follows the new ground: height 3.0 over a
        // lowest point now at 98.0 gives 101.0, unless the highest point forces it up.
        settings.height = BuildingTopLevel(settings.buildingHeight, lowest, highest);
        return CreateBuildingObject(&building) ? 0 : kStatusModify;
      });
}

// Changes the existing object in place: the link is taken off, footprint levels, terrain level and
// top are rewritten, and the link is set again. The front window is asked for before the plan is
// activated, since afterwards the answer would be lost.
int32_t BuildingCls::UpdateData(const API_Element& building) {
  const bool front3D = ZR_Is3DWindowFront();
  nodes3D.Clear();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  int32_t status = kStatusModify;
  {
    UndoStep step;
    BuildingLP lp;
    API_Guid terrainGuid{};
    API_Element terrain{};
    if (lp.LoadLinkedTerrain(Kind, building, &terrainGuid, true) && !terrainGuid.IsNull() &&
        ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) == NoError && LoadTerrain(terrain, false)) {
      API_Guid op = terrain.header.guid;
      // From here to the relinking there is no early return; failures travel in done, so that the
      // link is restored whatever happened between.
      if (LinkRemoved(HostSolidLinkRemove(&building.header.guid, &op))) {
        API_Element object = building;
        bool done = false;
        MemoHolder memo;
        if (ZR_GetElementMemo(&memo.memo, object) == NoError) {
          lp.AttachMemoParams(memo.memo, true, true);
          done = lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferSettings(settings, 0) && nodes3D.GetCount() > 0;
          lp.AttachParams(nullptr, true, true);
          if (done) {
            // Terrain levels are taken at plan positions, so the nodes leave the object's
            // coordinates here and return to them before they are written.
            ZR_ObjectPoints3DToPlan(object, nodes3D);
            done = ApplyTerrainLevels(true);
          }
          if (done) {
            ComputeLevelRange();
            settings.height = BuildingTopLevel(settings.buildingHeight, lowest, highest);
            ZR_PlanPoints3DToObject(object, nodes3D);
            double original = ZR_GetStoryLevel(object.header.story) + terrain.mesh.level;
            lp.AttachMemoParams(memo.memo, true, true);
            done = lp.TransferBasePerimeter(nodes3D, 1) && lp.TransferDouble(original, kParamOriginalMeshLevel, 1) &&
                   lp.WriteLevel(settings.height);
            lp.AttachParams(nullptr, true, true);
            // A failed transfer stops this chain before the memo is stored, which leaves the
            // element's parameters as they were.
            done = done && ZR_ChangeElementMemo(&object, &memo.memo) == NoError;
          }
        }
        // Linked again on every path: a building left unlinked would no longer cut its terrain.
        const bool relinked = LinkToTerrain(terrain.header, object);
        status = done && relinked ? 0 : kStatusModify;
      }
    }
  }
  if (front3D)
    ActivateWindowKind4(false);
  return status;
}

bool BuildingCls::LoadSettings(const ZR_List<API_Element>& buildings) {
  settings.Clear();
  nodes3D.Clear();
  noTerrainValues = false;
  if (buildings.GetCount() == 0)
    return false;
  const API_Element& first = buildings[0];
  BuildingLP lp;
  API_Guid terrainGuid{};
  if (!lp.LoadLinkedTerrain(Kind, first, &terrainGuid, false))
    return false;
  MemoHolder memo;
  // One linked building gets its real level range for the dialog. Several buildings, or one
  // without a terrain, have no common range: the lengths are set to zero, noTerrainValues tells
  // the dialog so, and the first building's settings stand for all.
  if (buildings.GetCount() == 1 && !terrainGuid.IsNull()) {
    API_Element terrain{};
    if (ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError || !LoadTerrain(terrain, false) ||
        ZR_GetElementMemoPart(&memo.memo, first) != NoError)
      return false;
    lp.AttachMemoParams(memo.memo, true, true);
    const bool read = lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferSettings(settings, 0);
    lp.AttachParams(nullptr, true, true);
    if (!read || nodes3D.GetCount() == 0)
      return false;
    ZR_ObjectPoints3DToPlan(first, nodes3D);
    if (!ApplyTerrainLevels(true))
      return false;
    ComputeLevelRange();
  } else {
    lowest = highest = difference = 0.0;
    noTerrainValues = true;
    if (ZR_GetElementMemoPart(&memo.memo, first) != NoError)
      return false;
    lp.AttachMemoParams(memo.memo, true, true);
    const bool read = lp.TransferSettings(settings, 0);
    lp.AttachParams(nullptr, true, true);
    if (!read)
      return false;
  }
  ToolSteps::TakeRecordFields(ToolSteps::kBuildingItems.items, first, settings);
  return true;
}

int32_t BuildingCls::EditSelected(ZR_List<API_Element>& buildings) {
  const bool front3D = ZR_Is3DWindowFront();
  if (front3D && ZR_SetCurrentDatabaseKind(1) != NoError)
    return 0;
  ZR_DeselectAll();
  bool done = false;
  bool cancelled = false;
  {
    UndoStep step;
    if (!LoadSettings(buildings)) {
      if (front3D)
        ZR_SetCurrentDatabaseKind(4);
      return kStatusModify;
    }
    BuildingDialogResult result;
    // A missing user interface counts as a cancel. Cancelling ends with status 0 and writes
    // nothing to the buildings.
    cancelled = ui_ == nullptr || !ui_->RunBuildingDialog(settings, &lowest, &difference, false, true,
                                                          buildings.GetCount() > 1, noTerrainValues, result);
    if (!cancelled) {
      std::copy(std::begin(result.changed), std::end(result.changed), changed);
      done = ApplyChangedSettings(buildings);
    }
  }
  if (front3D) {
    ZR_SetCurrentDatabaseKind(4);
    if (cancelled || done)
      ZR_Rebuild(0);
  }
  return cancelled || done ? 0 : kStatusModify;
}

// The callback receives a building's own settings and overwrites the flagged items alone, so
// buildings edited together keep their differences in the rest.
bool BuildingCls::ApplyChangedSettings(ZR_List<API_Element>& buildings) {
  return ToolSteps::WriteChangedItems<BuildingSettings>(
      ToolSteps::kBuildingItems, changed, {settings.layer, 0, 0, ListingId(settings.name)}, buildings,
      [] { return BuildingLP(); },
      [&](BuildingSettings& own) { CopyChangedBuildingSettings(changed, own, settings); });
}

void CopyChangedBuildingSettings(const uint8_t flags[kBuildingChangeCount], BuildingSettings& to,
                                 const BuildingSettings& from) {
  // These items go through the short accessors; 3, 11 and 13 are copied as fields below. Flags 9
  // and 10 have no effect here. With flag 11 alone set, the top changes and the building height
  // stays the target's own.
  for (int16_t item : {0, 1, 2, 4, 5, 6, 7, 8, 12})
    if (flags[item] != 0)
      to.SetShort(item, from.GetShort(item));
  if (flags[3] != 0)
    to.roofAngle = from.roofAngle;
  if (flags[11] != 0)
    to.height = from.height;
  if (flags[13] != 0)
    to.buildingHeight = from.buildingHeight;
}
