// Outline point lists, clipper contours and element outlines.
#include "PanelsSession.h"

#include <cmath>

#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/OutlinePoints.h"

namespace {

// Inserting at -1 appends, so the list keeps the order written. In these tests 15 marks a plain
// vertex, 900 an arc's centre, the two 3015 entries after it a point on the arc and its end, and
// -1 the entry that repeats the first vertex and ends the contour.
ZR_List<ZR_CoordLong> Points(std::initializer_list<ZR_CoordLong> entries) {
  ZR_List<ZR_CoordLong> list;
  for (const ZR_CoordLong& e : entries)
    list.Insert(e, -1);
  return list;
}

// The first vertex is not repeated at the end; the closed flag stands for the last edge. count
// must be set to match the list.
Poly2D Contour(std::initializer_list<API_Coord> vertices, bool closed = true) {
  Poly2D poly;
  poly.closed = closed;
  for (const API_Coord& v : vertices)
    poly.vertices.Insert(v, -1);
  poly.count = poly.vertices.GetCount();
  return poly;
}

std::vector<int32_t> Codes(const ZR_List<ZR_CoordLong>& list) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    codes.push_back(list[i].code);
  return codes;
}

// Either coordinate of the point at 45 degrees on the unit circle, the middle of the quarter arc.
const double kR = std::sqrt(0.5);

TEST(OutlineLists, CopyingContours) {
  const ZR_List<ZR_CoordLong> open = Points({{0, 0, 15}, {1, 0, 15}, {1, 1, 15}});
  ZR_List<ZR_CoordLong> out;
  // The list has no -1 entry, so it holds no contour that can be picked by number, and nothing is
  // copied. CopyFirstContour still takes all three points.
  EXPECT_FALSE(CopyContour(open, out, 1, false));
  EXPECT_EQ(out.GetCount(), 0);
  CopyFirstContour(open, out, true);
  EXPECT_EQ(out.GetCount(), 3);

  // A contour whose last edge is an arc ending on its first vertex, then a square hole.
  const ZR_List<ZR_CoordLong> two = Points({{1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {1, 0, 3015}, {1, 0, -1},
                                            {5, 5, 15}, {6, 5, 15}, {6, 6, 15}, {5, 5, -1}});
  ASSERT_TRUE(CopyContour(two, out, 1, true));
  // Contours are numbered from 1, and each copy replaces what out held. The first loses its -1
  // entry, because the arc already ends on the first vertex (1,0); the second, made of straight
  // edges, keeps it.
  EXPECT_EQ(Codes(out), (std::vector<int32_t>{15, 900, 3015, 3015}));
  ASSERT_TRUE(CopyContour(two, out, 2, true));
  EXPECT_EQ(Codes(out), (std::vector<int32_t>{15, 15, 15, -1}));
  EXPECT_FALSE(CopyContour(two, out, 3, false));
  int32_t first = 0, last = 0;
  ASSERT_TRUE(ContourRange(two, 2, first, last));
  // The range counts entries from 0 and includes the -1 entry: the first contour takes 0 to 4, the
  // second 5 to 8.
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 8);
  EXPECT_FALSE(ContourRange(two, 3, first, last));
}

TEST(ClipperContours, AQuarterCircleInSixtySegments) {
  const ZR_List<ZR_CoordLong> arc = Points({{1, 0, 15}, {0, 0, 900}, {kR, kR, 3015}, {0, 1, 3015}});
  Poly2D poly;
  PointsToPoly2D(poly, arc, false, false, 60);
  ASSERT_EQ(poly.count, 61);  // start, 59 between, end
  for (int32_t i = 0; i < poly.count; ++i)
    EXPECT_NEAR(std::hypot(poly.vertices[i].x, poly.vertices[i].y), 1.0, 1e-12) << i;
  // Vertex 30 of 0 to 60 is half way along the arc.
  EXPECT_NEAR(poly.vertices[30].x, kR, 1e-12);
  EXPECT_FALSE(poly.closed);
  // The points do not form a closed contour, so the area is 0 and not that of the sector.
  EXPECT_EQ(Poly2DArea(poly), 0.0);
}

TEST(ClipperContours, AnArcClosingPairIsDroppedAndTheArcRunsToTheFirstVertex) {
  // A half disc: the straight edge from (-1,0) to (1,0), then the arc back over the top.
  const ZR_List<ZR_CoordLong> half = Points({{-1, 0, 15}, {1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {-1, 0, 3015},
                                             {-1, 0, -1}});
  ZR_List<Poly2D> polys;
  PointsToPoly2DList(half, polys, false, 60);
  ASSERT_EQ(polys.GetCount(), 1);
  EXPECT_EQ(polys[0].count, 61);  // (-1,0), (1,0) and 59 points on the arc; the end is the first vertex
  EXPECT_FALSE(polys[0].hole);
  // Sixty steps of 3 degrees give 30 * sin(3°) = 1.57008 against 1.57080 for the true half disc, a
  // difference of about 0.0007, which the tolerance of 0.001 admits. The sign follows the
  // direction, hence fabs.
  EXPECT_NEAR(std::fabs(Poly2DArea(polys[0])), M_PI / 2, 1e-3);
}

TEST(ClipperContours, AreaSignAndListComparison) {
  // Going up, right and down is clockwise and gives a positive area; the same square the other way
  // round gives a negative one.
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), 1.0);
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), -1.0);
  EXPECT_EQ(Poly2DArea(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false)), 0.0);

  ZR_List<Poly2D> a, b, c;
  a.Insert(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), -1);
  // The same square in the same direction but starting at the opposite corner: the starting vertex
  // must not matter. In c one vertex is off by 0.0001, which is enough to differ.
  b.Insert(Contour({{1, 1}, {1, 0}, {0, 0}, {0, 1}}), -1);
  c.Insert(Contour({{1, 1}, {1, 0}, {0, 0.0001}, {0, 1}}), -1);
  EXPECT_TRUE(Poly2DListsEqual(a, b, true));
  EXPECT_FALSE(Poly2DListsEqual(a, c, true));
  // The last argument decides whether the hole flags are compared as well.
  b[0].hole = true;
  EXPECT_FALSE(Poly2DListsEqual(a, b, true));
  EXPECT_TRUE(Poly2DListsEqual(a, b, false));
  EXPECT_TRUE(Poly2DListsEqual(ZR_List<Poly2D>(), ZR_List<Poly2D>(), true));
  EXPECT_FALSE(Poly2DListsEqual(a, ZR_List<Poly2D>(), true));
}

TEST(ClipperContours, SelfCrossing) {
  // The edges (0,0)-(2,2) and (2,0)-(0,2) meet at (1,1).
  ZR_List<ZR_CoordLong> eight = Points({{0, 0, 15}, {2, 2, 15}, {2, 0, 15}, {0, 2, 15}, {0, 0, -1}});
  ZR_List<ZR_CoordLong> convex = Points({{0, 0, 15}, {2, 0, 15}, {2, 2, 15}, {0, 2, 15}, {0, 0, -1}});
  EXPECT_TRUE(OutlineSelfIntersects(eight));
  EXPECT_FALSE(OutlineSelfIntersects(convex));
  // An arc that bulges across another edge crosses it; the list comes back as it was.
  ZR_List<ZR_CoordLong> bulge = Points({{0, 0, 15}, {4, 0, 15}, {4, 2, 15}, {2, 2, 900}, {2, 0.5, 3015},
                                        {0, 2, 3015}, {1, 1.2, 15}, {3, 1.2, 15}, {0, 0, -1}});
  const std::vector<int32_t> before = Codes(bulge);
  EXPECT_TRUE(OutlineSelfIntersects(bulge));
  EXPECT_EQ(Codes(bulge), before);
}

TEST(ClipperContours, ReversingTwiceGivesTheContourBack) {
  const ZR_List<ZR_CoordLong> shapes[] = {
      Points({{0, 0, 15}, {0, 2, 15}, {2, 2, 15}, {2, 0, 15}, {0, 0, -1}}),
      Points({{-1, 0, 15}, {1, 0, 15}, {0, 0, 900}, {0, 1, 3015}, {-1, 0, 3015}, {-1, 0, -1}}),
      Points({{0, 0, 15}, {2, 0, 15}, {3, 1, 900}, {3.5, 0.2, 3015}, {4, 1, 3015}, {0, 1, 15}, {0, 0, -1}})};
  for (const ZR_List<ZR_CoordLong>& shape : shapes) {
    ZR_List<ZR_CoordLong> contour(shape);
    ReverseContour(contour);
    ReverseContour(contour);
    ASSERT_EQ(contour.GetCount(), shape.GetCount());
    for (int32_t i = 0; i < shape.GetCount(); ++i) {
      // Compared exactly: reversing may move entries and change their codes but must not recompute
      // a coordinate.
      EXPECT_EQ(contour[i].x, shape[i].x) << i;
      EXPECT_EQ(contour[i].y, shape[i].y) << i;
      EXPECT_EQ(contour[i].code, shape[i].code) << i;
    }
  }
  // Once reversed, the arc is walked the other way: its centre follows its new start.
  ZR_List<ZR_CoordLong> half(shapes[1]);
  ReverseContour(half);
  // Six entries become five. The contour still starts at (-1,0), but the arc now comes first and
  // ends at (1,0), and the straight edge back needs only the -1 entry. Reversing again has to
  // restore the pair of arc end and -1 entry.
  EXPECT_EQ(Codes(half), (std::vector<int32_t>{15, 900, 3015, 3015, -1}));
  EXPECT_EQ(half[0].x, -1.0);
  EXPECT_EQ(half[3].x, 1.0);  // the arc now ends where the straight edge began
  EXPECT_EQ(half[4].x, -1.0);
}

using ElementOutlines = PanelsSession;

TEST_F(ElementOutlines, TypesThatHaveAnOutlineAreRead) {
  for (int32_t type : {APIElem::Zone, APIElem::Fill, APIElem::Mesh, APIElem::PolyLine}) {
    const API_Elem_Head head = CreateOutline(type, 2.0);
    ZR_List<ZR_CoordLong> points;
    ASSERT_TRUE(ElementPolygonToPoints(points, head, true)) << type;
    EXPECT_EQ(Codes(points), (std::vector<int32_t>{15, 15, 15, 15, -1})) << type;
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[2].x, 2.0);
  }
  // No wall is created; the header carries the type and nothing else.
  API_Elem_Head wall{};
  wall.typeID = APIElem::Wall;
  ZR_List<ZR_CoordLong> points;
  EXPECT_FALSE(ElementPolygonToPoints(points, wall, true));
}

TEST_F(ElementOutlines, EveryContourComesBackClockwise) {
  // A counter-clockwise outer contour with a counter-clockwise hole.
  std::vector<API_Coord> coords{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
  // Each number is the index of a contour's last point, and index 0 of the coordinates is a
  // filler: the outer contour takes 1 to 5, the hole 6 to 10, each repeating its first point at
  // the end.
  std::vector<int32_t> ends{0, 5, 10};
  API_ElementMemo memo{};
  memo.coords = HandleOf(coords);
  memo.pends = HandleOf(ends);
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  fill.header.layer = 1;
  ASSERT_EQ(HostElementCreate(&fill, &memo), NoError);
  // The memo's handles still belong to the test after the element is created, so it frees them
  // here.
  HostElementMemoFree(&memo);

  ZR_List<bool> clockwise;
  ASSERT_TRUE(ElementContourOrientations(clockwise, fill.header, true));
  ASSERT_EQ(clockwise.GetCount(), 2);
  EXPECT_FALSE(clockwise[0]);

  ZR_List<ZR_CoordLong> points;
  ASSERT_TRUE(ElementOutlinePoints(points, fill.header, true));
  ZR_List<Poly2D> polys;
  // The orientations above report the contours as stored. The outline points must come back
  // turned, so both areas are positive: 10 x 10 and 3 x 3.
  PointsToPoly2DList(points, polys, true, 60);
  ASSERT_EQ(polys.GetCount(), 2);
  EXPECT_DOUBLE_EQ(Poly2DArea(polys[0]), 100.0);
  EXPECT_DOUBLE_EQ(Poly2DArea(polys[1]), 9.0);
  EXPECT_TRUE(polys[1].hole);
}

}  // namespace
