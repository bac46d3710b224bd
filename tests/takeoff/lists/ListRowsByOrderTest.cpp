// The list rows of every order mode from one small take-off: group records built by the order, laid
// out with chapter, detail, subtotal and total rows, compared with golden TSV files; then the totals,
// the edge cases of grouping and layout, and a second build on the same computation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/HostOperations.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/quantities/ElementTypeNames.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/rows/ListRowLayouts.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

struct Link {
  const char* code;
  double result;
  CFormulaNumEnum state;
  const char* formula;
};

class ListRowsByOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffSettings = CTakeoffSettings();
    TakeoffModel = TakeoffData();
    CTakeoffSettings& s = TakeoffSettings;
    s.unitPriceColumn = 1;
    s.totalCostColumn = 1;
    s.partialTotals = 1;
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    TakeoffSettings = CTakeoffSettings();
  }

  static double PriceOf(const std::string& code) {
    if (code == "01.02.003")
      return 25.0;
    if (code == "01.04.001")
      return 100.0;
    if (code == "02.001")
      return 35.0;
    return 10.0;
  }
  static CQuantity& Element(int32_t type, int32_t variation, const char* internalId, const char* id,
                            std::initializer_list<Link> links) {
    CQuantity q;
    q.elementType = type;
    q.variation = variation;
    q.internalId = internalId;
    q.id = id;
    for (const Link& link : links) {
      const std::string code = link.code;
      q.components.Insert(Comp(link.code, ("Full " + code).c_str(), ("Brief " + code).c_str(), "m2", PriceOf(code)), -1);
      q.flags.Insert(false, -1);
      q.results.Insert(link.result, -1);
      q.states.Insert(link.state, -1);
      q.secondResults.Insert(0.0, -1);
      q.descriptions.Insert(link.formula, -1);
    }
    TakeoffModel.quantities.Insert(q, -1);
    return TakeoffModel.quantities[TakeoffModel.quantities.GetCount() - 1];
  }
  // IDs A, B, A and an empty one; a window and a corner window; a skylight. Component costs: 125.00
  // under 01.02 (three elements), 200.00 under 01.04, 350.00 under 02, 40.00 under the one-part code 9.
  static void Fixture() {
    TakeoffModel.chapters.Insert(CFather("01", "Masonry"), -1);
    TakeoffModel.chapters.Insert(CFather("01.02", "Partitions"), -1);
    TakeoffModel.chapters.Insert(CFather("01.04", "Openings"), -1);
    TakeoffModel.chapters.Insert(CFather("02", "Finishes"), -1);
    Element(1, 0, "{G1}", "A", {{"01.02.003", 2.0, NumValid, "2*1"}, {"02.001", 10.0, NumValid, "10"}});
    Element(4, 0, "{G2}", "B", {{"01.02.003", 1.0, NumValid, "1"}, {"01.04.001", 2.0, NumValid, "2"}});
    Element(4, HostOps::FourCC("CRWD"), "{G3}", "A", {{"01.02.003", 2.0, NumValid, "2"}, {"9", 3.0, NumValid, "3"}});
    Element(6, HostOps::FourCC("SKLT"), "{G4}", "", {{"9", 1.0, NumValid, "1"}});
  }
  static void Order(int32_t mode, int32_t subtotalsBy = 4) {
    CTakeoffSettings& s = TakeoffSettings;
    s.chapterSwitch = static_cast<int16_t>(mode % 2);
    s.orderByInternalId = mode / 2 == 0;
    s.orderById = mode / 2 == 1;
    s.orderByType = mode / 2 == 2;
    s.orderByCode = mode / 2 == 3;
    s.subtotalsBy = subtotalsBy;
  }
  struct Built {
    ZR_List<CListInfo> rows;
    ZR_List<int32_t> counts;
  };
  static Built Build(bool firstRowOnly = true) {
    Built built;
    BuildListRows(TakeoffModel, built.rows, &built.counts, false, firstRowOnly);
    return built;
  }
  // One line per row: the three flags, then the twelve cells; then the group counts.
  static std::string Tsv(const Built& built) {
    std::string out;
    for (int32_t r = 0; r < built.rows.GetCount(); ++r) {
      const CListInfo& row = built.rows[r];
      out += std::string(row.totalRow ? "T" : "-") + (row.chapterRow ? "C" : "-") + (row.detailRow ? "D" : "-");
      for (const ZR_String* cell : {&row.code, &row.description, &row.quantity, &row.unit, &row.unitPrice,
                                    &row.priceCurrency, &row.totalCost, &row.costCurrency, &row.internalId, &row.id,
                                    &row.type, &row.chapterCode})
        out += std::string("\t") + cell->GetText();
      out += "\n";
    }
    out += "counts";
    for (int32_t i = 0; i < built.counts.GetCount(); ++i)
      out += "\t" + std::to_string(built.counts[i]);
    return out + "\n";
  }
  // The total-cost cell of the rows whose unit price cell is the label ("Total" rows carry their label
  // in the price currency cell with the unit price column on).
  static std::vector<std::string> TotalsLabelled(const Built& built, const std::string& label) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < built.rows.GetCount(); ++r) {
      const CListInfo& row = built.rows[r];
      if (row.totalRow && label == row.priceCurrency.GetText())
        out.push_back(row.totalCost.GetText());
    }
    return out;
  }
};

std::string GoldenPath(const std::string& name) {
  const char* root = std::getenv("SELVO_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/tests/takeoff/lists/data/" + name;
}

TEST_F(ListRowsByOrderTest, RowsOfEveryOrderModeMatchTheirGoldenFiles) {
  struct Case {
    int32_t mode;
    int32_t subtotalsBy;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 1}, {6, 2},
                        {6, 3}, {6, 4}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};
  Fixture();
  for (const Case& c : cases) {
    const std::string name = "rows-mode" + std::to_string(c.mode) + "-subtotals" + std::to_string(c.subtotalsBy) + ".tsv";
    SCOPED_TRACE(name);
    Order(c.mode, c.subtotalsBy);
    const std::string actual = Tsv(Build());
    std::ifstream in(GoldenPath(name), std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
      // What was built, beside the build, to compare or to review as the new golden file.
      const char* binary = std::getenv("SELVO_BINARY_DIR");
      std::ofstream(std::string(binary != nullptr ? binary : ".") + "/" + name, std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
  }
}

// Totals hold whatever the switches; the switches decide only which rows print them.
TEST_F(ListRowsByOrderTest, TotalsAreTheSumsOfTheListedComponentCosts) {
  Fixture();
  for (int32_t mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    Order(mode, mode >= 6 ? 2 : 4);
    TakeoffSettings.totalCostColumn = 0;
    TakeoffSettings.partialTotals = 0;
    const Built silent = Build();
    for (int32_t r = 0; r < silent.rows.GetCount(); ++r)
      EXPECT_FALSE(silent.rows[r].totalRow && silent.rows[r].detailRow == false) << "no subtotal or total row";
    // The chapter modes list no one-part code: 125 + 200 + 350; the others add its 40.
    EXPECT_DOUBLE_EQ(TakeoffModel.total, mode % 2 == 1 ? 675.0 : 715.0);
    TakeoffSettings.totalCostColumn = 1;
    TakeoffSettings.partialTotals = 1;
    const Built built = Build();
    EXPECT_EQ(TotalsLabelled(built, "TOTAL"), std::vector<std::string>{mode % 2 == 1 ? "675.00" : "715.00"});
  }
  // Chapter subtotals: 01 holds 01.02 and 01.04, 02 its own.
  Order(7, 4);
  EXPECT_EQ(TotalsLabelled(Build(), "Masonry"), std::vector<std::string>{"325.00"});
  EXPECT_EQ(TotalsLabelled(Build(), "Partitions"), std::vector<std::string>{"125.00"});
  EXPECT_EQ(TotalsLabelled(Build(), "Finishes"), std::vector<std::string>{"350.00"});
  // By ID with chapters: key A's Partitions hold two elements' 01.02.003 (50 + 50), its subtotal
  // 50 + 100 + 350; key B's 25 + 200.
  Order(3, 4);
  const Built byId = Build();
  EXPECT_EQ(TotalsLabelled(byId, "Partitions"), (std::vector<std::string>{"100.00", "25.00"}));
  EXPECT_EQ(TotalsLabelled(byId, "A"), std::vector<std::string>{"450.00"});
  EXPECT_EQ(TotalsLabelled(byId, "B"), std::vector<std::string>{"225.00"});
  // By key without chapters: each group's subtotal is its components' cost.
  Order(2, 4);
  EXPECT_EQ(TotalsLabelled(Build(), "A"), std::vector<std::string>{"480.00"});
  EXPECT_EQ(TotalsLabelled(Build(), "EMPTY"), std::vector<std::string>{"10.00"});
}

TEST_F(ListRowsByOrderTest, GroupingAndLayoutEdgeCases) {
  Fixture();
  // Same ID and code: one group, one component, sums, formulas joined with CR LF.
  Order(2);
  TakeoffModel.GroupByElementKey(TakeoffModel.rows, true);
  ASSERT_EQ(TakeoffModel.rows.GetCount(), 3);  // A, B, then the empty ID
  const CQuantityReal& a = TakeoffModel.rows[0];
  ASSERT_STREQ(a.firstText.GetText(), "A");
  ASSERT_EQ(a.components.GetCount(), 3);
  EXPECT_DOUBLE_EQ(a.components[0].quantity, 4.0);
  EXPECT_DOUBLE_EQ(a.components[0].secondValue, 100.0);
  EXPECT_STREQ(a.components[0].formulaText.GetText(), "2*1\r\n2");

  // By type: window and corner window apart, the skylight named, sorted by type name.
  Order(4);
  TakeoffModel.GroupByElementType(TakeoffModel.rows, true);
  std::vector<std::string> types;
  for (int32_t g = 0; g < TakeoffModel.rows.GetCount(); ++g)
    types.push_back(ElementTypeName(TakeoffModel.rows[g].pair.first, TakeoffModel.rows[g].pair.second).GetText());
  EXPECT_EQ(types, (std::vector<std::string>{"SKYLIGHT", "WALL", "WINDOW", "WINDOW"}));

  // By code, subtotals by ID: A, B, A give two rows, A summed, sorted by key.
  Order(6, 2);
  TakeoffModel.GroupByCode(TakeoffModel.rows, true);
  ASSERT_EQ(TakeoffModel.rows.GetCount(), 1);
  const CQntComp& partitions = TakeoffModel.rows[0].components[0];
  ASSERT_EQ(partitions.rows.GetCount(), 2);
  EXPECT_STREQ(partitions.rows[0].key.GetText(), "A");
  EXPECT_DOUBLE_EQ(partitions.rows[0].quantity, 4.0);
  EXPECT_STREQ(partitions.rows[1].key.GetText(), "B");

  // By code with chapters: 01 (heading, last record that of 01.04), 01.02, 01.04, then 02; the
  // one-part code is nowhere.
  Order(7);
  TakeoffModel.GroupByCodeWithChapters();
  struct Record {
    std::string name, code, parent, leaf;
    int32_t last;
    int32_t components;
  };
  std::vector<Record> records;
  for (int32_t r = 0; r < TakeoffModel.rows.GetCount(); ++r) {
    const CQuantityReal& q = TakeoffModel.rows[r];
    records.push_back({q.secondText.GetText(), q.thirdText.GetText(), q.fourthText.GetText(), q.fifthText.GetText(),
                       q.number, q.components.GetCount()});
  }
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].name + "|" + records[0].code + "|" + records[0].parent + "|" + records[0].leaf, "Masonry|01||");
  EXPECT_EQ(records[0].last, 2);
  EXPECT_EQ(records[1].name + "|" + records[1].code + "|" + records[1].parent + "|" + records[1].leaf,
            "Partitions|01.02|Masonry.|Masonry.Partitions");
  EXPECT_EQ(records[2].name + "|" + records[2].leaf, "Openings|Masonry.Openings");
  EXPECT_EQ(records[3].name + "|" + std::to_string(records[3].last) + "|" + std::to_string(records[3].components),
            "Finishes|3|1");

  // A chapter that a component's code also names is named by its code part.
  TakeoffModel.chapters[1].exactCode = true;
  EXPECT_STREQ(TakeoffModel.GetChapterName("01.02.003", 1).GetText(), "02");
  EXPECT_STREQ(TakeoffModel.GetChapterName("01.02.003", 0).GetText(), "Masonry");
  EXPECT_STREQ(TakeoffModel.GetChapterPath(Comp("01.02.003", "", "", "", 0.0)).GetText(), "Masonry.02");
  EXPECT_STREQ(TakeoffModel.GetChapterPath(Comp("9", "", "", "", 0.0)).GetText(), "");
}

TEST_F(ListRowsByOrderTest, QuantityStatesAndEmptyKeysByLayout) {
  Element(1, 0, "", "", {{"01.001", 1.0, NumUndefined, "x"}, {"01.002", 1.0, NumInfinite, "1/0"}});
  TakeoffModel.quantities[0].components[0].price = 10.0;
  struct Case {
    int32_t mode;
    bool empty;  // "EMPTY" in a key cell
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false},
                       Case{6, false}, Case{7, false}}) {
    SCOPED_TRACE(c.mode);
    Order(c.mode);
    if (c.mode == 4 || c.mode == 5)
      TakeoffModel.quantities[0].elementType = 99;  // a type without a name
    const Built built = Build(false);
    bool sawEmpty = false;
    std::vector<std::string> quantities;
    for (int32_t r = 0; r < built.rows.GetCount(); ++r) {
      const CListInfo& row = built.rows[r];
      for (const ZR_String* cell : {&row.internalId, &row.id, &row.type})
        sawEmpty = sawEmpty || std::string(cell->GetText()) == "EMPTY";
      if (!row.totalRow && !row.chapterRow) {
        quantities.push_back(row.quantity.GetText());
        EXPECT_STREQ(row.unitPrice.GetText(), "10.00");
        EXPECT_STREQ(row.totalCost.GetText(), "0.00");
      }
    }
    EXPECT_EQ(sawEmpty, c.empty);
    if (c.mode % 2 == 0) {
      EXPECT_EQ(quantities, (std::vector<std::string>{"****", "INF"}));
    }
    TakeoffModel.quantities[0].elementType = 1;
  }
}

TEST_F(ListRowsByOrderTest, SubtotalsByTypeGiveDetailRowsAndATotalRowPerComponent) {
  Element(1, 0, "{G1}", "W1", {{"01.001", 1.0, NumValid, "1"}});
  Element(8, 0, "{G2}", "S1", {{"01.001", 2.0, NumValid, "2"}});
  Element(9, 0, "{G3}", "R1", {{"01.001", 3.0, NumValid, "3"}});
  Order(6, 3);
  const Built built = Build();
  ASSERT_EQ(built.rows.GetCount(), 5);  // three details, the component's total, the grand total
  EXPECT_EQ(built.counts.GetCount(), 1);
  EXPECT_EQ(built.counts[0], 5);
  std::vector<std::string> lines;
  for (int32_t r = 0; r < 4; ++r) {
    const CListInfo& row = built.rows[r];
    lines.push_back(std::string(row.code.GetText()) + "|" + row.description.GetText() + "|" + row.quantity.GetText() +
                    "|" + row.type.GetText() + "|" + (row.detailRow ? "D" : "") + (row.totalRow ? "T" : ""));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"01.001|Brief 01.001|3.00|ROOF|D", "||2.00|SLAB|D", "||1.00|WALL|D",
                                             "||6.00|Total 01.001|DT"}));
}

// An element without a key (no ID, no internal ID, a type without a name) never sorts before another:
// by key its group comes last, as "EMPTY"; with chapters its records continue the last key's group,
// whose subtotal covers them, and no subtotal goes without its key. The keys come in an order that a
// sort taking the empty key as its pivot would leave unsorted.
TEST_F(ListRowsByOrderTest, ElementsWithoutAKeyNeverSortFirst) {
  TakeoffModel.chapters.Insert(CFather("01", "Masonry"), -1);
  struct Keyed {
    int32_t type;
    const char* internalId;
    const char* id;
  };
  for (const Keyed& k : {Keyed{1, "{A}", "A"}, Keyed{9, "{D}", "D"}, Keyed{99, "", ""}, Keyed{8, "{C}", "C"},
                         Keyed{3, "{B}", "B"}})
    Element(k.type, 0, k.internalId, k.id, {{"01.001", 1.0, NumValid, "1"}});
  struct Case {
    int32_t mode;
    const char* rows;
  };
  const Case cases[] = {
      {0, "{A} T:{A}=10.00 {B} T:{B}=10.00 {C} T:{C}=10.00 {D} T:{D}=10.00 EMPTY T:EMPTY=10.00 T:TOTAL=50.00"},
      {2, "A T:A=10.00 B T:B=10.00 C T:C=10.00 D T:D=10.00 EMPTY T:EMPTY=10.00 T:TOTAL=50.00"},
      {4, "BEAM T:BEAM=10.00 ROOF T:ROOF=10.00 SLAB T:SLAB=10.00 WALL T:WALL=10.00 EMPTY T:EMPTY=10.00 "
          "T:TOTAL=50.00"},
      {1, "[{A}] - T:Masonry=10.00 T:{A}=10.00 [{B}] - T:Masonry=10.00 T:{B}=10.00 [{C}] - T:Masonry=10.00 "
          "T:{C}=10.00 [{D}] - T:Masonry=10.00 [] - T:Masonry=10.00 T:{D}=20.00 T:TOTAL=50.00"},
      {3, "[A] - T:Masonry=10.00 T:A=10.00 [B] - T:Masonry=10.00 T:B=10.00 [C] - T:Masonry=10.00 T:C=10.00 "
          "[D] - T:Masonry=10.00 [] - T:Masonry=10.00 T:D=20.00 T:TOTAL=50.00"},
      {5, "[BEAM] - T:Masonry=10.00 T:BEAM=10.00 [ROOF] - T:Masonry=10.00 T:ROOF=10.00 [SLAB] - "
          "T:Masonry=10.00 T:SLAB=10.00 [WALL] - T:Masonry=10.00 [] - T:Masonry=10.00 T:WALL=20.00 "
          "T:TOTAL=50.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Order(c.mode);
    const Built built = Build();
    // A chapter row as [key], a component row as its key cell ("-" when empty), a total row as its
    // label and amount.
    std::string rows;
    for (int32_t r = 0; r < built.rows.GetCount(); ++r) {
      const CListInfo& row = built.rows[r];
      const std::string key = std::string(row.internalId.GetText()) + row.id.GetText() + row.type.GetText();
      if (!rows.empty())
        rows += " ";
      if (row.totalRow)
        rows += std::string("T:") + row.priceCurrency.GetText() + "=" + row.totalCost.GetText();
      else if (row.chapterRow)
        rows += "[" + key + "]";
      else
        rows += key.empty() ? "-" : key;
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// The tab-separated text forces chapters, partial totals and subtotals off: no chapter or subtotal
// row, and the grand total only with the total-cost column.
TEST_F(ListRowsByOrderTest, ListAsTextSettingsGiveNoChapterOrSubtotalRows) {
  Fixture();
  for (int16_t cost : {0, 1}) {
    for (int32_t byKey = 0; byKey < 4; ++byKey) {
      SCOPED_TRACE(byKey * 10 + cost);
      Order(byKey * 2 + 1, 2);
      CTakeoffSettings& s = TakeoffSettings;
      s.chapterSwitch = 0;
      s.newPagePerChapter = 0;
      s.partialTotals = 0;
      s.componentsSwitch = 1;
      s.subtotalsBy = 4;
      s.totalCostColumn = cost;
      ZR_List<CListInfo> rows;
      BuildListRows(TakeoffModel, rows, nullptr, false, false);
      int32_t totals = 0;
      for (int32_t r = 0; r < rows.GetCount(); ++r) {
        EXPECT_FALSE(rows[r].chapterRow);
        EXPECT_FALSE(rows[r].detailRow);
        totals += rows[r].totalRow ? 1 : 0;
      }
      EXPECT_EQ(totals, cost);
      if (cost == 1) {
        EXPECT_STREQ(rows[rows.GetCount() - 1].unitPrice.GetText(), "");
      }
    }
  }
}

// The chapter builders empty the group list themselves: building twice on one computation gives the
// same rows, not the records twice.
TEST_F(ListRowsByOrderTest, BuildingTwiceGivesEqualRows) {
  Fixture();
  for (int32_t mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    Order(mode, mode >= 6 ? 1 : 4);
    const std::string first = Tsv(Build());
    EXPECT_EQ(Tsv(Build()), first);
  }
}

// Rows and groups share the texts of the build (keys, IDs, component texts): the rows read the same
// once the computation is gone, and the last of them to go frees every block.
TEST_F(ListRowsByOrderTest, RowsOutliveTheComputationAndLeaveNoBlock) {
  for (int32_t mode = 0; mode < 8; ++mode) {
    for (int32_t subtotalsBy : {1, 2, 3, 4}) {
      if (mode < 6 && subtotalsBy != 4)
        continue;
      SCOPED_TRACE(std::to_string(mode) + " by " + std::to_string(subtotalsBy));
      Order(mode, subtotalsBy);
      Fixture();
      const std::string expected = Tsv(Build());  // also loads what the language keeps for good
      TakeoffModel = TakeoffData();
      const int64_t before = GSRootTesting::LiveBlockCount();
      Fixture();
      {
        Built built = Build();
        ZR_List<CListInfo> copy = built.rows;
        TakeoffModel = TakeoffData();
        EXPECT_EQ(Tsv(built), expected);
        built.rows.Clear();
        built.counts.Clear();
        copy.Insert(copy[0], 0);
        copy.Delete(0);
        EXPECT_EQ(Tsv(Built{copy, {}}), expected.substr(0, expected.rfind("counts")) + "counts\n");
      }
      EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
    }
  }
}

// Components of one code with different texts stay apart: each group lists the texts of its own
// first element.
TEST_F(ListRowsByOrderTest, EqualCodesWithOtherTextsKeepTheirOwn) {
  Order(2);
  for (const char* id : {"X", "Y", "X"}) {
    CQuantity q;
    q.elementType = 1;
    q.id = id;
    q.internalId = "{G}";
    const bool second = std::string(id) == "Y";
    q.components.Insert(Comp("05.001", "", second ? "Two" : "One", second ? "m" : "m2", second ? 3.0 : 2.0), -1);
    q.flags.Insert(false, -1);
    q.results.Insert(1.0, -1);
    q.states.Insert(NumValid, -1);
    q.secondResults.Insert(0.0, -1);
    q.descriptions.Insert("", -1);
    TakeoffModel.quantities.Insert(q, -1);
  }
  const Built built = Build();
  ASSERT_GE(built.rows.GetCount(), 4);
  EXPECT_STREQ(built.rows[0].description.GetText(), "One");
  EXPECT_STREQ(built.rows[0].unit.GetText(), "m2");
  EXPECT_STREQ(built.rows[0].totalCost.GetText(), "4.00");
  EXPECT_STREQ(built.rows[2].description.GetText(), "Two");
  EXPECT_STREQ(built.rows[2].unit.GetText(), "m");
  EXPECT_STREQ(built.rows[2].unitPrice.GetText(), "3.00");
}

TEST_F(ListRowsByOrderTest, NoElementsGiveNoRows) {
  for (int32_t mode = -1; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    Order(mode < 0 ? 0 : mode);
    if (mode < 0)
      TakeoffSettings.orderByInternalId = 0;
    const Built built = Build();
    EXPECT_EQ(built.rows.GetCount(), 0);
    EXPECT_EQ(built.counts.GetCount(), 0);
  }
}

TEST_F(ListRowsByOrderTest, LeavesOfABranchWithACode) {
  ZR_List<CBranch> tree;
  CBranch level;
  level.leaves.Insert(CLeave("01", "01", "02", false), -1);
  level.leaves.Insert(CLeave("01", "01", "03", false), -1);
  level.leaves.Insert(CLeave("01", "01", "02", true), -1);
  tree.Insert(level, -1);
  EXPECT_EQ(CountBranchLeavesWithCode(tree, 0, "01.02"), 2);
  EXPECT_EQ(CountBranchLeavesWithCode(tree, 0, "01.2"), 0);
  EXPECT_EQ(CountBranchLeavesWithCode(tree, 1, "01.02"), 0);
  EXPECT_EQ(CountBranchLeavesWithCode(tree, -1, "01.02"), 0);
}

}  // namespace
