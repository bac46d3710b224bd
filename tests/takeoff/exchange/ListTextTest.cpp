// The take-off list as tab-separated text: header and rows by the order column and the money columns,
// blank-titled order columns left out of both, further description lines under empty order cells, and
// only the grand total left out.
#include <gtest/gtest.h>

#include <string>

#include "takeoff/database/PriceList.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

// Feeds hand-made list rows to the header and row writers of CPriceList and compares the joined
// lines with the exact text. The writers depend on the global TakeoffSettings, so a test sets the
// order, the money switches and the titles before it calls Compose. SetUp supplies the titles and
// the switches that the cases share.
class ListTextTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    const char* titles[ColumnCount] = {"Cod", "Descr", "Q.ta", "P.U.", "Tot", "IntID", "ID", "Tipo", "Cap"};
    for (int32_t i = 0; i < ColumnCount; ++i)
      TakeoffSettings.columnTitles[i] = titles[i];
    TakeoffSettings.chapterSwitch = 0;
    TakeoffSettings.listKind = 0;
  }
  // The flags come from one number, so at most one order is on; a number other than 0, 2, 4 or 6
  // would turn all four off.
  static void Order(int32_t mode) {
    CTakeoffSettings& s = TakeoffSettings;
    s.orderByInternalId = mode == 0;
    s.orderById = mode == 2;
    s.orderByType = mode == 4;
    s.orderByCode = mode == 6;
  }
  // Only the code, the description and the total flag vary. The other cells differ from each other
  // so that a swapped column shows up, and 93.75 is 7.50 times 12.50.
  static CListInfo Row(const char* code, const char* description, bool totalRow = false) {
    return CListInfo(totalRow, false, false, code, description, "7.50", "m2", "12.50", "Euro", "93.75", "Euro",
                     "{G1}", "W-001", "Muro", "01");
  }
  // The header must be written before the rows, since the lines are joined in the order they were
  // added. Nothing is put between them, so the CR LF in the expected texts comes from the writers.
  std::string Compose(std::initializer_list<CListInfo> rows) {
    CPriceList document(ZR_String(PathOf("list.txt").c_str()), KindListText);
    document.textLayout = 2;
    for (const CListInfo& row : rows)
      document.listRows.Insert(row, -1);
    document.WriteListHeaderText();
    document.WriteListRowsText();
    std::string text;
    for (int32_t i = 0; i < document.lines.GetCount(); ++i)
      text += document.lines[i].GetText();
    return text;
  }
};

TEST_F(ListTextTest, OrderColumnAndMoneyColumnsShapeHeaderAndRows) {
  struct Case {
    int32_t mode;
    int16_t price;
    int16_t cost;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, 0, "IntID\tCod\tDescr\tQ.ta\tUdM\r\n{G1}\t01.001\tMuro\t7.50\tm2\r\n"},
      {2, 1, 0, "ID\tCod\tDescr\tQ.ta\tUdM\tP.U.\tValuta\r\nW-001\t01.001\tMuro\t7.50\tm2\t12.50\tEuro\r\n"},
      {4, 0, 1, "Tipo\tCod\tDescr\tQ.ta\tUdM\tTot\tValuta\r\nMuro\t01.001\tMuro\t7.50\tm2\t93.75\tEuro\r\n"},
      {6, 1, 1,
       "Cod\tDescr\tQ.ta\tUdM\tP.U.\tValuta\tTot\tValuta\r\n01.001\tMuro\t7.50\tm2\t12.50\tEuro\t93.75\tEuro\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Order(c.mode);
    // Each money switch adds two cells, the amount and its currency. By code there is no extra
    // leading cell, so both switches give 4 + 4 = 8 cells.
    TakeoffSettings.unitPriceColumn = c.price;
    TakeoffSettings.totalCostColumn = c.cost;
    EXPECT_EQ(Compose({Row("01.001", "Muro")}), c.expected);
  }
}

TEST_F(ListTextTest, BlankOrderTitleLeavesTheCellOutOfHeaderAndRowsAlike) {
  Order(2);
  // A single blank counts as no title. If only the header dropped the cell, "W-001" would shift
  // every value one column to the right.
  TakeoffSettings.columnTitles[ColumnId] = " ";
  EXPECT_EQ(Compose({Row("01.001", "Muro")}), "Cod\tDescr\tQ.ta\tUdM\r\n01.001\tMuro\t7.50\tm2\r\n");
}

TEST_F(ListTextTest, FurtherDescriptionLinesSitUnderEmptyOrderCells) {
  Order(0);
  // The two leading tabs stand for the internal ID and the code, which puts the further lines
  // under "Descr".
  EXPECT_EQ(Compose({Row("01.001", "Muro\r\nin mattoni\r\npieni")}),
            "IntID\tCod\tDescr\tQ.ta\tUdM\r\n{G1}\t01.001\tMuro\t7.50\tm2\r\n\t\tin mattoni\r\n\t\tpieni\r\n");
}

// The grand total goes; a chapter total ("Totale") and a component whose description holds the label
// stay.
TEST_F(ListTextTest, OnlyTheGrandTotalRowIsLeftOut) {
  Order(6);
  // Two rows carry the total flag and two descriptions hold "TOTALE", so neither sign alone may
  // remove a row. The chapter total keeps its empty code cell, hence its leading tab.
  const std::string text = Compose({Row("01.001", "RASATURA TOTALE"), Row("", "Totale 01", true),
                                    Row("", "TOTALE", true)});
  EXPECT_EQ(text,
            "Cod\tDescr\tQ.ta\tUdM\r\n01.001\tRASATURA TOTALE\t7.50\tm2\r\n\tTotale 01\t7.50\tm2\r\n");
}

}  // namespace
