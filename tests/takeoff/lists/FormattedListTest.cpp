// The formatted list: rows turned into lines (headings, titles, wrapped descriptions, amount and total
// lines, blanks), the word wrap, the heading and title fitting, the alignment of the totals and the
// fill of a list window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/core/plan/DrawingWindows.h"
#include "takeoff/lists/windows/FormattedList.h"
#include "takeoff/lists/windows/ListWindows.h"
#include "tests/takeoff/lists/ListWindowsFixture.h"

namespace listwindows {
namespace {

using FormattedListTest = ListWindowsTest;

std::vector<int32_t> Kinds(const CListFormat& list) {
  std::vector<int32_t> kinds;
  for (int32_t i = 0; i < list.lines.GetCount(); ++i)
    kinds.push_back(list.lines[i].kind);
  return kinds;
}

std::vector<std::string> TextLines(const CListFormat& list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < list.lines.GetCount(); ++i)
    if (list.lines[i].kind == LineText)
      texts.push_back(list.lines[i].t[5].GetText());
  return texts;
}

double Measure(const CListFormat& list, const std::string& text, int16_t face = 0) {
  double w = 0;
  list.MeasureText(text.c_str(), list.textTemplate.text.font, list.textTemplate.text.size, face, w);
  return w;
}

// A line end starts a new text line; a long line breaks at the last blank that fits two thirds of the
// usable width, so the next word would not have fitted on the line before.
TEST_F(FormattedListTest, DescriptionsBreakAtLineEndsAndAtTheLastBlankThatFits) {
  Order(6);
  std::string longLine;
  for (int i = 0; i < 30; ++i)
    longLine += (i % 3 == 0 ? "plastered " : i % 3 == 1 ? "on both faces " : "with lime mortar ");
  longLine += "end";
  CListFormat list;
  list.rows.Insert(Row(false, false, false, "01.02.003", ("Partition in bricks\r\n" + longLine).c_str(), "5.00", "m2"), -1);
  list.groupCounts.Insert(1, -1);
  ASSERT_TRUE(list.Layout());
  EXPECT_EQ(Kinds(list)[0], LineHeading);
  EXPECT_STREQ(list.lines[0].t[2].GetText(), "01.02.003");
  EXPECT_FALSE(list.lines[0].plain);  // the code heads its block in bold
  const auto texts = TextLines(list);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Partition in bricks");
  std::string joined;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    joined += (i > 1 ? " " : "") + texts[i];
    EXPECT_LE(Measure(list, texts[i]), list.continuationWidth) << texts[i];
    if (i + 1 < texts.size()) {
      const std::string next = texts[i + 1].substr(0, texts[i + 1].find(' '));
      EXPECT_GT(Measure(list, texts[i] + " " + next), list.continuationWidth) << texts[i];
    }
  }
  EXPECT_EQ(joined + " ", longLine.substr(0, longLine.size() - 3) + "end ");
  EXPECT_NEAR(list.continuationWidth, (21.0 - 0.1) * 2 / 3, 1e-12);
}

// A word longer than the line has no blank to break at: it breaks where the line is full, and every
// line takes at least one character, so the wrap always ends.
TEST_F(FormattedListTest, AWordLongerThanTheLineBreaksAtTheFittedLength) {
  Order(6);
  const std::string word(300, 'x');
  CListFormat list;
  list.rows.Insert(Row(false, false, false, "01", word.c_str(), "1.00", "m"), -1);
  list.groupCounts.Insert(1, -1);
  ASSERT_TRUE(list.Layout());
  const auto texts = TextLines(list);
  ASSERT_GE(texts.size(), 2u);
  std::string joined;
  for (const std::string& t : texts) {
    joined += t;
    EXPECT_LE(Measure(list, t), list.continuationWidth);
  }
  EXPECT_EQ(joined, word);
  EXPECT_GT(Measure(list, texts[0] + "x"), list.continuationWidth);

  // A line narrower than one character still takes one character per line.
  list.lines.Clear();
  list.continuationWidth = 0.01;
  int32_t counter = 0;
  CListInfo row = Row(false, false, false, "01", "abc", "1.00", "m");
  list.WrapText(LineText, row, counter, false);
  EXPECT_EQ(TextLines(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(counter, 3);
}

// Un-keyed total lines follow each other without a blank line; a total after an amount or keyed total
// line gets one.
TEST_F(FormattedListTest, BlankLinesAroundTotalLines) {
  Order(6, 3);
  TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 1;
  CListFormat list;
  list.rows.Insert(Row(false, false, true, "01.001", "Wall", "5.00", "m2", "", "", "Wall"), -1);
  list.rows.Insert(Row(true, false, true, "", "", "5.00", "m2", "25.00", "125.00", "Total 01.001"), -1);
  list.rows.Insert(CListInfo(true, false, false, "", "", "", "", "Total", "Masonry", "125.00", "Euro", "", "", "", ""), -1);
  list.rows.Insert(CListInfo(true, false, false, "", "", "", "", "", "TOTAL", "125.00", "Euro", "", "", "", ""), -1);
  list.rows.Insert(Row(false, false, false, "02.001", "Paint", "10.00", "m2", "35.00", "350.00"), -1);
  list.rows.Insert(CListInfo(true, false, false, "", "", "", "", "", "TOTAL", "350.00", "Euro", "", "", "", ""), -1);
  list.groupCounts.Insert(6, -1);
  ASSERT_TRUE(list.Layout());
  EXPECT_EQ(Kinds(list), (std::vector<int32_t>{LineHeading, LineText, LineAmount, LineTotal, LineBlank, LineTotal,
                                               LineTotal, LineBlank, LineHeading, LineText, LineAmount, LineBlank,
                                               LineTotal}));
  EXPECT_TRUE(list.lines[2].keyed);
  EXPECT_STREQ(list.lines[2].t[0].GetText(), "Wall");
  EXPECT_TRUE(list.lines[3].keyed);
  EXPECT_STREQ(list.lines[5].t[13].GetText(), "Total Masonry");
  EXPECT_STREQ(list.lines[6].t[13].GetText(), "TOTAL");
  EXPECT_EQ(list.lineGroupCounts.GetCount(), 1);
  EXPECT_EQ(list.lineGroupCounts[0], 13);
}

// With the components off and the total-cost column on, only total lines, the lines of chapter rows
// and the headings of labelled groups remain.
TEST_F(FormattedListTest, ComponentsOffLeavesTotalsChaptersAndLabelledHeadings) {
  SmallTakeoff();
  TakeoffSettings.componentsSwitch = 0;
  TakeoffSettings.totalCostColumn = 1;
  TakeoffSettings.partialTotals = 1;
  struct Case {
    const char* name;
    int32_t mode;
    std::set<int32_t> kinds;
  };
  const Case cases[] = {
      {"by code with chapters", 7, {LineHeading, LineTotal, LineBlank}},
      {"by internal ID with chapters", 1, {LineHeading, LineTitle, LineTotal, LineBlank}},
      {"by internal ID", 0, {LineHeading, LineTotal, LineBlank}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Order(c.mode);
    CListFormat list;
    ASSERT_TRUE(list.FillRows(true));
    ASSERT_TRUE(list.Layout());
    const auto kinds = Kinds(list);
    EXPECT_EQ(std::set<int32_t>(kinds.begin(), kinds.end()), c.kinds);
    int32_t totals = 0;
    for (int32_t i = 0; i < list.lines.GetCount(); ++i) {
      const CListInfoFormat& line = list.lines[i];
      totals += line.kind == LineTotal ? 1 : 0;
      if (line.kind == LineHeading && c.mode != 7) {
        EXPECT_GT(line.t[1].GetLength(), 0) << "a heading without its label";
      }
      if (line.kind == LineTitle) {
        EXPECT_TRUE(line.plain);  // chapter texts
      }
    }
    EXPECT_GE(totals, 2);
    EXPECT_STREQ(list.lines[list.lines.GetCount() - 1].t[13].GetText(), "TOTAL");
  }
}

// A heading value too wide beside its label: both are shortened (each to at least three characters)
// until they fit, and the value is cut with "..." to its width.
TEST_F(FormattedListTest, AHeadingValueTooWideIsShortenedAndCut) {
  Order(0);
  TakeoffSettings.pageSize = 5;
  const std::string key = "{" + std::string(120, '7') + "}";
  CListFormat list;
  list.rows.Insert(CListInfo(false, false, false, "01", "Wall", "5.00", "m2", "", "", "", "", key.c_str(), "", "", ""), -1);
  list.groupCounts.Insert(1, -1);
  ASSERT_TRUE(list.Layout());
  ASSERT_EQ(list.lines[0].kind, LineHeading);
  const std::string value = list.lines[0].t[2].GetText();
  EXPECT_EQ(value.substr(value.size() - 3), "...");
  EXPECT_LE(Measure(list, value), list.headingValueWidth);
  EXPECT_GE(list.headingLabel.GetLength(), 3);
  EXPECT_GE(list.widestHeadingValue.GetLength(), 3);
  EXPECT_NEAR(list.headingLabelWidth + list.headingValueWidth + 3 * list.cellMargin, 14.9, 1e-9);
  EXPECT_GT(list.headingValueCapacity, 0);
}

// Title lines are drawn bold, so they are fitted with the bold metric: a code that fits in the normal
// face but not in bold is cut.
TEST_F(FormattedListTest, TitleLinesAreFittedWithTheBoldMetric) {
  Order(0);
  TakeoffSettings.pageSize = 5;
  CListFormat list;
  list.textTemplate.text.size = TakeoffSettings.listTextSize;
  const double usable = 14.9 - 0.1;
  std::string code;
  while (Measure(list, code + "C") <= usable)
    code += "C";
  ASSERT_GT(Measure(list, code, 1), usable);
  list.rows.Insert(CListInfo(false, false, false, code.c_str(), "Wall", "5.00", "m2", "", "", "", "", "{G1}", "", "", ""), -1);
  list.groupCounts.Insert(1, -1);
  ASSERT_TRUE(list.Layout());
  const CListInfoFormat* title = nullptr;
  for (int32_t i = 0; i < list.lines.GetCount(); ++i)
    if (list.lines[i].kind == LineTitle)
      title = &list.lines[i];
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->plain);
  const std::string fitted = title->t[4].GetText();
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  EXPECT_LE(Measure(list, fitted, 1), usable);
}

// A subtotal's and the grand total's labels end where the total-label field of the amount lines ends;
// the cost is bold and right-aligned beneath the amount lines' costs.
TEST_F(FormattedListTest, TotalLabelsEndWhereTheTotalLabelFieldEnds) {
  OpenWindow(1);
  SmallTakeoff();
  Order(6);
  TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 1;
  TakeoffSettings.columnTitles[ColumnTotalCost] = "Cost";
  Recorded<CListFormat> list;
  ASSERT_TRUE(list.FillRows(true));
  ASSERT_TRUE(list.Layout());
  list.DrawPages();
  auto end = [&](const Drawn& d) { return d.x + d.width * list.drawingScale / 1000.0; };
  const auto texts = list.Texts();
  const Drawn* total = nullptr;
  std::vector<const Drawn*> labels, costs;
  for (const Drawn& d : texts) {
    if (d.text == "TOTAL")
      total = &d;
    if (d.text == "Cost")
      labels.push_back(&d);
  }
  ASSERT_NE(total, nullptr);
  ASSERT_EQ(labels.size(), 3u);  // one amount line per component
  for (const Drawn* label : labels)
    EXPECT_NEAR(end(*label), end(*total), 1e-9);
  EXPECT_EQ(total->just, 2);
  EXPECT_EQ(total->face, 1);
  // The grand total's cost is right-aligned in the same box as the components' costs.
  const Drawn* grand = nullptr;
  std::vector<const Drawn*> componentCosts;
  for (const Drawn& d : texts) {
    if (d.text == "675.00")
      grand = &d;
    if (d.text == "125.00" || d.text == "200.00" || d.text == "350.00")
      componentCosts.push_back(&d);
  }
  ASSERT_NE(grand, nullptr);
  ASSERT_EQ(componentCosts.size(), 3u);
  EXPECT_EQ(grand->face, 1);
  for (const Drawn* cost : componentCosts) {
    EXPECT_NEAR(cost->x, grand->x, 1e-9);
    EXPECT_NEAR(cost->width, grand->width, 1e-9);
    EXPECT_EQ(cost->just, 2);
  }
}

// The formatted list frames its header band and its footer band, each on its own, and draws no frame
// around the lines between them.
TEST_F(FormattedListTest, OnlyTheHeaderAndFooterBandsAreFramed) {
  OpenWindow(1);
  SmallTakeoff();
  Order(6);
  TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = 1;
  TakeoffSettings.header.enabled = TakeoffSettings.footer.enabled = 1;
  Recorded<CListFormat> list;
  ASSERT_TRUE(list.FillRows(true));
  ASSERT_TRUE(list.Layout());
  ASSERT_EQ(list.pageCount, 1);
  list.DrawPages();
  // The page's box from its two hotspots: 1.0 right of its top-left corner, one page gap below it.
  std::vector<Drawn> hotspots;
  for (const Drawn& d : list.drawn)
    if (d.kind == 'h')
      hotspots.push_back(d);
  ASSERT_EQ(hotspots.size(), 2u);
  API_Box box{};
  box.xMin = hotspots[0].x - 1.0;
  box.yMax = hotspots[0].y;
  box.yMin = hotspots[1].y + list.pageGap;
  box.xMax = list.pageBox.xMax;
  std::vector<std::pair<double, double>> across, sides;
  for (const Drawn& d : list.drawn) {
    if (d.kind != 'l')
      continue;
    if (d.y == d.y2) {
      EXPECT_NEAR(d.x, box.xMin, 1e-12);
      EXPECT_NEAR(d.x2, box.xMax, 1e-12);
      across.push_back({d.y, d.y});
    } else {
      EXPECT_EQ(d.x, d.x2);
      EXPECT_TRUE(std::fabs(d.x - box.xMin) < 1e-12 || std::fabs(d.x - box.xMax) < 1e-12);
      sides.push_back({std::max(d.y, d.y2), std::min(d.y, d.y2)});
    }
  }
  const std::vector<std::pair<double, double>> bands = {{box.yMax - 0.0001, box.yMax - list.headerHeight},
                                                         {box.yMin + list.footerHeight, box.yMin}};
  ASSERT_EQ(across.size(), 4u);
  ASSERT_EQ(sides.size(), 4u);
  for (const auto& side : sides) {
    const bool inABand = std::any_of(bands.begin(), bands.end(), [&](const auto& band) {
      return std::fabs(side.first - band.first) < 1e-9 && std::fabs(side.second - band.second) < 1e-9;
    });
    EXPECT_TRUE(inABand) << side.first << " to " << side.second;
  }
  for (const auto& line : across) {
    const bool onABandEdge = std::any_of(bands.begin(), bands.end(), [&](const auto& band) {
      return std::fabs(line.first - band.first) < 1e-9 || std::fabs(line.first - band.second) < 1e-9;
    });
    EXPECT_TRUE(onABandEdge) << line.first;
  }
}

TEST_F(FormattedListTest, TheWindowFillDrawsIntoItsOwnWindow) {
  OpenWindow(2);
  SmallTakeoff();
  Order(7);
  TakeoffSettings.unitPriceColumn = TakeoffSettings.totalCostColumn = TakeoffSettings.partialTotals = 1;
  TakeoffSettings.header.enabled = 1;
  TakeoffSettings.header.positionShown[3] = 1;
  EXPECT_FALSE(ShowFormattedList(1, nullptr));
  EXPECT_TRUE(ShowFormattedList(2, nullptr));
  EXPECT_TRUE(HostCore::JournalContains("drawn in window 2: text"));
  EXPECT_TRUE(HostCore::JournalContains("\"Masonry\""));
  EXPECT_TRUE(HostCore::JournalContains("drawing window 2 zoomed to fit"));
  // For a person to look at.
  if (const char* binary = std::getenv("SELVO_BINARY_DIR"))
    std::ofstream(std::string(binary) + "/formatted-list-by-chapter.svg") << HostCore::DrawingWindows::DrawWindowSvg(2);
}

}  // namespace
}  // namespace listwindows
