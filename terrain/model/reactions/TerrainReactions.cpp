#include "terrain/model/reactions/TerrainReactions.h"

#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"

const API_Element* ParentLookup::Find(const API_Guid& guid) const {
  for (int32_t i = parents_.GetCount() - 1; i >= 0; --i)
    if (ZR_GuidsEqual(parents_[i].header.guid, guid))
      return &parents_[i];
  return nullptr;
}

bool IsRoadSection(const API_Element& element) {
  if (element.header.typeID != APIElem::Object)
    return false;
  const int32_t road = ZR_FindLibPart("GD3_ROAD", 4);
  if (road <= 0 || element.object.libInd != road)
    return false;
  API_ElementMemo memo{};
  if (ZR_GetElementMemoPart(&memo, element) != NoError)
    return false;
  ZR_ParamAccessor accessor(memo.params, true, true);
  const bool section = accessor.Find("sezione") >= 0 && accessor.GetDouble("sezione") != 0.0;
  HostElementMemoFree(&memo);
  return section;
}

namespace {

// Every listed object carrying a tag of the kind is cut loose from its terrain: observed, "IDterrain"
// -1 and the tag's link cleared, its solid links removed; its fresh head goes back into the list.
bool DetachTagged(int32_t kind, ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  PlanDatabase plan;
  if (!plan.Enter(ZR_Is3DWindowFront()))
    return false;
  ZR_List<API_Element> elements;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element{};
    element.header.typeID = heads[i].typeID;
    element.header.index = heads[i].index;
    element.header.guid = heads[i].guid;
    if (HostElementGet(&element) != NoError)
      return false;
    elements.Insert(element, -1);
  }
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    API_Element& element = elements[i];
    ElementTag tag;
    if (!tag.ReadFromHead(kind, element.header, false))
      continue;
    BaseIDLP parameters(kind);
    if (HostElementObserve(&element.header, 0) != NoError || !parameters.UnlinkFromTerrain(kind, element) ||
        !RemoveElementLinks(element.header))
      return false;
    heads[i] = element.header;
  }
  return true;
}

}  // namespace

bool DetachBuildings(ZR_List<API_Elem_Head>& heads) { return DetachTagged(9, heads); }
bool DetachBasins(ZR_List<API_Elem_Head>& heads) { return DetachTagged(12, heads); }
bool DetachWalls(ZR_List<API_Elem_Head>& heads) { return DetachTagged(10, heads); }

// A wall copied or made by the user keeps its shape but no longer stands for its terrain: it is bound
// again only by attaching it to a terrain. The add-on's own new walls (the self-edit flag) stay bound.
bool RetainingWallsReactToEdit(int32_t code, ZR_List<API_Elem_Head>& heads) {
  if ((code == 1 && !SelfEditFlag) || code == 2)
    return DetachTagged(15, heads);
  return true;
}

