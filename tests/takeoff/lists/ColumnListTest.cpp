// The list with columns: which columns each order shows, the minimum and shrinking of column widths,
// titles, total lines, the page hotspots, and the fill of a list window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "takeoff/lists/windows/ColumnList.h"
#include "takeoff/lists/windows/ListWindows.h"
#include "tests/takeoff/lists/ListWindowsFixture.h"

namespace listwindows {
namespace {

using ColumnListTest = ListWindowsTest;

std::vector<int16_t> Kinds(const CList& list) {
  std::vector<int16_t> kinds;
  for (int32_t i = 0; i < list.columnKinds.GetCount(); ++i)
    kinds.push_back(list.columnKinds[i]);
  return kinds;
}

// Remembers the widths as measured, before the spare width is shared out.
class MeasuredList : public CList {
public:
  void SpreadColumns(double used) override {
    usedWidth = used;
    for (int32_t i = 0; i < widths.GetCount(); ++i)
      measured.push_back(widths[i]);
    CList::SpreadColumns(used);
  }
  double usedWidth = -1;
  std::vector<double> measured;
};

// A list ready to measure: its columns built, the list font at 2.5 mm, the page box given.
void Prepare(CList& list, double pageWidth) {
  list.quantitySingle = list.priceSingle = list.costSingle = false;
  for (int32_t i = 0; i < list.rows.GetCount(); ++i)
    list.quantitySingle = list.quantitySingle && list.rows[i].unit.GetLength() <= 0;
  list.BuildColumns();
  list.textTemplate.text.size = 2.5;
  list.cellMargin = 0.05;
  list.pageBox = API_Box{0, 0, pageWidth, 20};
}

double Measure(const CList& list, const char* text, int16_t face = 0) {
  double w = 0;
  list.MeasureText(text, list.textTemplate.text.font, list.textTemplate.text.size, face, w);
  return w;
}

TEST_F(ColumnListTest, ColumnsOfTheOrderModes) {
  struct Case {
    const char* name;
    int32_t mode, subtotalsBy;
    const char* currency;
    bool units;
    std::vector<int16_t> kinds;
    int32_t subColumns;
  };
  const std::vector<int16_t> byCodeByType{KindCode, KindDescription, KindType, KindQuantity, KindUnitPrice, KindTotalCost};
  const Case cases[] = {
      {"by code, subtotals by type, Euro", 6, 3, "Euro", true, byCodeByType, 9},
      {"no unit in any row: a single quantity column", 6, 3, "Euro", false, byCodeByType, 8},
      {"no currency: single price and cost columns", 6, 3, "", true, byCodeByType, 7},
      {"by code with chapters, no subtotals", 7, 4, "Euro", true,
       {KindChapterCode, KindDescription, KindQuantity, KindUnitPrice, KindTotalCost}, 8},
      {"by internal ID with chapters", 1, 4, "Euro", true,
       {KindInternalId, KindChapterCode, KindDescription, KindQuantity, KindUnitPrice, KindTotalCost}, 9},
      {"by ID", 2, 2, "Euro", true, {KindId, KindCode, KindDescription, KindQuantity, KindUnitPrice, KindTotalCost}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Order(c.mode, c.subtotalsBy);
    TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 1;
    TakeoffSettings.currency = c.currency;
    CList list;
    list.rows.Insert(Row(false, false, false, "01.001", "Wall", "1.00", c.units ? "m2" : "", "2.00", "2.00"), -1);
    list.groupCounts.Insert(1, -1);
    ASSERT_TRUE(list.Layout());
    EXPECT_EQ(Kinds(list), c.kinds);
    EXPECT_EQ(list.widths.GetCount(), c.subColumns);
    EXPECT_EQ(list.widestTexts.GetCount(), c.subColumns);
    EXPECT_EQ(list.capacities.GetCount(), c.subColumns);
  }
  // Without the price and cost switches only the quantity follows the leading columns.
  Order(0);
  TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 0;
  CList list;
  list.rows.Insert(Row(false, false, false, "01.001", "Wall", "1.00", "m2"), -1);
  ASSERT_TRUE(list.Layout());
  EXPECT_EQ(Kinds(list), (std::vector<int16_t>{KindInternalId, KindCode, KindDescription, KindQuantity}));
}

TEST_F(ColumnListTest, ATitleOfOneBlankIsEmpty) {
  struct Case {
    const char* name;
    const char* chapter;
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"both titles", "Chapter", "Code", "Chapter/Code"},
      {"chapter title blank", " ", "Code", "Code"},
      {"code title blank", "Chapter", " ", "Chapter"},
      {"both blank", " ", " ", ""},
  };
  Order(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoffSettings.columnTitles[ColumnChapter] = c.chapter;
    TakeoffSettings.columnTitles[ColumnCode] = c.code;
    TakeoffSettings.columnTitles[ColumnDescription] = " ";
    CList list;
    list.BuildColumns();
    ASSERT_EQ(list.columnTitles.GetCount(), 3);
    EXPECT_STREQ(list.columnTitles[0].GetText(), c.expected);
    EXPECT_STREQ(list.columnTitles[1].GetText(), "");
  }
}

// A used column is at least three characters wide (its widest text padded with blanks); a column
// whose texts are all empty has no width before the spare width is shared out.
TEST_F(ColumnListTest, AUsedColumnIsNeverNarrowerThanThreeCharacters) {
  Order(6);
  MeasuredList list;
  list.rows.Insert(Row(false, false, false, "A", "", "12.50", "m"), -1);
  list.rows.Insert(Row(false, false, false, "Bi", "", "3.00", "m"), -1);
  Prepare(list, 100.0);
  bool shrunk = true;
  ASSERT_TRUE(list.MeasureColumns(shrunk));
  EXPECT_FALSE(shrunk);
  ASSERT_EQ(list.measured.size(), 4u);  // code, description, quantity + unit
  EXPECT_STREQ(list.widestTexts[0].GetText(), "Bi ");
  EXPECT_DOUBLE_EQ(list.measured[0], Measure(list, "Bi "));
  EXPECT_GT(list.measured[0], Measure(list, "Bi"));
  EXPECT_EQ(list.measured[1], 0.0);
  EXPECT_STREQ(list.widestTexts[3].GetText(), "m  ");
  // The spare width is shared by every sub-column: the table is then as wide as the page.
  EXPECT_NEAR(list.TotalColumnsWidth(), 100.0, 1e-9);
}

// The page must be strictly wider than the table: a table exactly as wide is shrunk, a hair narrower
// is not.
TEST_F(ColumnListTest, ATableExactlyAsWideAsThePageIsShrunk) {
  Order(6);
  auto rows = [](CList& list) {
    list.rows.Insert(Row(false, false, false, "01.02.003", "Partition in hollow bricks", "5.00", "m2"), -1);
    list.rows.Insert(Row(false, false, false, "02.001", "Paint", "10.00", "m2"), -1);
  };
  MeasuredList wide;
  rows(wide);
  Prepare(wide, 100.0);
  bool shrunk = true;
  ASSERT_TRUE(wide.MeasureColumns(shrunk));
  const double needed = wide.usedWidth;

  MeasuredList exact;
  rows(exact);
  Prepare(exact, needed);
  ASSERT_TRUE(exact.MeasureColumns(shrunk));
  EXPECT_TRUE(shrunk);
  EXPECT_LT(exact.TotalColumnsWidth(), needed + 1e-12);
  // The description, the longest text before the quantity, lost characters; the code kept its own.
  EXPECT_LT(exact.widestTexts[1].GetLength(), 26);
  EXPECT_STREQ(exact.widestTexts[0].GetText(), "01.02.003");

  MeasuredList roomy;
  rows(roomy);
  Prepare(roomy, needed + 1e-9);
  ASSERT_TRUE(roomy.MeasureColumns(shrunk));
  EXPECT_FALSE(shrunk);
}

// Shrinking cuts the longest texts first and the cells with "..." to their columns; a table still
// too wide with three characters per widest text is not drawn at all.
TEST_F(ColumnListTest, ShrinkingCutsCellsAndStopsAtThreeCharacters) {
  Order(6);
  TakeoffSettings.pageSize = 5;
  TakeoffSettings.portrait = 1;  // 14.9 wide
  struct Case {
    const char* name;
    double textSize;
    bool drawn;
  };
  const Case cases[] = {{"shrunk to fit", 7.0, true}, {"too wide at three characters", 30.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoffSettings.listTextSize = c.textSize;
    CList list;
    list.rows.Insert(Row(false, false, false, "01.02.003", "Partition in hollow bricks 8 cm plastered", "5.00", "m2"), -1);
    list.rows.Insert(Row(false, false, false, "02.001", "Paint", "10.00", "m2"), -1);
    list.groupCounts.Insert(2, -1);
    ASSERT_EQ(list.Layout(), c.drawn);
    if (!c.drawn)
      continue;

    EXPECT_LT(list.TotalColumnsWidth(), 14.9 + 1e-9);
    const std::string description = list.rows[0].description.GetText();
    EXPECT_EQ(description.substr(description.size() - 3), "...");
    EXPECT_STREQ(list.rows[1].description.GetText(), "Paint");
    for (int32_t i = 0; i < list.widestTexts.GetCount(); ++i)
      EXPECT_GE(list.widestTexts[i].GetLength(), 3) << "sub-column " << i;
  }
}

// The rows of the small take-off by code with the price and cost columns, drawn into window 1.
class DrawnByCode : public ColumnListTest {
protected:
  void Draw(Recorded<CList>& list) {
    OpenWindow(1);
    SmallTakeoff();
    Order(6);
    TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 1;
    ASSERT_TRUE(list.FillRows(false));
    ASSERT_TRUE(list.Layout());
    list.DrawPages();
  }
};

// On a total line only the label (bold, right-aligned, ending where the label width ends), the cost
// and its currency are drawn, with one rule: before the last column.
TEST_F(DrawnByCode, ATotalLineShowsOnlyItsLabelAndCost) {
  Recorded<CList> list;
  Draw(list);
  const CListInfo& total = list.rows[list.rows.GetCount() - 1];
  ASSERT_TRUE(total.totalRow);
  const auto texts = list.Texts();
  auto label = std::find_if(texts.begin(), texts.end(), [](const Drawn& d) { return d.text == "TOTAL"; });
  ASSERT_NE(label, texts.end());
  std::vector<std::string> onTheLine;
  for (const Drawn& d : texts)
    if (std::fabs(d.y - label->y) < 1e-9)
      onTheLine.push_back(d.text);
  EXPECT_EQ(onTheLine, (std::vector<std::string>{"TOTAL", "675.00", "Euro"}));
  EXPECT_EQ(label->just, 2);
  EXPECT_EQ(label->face, 1);
  EXPECT_NEAR(label->x, 0.025, 1e-12);
  EXPECT_NEAR(label->width, (list.totalLabelWidth + 0.05) * 1000.0 / 100.0, 1e-9);
  // The vertical rules of the line's band: one, at the right edge of the next-to-last column.
  const double rowBottom = label->y - list.textLift;
  const double rowTop = rowBottom + list.rowHeight;
  int32_t rules = 0;
  double ruleX = 0;
  for (const Drawn& d : list.drawn)
    if (d.kind == 'l' && d.x == d.x2 && std::fabs(d.y - rowTop) < 1e-9 && std::fabs(d.y2 - rowBottom) < 1e-9) {
      ++rules;
      ruleX = d.x;
    }
  EXPECT_EQ(rules, 1);
  double beforeLast = 0;
  for (int32_t col = 0; col + 1 < list.columnKinds.GetCount(); ++col)
    beforeLast += list.ColumnWidth(col);
  EXPECT_NEAR(ruleX, beforeLast, 1e-9);
  // The costs drawn in the component rows add up to the total.
  double sum = 0;
  for (int32_t r = 0; r + 1 < list.rows.GetCount(); ++r)
    sum += std::stod(list.rows[r].totalCost.GetText());
  EXPECT_DOUBLE_EQ(sum, 675.0);
}

// A number and its unit or currency are two texts: the number right-aligned in a box that ends one
// cell margin before the unit's box begins (at 1:100 that gap is 0.5 mm of paper), in every row.
TEST_F(DrawnByCode, ANumberEndsOneMarginBeforeItsUnitOrCurrency) {
  Recorded<CList> list;
  Draw(list);
  const auto texts = list.Texts();
  std::vector<std::string> units;
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    const Drawn& number = texts[i];
    const Drawn& unit = texts[i + 1];
    if (number.just != 2 || unit.just != 0 || std::fabs(number.y - unit.y) > 1e-9)
      continue;
    const double numberEnd = number.x + number.width * 100.0 / 1000.0;  // box width in mm at 1:100
    EXPECT_NEAR(unit.x - numberEnd, list.cellMargin, 1e-9) << number.text << " " << unit.text;
    units.push_back(unit.text);
  }
  EXPECT_NE(std::find(units.begin(), units.end(), "m2"), units.end());
  EXPECT_NE(std::find(units.begin(), units.end(), "Euro"), units.end());
}

// The same gap in the pictures the lists example writes (the examples test keeps them equal to a run's):
// every right-aligned number that its unit or currency follows on a line ends one cell margin (0.05 at
// 1:100) before it, however wide the number, so "999900.0" never runs into "Euro".
TEST(ColumnListPicture, NumbersNeverTouchTheirUnitOrCurrency) {
  const char* root = std::getenv("SELVO_SOURCE_DIR");
  int32_t pairs = 0;
  for (const char* name : {"Mensurix0.svg", "Mensurix1.svg"}) {
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/examples/takeoff-lists/expected/" + name);
    ASSERT_TRUE(in) << name;
    struct Text {
      double x, y, length;
      std::string text;
    };
    std::vector<Text> texts;
    const std::regex element(
        R"re(<text x="([-0-9.e]+)" y="([-0-9.e]+)" [^>]*textLength="([-0-9.e]+)"[^>]*>([^<]*)</text>)re");
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, element))
        texts.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), m[4]});
    }
    const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    const std::regex unit(R"(Euro|[a-z]{1,3}[0-9]?)");  // the example's currency and units
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      const Text& a = texts[i];
      const Text& b = texts[i + 1];
      if (a.y != b.y || !std::regex_match(a.text, number) || !std::regex_match(b.text, unit))
        continue;
      ++pairs;
      EXPECT_NEAR(b.x - (a.x + a.length), 0.05, 1e-6) << name << ": " << a.text << " " << b.text;
    }
  }
  EXPECT_GT(pairs, 20);
}

// Every page has a hotspot 1.0 right of its top-left corner; the last one also one a page gap below
// its bottom.
TEST_F(DrawnByCode, HotspotsMarkEveryPage) {
  TakeoffSettings.pageSize = 5;
  TakeoffSettings.portrait = 0;
  TakeoffSettings.listTextSize = 12.0;  // rows 3.0 high on a page 14.9 high: titles and three rows
  Recorded<CList> list;
  Draw(list);
  ASSERT_GE(list.pageCount, 2);
  std::vector<Drawn> hotspots;
  for (const Drawn& d : list.drawn)
    if (d.kind == 'h')
      hotspots.push_back(d);
  ASSERT_EQ(hotspots.size(), static_cast<std::size_t>(list.pageCount + 1));
  // Page tops step down by the page steps; the last page's bottom is its top less its rows and titles.
  double top = 14.9;
  for (int32_t p = 0; p < list.pageCount; ++p) {
    EXPECT_NEAR(hotspots[static_cast<std::size_t>(p)].x, 1.0, 1e-12);
    EXPECT_NEAR(hotspots[static_cast<std::size_t>(p)].y, top, 1e-9) << "page " << p + 1;
    if (p + 1 < list.pageCount)
      top -= list.pageSteps[p];
  }
  const double lastBottom = top - (list.groupCounts[list.pageCount - 1] + 1) * list.rowHeight;
  EXPECT_NEAR(hotspots.back().x, 1.0, 1e-12);
  EXPECT_NEAR(hotspots.back().y, lastBottom - list.pageGap, 1e-9);
}

// A chapter row spans the table from its chapter/code column: by code from the first column, by
// internal ID from the second; its band has a rule only after the key column.
TEST_F(ColumnListTest, ChapterRowsSpanTheTable) {
  OpenWindow(1);
  SmallTakeoff();
  TakeoffSettings.totalCostColumn = 1;
  struct Case {
    const char* name;
    int32_t mode;
    int32_t firstColumn;
    int32_t rules;
  };
  const Case cases[] = {{"by code with chapters", 7, 0, 0}, {"by internal ID with chapters", 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Order(c.mode);
    Recorded<CList> list;
    ASSERT_TRUE(list.FillRows(false));
    ASSERT_TRUE(list.Layout());
    list.DrawPages();
    double span = 0;
    for (int32_t col = c.firstColumn; col < list.columnKinds.GetCount(); ++col)
      span += list.ColumnWidth(col);
    EXPECT_NEAR(list.chapterLabelWidth, span - 2 * list.cellMargin, 1e-9);
    const auto texts = list.Texts();
    const auto chapter = std::find_if(texts.begin(), texts.end(), [](const Drawn& d) { return d.text == "Masonry"; });
    ASSERT_NE(chapter, texts.end());
    EXPECT_NEAR(chapter->width, (list.chapterLabelWidth + list.cellMargin) * 1000.0 / list.drawingScale, 1e-9);
    const double bottom = chapter->y - list.textLift;
    int32_t rules = 0;
    for (const Drawn& d : list.drawn)
      rules += d.kind == 'l' && d.x == d.x2 && std::fabs(d.y2 - bottom) < 1e-9 ? 1 : 0;
    EXPECT_EQ(rules, c.rules);
  }
}

std::size_t ElementsDrawnSince(std::size_t mark) {
  std::size_t n = 0;
  const auto& lines = HostCore::JournalLines();
  for (std::size_t i = mark; i < lines.size(); ++i)
    n += lines[i].rfind("drawn in window", 0) == 0 ? 1 : 0;
  return n;
}

bool JournalHasSince(std::size_t mark, const std::string& fragment) {
  const auto& lines = HostCore::JournalLines();
  for (std::size_t i = mark; i < lines.size(); ++i)
    if (lines[i].find(fragment) != std::string::npos)
      return true;
  return false;
}

bool Prepared(const API_DatabaseInfo&, CListBase&) { return true; }
bool NotPrepared(const API_DatabaseInfo&, CListBase&) { return false; }

// The fill draws only into the window of its slot, only with rows and columns that fit, and not at all
// when a first page is asked for and cannot be prepared.
TEST_F(ColumnListTest, TheWindowFillDrawsOnlyWhatCanBeDrawn) {
  OpenWindow(1);
  SmallTakeoff();
  Order(6);
  struct Case {
    const char* name;
    int32_t slot;
    int16_t firstPage;
    FirstPageRenderer renderer;
    bool drawn;
  };
  const Case cases[] = {
      {"its own window", 1, 0, nullptr, true},
      {"another slot than the current window", 2, 0, nullptr, false},
      {"a first page without a renderer", 1, 1, nullptr, false},
      {"a first page that cannot be prepared", 1, 1, NotPrepared, false},
      {"a first page prepared", 1, 1, Prepared, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoffSettings.firstPage = c.firstPage;
    const std::size_t mark = HostCore::JournalLines().size();
    EXPECT_EQ(ShowColumnList(c.slot, c.renderer), c.drawn);
    EXPECT_EQ(ElementsDrawnSince(mark) > 0, c.drawn);
    EXPECT_EQ(JournalHasSince(mark, "drawing window 1 zoomed to fit"), c.drawn);
  }
  // Without any element in the take-off there is no row and nothing to draw.
  TakeoffSettings.firstPage = 0;
  TakeoffModel = TakeoffData();
  EXPECT_FALSE(ShowColumnList(1, nullptr));
  EXPECT_TRUE(HostCore::JournalContains("database reset requested, kind 8 slot 1"));
}

}  // namespace
}  // namespace listwindows
