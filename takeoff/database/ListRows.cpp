/*
 * Fills the text cells of a list row, derives its three joined display texts, and joins the
 * leading parts of a chapter code with dots. The constructor and Set follow the same rules, so a
 * change to one belongs in the other too. The joined texts are copies made at that moment:
 * assigning a cell directly afterwards leaves them as they were.
 */
#include "takeoff/database/ListRows.h"

#include <string>
#include <utility>

namespace {

// "a b", or b alone when a is empty; no text when either has none. Built in one block: every row
// derives three of these.
ZR_String JoinWithBlank(const ZR_String& a, const ZR_String& b, bool always) {
  // An empty quantity with unit "m" gives "m". With always set this step is skipped, so an empty
  // cost and "EUR" give " EUR", blank included.
  if (!always && a.GetLength() <= 0)
    return b;
  ZR_String joined;
  // A negative length marks a string without text; then joined stays as constructed.
  if (a.GetLength() >= 0 && b.GetLength() >= 0)
    joined.AssignParts(a.GetText(), 0, " ", 0, b.GetText(), 0);
  return joined;
}

}  // namespace

// The joined texts read the members through this->, since the parameters of the same names have
// already been moved from. Members are initialised in declaration order, so the joined texts must
// stay declared after the cells they use.
CListInfo::CListInfo(bool totalRow, bool chapterRow, bool detailRow, ZR_String code, ZR_String description,
                     ZR_String quantity, ZR_String unit, ZR_String unitPrice, ZR_String priceCurrency,
                     ZR_String totalCost, ZR_String costCurrency, ZR_String internalId, ZR_String id, ZR_String type,
                     ZR_String chapterCode)
    : code(std::move(code)), description(std::move(description)), unit(std::move(unit)),
      quantity(std::move(quantity)), unitPrice(std::move(unitPrice)), totalCost(std::move(totalCost)),
      priceCurrency(std::move(priceCurrency)), costCurrency(std::move(costCurrency)),
      internalId(std::move(internalId)), id(std::move(id)), type(std::move(type)),
      chapterCode(std::move(chapterCode)), quantityWithUnit(JoinWithBlank(this->quantity, this->unit, false)),
      unitPriceWithCurrency(JoinWithBlank(this->unitPrice, this->priceCurrency, false)),
      totalCostWithCurrency(JoinWithBlank(this->totalCost, this->costCurrency, true)), totalRow(totalRow),
      chapterRow(chapterRow), detailRow(detailRow) {}

void CListInfo::Set(bool totalRow, bool chapterRow, bool detailRow, ZR_String code, ZR_String description,
                    ZR_String quantity, ZR_String unit, ZR_String unitPrice, ZR_String priceCurrency,
                    ZR_String totalCost, ZR_String costCurrency, ZR_String internalId, ZR_String id, ZR_String type,
                    ZR_String chapterCode) {
  // The parameters are copies of their own, so a caller may pass this row's own cells. All cells
  // are assigned before the joined texts are built from them.
  this->code = std::move(code);
  this->description = std::move(description);
  this->quantity = std::move(quantity);
  this->unit = std::move(unit);
  this->unitPrice = std::move(unitPrice);
  this->priceCurrency = std::move(priceCurrency);
  this->totalCost = std::move(totalCost);
  this->costCurrency = std::move(costCurrency);
  this->internalId = std::move(internalId);
  this->id = std::move(id);
  this->type = std::move(type);
  this->chapterCode = std::move(chapterCode);
  quantityWithUnit = JoinWithBlank(this->quantity, this->unit, false);
  unitPriceWithCurrency = JoinWithBlank(this->unitPrice, this->priceCurrency, false);
  totalCostWithCurrency = JoinWithBlank(this->totalCost, this->costCurrency, true);
  this->totalRow = totalRow;
  this->chapterRow = chapterRow;
  this->detailRow = detailRow;
}

ZR_String JoinCodeParts(const ZR_List<ZR_String>& parts, int32_t n) {
  // A larger n takes all the parts: "01", "A", "3" with n = 5 give "01.A.3", and with n = 2
  // "01.A".
  if (n > parts.GetCount())
    n = parts.GetCount();
  // Joined in one buffer: appending part by part copies the text so far each time.
  std::string joined;
  for (int32_t i = 0; i < n; ++i) {
    // Checked before appending, because adding a null pointer to a std::string is undefined.
    if (parts[i].GetText() == nullptr)
      return ZR_String();  // a part without text leaves no text, as appending it would
    // The dot depends on the index, not on the text so far, so an empty part keeps its place:
    // "01", "", "3" give "01..3".
    if (i > 0)
      joined += '.';
    joined += parts[i].GetText();
  }
  return ZR_String(joined.c_str());
}
