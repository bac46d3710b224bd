/*
 * Pins down the defaults of CTakeoffSettings, its two resets, its copying and the list order
 * derived from its switches, then the joined texts and codes used in list rows. The settings tests
 * start from a fresh host session with English selected, because default texts such as the column
 * titles depend on the global language offset. The ListRows tests work on plain values and run
 * without that fixture.
 */
#include <gtest/gtest.h>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "takeoff/database/ListRows.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

class TakeoffSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    // The offset is global and one test below changes it, so it is set again before each test.
    ZR_LanguageOffset = ZR_EnglishOffset;
  }
};

TEST_F(TakeoffSettingsTest, ConstructorDefaults) {
  CTakeoffSettings s;
  EXPECT_STREQ(s.currency.GetText(), "Euro");
  EXPECT_EQ(s.quantityDecimals, 2);
  EXPECT_EQ(s.currencyDecimals, 2);
  EXPECT_EQ(s.singleWindow, 0);
  EXPECT_EQ(s.orderByCode, 1);
  EXPECT_EQ(s.chapterSwitch, 1);
  EXPECT_EQ(s.componentsSwitch, 1);
  EXPECT_EQ(s.subtotalsBy, 4);
  for (int16_t kind : s.elementKinds)
    EXPECT_EQ(kind, 1);
  EXPECT_EQ(s.listPen, 86);
  EXPECT_EQ(s.firstPagePen, 86);
  EXPECT_EQ(s.allStories, 1);
  EXPECT_EQ(s.margins[0], 0.0);
  EXPECT_STREQ(s.header.customText.GetText(), "Mensurix List");
  EXPECT_EQ(s.header.itemOrder[5], 5);
  // The font's name is not fixed here, only that the header and the first page use the same one as
  // the list.
  EXPECT_STREQ(s.header.font.GetText(), s.listFont.GetText());
  EXPECT_STREQ(s.firstPageFont.GetText(), s.listFont.GetText());
  EXPECT_GT(s.listFont.GetLength(), 0);
  // Ordering by code gives 6 and the chapter switch at 1 makes it 7.
  EXPECT_EQ(s.GetListOrder(), 7);
}

TEST_F(TakeoffSettingsTest, ResetsSetTheirOwnFields) {
  CTakeoffSettings s;
  s.currency = "USD";
  s.quantityDecimals = 4;
  s.officeDetails = "Office";
  s.elementKinds[3] = 1;
  s.ResetSettingsDefaults();
  EXPECT_STREQ(s.currency.GetText(), "Euro");
  EXPECT_EQ(s.quantityDecimals, 2);
  // The reset differs from the constructor here, which leaves singleWindow at 0.
  EXPECT_EQ(s.singleWindow, 1);
  EXPECT_STREQ(s.officeDetails.GetText(), "");

  s.ResetListDefaults();
  // The list reset turns the element kinds off, whereas the constructor turns them on; the pens
  // differ as well, 33 and 1 against 86.
  for (int16_t kind : s.elementKinds)
    EXPECT_EQ(kind, 0);
  EXPECT_EQ(s.firstPagePen, 1);
  EXPECT_EQ(s.listPen, 33);
  for (double margin : s.margins)
    EXPECT_EQ(margin, 5.0);
  EXPECT_STREQ(s.logo.GetText(), "Mensurix_Logo");
  EXPECT_EQ(s.logoSizeA, 50.0);
  EXPECT_EQ(s.officeLayout, 5);
  EXPECT_EQ(s.firstPageTextSize, 3.0);
  EXPECT_EQ(s.header.enabled, 0);
  EXPECT_EQ(s.header.alignment, 2);
  EXPECT_EQ(s.header.positionShown[0], 1);
  EXPECT_EQ(s.header.positionShown[4], 1);
  EXPECT_EQ(s.footer.enabled, 1);
  EXPECT_EQ(s.footer.alignment, 1);
  EXPECT_EQ(s.footer.positionShown[3], 1);
  EXPECT_EQ(s.footer.size, 2.0);
  EXPECT_STREQ(s.currency.GetText(), "Euro");  // not a list field
  // Indexed by column number, so the order of these titles must match the column constants.
  const char* titles[ColumnCount] = {"Code", "Description", "Quantity", "Unit price", "Total cost",
                                     "Internal ID", "ID", "Type", "Chapter"};
  for (int32_t i = 0; i < ColumnCount; ++i)
    EXPECT_STREQ(s.columnTitles[i].GetText(), titles[i]);
}

TEST_F(TakeoffSettingsTest, ColumnTitlesFollowTheLanguage) {
  ZR_LanguageOffset = 0;
  CTakeoffSettings s;
  // The titles are empty after construction and are filled by this call from the language offset
  // in force; offset 0 gives Italian.
  s.SetDefaultColumnTitles();
  EXPECT_STREQ(s.columnTitles[ColumnCode].GetText(), "Codice");
  EXPECT_STREQ(s.columnTitles[ColumnInternalId].GetText(), "ID interno");
  s.SetColumnTitle(ColumnChapter, "Capitoli");
  // ColumnCount is the size of the array, so as an index it lies one past the last title and must
  // not be written.
  s.SetColumnTitle(ColumnCount, "ignored");
  EXPECT_STREQ(s.columnTitles[ColumnChapter].GetText(), "Capitoli");
}

TEST_F(TakeoffSettingsTest, ACopyIsIndependentOfItsSource) {
  CTakeoffSettings source;
  source.chosenLayers.Insert(3, -1);
  source.chosenStories.Insert(1, -1);
  CTakeoffSettings copy(source);
  CTakeoffSettings assigned;
  assigned = source;
  // Changes a list, a list entry, plain and nested texts and array entries, so that storage shared
  // with the source would show up in the checks below.
  for (CTakeoffSettings* s : {&copy, &assigned}) {
    s->chosenLayers.Insert(9, -1);
    s->chosenStories[0] = 5;
    s->currency += "!";
    s->header.customText = "changed";
    s->footer.positionShown[2] = 1;
    s->columnTitles[0] = "x";
  }
  EXPECT_EQ(source.chosenLayers.GetCount(), 1);
  EXPECT_EQ(source.chosenStories[0], 1);
  EXPECT_STREQ(source.currency.GetText(), "Euro");
  EXPECT_STREQ(source.header.customText.GetText(), "Mensurix List");
  EXPECT_EQ(source.footer.positionShown[2], 0);
  EXPECT_STREQ(source.columnTitles[0].GetText(), "");
  // One entry copied and one inserted: the insertion into the other copy did not reach this one.
  EXPECT_EQ(assigned.chosenLayers.GetCount(), 2);
}

TEST_F(TakeoffSettingsTest, ListOrder) {
  struct Case {
    int16_t internalId, id, type, code, chapter;
    // Internal ID, ID, type and code give 0, 2, 4 and 6, plus 1 when the chapter switch is 1; -1
    // means that no order was set. With ID and type both on and chapters at 1, ID gives 3 and type
    // then overwrites it with 5.
    int32_t mode;
  } cases[] = {
      {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 0, 2}, {0, 1, 0, 0, 1, 3},
      {0, 0, 1, 0, 0, 4}, {0, 0, 1, 0, 1, 5}, {0, 0, 0, 1, 0, 6}, {0, 0, 0, 1, 1, 7},
      {1, 0, 0, 1, 0, 6},   // a later switch overwrites an earlier one
      {0, 1, 1, 0, 1, 5},
      {0, 0, 2, 0, 1, -1},  // a switch at 2 is off
      {0, 0, 0, 0, 1, -1},
      {0, 0, 1, 0, 2, -1},  // a chapter switch of 2 leaves the earlier result
  };
  for (const Case& c : cases) {
    CTakeoffSettings s;
    // All five switches are assigned, because the constructor already turns on orderByCode and
    // chapterSwitch.
    s.orderByInternalId = c.internalId;
    s.orderById = c.id;
    s.orderByType = c.type;
    s.orderByCode = c.code;
    s.chapterSwitch = c.chapter;
    EXPECT_EQ(s.GetListOrder(), c.mode) << c.internalId << c.id << c.type << c.code << " chapters " << c.chapter;
  }
}

TEST(ListRows, JoinedTexts) {
  // An empty quantity or unit price drops the joining space, but an empty total cost keeps it,
  // hence " Euro".
  CListInfo empty(false, false, true, "01", "d", "", "mq", "", "Euro", "", "Euro", "", "", "", "");
  EXPECT_STREQ(empty.quantityWithUnit.GetText(), "mq");
  EXPECT_STREQ(empty.unitPriceWithCurrency.GetText(), "Euro");
  EXPECT_STREQ(empty.totalCostWithCurrency.GetText(), " Euro");
  // Two different currencies show that the unit price and the total cost each take their own
  // argument.
  CListInfo row(true, false, false, "01", "d", "3.00", "mq", "2.50", "EUR", "7.50", "USD", "i", "n", "t", "c");
  EXPECT_STREQ(row.quantityWithUnit.GetText(), "3.00 mq");
  EXPECT_STREQ(row.unitPriceWithCurrency.GetText(), "2.50 EUR");
  EXPECT_STREQ(row.totalCostWithCurrency.GetText(), "7.50 USD");
  EXPECT_STREQ(row.unit.GetText(), "mq");
  EXPECT_STREQ(row.quantity.GetText(), "3.00");
  EXPECT_STREQ(row.totalCost.GetText(), "7.50");
  EXPECT_STREQ(row.chapterCode.GetText(), "c");
  EXPECT_TRUE(row.totalRow);
  EXPECT_FALSE(row.detailRow);
}

TEST(ListRows, InsertKeepsOrder) {
  ZR_List<CListInfo> rows;
  for (const char* code : {"a", "b", "c"})
    rows.Insert(CListInfo(false, false, false, code, "", "", "", "", "", "", "", "", "", "", ""), -1);
  // Position -1 appends, while 0 inserts in front and moves the existing rows back by one.
  rows.Insert(CListInfo(false, true, false, "first", "", "", "", "", "", "", "", "", "", "", ""), 0);
  ASSERT_EQ(rows.GetCount(), 4);
  EXPECT_STREQ(rows[0].code.GetText(), "first");
  EXPECT_STREQ(rows[3].code.GetText(), "c");
  ZR_List<CListInfo> copy = rows;
  copy[1].code = "changed";
  EXPECT_STREQ(rows[1].code.GetText(), "a");
}

TEST(ListRows, JoinCodeParts) {
  ZR_List<ZR_String> parts;
  for (const char* part : {"01", "02", "003"})
    parts.Insert(ZR_String(part), -1);
  // The second argument is the number of leading parts to join. It is held to the parts there are,
  // so 9 gives all three, and zero or less gives an empty text.
  EXPECT_STREQ(JoinCodeParts(parts, 2).GetText(), "01.02");
  EXPECT_STREQ(JoinCodeParts(parts, 3).GetText(), "01.02.003");
  EXPECT_STREQ(JoinCodeParts(parts, 0).GetText(), "");
  EXPECT_STREQ(JoinCodeParts(parts, -1).GetText(), "");
  EXPECT_STREQ(JoinCodeParts(parts, 9).GetText(), "01.02.003");
}

}  // namespace
