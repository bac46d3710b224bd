// A take-off list written as tab-separated text: a header line of the column titles, then one line
// per list row, further description lines below it under empty order cells.
#include <string_view>

#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int32_t kUnitEntry = 5;
constexpr int32_t kCurrencyEntry = 19;
constexpr int32_t kGrandTotalEntry = 92;

bool IsBlankTitle(const ZR_String& title) { return title.GetLength() == 1 && title.GetText()[0] == ' '; }

// The column that orders the list, before the code: internal ID (mode 0), ID (2), element type (4),
// none when ordered by code (6) or by anything else.
int32_t OrderColumn(int32_t mode) {
  switch (mode) {
    case 0:
      return ColumnInternalId;
    case 2:
      return ColumnId;
    case 4:
      return ColumnType;
    default:
      return -1;
  }
}

const ZR_String& OrderCell(const CListInfo& row, int32_t column) {
  return column == ColumnInternalId ? row.internalId : column == ColumnId ? row.id : row.type;
}

// The tail both lines share: quantity or its title and unit, then the price and cost columns that are on.
void AppendMoneyColumns(ZR_String& line, const ZR_String& price, const ZR_String& priceCurrency,
                        const ZR_String& cost, const ZR_String& costCurrency) {
  const bool withPrice = TakeoffSettings.unitPriceColumn == 1;
  const bool withCost = TakeoffSettings.totalCostColumn == 1;
  line += (withPrice || withCost) ? "\t" : "\r\n";
  if (withPrice) {
    line += price;
    line += "\t";
    line += priceCurrency;
    line += withCost ? "\t" : "\r\n";
  }
  if (withCost) {
    line += cost;
    line += "\t";
    line += costCurrency;
    line += "\r\n";
  }
}

}  // namespace

// A blank-titled order column is left out of the header as it is of every row, so the header's cells
// stay above the rows' cells.
void CPriceList::WriteListHeaderText() {
  const CTakeoffSettings& s = TakeoffSettings;
  const int32_t order = OrderColumn(s.GetListOrder());
  ZR_String line("");
  for (int32_t column : {order, static_cast<int32_t>(ColumnCode)}) {
    if (column < 0 || IsBlankTitle(s.columnTitles[column]))
      continue;
    line += s.columnTitles[column];
    line += "\t";
  }
  line += s.columnTitles[ColumnDescription];
  line += "\t";
  line += s.columnTitles[ColumnQuantity];
  line += "\t";
  line += TakeoffString(TakeoffMainList, kUnitEntry);
  const ZR_String currency = TakeoffString(TakeoffMainList, kCurrencyEntry);
  AppendMoneyColumns(line, s.columnTitles[ColumnUnitPrice], currency, s.columnTitles[ColumnTotalCost], currency);
  lines.Insert(line, -1);
}

// Only the grand total is left out: a total row holding the total label. Testing the label alone
// would also drop a component whose own description holds that word.
void CPriceList::WriteListRowsText() {
  const CTakeoffSettings& s = TakeoffSettings;
  const int32_t order = OrderColumn(s.GetListOrder());
  const ZR_String totalLabel = TakeoffString(TakeoffMainList, kGrandTotalEntry);
  for (int32_t r = 0; r < listRows.GetCount(); ++r) {
    const CListInfo& row = listRows[r];
    ZR_List<ZR_String> cells;
    SplitCellText(row.description, cells);
    ZR_String line("");
    int32_t orderCells = 0;
    for (int32_t column : {order, static_cast<int32_t>(ColumnCode)}) {
      if (column < 0 || IsBlankTitle(s.columnTitles[column]))
        continue;
      line += column == ColumnCode ? row.code : OrderCell(row, column);
      line += "\t";
      ++orderCells;
    }
    if (cells.GetCount() > 0)
      line += cells[0];
    line += "\t";
    line += row.quantity;
    line += "\t";
    line += row.unit;
    AppendMoneyColumns(line, row.unitPrice, row.priceCurrency, row.totalCost, row.costCurrency);
    if (row.totalRow && totalLabel.GetLength() > 0 &&
        std::string_view(line.GetText()).find(totalLabel.GetText()) != std::string_view::npos)
      continue;
    lines.Insert(line, -1);
    for (int32_t k = 1; k < cells.GetCount(); ++k) {
      ZR_String more("");
      for (int32_t t = 0; t < orderCells; ++t)
        more += "\t";
      more += cells[k];
      more += "\r\n";
      lines.Insert(more, -1);
    }
  }
}
