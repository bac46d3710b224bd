/*
 * Lays the model's grouped components out as display rows, with texts already formatted by the
 * settings' decimals and currency. Modes 0, 2 and 4 write one block per group with an optional
 * subtotal, mode 6 one block per component with its measurement rows, and both end with the grand
 * total. Nothing is summed here: group amounts, component sums and the overall total are taken
 * from the model, which must have been built for the same mode beforehand.
 */
#include "takeoff/lists/ListLayouts.h"

#include "takeoff/database/Units.h"
#include "takeoff/lists/ElementTypeNames.h"
#include "takeoff/lists/TakeoffSettings.h"
#include "takeoff/lists/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kTotalEntry = 91;
constexpr int32_t kGrandTotalEntry = 92;
constexpr int32_t kEmptyKeyEntry = 93;

ZR_String Money(double value) { return ZR_String::FormatDouble(value, TakeoffSettings.currencyDecimals); }

ZR_String QuantityText(double value, const ZR_String& unit, int32_t state) {
  return FormatQuantityText(value, unit, state, TakeoffSettings.quantityDecimals);
}

// The key cells of a row: the key in the internal ID (mode 0), ID (2) or type (4) cell.
struct KeyCells {
  ZR_String internalId{""};
  ZR_String id{""};
  ZR_String type{""};
  // Any column other than 0 and 2 lands in the type cell, so a caller with no key column (-1) must
  // not call this.
  void Put(int32_t column, const ZR_String& key) {
    (column == 0 ? internalId : column == 2 ? id : type) = key;
  }
};

void AddComponentRow(ZR_List<CListInfo>& rows, const CQntComp& c, const ZR_String& code, const ZR_String& chapterCode,
                     const KeyCells& keys, bool fullDescriptions) {
  const Comp& component = c.component;
  const ZR_String currency = TakeoffSettings.currency;
  // A missing component knows only its link's brief text, so it keeps that.
  const ZR_String& description = fullDescriptions && !c.missing ? component.description : component.brief;
  rows.Insert(CListInfo(false, false, false, code, description, QuantityText(c.quantity, component.unit, c.status),
                        component.unit, component.GetPriceText(), currency, Money(c.secondValue), currency,
                        keys.internalId, keys.id, keys.type, chapterCode),
              -1);
}

// Written only when both partial totals and the cost column are switched on, since the sum stands
// in the cost cell.
void AddSubtotalRow(ZR_List<CListInfo>& rows, int32_t& counter, const ZR_String& label, double total) {
  const CTakeoffSettings& s = TakeoffSettings;
  if (s.partialTotals != 1 || s.totalCostColumn != 1)
    return;
  const ZR_String word = TakeoffString(TakeoffMainList, kTotalEntry);
  // The word and the key take the two cells before the cost: price and its currency when the unit
  // price column is shown, otherwise quantity and unit.
  const bool inPrice = s.unitPriceColumn == 1;
  rows.Insert(CListInfo(true, false, false, "", "", inPrice ? ZR_String("") : word, inPrice ? ZR_String("") : label,
                        inPrice ? word : ZR_String(""), inPrice ? label : ZR_String(""), Money(total), s.currency, "",
                        "", "", ""),
              -1);
  ++counter;
}

// Depends on the cost column alone, so it appears even with partial totals off. The label goes
// into the second cell of the pair the subtotals use.
void AddGrandTotalRow(const TakeoffData& model, ZR_List<CListInfo>& rows) {
  const CTakeoffSettings& s = TakeoffSettings;
  if (s.totalCostColumn != 1)
    return;
  const ZR_String label = TakeoffString(TakeoffMainList, kGrandTotalEntry);
  const bool inPrice = s.unitPriceColumn == 1;
  rows.Insert(CListInfo(true, false, false, "", "", "", inPrice ? ZR_String("") : label, "",
                        inPrice ? label : ZR_String(""), Money(model.total), s.currency, "", "", "", ""),
              -1);
}

void RowsByKey(const TakeoffData& model, ZR_List<CListInfo>& rows, int32_t mode, bool fullDescriptions) {
  // An empty model yields no rows at all, not even a grand total of zero.
  if (model.rows.GetCount() == 0)
    return;
  for (int32_t g = 0; g < model.rows.GetCount(); ++g) {
    const CQuantityReal& group = model.rows[g];
    // Type groups carry no text of their own, only the pair of type and variation, so their name
    // is looked up here.
    ZR_String key = mode == 4 ? ElementTypeName(group.pair.first, group.pair.second) : group.firstText;
    // The substitute text serves both the key cells and the subtotal's label, so elements without
    // an ID still form a recognisable group.
    if (key.GetLength() <= 0)
      key = TakeoffString(TakeoffMainList, kEmptyKeyEntry);
    KeyCells keys;
    keys.Put(mode, key);
    int32_t counter = 0;
    for (int32_t c = 0; c < group.components.GetCount(); ++c, ++counter)
      AddComponentRow(rows, group.components[c], group.components[c].component.code, "", keys, fullDescriptions);
    AddSubtotalRow(rows, counter, key, group.amount);
  }
  AddGrandTotalRow(model, rows);
}

void RowsByCode(const TakeoffData& model, ZR_List<CListInfo>& rows, bool fullDescriptions) {
  if (model.rows.GetCount() == 0)
    return;
  const int32_t subtotalsBy = TakeoffSettings.subtotalsBy;
  // The setting's 1, 2 and 3 become key columns 0, 2 and 4; every other value gives -1 and leaves
  // the key cells blank.
  const int32_t keyColumn = subtotalsBy == 1 ? 0 : subtotalsBy == 2 ? 2 : subtotalsBy == 3 ? 4 : -1;
  // Mode 6 puts all components into a single group, so the first row of the model is the whole
  // list.
  const CQuantityReal& group = model.rows[0];
  for (int32_t c = 0; c < group.components.GetCount(); ++c) {
    const CQntComp& measured = group.components[c];
    const Comp& component = measured.component;
    // Without a breakdown the component takes one plain row that carries its price and cost
    // itself.
    if (subtotalsBy == 4 || measured.rows.GetCount() == 0) {
      AddComponentRow(rows, measured, component.code, "", KeyCells(), fullDescriptions);
      continue;
    }
    // A component with three measurement rows gives four list rows: the first with code and
    // description, two without them, and the closing one with the sums. Price and cost stay blank
    // until that closing row.
    for (int32_t j = 0; j < measured.rows.GetCount(); ++j) {
      const CQntCompData& row = measured.rows[j];
      KeyCells keys;
      if (keyColumn >= 0)
        keys.Put(keyColumn, row.key);
      const ZR_String description =
          j > 0 ? ZR_String("") : fullDescriptions && !measured.missing ? component.description : component.brief;
      // The first flag marks total rows; the third marks the rows of a component that is broken
      // down, its closing row included. The row's number is passed on as the state of its
      // quantity.
      rows.Insert(CListInfo(false, false, true, j == 0 ? component.code : ZR_String(""), description,
                            QuantityText(row.quantity, component.unit, row.number), component.unit, "", "", "", "",
                            keys.internalId, keys.id, keys.type, ""),
                  -1);
    }
    KeyCells keys;
    // The closing row is labelled in the same column as the keys above it, with the total word
    // followed by the component's code.
    if (keyColumn >= 0)
      keys.Put(keyColumn, TakeoffString(TakeoffMainList, kTotalEntry) + " " + component.code);
    const ZR_String currency = TakeoffSettings.currency;
    rows.Insert(CListInfo(true, false, true, "", "", QuantityText(measured.quantity, component.unit, measured.status),
                          component.unit, component.GetPriceText(), currency, Money(measured.secondValue), currency,
                          keys.internalId, keys.id, keys.type, ""),
                -1);
  }
  AddGrandTotalRow(model, rows);
}

}  // namespace

void TakeoffBuildListRows(const TakeoffData& model, ZR_List<CListInfo>& rows, int32_t mode, bool fullDescriptions) {
  // Other modes add nothing and leave the rows already in the list untouched.
  switch (mode) {
    case 0:
    case 2:
    case 4: RowsByKey(model, rows, mode, fullDescriptions); break;
    case 6: RowsByCode(model, rows, fullDescriptions); break;
    default: break;
  }
}
