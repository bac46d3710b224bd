#include "terrain/model/reactions/ResultGroupReaction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"

namespace {

bool ReadAll(const ZR_List<API_Elem_Head>& heads, ZR_List<API_Element>& elements) {
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element{};
    element.header.typeID = heads[i].typeID;
    element.header.index = heads[i].index;
    if (HostElementGet(&element) != NoError)
      return false;
    elements.Insert(element, -1);
  }
  return true;
}

// The two partners of a member by its operator text ("cut": result and fill; "fill": result and cut; any
// other: cut and fill). False when its links cannot be read or either partner is null.
bool LinkedPartners(BaseIDLP& lp, const API_Element& member, int32_t kind, API_Guid& first, API_Guid& second) {
  API_Guid result{}, cut{}, fill{};
  ZR_String text("");
  if (!lp.LoadWithResultLinks(member, &result, &cut, &fill, &text, kind, false))
    return false;
  if (std::strcmp(text.GetText(), "cut") == 0) {
    first = result;
    second = fill;
  } else if (std::strcmp(text.GetText(), "fill") == 0) {
    first = result;
    second = cut;
  } else {
    first = cut;
    second = fill;
  }
  return !first.IsNull() && !second.IsNull();
}

}  // namespace

double PlateauSkirtLevel(const ZR_List<double>& levels, double start) {
  double lowest = start;
  for (int32_t i = 0; i < levels.GetCount(); ++i)
    lowest = std::min(lowest, levels[i]);
  return 1.0 - lowest;
}

bool ResultGroupReaction::React(int32_t code, ZR_List<API_Elem_Head>& heads) {
  switch (code) {
    case APINotifyElement::New: return SelfEditFlag || OnNewOrCopy(heads);
    case APINotifyElement::Copy: return OnNewOrCopy(heads);
    case APINotifyElement::Change:
    case APINotifyElement::Edit: return OnChange(heads);
    case APINotifyElement::Delete: return OnDelete();
    default: return true;
  }
}

bool ResultGroupReaction::OnNewOrCopy(ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  PlanDatabase plan;
  ZR_List<API_Element> elements;
  if (!plan.Enter() || !ReadAll(heads, elements))
    return false;
  ZR_List<API_Element> doomed;
  BaseIDLP lp(kind);
  for (int32_t i = 0; i < elements.GetCount();) {
    API_Element& element = elements[i];
    ElementTag tag;
    if (!tag.ReadFromHead(kind, element.header, false)) {
      ++i;
      continue;
    }
    ZR_String text("");
    if (!lp.ReadOperator(element, text))
      return false;
    if (std::strcmp(text.GetText(), "result") == 0) {
      API_Elem_Head observed{};
      observed.typeID = APIElem::Object;
      observed.index = element.header.index;
      HostElementObserve(&observed, 0);
      if (!lp.ResetResultLinks(element, kind))
        return false;
      heads[i] = element.header;
      ++i;
      continue;
    }
    doomed.Insert(element, -1);
    elements.Delete(i);
    heads.Delete(i);
  }
  // A copy the host refused to delete would survive outside its group: the reaction has failed then.
  return doomed.GetCount() == 0 || ZR_DeleteElements(doomed) == NoError;
}

bool ResultGroupReaction::OnChange(const ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  PlanDatabase plan;
  ZR_List<API_Element> elements;
  if (!plan.Enter() || !ReadAll(heads, elements))
    return false;
  BaseIDLP lp(kind);
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    const API_Element& element = elements[i];
    ElementTag tag;
    if (!tag.ReadFromHead(kind, element.header, false))
      continue;
    API_Guid first{}, second{};
    if (!LinkedPartners(lp, element, kind, first, second))
      continue;
    if (!SyncResultGroup(element.header, kind, false))
      return false;
  }
  return true;
}

bool ResultGroupReaction::OnDelete() {
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  ZR_List<API_Element> objects;
  if (!CollectTaggedElements(kind, APIElem::Object, false, objects))
    return false;
  if (objects.GetCount() == 0)
    return true;
  ShownLayers layers;
  layers.Show(objects);

  // The partners are looked up by GUID among the objects still standing, without scanning the list.
  std::unordered_map<API_Guid, int32_t> position;
  for (int32_t i = 0; i < objects.GetCount(); ++i)
    position.emplace(objects[i].header.guid, i);
  std::unordered_set<API_Guid> gone;
  auto standing = [&](const API_Guid& guid) { return position.count(guid) != 0 && gone.count(guid) == 0; };

  BaseIDLP lp(kind);
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    const API_Element object = objects[i];
    API_Guid first{}, second{};
    if (gone.count(object.header.guid) != 0 || !LinkedPartners(lp, object, kind, first, second))
      continue;
    bool firstStands = standing(first);
    bool secondStands = standing(second);
    if (firstStands && secondStands)
      continue;
    if (ZR_DeleteElement(object.header) != NoError)
      return false;
    gone.insert(object.header.guid);
    if (firstStands || secondStands) {
      const API_Element& partner = objects[position[firstStands ? first : second]];
      if (ZR_DeleteElement(partner.header) != NoError)
        return false;
      gone.insert(partner.header.guid);
    }
  }
  // Only a plateau that went away frees the depth it needed. Any other deletion (a contour-line object
  // replaced, a line removed) leaves the terrains' skirts alone: a deeper skirt is the user's setting.
  return gone.empty() || RefitPlateauTerrains();
}

bool ResultGroupReaction::RefitPlateauTerrains() {
  if (kind != 7)
    return true;
  ZR_List<API_Element> terrains;
  ZR_List<API_Element> plateaus;
  if (!CollectTaggedElements(4, APIElem::Mesh, false, terrains) ||
      !CollectTaggedElements(7, APIElem::Object, false, plateaus))
    return false;
  std::unordered_map<API_Guid, int32_t> plateauAt;
  for (int32_t i = 0; i < plateaus.GetCount(); ++i)
    plateauAt.emplace(plateaus[i].header.guid, i);
  for (int32_t t = 0; t < terrains.GetCount(); ++t) {
    API_Elem_Head terrain = terrains[t].header;
    GSHandle list = nullptr;
    int32_t count = 0;
    GSErrCode err = HostSolidLinkGetList(&terrain.guid, &list, &count);
    if (err != NoError && err != APIERR_MEMFULL)
      return false;
    if (list == nullptr || count < 1) {
      BMKillHandle(&list);
      continue;
    }
    ZR_List<int32_t> cutting;
    for (int32_t i = 0; i < count; ++i) {
      API_Guid guid = reinterpret_cast<const API_Guid*>(*list)[i];
      auto found = guid.IsNull() ? plateauAt.end() : plateauAt.find(guid);
      if (found != plateauAt.end())
        cutting.Insert(found->second, -1);
    }
    BMKillHandle(&list);
    ZR_List<double> levels;
    for (int32_t i = 0; i < cutting.GetCount(); ++i) {
      DiggingLP lp;
      double level = 0.0;
      if (!lp.ReadLevel(plateaus[cutting[i]], level))
        return false;
      levels.Insert(level, -1);
    }
    // The skirt fits the terrain itself and the plateaus left on it: a terrain lying high above level 0
    // keeps a bottom just below its own lowest point instead of one reaching down to 0.
    double lowest = 0.0;
    if (!GetMeshLowestLevel(terrains[t], lowest) || !std::isfinite(lowest))
      lowest = 0.0;
    double skirt = PlateauSkirtLevel(levels, lowest);
    SetMeshSkirtLevel(terrain, &skirt);
    FitTerrainSlab(terrain, false, true);
  }
  return true;
}
