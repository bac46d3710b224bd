// Panels by number and by cell in a covering's matrix, the panel types' cells across a change of the
// matrix, display numbers, and the selection extended by a regular pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "panels/layout/PanelNumbering.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/PanelMatrix.h"
#include "tests/common/ParamList.h"
#include "tests/panels/layout/PanelWalk.h"

namespace {

using param_list::Params;

// A covering's matrix parameters with every panel inside unless `conditions` says otherwise.
struct Covered {
  Covered(int32_t rows, int32_t columns, int32_t originRow, int32_t originColumn, std::vector<double> conditions = {},
          std::vector<double> types = {}) {
    if (conditions.empty())
      conditions.assign(static_cast<std::size_t>(rows * columns), 1.0);
    params.Numbers("dim_matrice", 1, 2, {static_cast<double>(rows), static_cast<double>(columns)})
        .Numbers("inizio", 1, 2, {static_cast<double>(originRow), static_cast<double>(originColumn)})
        .Numbers("condizione", static_cast<int32_t>(conditions.size()), 1, conditions)
        .Number("n_different", static_cast<double>(types.size()))
        .Numbers("differents", std::max<int32_t>(1, static_cast<int32_t>(types.size())), 1,
                 types.empty() ? std::vector<double>{0} : types)
        .Number("n_selezionati", 0)
        .Numbers("selezionati", 1, 1, {0});
    Covering.accessor.Attach(params.Handle(), true, true);
    Covering.selectedPanels.Clear();
    EXPECT_TRUE(Covering.ReadPanelConditions());
  }
  ~Covered() {
    Covering.accessor.Attach(nullptr, false, true);
    Covering.selectedPanels.Clear();
    Covering.panelConditions.Clear();
    Covering.panelDisplayNumbers.Clear();
  }
  Params params;
};

std::vector<int32_t> Selected() {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < Covering.selectedPanels.GetCount(); ++i)
    out.push_back(Covering.selectedPanels[i]);
  return out;
}

TEST(PanelSelection, NumbersAndCellsOfTheMatrix) {
  Covered covering(7, 11, 3, 5);
  struct Case {
    int32_t number, row, column;
  };
  for (const Case& c : {Case{1, 3, 5}, Case{22, 4, 5}, Case{50, 3, 4}, Case{62, 4, 4}, Case{77, 7, 1}, Case{21, 1, 11}}) {
    TCell cell;
    ASSERT_TRUE(Covering.CellOfPanel(c.number, cell)) << c.number;
    EXPECT_EQ(cell.row, c.row) << c.number;
    EXPECT_EQ(cell.column, c.column) << c.number;
    int32_t back = 0;
    ASSERT_TRUE(Covering.PanelOfCell(TCell{0, c.row, c.column}, back));
    EXPECT_EQ(back, c.number);
  }
  // A number no cell holds is no success (before, the row and column stayed as they were and true came
  // back).
  for (int32_t number : {0, 78, -3}) {
    TCell cell{0, 9, 9};
    EXPECT_FALSE(Covering.CellOfPanel(number, cell)) << number;
  }
  // Every number against the quadrant's own search, and back.
  const MatrixRecord m = MatrixRecordFrom(7, 11, 3, 5);
  for (int32_t number = 1; number <= 77; ++number) {
    TCell cell, searched;
    ASSERT_TRUE(Covering.CellOfPanel(number, cell));
    searched.quadrant = cell.quadrant;
    const int32_t rows = cell.quadrant <= 1 || cell.quadrant == 3 ? m.m[0] : m.m[2];
    const int32_t columns = cell.quadrant <= 2 ? m.m[3] : m.m[1];
    ASSERT_TRUE(CellFromPanelNumber(searched, number, rows, columns, m, false));
    EXPECT_EQ(cell.row, searched.row);
    EXPECT_EQ(cell.column, searched.column);
  }
}

TEST(PanelSelection, DisplayNumbersCountOnlyPanelsInside) {
  Covered covering(2, 2, 1, 1, {1, -1, 2, 1});
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < Covering.panelDisplayNumbers.GetCount(); ++i)
    shown.push_back(Covering.panelDisplayNumbers[i]);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 5, 2, 3}));
}

TEST(PanelSelection, PanelTypesKeepTheirCellsWhenTheMatrixGrows) {
  // Every panel a type: after one more row above and one more column left of the grid, each keeps its
  // cell (i, j) about the origin under the new grid's number for it.
  std::vector<double> all;
  for (int32_t k = 1; k <= 77; ++k)
    all.push_back(k);
  ZR_List<TCell> cells;
  int32_t rows = 0, columns = 0;
  {
    Covered before(7, 11, 3, 5, {}, all);
    ASSERT_TRUE(Covering.PanelTypeCells(rows, columns, cells));
    ZR_List<int32_t> unchanged;
    ASSERT_TRUE(Covering.RenumberPanelTypes(rows, columns, cells, unchanged));
    EXPECT_EQ(unchanged.GetCount(), 0);
  }
  ASSERT_EQ(cells.GetCount(), 77);
  Covered after(8, 12, 4, 6);
  ZR_List<int32_t> numbers;
  ASSERT_TRUE(Covering.RenumberPanelTypes(rows, columns, cells, numbers));
  ASSERT_EQ(numbers.GetCount(), 77);
  const PanelMatrixLayout old{0.5, 0.5, 0, 0, 0, 0, 4, 7, 4, 3};
  const PanelMatrixLayout grown{0.5, 0.5, 0, 0, 0, 0, 5, 7, 4, 4};
  for (int32_t k = 1; k <= 77; ++k) {
    int32_t i = 0, j = 0;
    ASSERT_TRUE(old.CellOf(k, i, j));
    EXPECT_EQ(numbers[k - 1], grown.PanelNumber(i, j)) << k;
  }
  // A smaller grid loses the cells it no longer has.
  Covered shrunk(7, 10, 3, 4);
  ZR_List<int32_t> fewer;
  ASSERT_TRUE(Covering.RenumberPanelTypes(rows, columns, cells, fewer));
  EXPECT_EQ(fewer[76], -1);  // the bottom-left cell
  EXPECT_EQ(fewer[0], 1);
}

TEST(PanelSelection, PatternsFromOnePanel) {
  {
    Covered covering(7, 11, 3, 5);
    Covering.selectedPanels.Insert(1, -1);
    ASSERT_TRUE(Covering.ExtendSelectionByPattern(true, 1, 1));
    const std::vector<int32_t> selected = Selected();
    EXPECT_EQ(selected.size(), 39u);  // the cells whose row + column is even, as (3, 5)'s
    for (int32_t number : selected) {
      TCell cell;
      ASSERT_TRUE(Covering.CellOfPanel(number, cell));
      EXPECT_EQ((cell.row + cell.column) % 2, 0) << number;
    }
    EXPECT_EQ(selected, panel_walk::SearchedWalk(7, 11, 3, 5, true, 1, 1, 1));
  }
  struct Case {
    bool diagonal;
    int32_t rs, cs, start;
  };
  for (const Case& c : {Case{true, 2, 3, 40}, Case{false, 1, 1, 77}, Case{false, 2, 3, 13}, Case{true, 1, 2, 60}}) {
    Covered covering(9, 13, 4, 6);
    Covering.selectedPanels.Insert(c.start, -1);
    ASSERT_TRUE(Covering.ExtendSelectionByPattern(c.diagonal, c.rs, c.cs));
    EXPECT_EQ(Selected(), panel_walk::SearchedWalk(9, 13, 4, 6, c.diagonal, c.rs, c.cs, c.start)) << c.start;
  }
  // Panels outside the outline are passed over, and the walk does not go on from them.
  std::vector<double> conditions(9, 1.0);
  conditions[1] = -1;  // panel 2: cell (1, 2) of a 3 x 3 matrix with the origin at (1, 1)
  Covered holed(3, 3, 1, 1, conditions);
  Covering.selectedPanels.Insert(1, -1);
  ASSERT_TRUE(Covering.ExtendSelectionByPattern(false, 1, 1));
  const std::vector<int32_t> selected = Selected();
  EXPECT_EQ(selected.size(), 8u);
  EXPECT_EQ(std::find(selected.begin(), selected.end(), 2), selected.end());
}

}  // namespace
