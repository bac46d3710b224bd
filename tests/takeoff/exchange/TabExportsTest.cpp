// The rows the exports read (by chapter for the outside formats, by the list order for the others),
// the tab-separated export of the measured components and the element-quantity text, composed from
// hand-made quantity records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/api/HostOperations.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/ElementTypeNames.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

// Fills TakeoffModel.quantities with hand-made records and checks the rows and texts made from
// them. BuildExportRows groups the components by chapter and BuildListOrderRows by the order
// switches; both leave their result in TakeoffModel.rows. ComposeExport is called without either,
// straight from the records. WriteElementQuantities lists the elements themselves and needs the
// counts that SortQuantitiesByKind puts into the document first.
class TabExportsTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    TakeoffModel.quantityNames.Fill();
  }

  struct Link {
    const char* code;
    double result;
    CFormulaNumEnum state;
    const char* formula;
  };
  // One element's quantity record with its evaluated links.
  static CQuantity& Element(int32_t type, const char* internalId, const char* id, std::initializer_list<Link> links,
                            int32_t variation = 0, int16_t story = 0) {
    CQuantity q;
    q.elementType = type;
    q.variation = variation;
    q.internalId = internalId;
    q.id = id;
    q.headerValue = story;
    // The lists run in parallel: the same index in each of them describes one link. Every pass
    // must therefore add one entry to all six, or later links would be read with the wrong result
    // or state.
    for (const Link& link : links) {
      q.components.Insert(Comp(link.code, std::string("Voce ").append(link.code).c_str(), "", "m2", 10.0), -1);
      q.flags.Insert(false, -1);
      q.results.Insert(link.result, -1);
      q.states.Insert(link.state, -1);
      q.secondResults.Insert(0.0, -1);
      q.descriptions.Insert(link.formula, -1);
    }
    TakeoffModel.quantities.Insert(q, -1);
    // The reference is to the record inside the model, not to the local q, so what a test changes
    // afterwards takes effect. The tests finish with one reference before they add the next
    // element.
    return TakeoffModel.quantities[TakeoffModel.quantities.GetCount() - 1];
  }
  // The remainder switches the chapters and the half picks the order: 0 internal ID, 1 ID, 2 type,
  // 3 code. Mode 4 is thus by type without chapters, and 7 would be by code with chapters.
  static void Order(int32_t mode) {
    CTakeoffSettings& s = TakeoffSettings;
    s.chapterSwitch = mode % 2;
    s.orderByInternalId = mode / 2 == 0;
    s.orderById = mode / 2 == 1;
    s.orderByType = mode / 2 == 2;
    s.orderByCode = mode / 2 == 3;
  }
  // Each row as its first text, then the codes and quantities of its components.
  static std::vector<std::string> RowsText() {
    // A row without components ends at its colon, so "01:" is a chapter that holds only deeper
    // chapters.
    std::vector<std::string> out;
    for (int32_t r = 0; r < TakeoffModel.rows.GetCount(); ++r) {
      const CQuantityReal& row = TakeoffModel.rows[r];
      std::string text = std::string(row.firstText.GetText()) + ":";
      for (int32_t c = 0; c < row.components.GetCount(); ++c)
        text += std::string(" ") + row.components[c].component.code.GetText() + "=" +
                ZR_String::FormatDouble(row.components[c].quantity, 1).GetText();
      out.push_back(text);
    }
    return out;
  }
  static std::string Text(const CPriceList& document) {
    std::string text;
    for (int32_t i = 0; i < document.lines.GetCount(); ++i)
      text += document.lines[i].GetText();
    return text;
  }
};

TEST_F(TabExportsTest, ExportRowsFileComponentsUnderEveryChapterLevel) {
  TakeoffSettings.subtotalsBy = 2;
  // The chapter is the code without its last part: "01.02.003" belongs to "01.02", whose parent
  // "01" gets a row of its own. The chapters are entered out of order to show that the rows are
  // sorted. The three quantities of 01.02.003 add up to 1 + 4 + 0.5 = 5.5.
  Element(1, "{G1}", "A", {{"01.04.001", 2.0, NumValid, "2"}, {"01.02.003", 1.0, NumValid, "1"}});
  Element(1, "{G2}", "B", {{"01.02.003", 4.0, NumInfinite, "4"}, {"9", 5.0, NumValid, "5"}});
  Element(8, "{G3}", "A", {{"01.02.003", 0.5, NumValid, "0.5"}});
  TakeoffModel.BuildExportRows();
  // A code of one part has no chapter: its row comes first with an empty code, so it is not lost.
  EXPECT_EQ(RowsText(), (std::vector<std::string>{": 9=5.0", "01:", "01.02: 01.02.003=5.5", "01.04: 01.04.001=2.0"}));
  const CQntComp& merged = TakeoffModel.rows[2].components[0];
  // One infinite share is enough to mark the whole sum as infinite, although its number is still
  // added.
  EXPECT_EQ(merged.status, NumInfinite);
  EXPECT_STREQ(merged.formulaText.GetText(), "1\r\n4\r\n0.5");
  // Measurement rows by ID: A (two elements summed) before B.
  ASSERT_EQ(merged.rows.GetCount(), 2);
  EXPECT_STREQ(merged.rows[0].key.GetText(), "A");
  // The records {G1} and {G3} share the ID "A" though their element types differ, so 1.0 + 0.5 =
  // 1.5.
  EXPECT_DOUBLE_EQ(merged.rows[0].quantity, 1.5);
  EXPECT_STREQ(merged.rows[1].key.GetText(), "B");
  EXPECT_STREQ(merged.rows[1].typeName.GetText(), "MURO");
}

TEST_F(TabExportsTest, ListOrderRowsGroupByTheOrderOfTheSettings) {
  // The records are made to merge differently in each order. By ID the two "P-1" elements join to
  // 1 + 4 = 5; by code all of 02.001 joins to 1 + 3 + 4 = 8. The stair lists 03.001 before 02.001
  // to show that components are sorted by code within a row.
  Element(5, "{G2}", "P-1", {{"02.001", 1.0, NumValid, "1"}});
  Element(6, "{G1}", "S-1", {{"03.001", 2.0, NumValid, "2"}, {"02.001", 3.0, NumValid, "3"}}, HostOps::FourCC("SYST"));
  Element(1, "{G3}", "P-1", {{"02.001", 4.0, NumValid, "4"}});
  struct Case {
    int32_t mode;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0, {"{G1}: 02.001=3.0 03.001=2.0", "{G2}: 02.001=1.0", "{G3}: 02.001=4.0"}},
      {2, {"P-1: 02.001=5.0", "S-1: 02.001=3.0 03.001=2.0"}},
      // By type name in the current language: MURO, PORTA, SCALA.
      {4, {": 02.001=4.0", ": 02.001=1.0", ": 02.001=3.0 03.001=2.0"}},
      {6, {": 02.001=8.0 03.001=2.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Order(c.mode);
    TakeoffModel.BuildListOrderRows();
    EXPECT_EQ(RowsText(), c.rows);
  }
  Order(0);
  // The loop ended with the rows by code, so they are built again to get the stair's own row,
  // first by internal ID.
  TakeoffModel.BuildListOrderRows();
  const CQntComp& stair = TakeoffModel.rows[0].components[0];
  EXPECT_STREQ(stair.text1.GetText(), "{G1}");
  EXPECT_STREQ(stair.text2.GetText(), "S-1");
  EXPECT_STREQ(stair.text3.GetText(), ElementTypeName(6, HostOps::FourCC("SYST")).GetText());

  // This was the only order switch on. The rows of the previous call must be cleared as well, not
  // just left alone.
  TakeoffSettings.orderByInternalId = 0;
  TakeoffModel.BuildListOrderRows();
  EXPECT_EQ(RowsText(), std::vector<std::string>{}) << "no order switch: no rows";
}

TEST_F(TabExportsTest, TabExportWritesOneRowPerComponentWithDescriptionsInOneCell) {
  Order(0);
  TakeoffSettings.listKind = 1;
  TakeoffSettings.currency = "Euro";
  // The brief and the three-line description are set through the returned reference, because
  // Element itself gives only a one-line description and no brief.
  CQuantity& wall = Element(1, "{G1}", "W-1", {{"01.001", 7.5, NumValid, "2.5*3"}});
  wall.components[0].description = "Muratura\r\nin mattoni\r\npieni";
  wall.components[0].brief = "Muro";
  Element(1, "{G2}", "W-2", {{"01.002", 0.0, NumInfinite, "1/0"}});
  CPriceList document(ZR_String(PathOf("tab.txt").c_str()), KindTabExport);
  document.descriptionSwitches[0] = true;  // the comment is the internal ID alone
  EXPECT_TRUE(document.ComposeExport());
  // The description lines are joined with a vertical tab, since a CR LF inside the cell would end
  // the row. INF again follows from the state, as the stored result is 0.0.
  EXPECT_EQ(Text(document),
            "Codice\tDescrizione\tDescrizione breve\tUdM\tQuantit\xE0\tValuta\tPrezzo unitario\tID interno\r\n"
            "01.001\tMuratura\vin mattoni\vpieni\tMuro\tm2\t7.50\tEuro\t10.00\t{G1}\r\n"
            "01.002\tVoce 01.002\t\tm2\tINF\tEuro\t10.00\t{G2}\r\n");
  EXPECT_EQ(document.textLayout, -1);

  // Outside the formatted list every description line is a cell of its own, on a line of its own.
  TakeoffSettings.listKind = 0;
  document.kind = KindTabExport;
  EXPECT_TRUE(document.ComposeExport());
  // A further line keeps all eight cells, one tab before its text and six after it, so the columns
  // stay aligned.
  EXPECT_NE(Text(document).find("01.001\tMuratura\tMuro\tm2\t7.50\tEuro\t10.00\t{G1}\r\n"
                                "\tin mattoni\t\t\t\t\t\t\r\n\tpieni\t\t\t\t\t\t\r\n"),
            std::string::npos);

  TakeoffModel.quantities.Clear();
  EXPECT_FALSE(document.ComposeExport()) << "an empty take-off gives the header alone";
  document.kind = KindOwnXml;
  EXPECT_FALSE(document.ComposeExport());
}

TEST_F(TabExportsTest, ElementQuantitiesUnderAHeaderPerElementType) {
  TakeoffSettings.quantityDecimals = 2;
  CQuantity& stair = Element(6, "{G1}", "S-1", {}, HostOps::FourCC("SYST"));
  const double stairValues[2] = {4.25, 1.5};
  // The values are copied in as raw bytes, so the test depends on slots.object beginning with two
  // doubles in the order of the header: surface, then volume.
  std::memcpy(&stair.slots.object, stairValues, sizeof stairValues);
  CQuantity& line = Element(19, "{G2}", "L-1", {});
  line.slots.lengths[0] = 3.0;
  Element(37, "{G3}", "CW-1", {});
  Element(43, "{G4}", "X-1", {});  // a type without a quantity table
  CPriceList document(ZR_String(PathOf("q.txt").c_str()), KindElementQuantities);
  // The writer relies on these counts to know which element types are present, so the sort must be
  // repeated whenever the records change.
  TakeoffModel.SortQuantitiesByKind(document.perKindCounts);
  ASSERT_TRUE(document.WriteElementQuantities());
  const std::string text = Text(document);
  // The exact comparison stops where the header of the curtain wall begins; its row is checked
  // only by its first cells.
  EXPECT_EQ(text.substr(0, text.find("Tipo\tID\tframesLength")),
            "Tipo\tID\tsurface\tvolume\r\nSCALA\tS-1\t4.25\t1.50\r\n"
            "Tipo\tID\tlength\r\nLINEA\tL-1\t3.00\r\n");
  EXPECT_NE(text.find("\r\nFACCIATA CONTINUA\tCW-1\t0.00\t"), std::string::npos);

  // An integer quantity is written without decimals (a zone's fifth value).
  TakeoffModel.quantities.Clear();
  CQuantity& zone = Element(17, "{G5}", "Z-1", {});
  const int32_t count = 3;
  // Four doubles of 8 bytes come first, so the integer lies at byte 32. In the text it follows the
  // type, the ID and those four values, which makes it field 6.
  std::memcpy(reinterpret_cast<uint8_t*>(&zone.slots.zone) + 8 * 4, &count, sizeof count);
  TakeoffModel.SortQuantitiesByKind(document.perKindCounts);
  ASSERT_TRUE(document.WriteElementQuantities());
  const std::string zoneLine = Text(document).substr(Text(document).find("\r\n") + 2);
  std::vector<std::string> fields;
  // Cuts the row at tabs and stops at the carriage return. The break also covers a text without
  // either, where tab + 1 would wrap round to 0.
  for (std::size_t at = 0, tab; at <= zoneLine.size(); at = tab + 1) {
    tab = zoneLine.find_first_of("\t\r", at);
    fields.push_back(zoneLine.substr(at, tab - at));
    if (tab == std::string::npos || zoneLine[tab] == '\r')
      break;
  }
  ASSERT_GT(fields.size(), 7u);
  EXPECT_EQ(fields[0], "ZONA");
  EXPECT_EQ(fields[5], "0.00");
  EXPECT_EQ(fields[6], "3");

  // Nothing of a kind with a table is no result; nor is a header alone (a kind counted, no record left).
  TakeoffModel.quantities.Clear();
  CQuantity& other = Element(43, "{G6}", "X-2", {});
  (void)other;
  TakeoffModel.SortQuantitiesByKind(document.perKindCounts);
  EXPECT_FALSE(document.WriteElementQuantities());
  EXPECT_EQ(document.lines.GetCount(), 0);
  TakeoffModel.quantities.Clear();
  // The count claims one record of the first kind while the model holds none. The header stays in
  // the lines, so a caller must go by the result and not by whether there are lines.
  document.perKindCounts[0] = 1;
  EXPECT_FALSE(document.WriteElementQuantities());
  ASSERT_EQ(document.lines.GetCount(), 1);
  EXPECT_EQ(Text(document).rfind("Tipo\tID\tvolume\t", 0), 0u);
}

TEST_F(TabExportsTest, CurtainWallTypesHaveTheirOwnNamesInEveryLanguage) {
  for (int32_t offset = 0; offset < 5; ++offset) {
    ZR_LanguageOffset = offset;
    for (int32_t type : {37, 39, 40, 41, 42}) {
      const std::string name = ElementTypeName(type, 0).GetText();
      EXPECT_FALSE(name.empty()) << offset << " " << type;
      // The search is for lower case only, so the proper name "CURTAIN WALL PANEL" passes.
      EXPECT_EQ(name.find("wall"), std::string::npos) << "not a wall quantity description: " << name;
    }
  }
  ZR_LanguageOffset = 1;
  EXPECT_STREQ(ElementTypeName(40, 0).GetText(), "CURTAIN WALL PANEL");
  EXPECT_STREQ(ElementTypeName(6, HostOps::FourCC("SYST")).GetText(), "STAIR");
  // The language is global; without this, later tests in the same run would get English names
  // where they expect MURO or PORTA.
  ZR_LanguageOffset = 0;
}

}  // namespace
