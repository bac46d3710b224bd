// A printed list adds up: every row's amount is rounded once, and every subtotal and total is the sum
// of the amounts printed above it, in every order mode and with every subtotal choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "takeoff/lists/rows/ListRowLayouts.h"
#include "takeoff/quantities/ListAmount.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

class ListTotalsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffSettings = CTakeoffSettings();
    TakeoffModel = TakeoffData();
    TakeoffSettings.unitPriceColumn = 1;
    TakeoffSettings.totalCostColumn = 1;
    TakeoffSettings.partialTotals = 1;
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    TakeoffSettings = CTakeoffSettings();
  }

  static void AddElement(int32_t type, const std::string& key, const std::vector<std::pair<Comp, double>>& links) {
    CQuantity q;
    q.elementType = type;
    q.internalId = ("{" + key + "}").c_str();
    q.id = key.c_str();
    for (const auto& [component, result] : links) {
      q.components.Insert(component, -1);
      q.flags.Insert(false, -1);
      q.results.Insert(result, -1);
      q.states.Insert(NumValid, -1);
      q.secondResults.Insert(0.0, -1);
      q.descriptions.Insert(ZR_String(""), -1);
    }
    TakeoffModel.quantities.Insert(q, -1);
  }
  static void Order(int32_t mode, int32_t subtotalsBy) {
    CTakeoffSettings& s = TakeoffSettings;
    s.chapterSwitch = static_cast<int16_t>(mode % 2);
    s.orderByInternalId = mode / 2 == 0;
    s.orderById = mode / 2 == 1;
    s.orderByType = mode / 2 == 2;
    s.orderByCode = mode / 2 == 3;
    s.subtotalsBy = subtotalsBy;
  }
  static ZR_List<CListInfo> Build() {
    ZR_List<CListInfo> rows;
    ZR_List<int32_t> counts;
    BuildListRows(TakeoffModel, rows, &counts, false, true);
    return rows;
  }
  // A printed amount in minor units; its decimals must be the currency's.
  static int64_t Minor(const std::string& text, int32_t decimals) {
    const std::size_t point = text.find('.');
    EXPECT_EQ(point == std::string::npos ? 0 : text.size() - point - 1, static_cast<std::size_t>(decimals)) << text;
    std::string digits = text;
    if (point != std::string::npos)
      digits.erase(point, 1);
    return std::stoll(digits);
  }
  static std::string Label(const CListInfo& row) {
    return std::string(row.priceCurrency.GetLength() > 0 ? row.priceCurrency.GetText() : "");
  }
  // Walks the rows: a component's amount row adds to everything open; a chapter row opens a chapter;
  // a subtotal closes the innermost chapter of its label, or else the key group; the grand total closes
  // the list. Each must print the sum of the amounts it closes. Answers the number of totals checked.
  static int32_t CheckAddsUp(const ZR_List<CListInfo>& rows, int32_t decimals) {
    struct Open {
      std::string label;
      int64_t sum;
    };
    std::vector<Open> chapters;
    int64_t keySum = 0;
    int64_t all = 0;
    int32_t checked = 0;
    for (int32_t r = 0; r < rows.GetCount(); ++r) {
      const CListInfo& row = rows[r];
      const std::string label = Label(row);
      if (row.chapterRow) {
        std::string text = row.chapterCode.GetText();
        chapters.push_back(Open{text.substr(0, text.find_first_of("\r\n")), 0});
        continue;
      }
      if (row.totalCost.GetLength() <= 0)
        continue;
      const int64_t amount = Minor(row.totalCost.GetText(), decimals);
      if (!row.totalRow || row.detailRow) {
        for (Open& open : chapters)
          open.sum += amount;
        keySum += amount;
        all += amount;
        continue;
      }
      ++checked;
      if (label == "TOTAL") {
        EXPECT_EQ(amount, all) << "grand total, row " << r;
        EXPECT_EQ(r, rows.GetCount() - 1);
      } else if (!chapters.empty() && chapters.back().label == label) {
        EXPECT_EQ(amount, chapters.back().sum) << "chapter " << label << ", row " << r;
        chapters.pop_back();
      } else {
        EXPECT_TRUE(chapters.empty()) << "key " << label << " closes with a chapter open, row " << r;
        EXPECT_EQ(amount, keySum) << "key " << label << ", row " << r;
        keySum = 0;
        chapters.clear();
      }
    }
    return checked;
  }
};

// One item of 26.75 m at 17.26 alone in its chapter: row, chapter subtotal and grand total read
// 461.71 (26.75 x 17.26 = 461.705), also after other chapters built up the running sums.
TEST_F(ListTotalsTest, AChapterOfOneRowTotalsThatRow) {
  TakeoffModel.chapters.Insert(CFather("01", "Large"), -1);
  TakeoffModel.chapters.Insert(CFather("02", "Small"), -1);
  AddElement(1, "A", {{Comp("01.001", "Big", "Big", "m", 1234.57), 321.77}, {Comp("02.001", "Tile", "Tile", "m", 17.26), 26.75}});
  for (int32_t mode : {1, 3, 7}) {
    SCOPED_TRACE(mode);
    Order(mode, 4);
    const ZR_List<CListInfo> rows = Build();
    std::vector<std::string> small;
    for (int32_t r = 0; r < rows.GetCount(); ++r)
      if (ZR_String::Equal(rows[r].chapterCode.GetText(), "02.001") || Label(rows[r]) == "Small")
        small.push_back(rows[r].totalCost.GetText());
    EXPECT_EQ(small, (std::vector<std::string>{"461.71", "461.71"}));
    EXPECT_EQ(CheckAddsUp(rows, 2), mode == 7 ? 3 : 4);
  }
}

TEST_F(ListTotalsTest, AmountsRoundOnceHalfAwayFromZeroOnTheirDecimalValue) {
  struct Case {
    double value;
    int32_t decimals;
    const char* text;
  };
  const Case cases[] = {
      {26.75 * 17.26, 2, "461.71"}, {-26.75 * 17.26, 2, "-461.71"}, {0.125, 2, "0.13"},  {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},           {0.0, 2, "0.00"},              {-0.004, 2, "0.00"}, {7.5, 0, "8"},
      {0.1 + 0.2, 4, "0.3000"},     {123456789.125, 2, "123456789.13"}, {12.34, 0, "12"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(ListAmount::Of(c.value, c.decimals).Text().GetText(), c.text) << c.value;
  // A value whole minor units cannot hold stays a double and prints as one; so does any sum holding it.
  ListAmount big = ListAmount::Of(1e300, 2);
  EXPECT_FALSE(big.Exact());
  big += ListAmount::Of(1.0, 2);
  EXPECT_FALSE(big.Exact());
  EXPECT_STREQ(ListAmount::Of(1e300, 2).Text().GetText(), ZR_String::FormatDouble(1e300, 2).GetText());
  ListAmount sum = ListAmount::Of(0.0, 2);
  for (int i = 0; i < 1000; ++i)
    sum += ListAmount::Of(0.005, 2);
  EXPECT_STREQ(sum.Text().GetText(), "10.00");
}

// Several hundred generated rows whose amounts mostly end in a half cent, every order and subtotal choice.
TEST_F(ListTotalsTest, EveryTotalIsTheSumOfThePrintedAmounts) {
  const char* chapterCodes[] = {"01", "01.01", "01.02", "01.02.07", "02", "02.05", "03"};
  for (const char* code : chapterCodes)
    TakeoffModel.chapters.Insert(CFather(code, (std::string("Chapter ") + code).c_str()), -1);
  std::mt19937 random(20261218);
  std::vector<Comp> pool;
  for (int32_t i = 0; i < 160; ++i) {
    const std::string parent = i % 17 == 0 ? "" : std::string(chapterCodes[i % 7]) + ".";
    const std::string code = parent + std::to_string(100 + i);
    const double price = static_cast<double>(random() % 500000) / 100.0;
    pool.emplace_back(code.c_str(), ("Item " + code).c_str(), ("Item " + code).c_str(), "m", price);
  }
  const int32_t types[] = {1, 2, 4, 6};
  for (int32_t e = 0; e < 600; ++e) {
    std::vector<std::pair<Comp, double>> links;
    for (int32_t l = 0; l < 2; ++l)
      links.emplace_back(pool[random() % pool.size()], static_cast<double>(random() % 100000) / 100.0 + 0.05);
    AddElement(types[random() % 4], "K" + std::to_string(random() % 7), links);
  }
  for (int32_t decimals : {2, 0, 3}) {
    TakeoffSettings.currencyDecimals = decimals;
    for (int32_t mode = 0; mode < 8; ++mode) {
      for (int32_t subtotalsBy = 1; subtotalsBy <= 4; ++subtotalsBy) {
        SCOPED_TRACE("decimals " + std::to_string(decimals) + " mode " + std::to_string(mode) + " subtotals " +
                     std::to_string(subtotalsBy));
        Order(mode, subtotalsBy);
        const ZR_List<CListInfo> rows = Build();
        ASSERT_GT(rows.GetCount(), 150);
        EXPECT_GT(CheckAddsUp(rows, decimals), 0);
      }
    }
  }
}

}  // namespace
