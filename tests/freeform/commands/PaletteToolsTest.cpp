// The tool each push-menu entry of the main palette chooses, entries the menus do not have included, and
// the push menu that holds each tool.
#include <gtest/gtest.h>

#include "freeform/shell/PaletteTools.h"

namespace {

TEST(PaletteTools, EveryEntryChoosesItsToolAndOthersTheMenusLast) {
  struct Case {
    int16_t item;
    int32_t entry;
    int16_t tool;
  };
  const Case cases[] = {
      {2, 1, 1},   {2, 2, 2},   {2, 5, 2},   {3, 1, 3},   {3, 2, 4},   {3, 7, 4},  {4, 1, 5},   {4, 3, 5},
      {5, 1, 6},   {6, 1, 7},   {6, 2, 8},   {6, 3, 9},   {6, 4, 10},  {6, 5, 0},  {6, 0, 0},   {7, 1, 11},
      {7, 2, 12},  {8, 1, 13},  {8, 2, 14},  {9, 1, 15},  {9, 2, 16},  {9, 3, 17}, {9, 4, 0},   {12, 1, 19},
      {13, 1, 20}, {14, 1, 18}, {1, 1, 0},   {10, 1, 0},  {11, 1, 0},  {15, 1, 0}, {16, 1, 0},  {19, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolOfPaletteEntry(c.item, c.entry), c.tool) << c.item << " " << c.entry;
}

TEST(PaletteTools, EachToolsMenuChoosesItBack) {
  for (int16_t tool = 1; tool <= 20; ++tool) {
    const int16_t item = PaletteItemOfTool(tool);
    ASSERT_NE(item, 0) << tool;
    bool found = false;
    for (int32_t entry = 1; entry <= 4; ++entry)
      found = found || ToolOfPaletteEntry(item, entry) == tool;
    EXPECT_TRUE(found) << tool;
  }
  EXPECT_EQ(PaletteItemOfTool(0), 0);
  EXPECT_EQ(PaletteItemOfTool(21), 0);
}

}  // namespace
