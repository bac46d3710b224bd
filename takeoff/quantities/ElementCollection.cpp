// Gathering the elements a list covers: the host's selection, or the elements of the switched-on kinds
// on the chosen layers and stories of the floor plan followed by those of each chosen section or
// elevation window.
#include <algorithm>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// A layer the table does not hold counts as visible.
bool LayerHidden(int16_t layer) {
  // A linear search that stops at the first entry with this index; a layer number is matched
  // against head.index, not against the table position.
  for (int32_t i = 0; i < TakeoffLayerTable.GetCount(); ++i)
    if (TakeoffLayerTable[i].head.index == layer)
      return (TakeoffLayerTable[i].head.flags & APILay_Hidden) != 0;
  return false;
}

}  // namespace

// Fills elements and elementDatabases side by side, so that entry i of one belongs to entry i of
// the other. Database -1 stands for the floor plan, 0 and up for a position in databases.
void TakeoffData::CollectElements() {
  elements.Clear();
  elementDatabases.Clear();
  // The plan's elements are read from the plan even when a list window is the current database, as it
  // is right after a list.
  ZR_SetCurrentDatabaseKind(APIWind::FloorPlan);
  // A selection is taken as it stands: no kind, layer or story setting is applied to it.
  if (TakeoffSettings.selectionOnly == 1) {
    ZR_List<API_Element> selected;
    // When the selection cannot be read, both lists stay empty as cleared above.
    if (!ZR_ReadSelectedElements(selected, true, 0, false, false, -1))
      return;
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
      elements.Insert(selected[i], -1);
      elementDatabases.Insert(-1, -1);
    }
    return;
  }
  // One index serves the plan and every window, so an element already gathered from the plan is
  // not added again from a section.
  CollectedIndex collected;
  for (int32_t s = 0; s < TakeoffElementKindCount; ++s)
    if (TakeoffSettings.elementKinds[s] == 1)
      CollectElementsOfKind(ListKindToElemType(s), s, -1, true, collected);
  for (int32_t d = 0; d < databases.GetCount(); ++d) {
    // A window that cannot be made current is skipped; otherwise the loop below would read the
    // previous database again under this window's number.
    if (ZR_SetCurrentDatabase(databases[d].info) != NoError)
      continue;
    for (int32_t s = 0; s < TakeoffElementKindCount; ++s)
      if (TakeoffSettings.elementKinds[s] == 1)
        CollectElementsOfKind(ListKindToElemType(s), s, d, false, collected);
  }
  // Leaves the floor plan current, whichever window was read last.
  ZR_SetCurrentDatabaseKind(APIWind::FloorPlan);
}

void TakeoffData::CollectElementsOfKind(int32_t type, int32_t kindSwitch, int32_t database, bool storyFilter,
                                        CollectedIndex& collected) {
  int32_t count = 0;
  if (HostElementGetCount(type, &count) != NoError)
    return;
  // The host numbers the elements of a type from 1, so the loop includes count itself.
  for (int32_t i = 1; i <= count; ++i) {
    bool passes = false;
    // This check applies whatever layerFilter says, so an element on a chosen layer must pass it
    // too.
    if (HostElementFilter(type, i, APIFilt_OnVisLayer, 0, &passes) != NoError || !passes)
      continue;
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    element.header.typeID = type;
    element.header.index = i;
    if (HostElementGet(&element) != NoError)
      continue;
    // Where several switches share one host type, the variation decides; each element is taken
    // only by the switch it belongs to.
    if (ElementKindIndex(element.header.typeID, element.header.variationID) != kindSwitch)
      continue;
    if (TakeoffSettings.layerFilter == 1 && LayerHidden(element.header.layer))
      continue;
    int32_t at = -1;
    if (TakeoffSettings.layerFilter == 2 && !TakeoffSettings.chosenLayers.Find(ShortEquals, at, &element.header.layer))
      continue;
    // Stories limit the plan's elements only; window passes come with storyFilter false.
    if (storyFilter && TakeoffSettings.allStories == 0 &&
        !TakeoffSettings.chosenStories.Find(ShortEquals, at, &element.header.story))
      continue;
    // The guid narrows the search to a few entries and the header comparison decides, so an
    // element with a known guid but a different header is still kept.
    const auto [first, last] = collected.equal_range(element.header.guid);
    if (std::any_of(first, last, [&](const auto& entry) {
          return ElementHeadEquals(&elements[entry.second].header, &element.header);
        }))
      continue;
    // Taken before the insertion, the count is the place the appended element will get.
    const int32_t position = elements.GetCount();
    // An element that could not be stored gets neither an index entry nor a database, which keeps
    // the lists in step.
    if (!elements.Insert(element, -1))
      continue;
    collected.emplace(element.header.guid, position);
    elementDatabases.Insert(database, -1);
  }
}

void CTakeoffSettings::SelectAllStoriesAndLayers() {
  chosenStories.Clear();
  chosenLayers.Clear();
  API_StoryInfo info{};
  if (HostEnvironmentRequest(HostOps::FourCC("GSTO"), &info, nullptr) == NoError) {
    GSHandle data = reinterpret_cast<GSHandle>(info.data);
    if (data != nullptr) {
      // The number of stories comes from the size of the handle, not from a field of info.
      const auto n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
      const auto* stories = reinterpret_cast<const API_StoryType*>(*data);
      // Stories are added from the last record to the first: with three records the order is 2, 1,
      // 0.
      for (int32_t i = n - 1; i >= 0; --i)
        chosenStories.Insert(stories[i].index, -1);
    }
    BMKillHandle(&data);
  }
  if (TakeoffLayerTable.GetCount() == 0)
    TakeoffLoadLayerTable();
  // Sorting comes before the copy because chosenLayers takes over the table's order.
  TakeoffSortLayerTable();
  for (int32_t i = 0; i < TakeoffLayerTable.GetCount(); ++i)
    chosenLayers.Insert(TakeoffLayerTable[i].head.index, -1);
}
