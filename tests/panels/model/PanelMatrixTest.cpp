// The panel matrix: counts around the layout origin, the numbering of its quadrants in 32 bits, and the
// per-cell parameters written into a covering object's parameter list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "panels/model/PanelMatrix.h"
#include "tests/common/ParamList.h"

namespace {

using param_list::Params;

PanelMatrixLayout Layout(double x0, double y0, double x1, double y1, double ox, double oy, double pitch) {
  PanelMatrixLayout layout;
  EXPECT_TRUE(ComputePanelMatrixLayout(x0, y0, x1, y1, ox, oy, 0.0, pitch, pitch, layout));
  return layout;
}

TEST(PanelMatrix, CountsAroundTheOrigin) {
  struct Case {
    double ox, oy;
    int32_t c0, c1, r0, r1;
  };
  const Case cases[] = {
      {0, 0, 0, 11, 0, 7},
      {2, 2, 4, 7, 4, 3},
      // The leftmost column counted from the widened box would start at plan x 0.2 (row: y 0.2): one
      // more is counted so that the strip up to the outline is covered too.
      {2.2, 2.2, 5, 6, 5, 2},
      {-1, -1, 0, 13, 0, 9},  // origin outside, below left: no column or row before it
  };
  for (const Case& c : cases) {
    const PanelMatrixLayout layout = Layout(0, 0, 5, 3, c.ox, c.oy, 0.5);
    EXPECT_EQ(layout.c0, c.c0) << c.ox;
    EXPECT_EQ(layout.c1, c.c1) << c.ox;
    EXPECT_EQ(layout.r0, c.r0) << c.ox;
    EXPECT_EQ(layout.r1, c.r1) << c.ox;
    // Every column and row of the outline lies in the grid.
    EXPECT_LE(c.ox - layout.c0 * 0.5, 0.0) << c.ox;
    EXPECT_GE(c.ox + layout.c1 * 0.5, 5.0) << c.ox;
    EXPECT_LE(c.oy - layout.r0 * 0.5, 0.0) << c.oy;
    EXPECT_GE(c.oy + layout.r1 * 0.5, 3.0) << c.oy;
  }
  const PanelMatrixLayout first = Layout(0, 0, 5, 3, 0, 0, 0.5);
  EXPECT_DOUBLE_EQ(first.xMin, -0.1);
  EXPECT_DOUBLE_EQ(first.xMax, 5.1);
  EXPECT_DOUBLE_EQ(first.yMin, -0.1);
  EXPECT_DOUBLE_EQ(first.yMax, 3.1);
  EXPECT_EQ(first.PanelNumber(0, 1), 12);

  // Turned by 90 degrees about the origin, the outline's x extent becomes the grid's y extent.
  PanelMatrixLayout turned;
  ASSERT_TRUE(ComputePanelMatrixLayout(0, 0, 5, 3, 0, 0, 1.5707963267948966, 0.5, 0.5, turned));
  EXPECT_EQ(turned.c1, 7);
  EXPECT_EQ(turned.r0, 10);
}

TEST(PanelMatrix, QuadrantsAreNumberedInTurn) {
  const PanelMatrixLayout layout = Layout(0, 0, 5, 3, 2, 2, 0.5);
  struct Case {
    int32_t i, j, number;
  };
  const Case cases[] = {
      {0, 0, 1},    {6, 2, 21},   // quadrant 1
      {0, -1, 22},  {6, -4, 49},  // quadrant 2
      {-1, 0, 50},  {-4, 2, 61},  // quadrant 3
      {-1, -1, 62}, {-4, -4, 77}, // quadrant 4
      {7, 0, 0},    {0, 3, 0},    {-5, 0, 0}, {0, -5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layout.PanelNumber(c.i, c.j), c.number) << c.i << "," << c.j;
  EXPECT_EQ(layout.RowOf(0), 3);
  EXPECT_EQ(layout.ColumnOf(0), 5);
}

TEST(PanelMatrix, NumbersBeyondSixteenBits) {
  // A 100 m square hall, origin at a corner, 0.5 m panels.
  const PanelMatrixLayout hall = Layout(0, 0, 100, 100, 0, 0, 0.5);
  EXPECT_EQ(hall.Rows(), 201);
  EXPECT_EQ(hall.Columns(), 201);
  EXPECT_EQ(hall.CellCount(), 40401);
  // Row 1 (the top), column 201: the last panel, which 16 bits would make -25,135.
  EXPECT_EQ(hall.RowOf(200), 1);
  EXPECT_EQ(hall.ColumnOf(200), 201);
  EXPECT_EQ(hall.PanelNumber(200, 200), 40401);

  // Every number maps to its cell and back, in all four quadrants.
  for (const PanelMatrixLayout& layout : {hall, Layout(0, 0, 100, 100, 37.3, 61.8, 0.5)}) {
    std::vector<bool> seen(static_cast<std::size_t>(layout.CellCount()) + 1, false);
    for (int32_t number = 1; number <= layout.CellCount(); ++number) {
      int32_t i = 0, j = 0;
      ASSERT_TRUE(layout.CellOf(number, i, j));
      ASSERT_EQ(layout.PanelNumber(i, j), number);
      seen[static_cast<std::size_t>(number)] = true;
    }
    int32_t i = 0, j = 0;
    EXPECT_FALSE(layout.CellOf(0, i, j));
    EXPECT_FALSE(layout.CellOf(layout.CellCount() + 1, i, j));
  }

  // 1 mm panels over 100 m: 10^10 cells, refused.
  PanelMatrixLayout tiny;
  EXPECT_FALSE(ComputePanelMatrixLayout(0, 0, 100, 100, 0, 0, 0.0, 0.001, 0.001, tiny));
  EXPECT_FALSE(ComputePanelMatrixLayout(0, 0, 5, 3, 0, 0, 0.0, 0.0, 0.5, tiny));
}

// A covering object's parameters over the outline (0,0)-(5,3), 0.5 m panels, no gap.
void CoveringParams(Params& p, double originX, double originY, bool doubled, bool modules) {
  p.Number("module_mode", modules ? 1 : 0)
      .Number("enne", 5)
      .Numbers("perimeter_node", 5, 3, {0, 0, 15, 5, 0, 15, 5, 3, 15, 0, 3, 15, 0, 0, -1})
      .Numbers("origine", 1, 2, {originX, originY})
      .Number("angolo", 0)
      .Number("gap", 0)
      .Number("def_x_size", 0.5)
      .Number("def_y_size", 0.5)
      .Number("doppia_piastrella", doubled ? 1 : 0)
      .Texts("def_panel_name", 1, 2, {u"F_Panel 01", u"F_Panel 02"})
      .Numbers("def_mat", 1, 2, {18, 19})
      .Text("def_module_name", u"F_Module 01")
      .Number("def_enne_mat_mod", 4)
      .Numbers("def_mat_mod", 21, 1, {18, 18, 18, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
      .Number("n_different", modules ? 1 : 0)
      .Numbers("differents", 1, 1, {5})
      .Texts("panel_name", 1, 1, {u"F_Panel 01"})
      .Numbers("mat", 1, 1, {79})
      .Texts("module_name", 1, 1, {u"F_Module 07"})
      .Numbers("enne_mat_mod", 1, 1, {3})
      .Numbers("mat_mod", 1, 21, {66, 67, 72, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
      .Number("pannelli", 0)
      .Numbers("dim_matrice", 1, 2, {8, 12})
      .Numbers("inizio", 1, 2, {3, 6})
      .Texts("attributo_nome", 1, 1, {u"x"})
      .Numbers("attributo_mat", 1, 1, {78})
      .Numbers("support_offset", 1, 2, {0, 0})
      .Texts("attributo_mod_nome", 1, 1, {u""})
      .Numbers("attributo_mod_enne", 1, 1, {4})
      .Numbers("attributo_mod_mat", 1, 21, std::vector<double>(21, 0.0))
      .Numbers("posizione", 1, 2, {0, 0});
}

TEST(PanelMatrix, TheCoveringObjectReceivesItsCells) {
  Params p;
  CoveringParams(p, 0, 0, false, false);
  ASSERT_TRUE(BuildPanelMatrix(p.Handle()));
  ZR_ParamAccessor a(p.Handle(), true, false);
  EXPECT_EQ(a.GetDouble("pannelli"), 77);
  EXPECT_EQ(a.GetArrayDouble("dim_matrice", 0, 0), 7);
  EXPECT_EQ(a.GetArrayDouble("dim_matrice", 0, 1), 11);
  EXPECT_EQ(a.GetArrayDouble("inizio", 0, 0), 7);
  EXPECT_EQ(a.GetArrayDouble("inizio", 0, 1), 1);
  int32_t rows = 0, columns = 0;
  a.GetDimensions("posizione", &rows, &columns);
  EXPECT_EQ(rows, 77);
  EXPECT_EQ(columns, 2);
  a.GetDimensions("attributo_mod_mat", &rows, &columns);
  EXPECT_EQ(rows * columns, 77 * 21);
  EXPECT_DOUBLE_EQ(a.GetArrayDouble("posizione", 0, 0), 0.25);
  EXPECT_DOUBLE_EQ(a.GetArrayDouble("posizione", 0, 1), 0.25);
  EXPECT_DOUBLE_EQ(a.GetArrayDouble("posizione", 11, 0), 0.25);  // panel 12 begins the second row
  EXPECT_DOUBLE_EQ(a.GetArrayDouble("posizione", 11, 1), 0.75);
  // Without the double-panel pattern every cell takes the second material; names still alternate.
  for (int32_t row : {0, 1, 11})
    EXPECT_EQ(a.GetArrayDouble("attributo_mat", row, 0), 19) << row;
  ZR_String name;
  a.GetArrayString(name, "attributo_nome", 1, 0);
  EXPECT_STREQ(name.GetText(), "F_Panel 02");
  EXPECT_EQ(a.error, 0);

  Params doubled;
  CoveringParams(doubled, 2, 2, true, false);
  ASSERT_TRUE(BuildPanelMatrix(doubled.Handle()));
  ZR_ParamAccessor d(doubled.Handle(), true, false);
  EXPECT_EQ(d.GetArrayDouble("inizio", 0, 0), 3);
  EXPECT_EQ(d.GetArrayDouble("inizio", 0, 1), 5);
  EXPECT_EQ(d.GetArrayDouble("attributo_mat", 0, 0), 18);   // cell (0, 0)
  EXPECT_EQ(d.GetArrayDouble("attributo_mat", 1, 0), 19);   // cell (1, 0)
  EXPECT_EQ(d.GetArrayDouble("attributo_mat", 7, 0), 19);   // cell (0, 1)
  EXPECT_EQ(d.GetArrayDouble("attributo_mat", 21, 0), 19);  // cell (0, -1)
  EXPECT_EQ(d.GetArrayDouble("attributo_mat", 61, 0), 18);  // cell (-1, -1)
  EXPECT_DOUBLE_EQ(d.GetArrayDouble("posizione", 61, 0), 1.75);
  EXPECT_DOUBLE_EQ(d.GetArrayDouble("posizione", 61, 1), 1.75);
}

TEST(PanelMatrix, AModuleTypeTakesOnlyItsOwnCell) {
  Params p;
  CoveringParams(p, 0, 0, true, true);
  ASSERT_TRUE(BuildPanelMatrix(p.Handle()));
  ZR_ParamAccessor a(p.Handle(), true, false);
  ZR_String name;
  a.GetArrayString(name, "attributo_mod_nome", 4, 0);
  EXPECT_STREQ(name.GetText(), "F_Module 07");
  EXPECT_EQ(a.GetArrayDouble("attributo_mod_enne", 4, 0), 3);
  EXPECT_EQ(a.GetArrayDouble("attributo_mod_mat", 4, 2), 72);
  a.GetArrayString(name, "attributo_mod_nome", 5, 0);
  EXPECT_STREQ(name.GetText(), "F_Module 01");
  EXPECT_EQ(a.GetArrayDouble("attributo_mod_enne", 5, 0), 4);
  EXPECT_EQ(a.GetArrayDouble("attributo_mod_mat", 5, 2), 18);
  EXPECT_EQ(a.GetArrayDouble("attributo_mod_mat", 5, 4), 0);
  EXPECT_EQ(a.error, 0);
}

TEST(PanelMatrix, FailuresAreReportedAndChangeNothing) {
  auto untouched = [](Params& p) {
    ZR_ParamAccessor a(p.Handle(), true, false);
    int32_t rows = 0;
    a.GetDimensions("posizione", &rows, nullptr);
    return rows == 1 && a.GetArrayDouble("dim_matrice", 0, 0) == 8;
  };
  // A parameter renamed away, one of the wrong kind, a refused size.
  Params missing;
  CoveringParams(missing, 0, 0, false, false);
  std::strcpy(missing[5].name, "gapp");
  EXPECT_FALSE(BuildPanelMatrix(missing.Handle()));
  EXPECT_TRUE(untouched(missing));

  Params mistyped;
  CoveringParams(mistyped, 0, 0, false, false);
  ASSERT_STREQ(mistyped[1].name, "enne");
  mistyped[1].typeID = API_ParT_CString;
  std::memcpy(mistyped[1].value.uStr, u"5", 2 * sizeof(char16_t));
  EXPECT_FALSE(BuildPanelMatrix(mistyped.Handle()));
  EXPECT_TRUE(untouched(mistyped));

  Params huge;
  CoveringParams(huge, 0, 0, false, false);
  ZR_ParamAccessor(huge.Handle(), true, false).SetDouble("def_x_size", 1e-8);
  EXPECT_FALSE(BuildPanelMatrix(huge.Handle()));
  EXPECT_TRUE(untouched(huge));

  // An output array missing: reported.
  Params noCentres;
  CoveringParams(noCentres, 0, 0, false, false);
  std::strcpy(noCentres[30].name, "posizioni");
  EXPECT_FALSE(BuildPanelMatrix(noCentres.Handle()));

  // A text "pannelli" is left as it is; the rest is built.
  Params text;
  CoveringParams(text, 0, 0, false, false);
  ZR_ParamAccessor t(text.Handle(), true, false);
  API_AddParType& count = text[21];
  ASSERT_STREQ(count.name, "pannelli");
  count.typeID = API_ParT_CString;
  std::memcpy(count.value.uStr, u"many", 5 * sizeof(char16_t));
  EXPECT_TRUE(BuildPanelMatrix(text.Handle()));
  EXPECT_STREQ(t.GetString("pannelli").GetText(), "many");
  EXPECT_EQ(t.GetArrayDouble("dim_matrice", 0, 1), 11);
}

}  // namespace
