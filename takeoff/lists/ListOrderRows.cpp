// The rows the exports read: the measured components of the take-off grouped by the list order, or
// filed under their chapters for the outside formats.
#include <algorithm>
#include <cstring>
#include <vector>

#include "takeoff/lists/ElementTypeNames.h"
#include "takeoff/lists/TakeoffSettings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

bool TextLess(const ZR_String& a, const ZR_String& b) { return std::strcmp(a.GetText(), b.GetText()) < 0; }

int16_t StoryOf(const CQuantity& q) { return static_cast<int16_t>(q.headerValue & 0xFFFF); }

// The measurement-row key of an element by the settings' subtotals: internal ID, ID, type name, none.
ZR_String RowKey(const CQuantity& q) {
  switch (TakeoffSettings.subtotalsBy) {
    case 1: return q.internalId;
    case 2: return q.id;
    case 3: return ElementTypeName(q.elementType, q.variation);
    default: return ZR_String("");
  }
}

// Merges component i of the element into the list by code: a new entry carries the element's texts
// (and, with rows, its first measurement row); a known one sums quantity and cost, takes a state that
// is not plain, and joins the formula texts.
void MergeComponent(const TakeoffData& model, ZR_List<CQntComp>& into, const CQuantity& q, int32_t i, bool withRows) {
  const Comp& component = q.components[i];
  const double result = i < q.results.GetCount() ? q.results[i] : 0.0;
  const CFormulaNumEnum state = i < q.states.GetCount() ? q.states[i] : NumValid;
  // The records carry no cost of their own: it is the quantity in the component's unit times its unit
  // price, and nothing for a quantity that is no number.
  const bool number = state != NumUndefined && state != NumInfinite;
  const double cost = number ? model.ConvertToUnit(result, component.unit) * component.price : 0.0;
  const ZR_String formula = i < q.descriptions.GetCount() ? q.descriptions[i] : ZR_String("");
  const bool missing = i < q.flags.GetCount() && q.flags[i];
  const ZR_String typeName = ElementTypeName(q.elementType, q.variation);
  const CQntCompData row(RowKey(q), result, static_cast<int32_t>(state), q.internalId, q.id, typeName, StoryOf(q), formula);
  for (int32_t k = 0; k < into.GetCount(); ++k) {
    CQntComp& known = into[k];
    if (!ZR_String::Equal(known.component.code.GetText(), component.code.GetText()))
      continue;
    known.quantity += result;
    if (state != NumValid)
      known.status = state;
    known.secondValue += cost;
    if (known.formulaText.GetLength() > 0)
      known.formulaText += "\r\n";
    known.formulaText += formula;
    if (withRows)
      known.rows.Insert(row, -1);
    return;
  }
  CQntComp entry(component, missing, result, state, cost, formula, q.internalId, q.id, typeName, StoryOf(q));
  if (withRows)
    entry.rows.Insert(row, -1);
  into.Insert(entry, -1);
}

void SortByCode(ZR_List<CQntComp>& components) {
  std::vector<CQntComp> sorted;
  for (int32_t i = 0; i < components.GetCount(); ++i)
    sorted.push_back(components[i]);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CQntComp& a, const CQntComp& b) { return TextLess(a.component.code, b.component.code); });
  components.Clear();
  for (const CQntComp& c : sorted)
    components.Insert(c, -1);
}

// Every component of every element in one list, with measurement rows, sorted by code.
ZR_List<CQntComp> MergeByCode(const TakeoffData& model) {
  const ZR_List<CQuantity>& quantities = model.quantities;
  ZR_List<CQntComp> merged;
  for (int32_t e = 0; e < quantities.GetCount(); ++e)
    for (int32_t i = 0; i < quantities[e].components.GetCount(); ++i)
      MergeComponent(model, merged, quantities[e], i, true);
  SortByCode(merged);
  if (TakeoffSettings.subtotalsBy != 4) {
    for (int32_t i = 0; i < merged.GetCount(); ++i) {
      merged[i].MergeRows();
      merged[i].SortRows();
    }
  }
  return merged;
}

// The code parts but the last, joined: 01.02.003 is filed under 01.02; a code of one part under "".
ZR_String ChapterCodeOf(const Comp& component) {
  return JoinCodeParts(component.codeParts, component.codeParts.GetCount() - 1);
}

}  // namespace

void TakeoffData::BuildExportRows() {
  rows.Clear();
  total = 0.0;
  const ZR_List<CQntComp> merged = MergeByCode(*this);
  std::vector<ZR_String> chapters;
  for (int32_t i = 0; i < merged.GetCount(); ++i) {
    const ZR_String code = ChapterCodeOf(merged[i].component);
    if (std::none_of(chapters.begin(), chapters.end(),
                     [&](const ZR_String& known) { return ZR_String::Equal(known.GetText(), code.GetText()); }))
      chapters.push_back(code);
  }
  std::stable_sort(chapters.begin(), chapters.end(), TextLess);
  auto rowOf = [this](const ZR_String& code) {
    for (int32_t r = 0; r < rows.GetCount(); ++r)
      if (ZR_String::Equal(rows[r].firstText.GetText(), code.GetText()))
        return r;
    CQuantityReal row;
    row.firstText = code;
    rows.Insert(row, -1);
    return rows.GetCount() - 1;
  };
  for (const ZR_String& chapter : chapters) {
    ZR_List<ZR_String> parts;
    SplitCodeAtDots(chapter, parts);
    // Every level above the chapter gets its heading row first, so the writers can nest them.
    for (int32_t k = 1; k < parts.GetCount(); ++k)
      rowOf(JoinCodeParts(parts, k));
    const int32_t r = rowOf(chapter);
    for (int32_t i = 0; i < merged.GetCount(); ++i)
      if (ZR_String::Equal(ChapterCodeOf(merged[i].component).GetText(), chapter.GetText()))
        rows[r].components.Insert(merged[i], -1);
  }
  SumTotals();
}

void TakeoffData::BuildListOrderRows() {
  rows.Clear();
  total = 0.0;
  const int32_t mode = TakeoffSettings.GetListOrder();
  if (mode < 0)
    return;
  if (mode >= 6) {
    if (mode == 7) {
      BuildExportRows();
      return;
    }
    const ZR_List<CQntComp> merged = MergeByCode(*this);
    if (merged.GetCount() > 0) {
      CQuantityReal row;
      row.components = merged;
      rows.Insert(row, -1);
    }
    SumTotals();
    return;
  }
  // By key: the element's internal ID (modes 0, 1), its ID (2, 3) or its type and variation (4, 5).
  const bool byType = mode >= 4;
  std::vector<CQuantityReal> groups;
  std::vector<ZR_String> names;  // the type name of each group, which orders type groups
  for (int32_t e = 0; e < quantities.GetCount(); ++e) {
    const CQuantity& q = quantities[e];
    const ZR_String key = mode <= 1 ? q.internalId : q.id;
    std::size_t g = 0;
    for (; g < groups.size(); ++g) {
      const bool same = byType ? groups[g].pair.first == q.elementType && groups[g].pair.second == q.variation
                               : ZR_String::Equal(groups[g].firstText.GetText(), key.GetText());
      if (same)
        break;
    }
    if (g == groups.size()) {
      CQuantityReal group;
      if (byType) {
        group.pair.first = q.elementType;
        group.pair.second = q.variation;
      } else {
        group.firstText = key;
      }
      groups.push_back(group);
      names.push_back(ElementTypeName(q.elementType, q.variation));
    }
    for (int32_t i = 0; i < q.components.GetCount(); ++i)
      MergeComponent(*this, groups[g].components, q, i, false);
  }
  std::vector<std::size_t> order(groups.size());
  for (std::size_t g = 0; g < order.size(); ++g)
    order[g] = g;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return byType ? TextLess(names[a], names[b]) : TextLess(groups[a].firstText, groups[b].firstText);
  });
  for (std::size_t g : order) {
    SortByCode(groups[g].components);
    rows.Insert(groups[g], -1);
  }
  SumTotals();
}

void TakeoffData::SumTotals() {
  total = 0.0;
  for (int32_t r = 0; r < rows.GetCount(); ++r) {
    rows[r].amount = 0.0;
    for (int32_t c = 0; c < rows[r].components.GetCount(); ++c)
      rows[r].amount += rows[r].components[c].secondValue;
    total += rows[r].amount;
  }
}
