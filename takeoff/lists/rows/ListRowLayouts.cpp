#include "takeoff/lists/rows/ListRowLayouts.h"

#include <vector>

#include "takeoff/quantities/ElementTypeNames.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/quantities/UnitFactors.h"

namespace {

constexpr int32_t kTotalEntry = 91;
constexpr int32_t kGrandTotalEntry = 92;
constexpr int32_t kEmptyKeyEntry = 93;

const ZR_String kNone("");

// Amounts are printed as the model rounded them; the layouts add nothing up themselves.
ZR_String Money(const ListAmount& amount) { return amount.Text(); }

// The state is tested before the value: a quantity that is no number never shows one.
ZR_String QuantityText(UnitFactors& units, double value, const ZR_String& unit, int32_t state) {
  if (state == NumUndefined)
    return ZR_String("****");
  if (state == NumInfinite)
    return ZR_String("INF");
  return ZR_String::FormatDouble(units.Convert(value, unit), TakeoffSettings.quantityDecimals);
}

// The row cells copy the group records' texts as shared texts: the builders make most of them shared
// (keys, IDs, component texts), so a row holds them without a block of its own; a text that is not one
// costs a block either way.

// A subtotal row with the word "Total" of the language in force, which a layout looks up once.
void AddSubtotalRowWith(const ZR_String& word, ZR_List<CListInfo>& rows, int32_t& counter, const ZR_String& label,
                        const ListAmount& total) {
  const CTakeoffSettings& s = TakeoffSettings;
  if (s.partialTotals != 1 || s.totalCostColumn != 1)
    return;
  const bool inPrice = s.unitPriceColumn == 1;
  rows.Insert(CListInfo(true, false, false, kNone, kNone, (inPrice ? kNone : word).Shared(),
                        (inPrice ? kNone : label).Shared(), (inPrice ? word : kNone).Shared(),
                        (inPrice ? label : kNone).Shared(), Money(total), s.currency.Shared(), kNone, kNone, kNone,
                        kNone),
              -1);
  ++counter;
}

// A missing component knows only its link's brief text, so it keeps that.
const ZR_String& DescriptionOf(const CQntComp& c, bool fullDescriptions) {
  return fullDescriptions && !c.missing ? c.component.description : c.component.brief;
}

// The three key cells of a row; column 0 internal ID, 1 ID, 2 type, -1 none. The texts are the
// caller's, which outlive the row's construction.
struct KeyCells {
  const ZR_String* cells[3] = {&kNone, &kNone, &kNone};
  KeyCells() = default;
  KeyCells(int32_t column, const ZR_String& key) {
    if (column >= 0 && column < 3)
      cells[column] = &key;
  }
  ZR_String Cell(int32_t column) const { return cells[column]->Shared(); }
};

// The key column of order modes 0-5: internal ID, ID or type.
int32_t KeyColumnOfMode(int32_t mode) { return (mode / 2) % 3; }

// The key column chosen by the subtotals field (1 internal ID, 2 ID, 3 type); -1 for any other value.
int32_t KeyColumnOfSubtotals(int32_t subtotalsBy) { return subtotalsBy >= 1 && subtotalsBy <= 3 ? subtotalsBy - 1 : -1; }

ZR_String GroupKey(const CQuantityReal& group, int32_t mode) { return ListGroupKey(group, mode); }

void AddComponentRow(UnitFactors& units, ZR_List<CListInfo>& rows, const CQntComp& c, const ZR_String& code,
                     const ZR_String& chapterCode, const KeyCells& keys, bool fullDescriptions) {
  const Comp& component = c.component;
  const ZR_String& currency = TakeoffSettings.currency;
  rows.Insert(CListInfo(false, false, false, code.Shared(), DescriptionOf(c, fullDescriptions).Shared(),
                        QuantityText(units, c.quantity, component.unit, c.status), component.unit.Shared(),
                        component.GetPriceText(), currency.Shared(), Money(c.listAmount), currency.Shared(),
                        keys.Cell(0), keys.Cell(1), keys.Cell(2), chapterCode.Shared()),
              -1);
}

// The rows of one component in the code modes: its detail rows and its total row when it has
// measurement rows and subtotals are asked for, else one component row. The code goes into the code
// cell (mode 6) or the chapter/code cell (mode 7). Answers the rows added.
int32_t AddCodeComponentRows(UnitFactors& units, const ZR_String& word, ZR_List<CListInfo>& rows,
                             const CQntComp& c, bool inChapterCell, bool fullDescriptions) {
  const Comp& component = c.component;
  const int32_t subtotalsBy = TakeoffSettings.subtotalsBy;
  const ZR_String& code = inChapterCell ? kNone : component.code;
  const ZR_String& chapterCode = inChapterCell ? component.code : kNone;
  if (subtotalsBy == 4 || c.rows.GetCount() == 0) {
    AddComponentRow(units, rows, c, code, chapterCode, KeyCells(), fullDescriptions);
    return 1;
  }
  const int32_t column = KeyColumnOfSubtotals(subtotalsBy);
  for (int32_t j = 0; j < c.rows.GetCount(); ++j) {
    const CQntCompData& row = c.rows[j];
    const KeyCells keys(column, row.key);
    const ZR_String quantity = QuantityText(units, row.quantity, component.unit, row.number);
    if (j == 0)
      rows.Insert(CListInfo(false, false, true, code.Shared(), DescriptionOf(c, fullDescriptions).Shared(), quantity,
                            component.unit.Shared(), kNone, kNone, kNone, kNone, keys.Cell(0), keys.Cell(1),
                            keys.Cell(2), chapterCode.Shared()),
                  -1);
    else
      rows.Insert(CListInfo(false, false, true, kNone, kNone, quantity, component.unit.Shared(), kNone, kNone, kNone,
                            kNone, keys.Cell(0), keys.Cell(1), keys.Cell(2), kNone),
                  -1);
  }
  const ZR_String label = word + " " + component.code;
  const KeyCells keys(column, label);
  const ZR_String& currency = TakeoffSettings.currency;
  rows.Insert(CListInfo(true, false, true, kNone, kNone, QuantityText(units, c.quantity, component.unit, c.status),
                        component.unit.Shared(), component.GetPriceText(), currency.Shared(), Money(c.listAmount),
                        currency.Shared(), keys.Cell(0), keys.Cell(1), keys.Cell(2), kNone),
              -1);
  return c.rows.GetCount() + 1;
}

// The chapters each record closes: for record k the records whose last-record index is k, inner
// (later) chapters first.
std::vector<std::vector<int32_t>> ChaptersEndingAt(const ZR_List<CQuantityReal>& groups) {
  std::vector<std::vector<int32_t>> ending(static_cast<std::size_t>(groups.GetCount()));
  for (int32_t j = groups.GetCount() - 1; j >= 0; --j)
    if (groups[j].number >= j && groups[j].number < groups.GetCount())
      ending[static_cast<std::size_t>(groups[j].number)].push_back(j);
  return ending;
}

void AddChapterSubtotals(const ZR_String& word, const ZR_List<CQuantityReal>& groups, const std::vector<int32_t>& ending,
                         ZR_List<CListInfo>& rows, int32_t& counter) {
  for (int32_t j : ending)
    AddSubtotalRowWith(word, rows, counter, ClipToFirstLine(groups[j].secondText, -1), groups[j].listAmount);
}

void AppendCount(ZR_List<int32_t>* counts, int32_t counter) {
  if (counts != nullptr)
    counts->Insert(counter, -1);
}

}  // namespace

void AddSubtotalRow(ZR_List<CListInfo>& rows, int32_t& counter, const ZR_String& label, const ListAmount& total) {
  AddSubtotalRowWith(TakeoffString(TakeoffMainList, kTotalEntry), rows, counter, label, total);
}

void AddGrandTotalRow(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts) {
  const CTakeoffSettings& s = TakeoffSettings;
  if (s.totalCostColumn != 1)
    return;
  const ZR_String label = TakeoffString(TakeoffMainList, kGrandTotalEntry);
  const bool inPrice = s.unitPriceColumn == 1;
  rows.Insert(CListInfo(true, false, false, kNone, kNone, kNone, inPrice ? kNone : label, kNone,
                        inPrice ? label : kNone, Money(model.listTotal), s.currency, kNone, kNone, kNone, kNone),
              -1);
  // Only ever reached after a group was laid out; an empty count list is left alone all the same.
  if (counts != nullptr && counts->GetCount() > 0)
    ++(*counts)[counts->GetCount() - 1];
}

void RowsByKey(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts, bool fullDescriptions,
               bool firstRowOnly) {
  const ZR_String word = TakeoffString(TakeoffMainList, kTotalEntry);
  UnitFactors units(model);
  const ZR_List<CQuantityReal>& groups = model.rows;
  if (groups.GetCount() == 0)
    return;
  const int32_t mode = TakeoffSettings.GetListOrder();
  const int32_t column = KeyColumnOfMode(mode);
  for (int32_t g = 0; g < groups.GetCount(); ++g) {
    const CQuantityReal& group = groups[g];
    ZR_String key = GroupKey(group, mode);
    if (key.GetLength() <= 0)
      key = TakeoffString(TakeoffMainList, kEmptyKeyEntry);
    const KeyCells keys(column, key);
    const KeyCells none;
    int32_t counter = 0;
    for (int32_t c = 0; c < group.components.GetCount(); ++c, ++counter)
      AddComponentRow(units, rows, group.components[c], group.components[c].component.code, kNone,
                      firstRowOnly && c > 0 ? none : keys, fullDescriptions);
    AddSubtotalRowWith(word, rows, counter, key, group.listAmount);
    AppendCount(counts, counter);
  }
  AddGrandTotalRow(model, rows, counts);
}

void RowsByKeyWithChapters(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts,
                           bool fullDescriptions) {
  const ZR_String word = TakeoffString(TakeoffMainList, kTotalEntry);
  UnitFactors units(model);
  const ZR_List<CQuantityReal>& groups = model.rows;
  if (groups.GetCount() == 0)
    return;
  const int32_t mode = TakeoffSettings.GetListOrder();
  const int32_t column = KeyColumnOfMode(mode);
  const std::vector<std::vector<int32_t>> ending = ChaptersEndingAt(groups);
  int32_t opening = 0;  // the record whose key group is open; it carries the group's total
  ZR_String previousKey("");
  int32_t counter = 0;
  for (int32_t k = 0; k < groups.GetCount(); ++k) {
    const CQuantityReal& record = groups[k];
    const ZR_String key = GroupKey(record, mode);
    // An empty key continues the previous key's group.
    if (key.GetLength() > 0) {
      if (k > 0)
        AddSubtotalRowWith(word, rows, counter, previousKey, groups[opening].keyAmount);
      opening = k;
      previousKey = key;
      if (counter > 0)
        AppendCount(counts, counter);
      counter = 0;
    }
    const KeyCells keys(column, key);
    rows.Insert(CListInfo(false, true, false, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, keys.Cell(0),
                          keys.Cell(1), keys.Cell(2), record.secondText.Shared()),
                -1);
    ++counter;
    counter += record.components.GetCount();
    for (int32_t c = 0; c < record.components.GetCount(); ++c) {
      const CQntComp& component = record.components[c];
      AddComponentRow(units, rows, component, kNone, component.component.code, KeyCells(), fullDescriptions);
    }
    AddChapterSubtotals(word, groups, ending[static_cast<std::size_t>(k)], rows, counter);
  }
  AddSubtotalRowWith(word, rows, counter, previousKey, groups[opening].keyAmount);
  if (counter > 0)
    AppendCount(counts, counter);
  AddGrandTotalRow(model, rows, counts);
}

void RowsByCode(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts, bool fullDescriptions) {
  const ZR_String word = TakeoffString(TakeoffMainList, kTotalEntry);
  UnitFactors units(model);
  if (model.rows.GetCount() == 0)
    return;
  const CQuantityReal& group = model.rows[0];
  int32_t counter = 0;
  for (int32_t c = 0; c < group.components.GetCount(); ++c)
    counter += AddCodeComponentRows(units, word, rows, group.components[c], false, fullDescriptions);
  AppendCount(counts, counter);
  AddGrandTotalRow(model, rows, counts);
}

void RowsByCodeWithChapters(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts,
                            bool fullDescriptions) {
  const ZR_String word = TakeoffString(TakeoffMainList, kTotalEntry);
  UnitFactors units(model);
  const ZR_List<CQuantityReal>& groups = model.rows;
  if (groups.GetCount() == 0)
    return;
  const bool detail = TakeoffSettings.subtotalsBy != 4;
  const std::vector<std::vector<int32_t>> ending = ChaptersEndingAt(groups);
  int32_t counter = 0;
  for (int32_t k = 0; k < groups.GetCount(); ++k) {
    const CQuantityReal& record = groups[k];
    if (record.fourthText.GetLength() <= 0) {
      if (counter > 0)
        AppendCount(counts, counter);
      counter = 0;
    }
    rows.Insert(CListInfo(false, true, detail, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                          kNone, record.secondText.Shared()),
                -1);
    ++counter;
    for (int32_t c = 0; c < record.components.GetCount(); ++c)
      counter += AddCodeComponentRows(units, word, rows, record.components[c], true, fullDescriptions);
    AddChapterSubtotals(word, groups, ending[static_cast<std::size_t>(k)], rows, counter);
  }
  if (counter > 0)
    AppendCount(counts, counter);
  AddGrandTotalRow(model, rows, counts);
}

void BuildListRows(TakeoffData& model, ZR_List<CListInfo>& listRows, ZR_List<int32_t>* counts, bool fullDescriptions,
                   bool firstRowOnly) {
  const int32_t mode = TakeoffSettings.GetListOrder();
  switch (mode) {
    case 0:
    case 2:
      model.GroupByElementKey(model.rows, true);
      RowsByKey(model, listRows, counts, fullDescriptions, firstRowOnly);
      break;
    case 4:
      model.GroupByElementType(model.rows, true);
      RowsByKey(model, listRows, counts, fullDescriptions, firstRowOnly);
      break;
    case 1:
    case 3:
    case 5:
      model.GroupByKeyWithChapters();
      RowsByKeyWithChapters(model, listRows, counts, fullDescriptions);
      break;
    case 6:
      model.GroupByCode(model.rows, true);
      RowsByCode(model, listRows, counts, fullDescriptions);
      break;
    case 7:
      model.GroupByCodeWithChapters();
      RowsByCodeWithChapters(model, listRows, counts, fullDescriptions);
      break;
    default:
      break;
  }
}

int32_t CountBranchLeavesWithCode(const ZR_List<CBranch>& tree, int32_t branch, const ZR_String& code) {
  if (branch < 0 || branch >= tree.GetCount())
    return 0;
  const ZR_List<CLeave>& leaves = tree[branch].leaves;
  int32_t count = 0;
  for (int32_t i = 0; i < leaves.GetCount(); ++i)
    if (ZR_String::Equal(leaves[i].FullCode().GetText(), code.GetText()))
      ++count;
  return count;
}
