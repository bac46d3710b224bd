/*
 * Turns a covering's stored parameters into one settings record per panel, derives from those
 * records the entries each criterion can offer, and later matches the user's choices against the
 * same records. LoadPanels needs elementHead and panelMode set beforehand and must run before
 * CollectCriteria, which sees only the panels left in the list. FindMatchingPanels compares part
 * names as text but resolves the material name to an attribute index first. Its hits go into the
 * context's selectedPanels as panel numbers.
 */
#include "panels/dialogs/FindPanelsRequest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/elements/ZR_Attributes.h"
#include "common/libparts/ZR_LibPart.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/HostAccess.h"

namespace {

bool Offered(const FindCriterion& criterion, const ZR_String& name) {
  for (int32_t i = 0; i < criterion.entries.GetCount(); ++i)
    if (std::strcmp(criterion.entries[i].GetText(), name.GetText()) == 0)
      return true;
  return false;
}

// Name and library index are inserted together, so position i in one list belongs to position i in
// the other.
void OfferPart(FindCriterion& criterion, const ZR_String& name) {
  if (Offered(criterion, name))
    return;
  criterion.entries.Insert(name, -1);
  criterion.partIndices.Insert(ZR_FindLibPart(name.GetText(), ZR_LibPartTypeObject), -1);
}

}  // namespace

FindPanelsRequest::FindPanelsRequest() = default;
FindPanelsRequest::~FindPanelsRequest() = default;

ZR_String FindPanelsRequest::GetCriterionText(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(criteria.size()))
    return ZR_String("");
  return criteria[static_cast<std::size_t>(index)].chosen;
}

void FindPanelsRequest::LoadPanels(int32_t kind, const ZR_List<int32_t>& conditions) {
  panels.Clear();
  API_Element element{};
  API_ElementMemo memo{};
  if (GetElementAndMemoByHead(&element, &memo, elementHead) != NoError) {
    HostElementMemoFree(&memo);
    return;
  }
  ZR_ParamAccessor params;
  AttachCoveringParams(params, memo, true, true);
  // The parameter readers take the opposite sense of panelMode: 0 for panels, 1 for modules.
  const int32_t mode = panelMode != 0 ? 0 : 1;
  ZR_List<int32_t> numbers;
  int32_t dim1 = 0, dim2 = 0;
  const double typeCount = params.GetDouble("n_different");
  const double panelCount = params.GetDouble("pannelli");
  bool ok = params.error == 0 && std::isfinite(typeCount) && std::isfinite(panelCount) &&
            params.TransferLongArray(numbers, dim1, dim2, "differents", 0);
  ZR_List<TData> types;
  if (ok) {
    // The stored count is capped by the numbers actually read: a count of 5 with 3 numbers gives 3
    // types, so numbers[i] stays in range.
    const int32_t n = static_cast<int32_t>(std::clamp(typeCount, 0.0, static_cast<double>(numbers.GetCount())));
    for (int32_t i = 0; i < n; ++i) {
      TData type;
      type.Clear();
      type.panelNumber = numbers[i];
      types.Insert(type, -1);
    }
    ok = TransferPanelTypes(params, types, kind, mode, 0);
  }
  if (ok) {
    const int32_t n = static_cast<int32_t>(std::clamp(panelCount, 0.0, static_cast<double>(INT32_MAX)));
    // Panel numbers start at 1 and run without gaps, so panel k sits at index k - 1 until the
    // deletions at the end.
    for (int32_t number = 1; number <= n && ok; ++number) {
      TData record;
      record.Clear();
      record.panelNumber = number;
      ok = panels.Insert(record, -1);
    }
    ok = ok && LoadAssignedPanelSettings(params, panels, mode);
  }
  // The accessor lets go of the memo's parameters before the memo is freed, on success and failure
  // alike.
  params.Attach(nullptr, false, true);
  HostElementMemoFree(&memo);
  if (!ok) {
    panels.Clear();
    return;
  }
  // A type's record replaces the whole record of the panel that carries its number: number 7
  // overwrites panels[6]. This has to precede the deletions, which shift the indices; numbers
  // outside the list are ignored.
  for (int32_t t = 0; t < types.GetCount(); ++t) {
    const int32_t number = types[t].panelNumber;
    if (number >= 1 && number <= panels.GetCount())
      panels[number - 1] = types[t];
  }
  // Panels outside the outline are not offered.
  for (int32_t i = panels.GetCount() - 1; i >= 0; --i)
    if (i < conditions.GetCount() && conditions[i] < 0)
      panels.Delete(i);
}

void FindPanelsRequest::CollectCriteria() {
  for (FindCriterion& criterion : criteria) {
    criterion.entries.Clear();
    criterion.colours.Clear();
    criterion.partIndices.Clear();
  }
  materialIndices.Clear();
  FindCriterion& materials = criteria[FindMaterial];
  // An index is offered once, and one whose name or colour cannot be read is left out of all three
  // lists, which keeps them parallel.
  auto offerMaterial = [&](int16_t index) {
    for (int32_t i = 0; i < materialIndices.GetCount(); ++i)
      if (materialIndices[i] == index)
        return;
    ZR_String name;
    API_RGBColor colour{};
    if (GetAttributeName(index, API_MaterialID, name) != NoError ||
        GetMaterialColor(index, colour.f_red, colour.f_green, colour.f_blue) != NoError)
      return;
    materials.entries.Insert(name, -1);
    materials.colours.Insert(colour, -1);
    materialIndices.Insert(index, -1);
  };
  for (int32_t i = 0; i < panels.GetCount(); ++i) {
    const TData& panel = panels[i];
    if (panelMode != 0) {
      offerMaterial(panel.panel.material);
    } else {
      for (int16_t material : panel.module.materials)
        offerMaterial(material);
    }
    OfferPart(criteria[FindPart], panelMode != 0 ? panel.panel.name : panel.module.name);
    OfferPart(criteria[FindAccessory], panel.accessory.name);
    OfferPart(criteria[FindSupport], panel.support.name);
    OfferPart(criteria[FindBeam], panel.beam.name);
  }
}

// Returns 0 when none of the five criteria is ticked, 1 when nothing can be selected and 2 when
// selectedPanels has entries. The area and pattern flags play no part here.
int32_t CoveringContext::FindMatchingPanels(const FindPanelsRequest& request) {
  bool any = false;
  for (int32_t c = 0; c < 5; ++c)
    any = any || request.Chosen(c);
  if (!any)
    return 0;
  int16_t material = 0;
  if (request.Chosen(FindMaterial) &&
      ZR_FindAttributeByName(request.GetCriterionText(FindMaterial).GetText(), API_MaterialID, &material) != NoError)
    return 1;
  auto same = [&](const ZR_String& name, int32_t criterion) {
    return std::strcmp(name.GetText(), request.GetCriterionText(criterion).GetText()) == 0;
  };
  for (int32_t i = 0; i < request.panels.GetCount(); ++i) {
    const TData& panel = request.panels[i];
    bool match = true;
    if (request.Chosen(FindMaterial)) {
      if (request.panelMode != 0) {
        match = panel.panel.material == material;
      } else {
        // The stored count is limited to ModuleMaterialCount before it serves as an iterator
        // offset; a count of 0 leaves an empty range, so the module does not match.
        const int32_t count = std::clamp(panel.module.materialCount, 0, ModuleMaterialCount);
        match = std::any_of(panel.module.materials.begin(), panel.module.materials.begin() + count,
                            [&](int16_t m) { return m == material; });
      }
    }
    if (match && request.Chosen(FindPart))
      match = same(request.panelMode != 0 ? panel.panel.name : panel.module.name, FindPart);
    if (match && request.Chosen(FindAccessory))
      match = same(panel.accessory.name, FindAccessory);
    if (match && request.Chosen(FindSupport))
      match = same(panel.support.name, FindSupport);
    if (match && request.Chosen(FindBeam))
      match = same(panel.beam.name, FindBeam);
    // The record's own number is stored, not i: once panel 3 has been deleted as outside, index 2
    // holds panel 4.
    if (match)
      selectedPanels.Insert(panel.panelNumber, -1);
  }
  if (selectedPanels.GetCount() > 0)
    return 2;
  CoveringShowError(15, -1);
  return 1;
}
