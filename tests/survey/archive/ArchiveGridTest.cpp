// The room archive's grid: cells filled three to a row, the scale that fits a room or group into its
// cell, and the way back from a scaled copy to the room's full-size offset.
#include <gtest/gtest.h>

#include "survey/archive/ArchiveGrid.h"

namespace {

TEST(ArchiveGrid, CellsFillThreeToARow) {
  struct Case {
    const char* what;
    int32_t highest;
    int32_t column, row;
  } cases[] = {
      {"an empty archive gives the first cell", -1, 0, 0},
      {"the second room", 0, 1, 0},
      {"the fourth room starts row 1", 2, 0, 1},
      {"the eighth room", 6, 1, 2},
  };
  for (const Case& c : cases) {
    const ArchiveCell cell = NextArchiveCellAfter(c.highest);
    EXPECT_EQ(cell.column, c.column) << c.what;
    EXPECT_EQ(cell.row, c.row) << c.what;
  }
}

TEST(ArchiveGrid, ARoomIsScaledIntoItsCellAndBackToFullSize) {
  struct Case {
    const char* what;
    double width, height, scale;
    ArchiveCell cell;
    API_Coord position, boxCentre;
  } cases[] = {
      {"10 x 5: the width decides", 10, 5, 0.08, {0, 0}, {3, 1}, {5, 2.5}},
      {"2 x 5: the height decides", 2, 5, 0.15, {2, 1}, {-4, 7}, {-3, 6}},
      {"a small room grows", 0.5, 0.5, 1.5, {1, 3}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const double s = ArchiveScale(c.width, c.height);
    EXPECT_DOUBLE_EQ(s, c.scale) << c.what;
    const API_Coord archived = ArchivedPosition(c.cell, s, c.position, c.boxCentre);
    EXPECT_NEAR(archived.x, c.cell.column + 0.5 + s * (c.position.x - c.boxCentre.x), 1e-12) << c.what;
    EXPECT_NEAR(archived.y, c.cell.row + 0.53 + s * (c.position.y - c.boxCentre.y), 1e-12) << c.what;
    const API_Coord offset = FullSizeOffset(c.cell, s, archived);
    EXPECT_NEAR(offset.x, c.position.x - c.boxCentre.x, 1e-9) << c.what;
    EXPECT_NEAR(offset.y, c.position.y - c.boxCentre.y, 1e-9) << c.what;
  }
}

}  // namespace
