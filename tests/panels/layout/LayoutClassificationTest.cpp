// Footprints against the covering outline, and the panel numbers of the matrix's quadrants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/panels/OutlineTestSupport.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/layout/CellArrays.h"
#include "panels/layout/FootprintClassification.h"
#include "panels/layout/PanelNumbering.h"
#include "panels/model/PanelMatrix.h"

namespace {

using outline_test::Points;

ZR_List<Poly2D> Contours(const ZR_List<ZR_CoordLong>& points) {
  ZR_List<Poly2D> contours;
  PointsToPoly2DList(points, contours, false, 60);
  return contours;
}

// A footprint as the layout builds it: corners (-,-), (+,-), (+,+), (-,+), then the first again.
ZR_List<Poly2D> Footprint(double x0, double y0, double x1, double y1) {
  return Contours(Points({{x0, y0, 15}, {x1, y0, 15}, {x1, y1, 15}, {x0, y1, 15}, {x0, y0, -1}}));
}

// The fixture: (0,0)-(5,3) with the hole (1.2,1.2)-(2.3,1.8).
ZR_List<Poly2D> FixtureOutline() {
  return Contours(Points({{0, 0, 15}, {5, 0, 15}, {5, 3, 15}, {0, 3, 15}, {0, 0, -1},
                          {1.2, 1.2, 15}, {2.3, 1.2, 15}, {2.3, 1.8, 15}, {1.2, 1.8, 15}, {1.2, 1.2, -1}}));
}

TEST(FootprintClassification, WholeCutAndOutside) {
  const ZR_List<Poly2D> outline = FixtureOutline();
  // A notch 0.1 wide from the top edge down to y 0.2 cuts a panel in two.
  const ZR_List<Poly2D> notched = Contours(Points({{0, 0, 15}, {5, 0, 15}, {5, 3, 15}, {2.3, 3, 15}, {2.3, 0.2, 15},
                                                   {2.2, 0.2, 15}, {2.2, 3, 15}, {0, 3, 15}, {0, 0, -1}}));
  struct Case {
    const char* name;
    const ZR_List<Poly2D>* outline;
    double x0, y0, x1, y1;
    int32_t code;
    double area;  // the magnitude written for a cut footprint
  };
  const Case cases[] = {
      {"touching the boundary", &outline, 0, 0, 0.5, 0.5, kFootprintWhole, 0},
      {"inside", &outline, 3, 1, 3.5, 1.5, kFootprintWhole, 0},
      {"outside", &outline, 5, 1, 5.5, 1.5, kFootprintOutside, 0},
      {"touching from outside", &outline, 5, 3, 5.5, 3.5, kFootprintOutside, 0},
      {"over the hole's corner", &outline, 1, 1, 1.5, 1.5, kFootprintCut, 0.25 - 0.09},
      {"a sliver of 0.001", &outline, 4.998, 1, 5.498, 1.5, kFootprintCut, 0.001},
      {"a sliver of 0.0011", &outline, 4.9978, 1, 5.4978, 1.5, kFootprintCut, 0.0011},
      {"cut in two by a notch", &notched, 2, 0.5, 2.5, 1.0, kFootprintCut, 0.2},
  };
  for (const Case& c : cases) {
    double area = -7.0;
    EXPECT_EQ(ClipElementToOutline(*c.outline, Footprint(c.x0, c.y0, c.x1, c.y1), &area, false), c.code) << c.name;
    if (c.code == kFootprintCut) {
      EXPECT_NEAR(std::fabs(area), c.area, 1e-9) << c.name;
    }
    else
      EXPECT_EQ(area, -7.0) << c.name;  // written only for a cut footprint
  }
  EXPECT_EQ(ClipElementToOutline(outline, Footprint(1, 1, 1.5, 1.5), nullptr, false), kFootprintCut);
}

ZR_List<API_Coord> Coords(std::initializer_list<API_Coord> points) {
  ZR_List<API_Coord> list;
  for (const API_Coord& p : points)
    list.Insert(p, -1);
  return list;
}

TEST(FootprintClassification, TheFixtureGrid) {
  const ZR_List<Poly2D> outline = FixtureOutline();
  PanelMatrixLayout layout;
  ASSERT_TRUE(ComputePanelMatrixLayout(0, 0, 5, 3, 0, 0, 0, 0.5, 0.5, layout));
  ZR_List<API_Coord> centres, offsets;
  for (int32_t number = 1; number <= layout.CellCount(); ++number) {
    int32_t i = 0, j = 0;
    ASSERT_TRUE(layout.CellOf(number, i, j));
    centres.Insert({i * 0.5 + 0.25, j * 0.5 + 0.25}, -1);
    offsets.Insert({0.0, 0.0}, -1);
  }
  LayoutCodes codes;
  ASSERT_TRUE(ClassifyFootprints(outline, centres, offsets, 0.25, 0.25, {0, 0}, 0.0, 0.001, codes));
  ASSERT_EQ(codes.panels.GetCount(), 77);
  ASSERT_EQ(codes.supports.GetCount(), 77);
  ASSERT_EQ(codes.beams.GetCount(), 154);
  int32_t counts[3] = {};  // outside, whole, cut
  for (int32_t k = 0; k < 77; ++k)
    ++counts[codes.panels[k] == kFootprintOutside ? 0 : codes.panels[k]];
  EXPECT_EQ(counts[1], 54);
  EXPECT_EQ(counts[2], 6);
  EXPECT_EQ(counts[0], 17);
}

TEST(FootprintClassification, SliversStructureAndTurn) {
  const ZR_List<Poly2D> outline = FixtureOutline();
  // Panels cut to 0.001 (no more than the minimum area: outside) and to 0.0011 (cut), their supports
  // across the outline's edge; a whole panel whose support sits on the outline's corner, and one whose
  // support is moved out of it.
  const ZR_List<API_Coord> centres = Coords({{5.248, 1.25}, {5.2478, 1.25}, {0.25, 0.25}, {3.25, 0.75}});
  const ZR_List<API_Coord> offsets = Coords({{0, 0}, {0, 0}, {0, 0}, {0, -0.6}});
  LayoutCodes codes;
  ASSERT_TRUE(ClassifyFootprints(outline, centres, offsets, 0.25, 0.25, {0, 0}, 0.0, 0.001, codes));
  const int32_t panels[] = {kFootprintOutside, kFootprintCut, kFootprintWhole, kFootprintWhole};
  const int32_t supports[] = {kFootprintCut, kFootprintCut, kFootprintCut, kFootprintOutside};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(codes.panels[k], panels[k]) << k;
    EXPECT_EQ(codes.supports[k], supports[k]) << k;
  }
  // The beams of the corner panel run along the outline's edges, half outside; those of the panel at
  // (3.25, 0.75) lie inside.
  EXPECT_EQ(codes.beams[4], kFootprintCut);
  EXPECT_EQ(codes.beams[5], kFootprintCut);
  EXPECT_EQ(codes.beams[6], kFootprintWhole);
  EXPECT_EQ(codes.beams[7], kFootprintWhole);

  // Turned a quarter about the origin, the corner panel leaves the outline; a panel inside turned about
  // its own centre stays whole.
  const ZR_List<API_Coord> corner = Coords({{0.25, 0.25}});
  const ZR_List<API_Coord> none = Coords({{0, 0}});
  ASSERT_TRUE(ClassifyFootprints(outline, corner, none, 0.25, 0.25, {0, 0}, M_PI / 2, 0.001, codes));
  EXPECT_EQ(codes.panels[0], kFootprintOutside);
  ASSERT_TRUE(ClassifyFootprints(outline, Coords({{3.25, 0.75}}), none, 0.25, 0.25, {3.25, 0.75}, M_PI / 2, 0.001, codes));
  EXPECT_EQ(codes.panels[0], kFootprintWhole);
  EXPECT_FALSE(ClassifyFootprints(outline, corner, ZR_List<API_Coord>(), 0.25, 0.25, {0, 0}, 0, 0.001, codes));
}

TEST(CellArrays, PointsFromAndToFlatLists) {
  ZR_List<double> values;
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0})
    values.Insert(v, -1);
  struct Case {
    bool interleaved;
    std::vector<double> xy;
  };
  // Five values: two points, the fifth ignored.
  for (const Case& c : {Case{true, {1, 2, 3, 4}}, Case{false, {1, 3, 2, 4}}}) {
    ZR_List<API_Coord> points;
    points.Insert({9, 9}, -1);  // appended after
    CoordsFromDoubles(values, points, c.interleaved);
    ASSERT_EQ(points.GetCount(), 3);
    EXPECT_EQ(points[1].x, c.xy[0]);
    EXPECT_EQ(points[1].y, c.xy[1]);
    EXPECT_EQ(points[2].x, c.xy[2]);
    EXPECT_EQ(points[2].y, c.xy[3]);
    ZR_List<double> back;
    CoordsToDoubles(points, back, c.interleaved);
    ASSERT_EQ(back.GetCount(), 6);
    ZR_List<API_Coord> again;
    CoordsFromDoubles(back, again, c.interleaved);
    ASSERT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again[2].x, points[2].x);
    EXPECT_EQ(again[2].y, points[2].y);
  }
  ZR_List<double> one;
  one.Insert(1.0, -1);
  ZR_List<API_Coord> none;
  CoordsFromDoubles(one, none, true);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(PanelNumbering, TheQuadrantFormulasAgreeWithTheMatrix) {
  struct Case {
    double ox, oy;
    double extent;
  };
  // The outline (0,0)-(5,3) with the origin at a corner, inside, on its left edge (no column before the
  // origin), and a 100 m hall whose numbers pass 32,767.
  const Case cases[] = {{0, 0, 0}, {2, 2, 0}, {0, 1.7, 0}, {0, 0, 100}};
  for (const Case& c : cases) {
    PanelMatrixLayout layout;
    const double x1 = c.extent > 0 ? c.extent : 5, y1 = c.extent > 0 ? c.extent : 3;
    ASSERT_TRUE(ComputePanelMatrixLayout(0, 0, x1, y1, c.ox, c.oy, 0, 0.5, 0.5, layout));
    const MatrixRecord m = MatrixRecordFrom(layout.Rows(), layout.Columns(), layout.r1, layout.c0 + 1);
    std::vector<bool> seen(static_cast<std::size_t>(layout.CellCount()) + 1, false);
    for (int32_t number = 1; number <= layout.CellCount(); ++number) {
      int32_t i = 0, j = 0;
      layout.CellOf(number, i, j);
      TCell cell;
      cell.row = layout.RowOf(j);
      cell.column = layout.ColumnOf(i);
      cell.quadrant = (j >= 0 ? 1 : 2) + (i >= 0 ? 0 : 2);
      int32_t found = 0;
      PanelNumberFromCell(found, cell, 0, 0, m, false);
      ASSERT_EQ(found, number) << c.ox << " cell " << i << "," << j;
      seen[static_cast<std::size_t>(found)] = true;
      // And back, by the quadrant's search (the matrix of 40,401 cells only along its first rows).
      if (c.extent > 0 && number > 2000)
        continue;
      const int32_t rows = cell.quadrant <= 2 ? (cell.quadrant == 1 ? m.m[0] : m.m[2]) : (cell.quadrant == 3 ? m.m[0] : m.m[2]);
      const int32_t columns = cell.quadrant <= 2 ? m.m[3] : m.m[1];
      TCell back;
      back.quadrant = cell.quadrant;
      ASSERT_TRUE(CellFromPanelNumber(back, number, rows, columns, m, false)) << number;
      EXPECT_EQ(back.row, cell.row) << number;
      EXPECT_EQ(back.column, cell.column) << number;
    }
    if (layout.c0 == 0) {  // origin in the first column: quadrants 1 and 2 hold every number
      EXPECT_EQ(m.m[1], 0);
    }
  }

  // The hall: row 1, column 201 is panel 40,401 (16-bit arithmetic would give -25,135).
  const MatrixRecord hall = MatrixRecordFrom(201, 201, 201, 1);
  TCell corner{1, 1, 201};
  int32_t number = 0;
  PanelNumberFromCell(number, corner, 0, 0, hall, false);
  EXPECT_EQ(number, 40401);

  // Cells outside their quadrant, local positions, and numbers no cell has.
  const MatrixRecord m = MatrixRecordFrom(7, 11, 3, 5);  // origin (2,2) over (0,0)-(5,3)
  TCell outside{1, 4, 5};  // row 4 lies below the origin row
  PanelNumberFromCell(number, outside, 0, 0, m, false);
  EXPECT_EQ(number, -1);
  TCell local{2, 1, 0};  // one row below the base row 3, at the base column 5
  PanelNumberFromCell(number, local, 3, 5, m, true);
  EXPECT_EQ(number, 22);
  TCell search{3, 0, 0};
  EXPECT_FALSE(CellFromPanelNumber(search, 5, 3, 4, m, false));  // 5 lies in quadrant 1
  EXPECT_FALSE(CellFromPanelNumber(search, 50, 0, 4, m, false));
  ASSERT_TRUE(CellFromPanelNumber(search, 50, 3, 4, m, true));
  EXPECT_EQ(search.row, 0);  // the origin row, the first column left of the origin
  EXPECT_EQ(search.column, 1);
}

}  // namespace
