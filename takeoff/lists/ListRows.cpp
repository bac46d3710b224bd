/*
 * Fills the text cells of one list row and derives three display texts from them: quantity with
 * unit, unit price with currency and total cost with currency. Constructing a row and calling Set
 * with the same arguments give the same contents, so a change to one derivation belongs in both.
 * Separately, the leading parts of a code are joined into one dotted text.
 */
#include "takeoff/lists/ListRows.h"

namespace {

// "a b", or b alone when a is empty.
ZR_String JoinWithBlank(const ZR_String& a, const ZR_String& b, bool always) {
  // An empty b still leaves the blank: "12" and "" give "12 ". With always true, "" and "m" give "
  // m"; with false they give "m".
  if (!always && a.GetLength() <= 0)
    return b;
  return a + " " + b;
}

}  // namespace

// The cells are copied straight into the fields: a list holds many rows, and filling empty fields first
// would allocate every text twice.
CListInfo::CListInfo(bool totalRow, bool chapterRow, bool detailRow, const ZR_String& code,
                     const ZR_String& description, const ZR_String& quantity, const ZR_String& unit,
                     const ZR_String& unitPrice, const ZR_String& priceCurrency, const ZR_String& totalCost,
                     const ZR_String& costCurrency, const ZR_String& internalId, const ZR_String& id,
                     const ZR_String& type, const ZR_String& chapterCode)
    : code(code), description(description), unit(unit), quantity(quantity), unitPrice(unitPrice),
      totalCost(totalCost), priceCurrency(priceCurrency), costCurrency(costCurrency), internalId(internalId),
      id(id), type(type), chapterCode(chapterCode), quantityWithUnit(JoinWithBlank(quantity, unit, false)),
      unitPriceWithCurrency(JoinWithBlank(unitPrice, priceCurrency, false)),
      totalCostWithCurrency(JoinWithBlank(totalCost, costCurrency, true)), totalRow(totalRow),
      chapterRow(chapterRow), detailRow(detailRow) {}

void CListInfo::Set(bool totalRow, bool chapterRow, bool detailRow, const ZR_String& code,
                    const ZR_String& description, const ZR_String& quantity, const ZR_String& unit,
                    const ZR_String& unitPrice, const ZR_String& priceCurrency, const ZR_String& totalCost,
                    const ZR_String& costCurrency, const ZR_String& internalId, const ZR_String& id,
                    const ZR_String& type, const ZR_String& chapterCode) {
  this->code = code;
  this->description = description;
  this->quantity = quantity;
  this->unit = unit;
  this->unitPrice = unitPrice;
  this->priceCurrency = priceCurrency;
  this->totalCost = totalCost;
  this->costCurrency = costCurrency;
  this->internalId = internalId;
  this->id = id;
  this->type = type;
  this->chapterCode = chapterCode;
  // These names are the parameters, which hide the fields, so the derived texts do not depend on
  // the assignments above.
  quantityWithUnit = JoinWithBlank(quantity, unit, false);
  unitPriceWithCurrency = JoinWithBlank(unitPrice, priceCurrency, false);
  totalCostWithCurrency = JoinWithBlank(totalCost, costCurrency, true);
  this->totalRow = totalRow;
  this->chapterRow = chapterRow;
  this->detailRow = detailRow;
}

// Takes the first n parts: "03", "12", "5" with n = 2 give "03.12". An n above the count is cut to
// it, and 0 or less gives an empty text.
ZR_String JoinCodeParts(const ZR_List<ZR_String>& parts, int32_t n) {
  ZR_String joined = "";
  if (n > parts.GetCount())
    n = parts.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0)
      joined += ".";
    joined += parts[i].GetText();
  }
  return joined;
}
