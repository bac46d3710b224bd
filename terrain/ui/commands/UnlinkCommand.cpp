// The palette command Unlink from terrain (item 21): the selected objects lose their terrain, contour-line
// objects are deleted, and selected terrains become plain meshes again, all in one undo step.
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainConversion.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusNoRule = 52;

// The object kinds that only lose their link (kind 8 keeps its host links; 5, the contour lines, go).
constexpr int32_t kLinkedKinds[] = {5, 8, 9, 10, 15, 12};

// The group members and the linked objects unlinked; the contour-line objects put on the delete list.
bool UnlinkObjects(ZR_List<API_Element> (&groups)[3], const int32_t (&groupKinds)[3], ZR_List<ElemData>& linked,
                   ZR_List<API_Element>& toDelete, ZR_List<API_Element>& terrains) {
  for (int g = 0; g < 3; ++g)
    if (!UnlinkObjectsFromTerrain(groups[g], groupKinds[g], terrains))
      return false;
  for (int32_t i = 0; i < linked.GetCount(); ++i) {
    ElemData& entry = linked[i];
    BaseIDLP parameters(entry.kind);
    switch (entry.kind) {
      case 5:
        if (!parameters.ClearMacroName(entry.element))
          return false;
        toDelete.Insert(entry.element, -1);
        break;
      case 8:
        if (!parameters.UnlinkFromTerrain(8, entry.element) || !parameters.ClearMacroName(entry.element))
          return false;
        break;
      default:
        if (!parameters.UnlinkFromTerrain(entry.kind, entry.element) || !RemoveElementLinks(entry.element.header))
          return false;
        break;
    }
  }
  return true;
}

}  // namespace

void CommandManager::UnlinkFromTerrain() {
  TerrainLastStatus = 0;
  selectionCount = ZR_CountSelection(true, 0, false, true, 0);
  if (selectionCount < 0)
    return FinishTerrainCommand(kStatusNoData);
  if (selectionCount == 0)
    return FinishTerrainCommand(kStatusNoRule);
  constexpr int32_t groupKinds[3] = {11, 7, 6};
  ZR_List<API_Element> terrainsSelected;
  ZR_List<API_Element> groups[3];
  ZR_List<ElemData> linked;
  bool read = CollectSelectedTagged(4, APIElem::Mesh, false, true, terrainsSelected, true);
  for (int g = 0; g < 3 && read; ++g)
    read = CollectSelectedTagged(groupKinds[g], APIElem::Object, false, true, groups[g], true);
  for (int32_t kind : kLinkedKinds)
    read = read && CollectSelectedTaggedElemData(kind, APIElem::Object, false, true, linked, false);
  if (!read)
    return FinishTerrainCommand(kStatusNoData);
  const bool anyGroup = groups[0].GetCount() + groups[1].GetCount() + groups[2].GetCount() > 0;
  if (terrainsSelected.GetCount() == 0 && !anyGroup && linked.GetCount() == 0)
    return FinishTerrainCommand(kStatusNoRule);
  if (!ActivatePlanWindow(false))
    return FinishTerrainCommand(kStatusNoRule);

  ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);
  // Groups whose members cannot be found are not half unlinked: the command stops and says so.
  for (int g = 0; g < 3; ++g)
    if (!AddResultObjects(groups[g], groupKinds[g])) {
      ZR_EndUndoCommand();
      return FinishTerrainCommand(kStatusNoData);
    }
  ZR_List<LayerState> saved;
  if (anyGroup || linked.GetCount() > 0) {
    bool first = true;
    for (auto& group : groups) {
      ShowLayersOfElements(group, saved, first);
      first = false;
    }
    ZR_List<API_Element> linkedElements;
    for (int32_t i = 0; i < linked.GetCount(); ++i)
      linkedElements.Insert(linked[i].element, -1);
    ShowLayersOfElements(linkedElements, saved, false);
  }
  ZR_List<API_Element> toDelete;
  ZR_List<API_Element> touched;
  const bool objectsDone = UnlinkObjects(groups, groupKinds, linked, toDelete, touched);
  if (!objectsDone) {
    if (anyGroup)
      RestoreLayerStates(saved);
    ZR_EndUndoCommand();
    return FinishTerrainCommand(kStatusModify);
  }
  // A release the host stops leaves terrains linked: reported like any other failure to unlink, not as
  // success.
  const bool terrainsDone = UnlinkTerrains(terrainsSelected);
  if (toDelete.GetCount() > 0) {
    for (int32_t i = 0; i < toDelete.GetCount(); ++i)
      NoteOwnDeletion(toDelete[i].header.guid);
    ZR_DeleteElements(toDelete);
  }
  RestoreLayerStates(saved);
  for (int32_t i = 0; i < touched.GetCount(); ++i)
    ContourLinesRebuildForTerrain(touched[i].header, nullptr);
  ZR_EndUndoCommand();
  ZR_Rebuild(touched.GetCount() > 0 ? 1 : 0);
  FinishTerrainCommand(terrainsDone ? 0 : kStatusModify);
}
