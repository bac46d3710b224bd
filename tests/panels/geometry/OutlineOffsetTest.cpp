// Outline contours moved through the host's resize: rectangles, arcs, splits, the outline with its
// holes, and the host's record read back as a point list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/panels/OutlineTestSupport.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/OutlineOffset.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/model/CoveringContext.h"
#include "tests/host/geometry/PolygonRecords.h"

namespace {

using outline_test::Points;

ZR_List<ZR_CoordLong> Rectangle(double x0, double y0, double x1, double y1) {
  return Points({{x0, y0, 15}, {x0, y1, 15}, {x1, y1, 15}, {x1, y0, 15}, {x0, y0, -1}});
}

using outline_test::Codes;

// The covered area: the first contour's minus the others', arcs in fine chords.
double CoveredArea(const ZR_List<ZR_CoordLong>& points) {
  ZR_List<Poly2D> contours;
  PointsToPoly2DList(points, contours, true, 720);
  double area = 0.0;
  for (int32_t c = 0; c < contours.GetCount(); ++c)
    area += (c == 0 ? 1.0 : -1.0) * std::fabs(Poly2DArea(contours[c]));
  return area;
}

void ExpectBox(const ZR_List<ZR_CoordLong>& points, double x0, double y0, double x1, double y1) {
  double bx0 = HUGE_VAL, by0 = HUGE_VAL, bx1 = -HUGE_VAL, by1 = -HUGE_VAL;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    bx0 = std::min(bx0, points[i].x), by0 = std::min(by0, points[i].y);
    bx1 = std::max(bx1, points[i].x), by1 = std::max(by1, points[i].y);
  }
  EXPECT_NEAR(bx0, x0, 1e-9);
  EXPECT_NEAR(by0, y0, 1e-9);
  EXPECT_NEAR(bx1, x1, 1e-9);
  EXPECT_NEAR(by1, y1, 1e-9);
}

TEST(OutlineOffset, ARectangleMovesByTheDistanceOrNotAtAll) {
  ZR_List<ZR_CoordLong> grown = Rectangle(0, 0, 4, 3);
  ASSERT_TRUE(OffsetContour(grown, 0.5));
  EXPECT_EQ(Codes(grown), (std::vector<int32_t>{15, 15, 15, 15, -1}));
  ExpectBox(grown, -0.5, -0.5, 4.5, 3.5);
  EXPECT_NEAR(CoveredArea(grown), 20.0, 1e-9);
  EXPECT_EQ(grown[0].x, grown[4].x);
  EXPECT_EQ(grown[0].y, grown[4].y);

  ZR_List<ZR_CoordLong> shrunk = Rectangle(0, 0, 4, 3);
  ASSERT_TRUE(OffsetContour(shrunk, -0.5));
  ExpectBox(shrunk, 0.5, 0.5, 3.5, 2.5);
  EXPECT_NEAR(CoveredArea(shrunk), 6.0, 1e-9);
  // Every contour comes back clockwise.
  ZR_List<Poly2D> poly;
  PointsToPoly2DList(shrunk, poly, true, 60);
  EXPECT_GT(Poly2DArea(poly[0]), 0.0);

  ZR_List<ZR_CoordLong> gone = Rectangle(0, 0, 4, 3);
  EXPECT_FALSE(OffsetContour(gone, -1.6));
  EXPECT_EQ(gone.GetCount(), 5);
  ExpectBox(gone, 0, 0, 4, 3);

  // Shrinking cuts the neck of a dumbbell: two contours are no offset of one.
  ZR_List<ZR_CoordLong> dumbbell = Points({{0, 0, 15}, {4, 0, 15}, {4, 1.5, 15}, {6, 1.5, 15}, {6, 0, 15},
                                           {10, 0, 15}, {10, 4, 15}, {6, 4, 15}, {6, 2.5, 15}, {4, 2.5, 15},
                                           {4, 4, 15}, {0, 4, 15}, {0, 0, -1}});
  EXPECT_FALSE(OffsetContour(dumbbell, -0.6));
  EXPECT_EQ(dumbbell.GetCount(), 13);
  EXPECT_TRUE(OffsetContour(dumbbell, -0.4));
}

TEST(OutlineOffset, AnArcEdgeStaysAnArcOfTheSameCentre) {
  // A half disc over the diameter (0,0)-(4,0), its arc closing the contour on the first vertex.
  ZR_List<ZR_CoordLong> half =
      Points({{0, 0, 15}, {4, 0, 15}, {2, 0, 900}, {2, 2, 3015}, {0, 0, 3015}, {0, 0, -1}});
  const double before = CoveredArea(half);
  ASSERT_TRUE(OffsetContour(half, 0.5));
  int32_t centres = 0;
  for (int32_t i = 0; i < half.GetCount(); ++i) {
    if (half[i].code != 900)
      continue;
    ++centres;
    EXPECT_NEAR(half[i].x, 2.0, 1e-9);
    EXPECT_NEAR(half[i].y, 0.0, 1e-9);
    for (int32_t k : {i - 1, i + 1, i + 2})
      EXPECT_NEAR(std::hypot(half[k].x - 2.0, half[k].y), 2.5, 1e-9) << k;
  }
  EXPECT_GE(centres, 1);
  EXPECT_GT(CoveredArea(half), before);
  EXPECT_EQ(half[half.GetCount() - 1].code, -1);
}

TEST(OutlineOffset, TheInsetShrinksTheCoveredAreaAtTheOutlineAndAtEveryHole) {
  ZR_List<ZR_CoordLong> outline = Rectangle(0, 0, 10, 8);
  for (const auto& hole : {Rectangle(2, 2, 4, 4), Rectangle(6, 2, 8, 5)})
    for (int32_t i = 0; i < hole.GetCount(); ++i)
      outline.Insert(hole[i], -1);
  ZR_List<ZR_CoordLong> inset = outline;
  ASSERT_TRUE(Covering.OffsetOutline(inset, 0.25, 1, false, true));
  ZR_List<ZR_CoordLong> contour;
  ASSERT_TRUE(CopyContour(inset, contour, 1, false));
  ExpectBox(contour, 0.25, 0.25, 9.75, 7.75);
  ASSERT_TRUE(CopyContour(inset, contour, 2, false));
  ExpectBox(contour, 1.75, 1.75, 4.25, 4.25);
  ASSERT_TRUE(CopyContour(inset, contour, 3, false));
  ExpectBox(contour, 5.75, 1.75, 8.25, 5.25);
  EXPECT_NEAR(CoveredArea(inset), 9.5 * 7.5 - 2.5 * 2.5 - 2.5 * 3.5, 1e-9);

  // Hole mode 0 leaves the holes; the outer-only and holes-only forms touch only their part.
  ZR_List<ZR_CoordLong> outer = outline;
  ASSERT_TRUE(Covering.OffsetOutline(outer, 0.25, 0, true, true));
  ASSERT_TRUE(CopyContour(outer, contour, 2, false));
  ExpectBox(contour, 2, 2, 4, 4);
  ZR_List<ZR_CoordLong> outerOnly = outline;
  ASSERT_TRUE(Covering.OffsetOuterContour(outerOnly, 0.25, true));
  EXPECT_NEAR(CoveredArea(outerOnly), CoveredArea(outer), 1e-9);
  ZR_List<ZR_CoordLong> holes = outline;
  ASSERT_TRUE(Covering.OffsetHoles(holes, 0.25, false));
  EXPECT_NEAR(CoveredArea(holes), 80.0 - 1.5 * 1.5 - 1.5 * 2.5, 1e-9);

  // A hole that cannot move that far fails the whole call; nothing changes.
  ZR_List<ZR_CoordLong> kept = outline;
  EXPECT_FALSE(Covering.OffsetHoles(kept, 1.1, false));
  ASSERT_EQ(kept.GetCount(), outline.GetCount());
  for (int32_t i = 0; i < kept.GetCount(); ++i)
    EXPECT_EQ(kept[i].x, outline[i].x);

  // Without a closing entry a list holds no contour: all three empty it and succeed.
  const ZR_List<ZR_CoordLong> open = Points({{0, 0, 15}, {1, 0, 15}, {1, 1, 15}});
  ZR_List<ZR_CoordLong> a = open, b = open, c = open;
  EXPECT_TRUE(Covering.OffsetOutline(a, 0.1, 1, true, true));
  EXPECT_TRUE(Covering.OffsetOuterContour(b, 0.1, true));
  EXPECT_TRUE(Covering.OffsetHoles(c, 0.1, true));
  EXPECT_EQ(a.GetCount() + b.GetCount() + c.GetCount(), 0);
}

using polygon_records::Record;

TEST(OutlineOffset, RecordsReadBackClockwiseWithTheirArcs) {
  // Counter-clockwise, repeating its first vertex, the last edge an arc bulging left (outwards).
  Geometry::Polygon2DData ccw = Record({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, {{4, 5, M_PI / 2}});
  EXPECT_FALSE(IsPolygon2DClockwise(ccw));
  ZR_List<ZR_CoordLong> out = Points({{9, 9, -1}});  // appended after what is there
  Polygon2DToContour(ccw, out);
  EXPECT_EQ(out[0].code, -1);
  ZR_List<ZR_CoordLong> contour;
  ASSERT_TRUE(CopyContour(out, contour, 2, false));
  ZR_List<Poly2D> poly;
  PointsToPoly2DList(contour, poly, true, 60);
  EXPECT_GT(Poly2DArea(poly[0]), 0.0);  // clockwise now
  int32_t centres = 0;
  for (int32_t i = 0; i < contour.GetCount(); ++i)
    if (contour[i].code == 900) {
      ++centres;
      EXPECT_NEAR(std::hypot(contour[i + 1].x - contour[i].x, contour[i + 1].y - contour[i].y),
                  std::hypot(contour[i + 2].x - contour[i].x, contour[i + 2].y - contour[i].y), 1e-9);
    }
  EXPECT_EQ(centres, 1);
  // The arc's bulge counts: (0,2) to (0,0) bulging to the left.
  EXPECT_NEAR(CoveredArea(contour), 8.0 + (M_PI / 4 - 0.5) * 2.0, 1e-3);

  // Clockwise already: the last edge an arc ending on the first vertex keeps its end, then closes.
  Geometry::Polygon2DData cw = Record({{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {{4, 1, -M_PI / 2}});
  EXPECT_TRUE(IsPolygon2DClockwise(cw));
  ZR_List<ZR_CoordLong> closing;
  Polygon2DToContour(cw, closing);
  EXPECT_EQ(Codes(closing), (std::vector<int32_t>{15, 15, 15, 15, 900, 3015, 3015, -1}));
  EXPECT_TRUE(ContourEndsWithArcClosing(closing));
  Geometry::FreePolygon2DData(&ccw);
  Geometry::FreePolygon2DData(&cw);
}

}  // namespace
