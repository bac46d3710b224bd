// One list with columns as a user gets it: by code with subtotals by type, the unit-price and
// total-cost columns, currency "Euro", a header with the fixed clock and a footer. The window's
// elements, in the order they were placed, are compared with a checked-in transcript; the window's SVG
// is written beside the build for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/plan/DrawingWindows.h"
#include "takeoff/lists/windows/ListWindows.h"
#include "tests/takeoff/lists/ListWindowsFixture.h"

namespace listwindows {
namespace {

using ListTranscriptTest = ListWindowsTest;

std::string SourceFile(const std::string& name) {
  const char* root = std::getenv("SELVO_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/tests/takeoff/lists/data/" + name;
}

void WriteBeside(const std::string& name, const std::string& text) {
  if (const char* binary = std::getenv("SELVO_BINARY_DIR"))
    std::ofstream(std::string(binary) + "/" + name) << text;
}

// The text elements of a transcript by their reference y, in the order placed: y -> texts.
std::map<std::string, std::vector<std::string>> TextsByLine(const std::vector<std::string>& lines) {
  std::map<std::string, std::vector<std::string>> byY;
  for (const std::string& line : lines) {
    if (line.rfind("text pen", 0) != 0)
      continue;
    const std::size_t at = 0;
    const std::size_t pos = line.find(" at ", at) + 4;
    const std::size_t comma = line.find(',', pos);
    const std::string y = line.substr(comma + 1, line.find(' ', comma) - comma - 1);
    const std::size_t open = line.find(" \"", at) + 2;
    byY[y].push_back(line.substr(open, line.size() - open - 1));
  }
  return byY;
}

TEST_F(ListTranscriptTest, AListByCodeWithSubtotalsByType) {
  OpenWindow(1);
  SmallTakeoff();
  Order(6, 3);
  CTakeoffSettings& s = TakeoffSettings;
  s.unitPriceColumn = s.totalCostColumn = 1;
  s.currency = "Euro";
  s.header.enabled = 1;
  const int16_t headerShown[6] = {1, 1, 0, 1, 0, 0};
  std::memcpy(s.header.positionShown, headerShown, sizeof headerShown);
  s.footer.enabled = 1;
  s.footer.alignment = 2;
  const int16_t footerShown[6] = {0, 0, 0, 0, 0, 1};
  std::memcpy(s.footer.positionShown, footerShown, sizeof footerShown);

  const std::size_t mark = HostCore::JournalLines().size();
  ASSERT_TRUE(ShowColumnList(1, nullptr));
  std::vector<std::string> elements;
  const auto& journal = HostCore::JournalLines();
  for (std::size_t i = mark; i < journal.size(); ++i)
    if (journal[i].rfind("drawn in window 1: ", 0) == 0)
      elements.push_back(journal[i].substr(19));
  std::string transcript;
  for (const std::string& e : elements)
    transcript += e + "\n";

  const std::string golden = SourceFile("column-list-by-code.txt");
  std::ifstream in(golden);
  std::stringstream expected;
  expected << in.rdbuf();
  if (transcript != expected.str())
    WriteBeside("column-list-by-code.txt", transcript);
  EXPECT_EQ(transcript, expected.str()) << "the transcript drawn is in $SELVO_BINARY_DIR/column-list-by-code.txt";
  WriteBeside("column-list-by-code.svg", HostCore::DrawingWindows::DrawWindowSvg(1));

  // The grand total is the sum of the component costs drawn on the subtotal lines ("Total <code>").
  double components = 0, total = -1;
  int32_t subtotalLines = 0;
  for (const auto& [y, texts] : TextsByLine(elements)) {
    if (texts.size() < 3)
      continue;
    const std::string& cost = texts[texts.size() - 2];
    if (texts.front().rfind("Total ", 0) == 0) {
      components += std::stod(cost);
      ++subtotalLines;
    } else if (texts.front() == "TOTAL") {
      total = std::stod(cost);
    }
  }
  EXPECT_EQ(subtotalLines, 3);
  EXPECT_DOUBLE_EQ(total, 675.0);
  EXPECT_DOUBLE_EQ(components, total);
}

}  // namespace
}  // namespace listwindows
